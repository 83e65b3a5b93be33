// The portable math functions: within one unit in the last place of the true value, the C
// standard's answers at the edges, the C names bound to them, and the same bits on every platform
// (the web build runs this program under Node).

#include "engine/core/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kPi = 3.14159265358979323846;

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// How many floats lie between `got` and the double `want`, rounded to float.
double UlpsFrom(float got, double want) {
  float w = static_cast<float>(want);
  if (got == w) return 0;
  float ulp = std::nextafter(std::fabs(w), kInf) - std::fabs(w);
  return std::fabs(static_cast<double>(got) - want) / ulp;
}

struct OneArg {
  const char* name;
  float (*ours)(float);
  double (*reference)(double);  // the C library's double function: far more precise than a float
  float from, to;
};

double SinD(double x) { return std::sin(x); }
double CosD(double x) { return std::cos(x); }
double TanD(double x) { return std::tan(x); }
double AsinD(double x) { return std::asin(x); }
double AcosD(double x) { return std::acos(x); }
double AtanD(double x) { return std::atan(x); }
double ExpD(double x) { return std::exp(x); }
double Exp2D(double x) { return std::exp2(x); }
double LogD(double x) { return std::log(x); }
double Log2D(double x) { return std::log2(x); }

TEST(PortableMath, WithinOneUlpOverTheirRanges) {
  const OneArg functions[] = {
      {"Sin", Sin, SinD, -40, 40},
      {"Sin", Sin, SinD, -1e5f, 1e5f},
      {"Sin", Sin, SinD, -1e-3f, 1e-3f},
      {"Cos", Cos, CosD, -40, 40},
      {"Cos", Cos, CosD, -1e5f, 1e5f},
      {"Tan", Tan, TanD, -1.5f, 1.5f},
      {"Tan", Tan, TanD, -300, 300},
      {"Asin", Asin, AsinD, -1, 1},
      {"Acos", Acos, AcosD, -1, 1},
      {"Atan", Atan, AtanD, -50, 50},
      {"Atan", Atan, AtanD, -1e6f, 1e6f},
      {"Exp", Exp, ExpD, -100, 88},
      {"Exp", Exp, ExpD, -1, 1},
      {"Exp2", Exp2, Exp2D, -140, 127},
      {"Log", Log, LogD, 1e-30f, 1e30f},
      {"Log", Log, LogD, 0.5f, 2},
      {"Log2", Log2, Log2D, 1e-30f, 1e30f},
      {"Log2", Log2, Log2D, 0.9f, 1.1f},
  };
  constexpr int kSteps = 20000;
  for (const OneArg& f : functions) {
    double worst = 0;
    float worstAt = 0;
    for (int i = 0; i <= kSteps; ++i) {
      // Evenly spread over the range, or over its logarithm for ranges of positives.
      float x =
          f.from > 0
              ? static_cast<float>(f.from * std::pow(double(f.to) / f.from, double(i) / kSteps))
              : static_cast<float>(f.from + (double(f.to) - f.from) * i / kSteps);
      double ulps = UlpsFrom(f.ours(x), f.reference(x));
      if (ulps > worst) worst = ulps, worstAt = x;
    }
    EXPECT_LE(worst, 1.0) << f.name << " over [" << f.from << ", " << f.to << "], at " << worstAt;
  }
  double worst = 0;
  for (int i = -100; i <= 100; ++i)
    for (int j = -100; j <= 100; ++j) {
      float y = i * 0.37f, x = j * 0.41f;
      if (x != 0 || y != 0)
        worst = std::max(worst, UlpsFrom(Atan2(y, x), std::atan2(double(y), x)));
    }
  EXPECT_LE(worst, 1.0) << "Atan2";
  worst = 0;
  for (float x : {0.001f, 0.3f, 0.99f, 1.01f, 2.5f, 17.0f, 1e4f})
    for (float y : {-30.0f, -7.5f, -1.0f, -0.3f, 0.5f, 1.0f, 2.2f, 3.0f, 9.9f})
      if (std::fabs(y * std::log(x)) < 80)
        worst = std::max(worst, UlpsFrom(Pow(x, y), std::pow(double(x), y)));
  EXPECT_LE(worst, 1.0) << "Pow";
}

