// The C library's names of the functions in portable_math.h, defined as those: the physics
// library (on the desktop Debian's shared build, in the browser a static one) and glm call these,
// and the definitions of the program come before the C library's. No header of the C library
// here: its declarations of these names carry attributes that the definitions need not repeat.

#include "engine/core/portable_math.h"

extern "C" {

float sinf(float x) { return engine::Sin(x); }
float cosf(float x) { return engine::Cos(x); }
// GCC turns a sinf and a cosf of the same angle into one call of this.
void sincosf(float x, float* s, float* c) { engine::SinCos(x, *s, *c); }
float tanf(float x) { return engine::Tan(x); }
float asinf(float x) { return engine::Asin(x); }
float acosf(float x) { return engine::Acos(x); }
float atanf(float x) { return engine::Atan(x); }
float atan2f(float y, float x) { return engine::Atan2(y, x); }
float expf(float x) { return engine::Exp(x); }
float exp2f(float x) { return engine::Exp2(x); }
float logf(float x) { return engine::Log(x); }
float log2f(float x) { return engine::Log2(x); }
float powf(float x, float y) { return engine::Pow(x, y); }

}  // extern "C"
