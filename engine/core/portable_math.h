#pragma once
// The float math functions whose results the C libraries round each their own way (glibc on the
// desktop, musl in the browser): one implementation, so that the simulation computes the same
// bits on every platform. Each works in double precision with plain arithmetic and sqrt (which
// IEEE 754 defines to the bit) and rounds once to float: within one unit in the last place, most
// results the correctly rounded ones. The C names (sinf, cosf, sincosf, tanf, asinf, acosf,
// atanf, atan2f, expf, exp2f, logf, log2f, powf) are defined by portable_math.cpp as these, for
// the libraries the game links (the physics library, glm) and so for every program that links
// engine_core: its link options make sure that file is part of each.
//
// The game's own code calls these by name (not std::sin): the compilers evaluate a call of the
// standard functions with constant arguments at compile time, each with its own rounding.

namespace engine {

float Sin(float x);
float Cos(float x);
// Both of one angle, as Sin and Cos give them, for the cost of little more than one.
void SinCos(float x, float& sin, float& cos);
float Tan(float x);
float Asin(float x);
float Acos(float x);
float Atan(float x);
float Atan2(float y, float x);
float Exp(float x);
float Exp2(float x);
float Log(float x);
float Log2(float x);
float Pow(float x, float y);

}  // namespace engine