TEST(PortableMath, EdgesAsTheCStandardGivesThem) {
  struct Case {
    const char* what;
    float got, want;
  };
  const Case cases[] = {
      {"Sin(-0)", Sin(-0.0f), -0.0f},
      {"Sin(inf)", Sin(kInf), kNaN},
      {"Cos(0)", Cos(0), 1},
      {"Cos(nan)", Cos(kNaN), kNaN},
      {"Tan(-0)", Tan(-0.0f), -0.0f},
      {"Asin(1)", Asin(1), float(kPi / 2)},
      {"Asin(-0)", Asin(-0.0f), -0.0f},
      {"Asin(1.5)", Asin(1.5f), kNaN},
      {"Acos(-1)", Acos(-1), float(kPi)},
      {"Acos(1)", Acos(1), 0},
      {"Acos(-2)", Acos(-2), kNaN},
      {"Atan(inf)", Atan(kInf), float(kPi / 2)},
      {"Atan(-0)", Atan(-0.0f), -0.0f},
      {"Atan2(0, -0)", Atan2(0, -0.0f), float(kPi)},
      {"Atan2(-0, 0)", Atan2(-0.0f, 0), -0.0f},
      {"Atan2(-0, -1)", Atan2(-0.0f, -1), -float(kPi)},
      {"Atan2(1, 0)", Atan2(1, 0), float(kPi / 2)},
      {"Atan2(-inf, -inf)", Atan2(-kInf, -kInf), -float(3 * kPi / 4)},
      {"Atan2(1, -inf)", Atan2(1, -kInf), float(kPi)},
      {"Atan2(nan, 1)", Atan2(kNaN, 1), kNaN},
      {"Exp(0)", Exp(0), 1},
      {"Exp(100)", Exp(100), kInf},
      {"Exp(-200)", Exp(-200), 0},
      {"Exp(-inf)", Exp(-kInf), 0},
      {"Exp2(10)", Exp2(10), 1024},
      {"Exp2(-149)", Exp2(-149), 0x1p-149f},
      {"Log(1)", Log(1), 0},
      {"Log(0)", Log(0), -kInf},
      {"Log(-1)", Log(-1), kNaN},
      {"Log(inf)", Log(kInf), kInf},
      {"Log2(0x1p-140)", Log2(0x1p-140f), -140},
      {"Log2(1024)", Log2(1024), 10},
      {"Pow(nan, 0)", Pow(kNaN, 0), 1},
      {"Pow(1, nan)", Pow(1, kNaN), 1},
      {"Pow(2, 10)", Pow(2, 10), 1024},
      {"Pow(-2, 3)", Pow(-2, 3), -8},
      {"Pow(-2, 0.5)", Pow(-2, 0.5f), kNaN},
      {"Pow(-0, -3)", Pow(-0.0f, -3), -kInf},
      {"Pow(-0, 2)", Pow(-0.0f, 2), 0},
      {"Pow(-0, 3)", Pow(-0.0f, 3), -0.0f},
      {"Pow(-1, inf)", Pow(-1, kInf), 1},
      {"Pow(0.5, -inf)", Pow(0.5f, -kInf), kInf},
      {"Pow(2, -inf)", Pow(2, -kInf), 0},
      {"Pow(-inf, -3)", Pow(-kInf, -3), -0.0f},
      {"Pow(-inf, 2)", Pow(-kInf, 2), kInf},
      {"Pow(inf, -1)", Pow(kInf, -1), 0},
      {"Pow(10, 40)", Pow(10, 40), kInf},
      {"Pow(10, -50)", Pow(10, -50), 0},
  };
  for (const Case& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
    } else {
      EXPECT_EQ(Bits(c.got), Bits(c.want)) << c.what << " = " << c.got << ", not " << c.want;
    }
  }
}

// What the libraries call is this implementation (the program's definitions of the C names come
// before the C library's), through a pointer so that no compiler works the call out itself.
TEST(PortableMath, TheCNamesAreTheseFunctions) {
  float (*volatile sinC)(float) = ::sinf;
  float (*volatile powC)(float, float) = ::powf;
  float (*volatile atan2C)(float, float) = ::atan2f;
  void (*volatile sinCosC)(float, float*, float*) = ::sincosf;
  for (int i = -500; i <= 500; ++i) {
    float x = i * 0.0173f;
    float s, c;
    sinCosC(x * 37, &s, &c);
    ASSERT_EQ(Bits(s), Bits(Sin(x * 37))) << x * 37;
    ASSERT_EQ(Bits(c), Bits(Cos(x * 37))) << x * 37;
    ASSERT_EQ(Bits(sinC(x)), Bits(Sin(x))) << x;
    ASSERT_EQ(Bits(powC(1.5f + x, 1.3f)), Bits(Pow(1.5f + x, 1.3f))) << x;
    ASSERT_EQ(Bits(atan2C(x, 0.7f)), Bits(Atan2(x, 0.7f))) << x;
  }
}

// A fingerprint of many results, bit for bit: the desktop and the browser must both give it. A
// change to the functions changes it (and the state of recorded plays), and must say so here.
TEST(PortableMath, TheSameBitsOnEveryPlatform) {
  uint64_t h = 1469598103934665603ULL;
  auto add = [&h](float f) {
    uint32_t b = Bits(f);
    for (int i = 0; i < 4; ++i) h = (h ^ ((b >> (8 * i)) & 0xff)) * 1099511628211ULL;
  };
  for (int i = 0; i < 4000; ++i) {
    float x = (i - 2000) * 0.01237f;
    float u = i / 3999.0f * 2 - 1;
    add(Sin(x)), add(Cos(x)), add(Tan(x)), add(Atan(x)), add(Atan2(x, u));
    add(Asin(u)), add(Acos(u)), add(Exp(x * 0.5f)), add(Exp2(x)), add(Log(i + 0.5f));
    add(Log2(i * 0.01f + 1e-3f)), add(Pow(i * 0.01f + 0.1f, u * 3));
  }
  EXPECT_EQ(h, 0x7fd5e6bb9e6f36e4ULL) << std::hex << h;
}

}  // namespace
}  // namespace engine
