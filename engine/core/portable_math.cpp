#include "engine/core/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Only operations that IEEE 754 rounds exactly (+, -, *, /, sqrt, floor, fmod and the
// conversions), in double precision, each result rounded once to float at the end. The series
// are Taylor's, cut where the next term is far below a float's precision (1e-12 of the result or
// less) on the reduced range.

namespace engine {
namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kTwoOverPi = 1 / kHalfPi;
// pi/2 in two parts: the first has 33 significant bits, so that n times it is exact for the whole
// numbers n below 2^20; the second is the rest.
constexpr double kHalfPiHigh = 0x1.921fb544p+0;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLog2e = 1 / kLn2;
// ln 2 the same way: 32 significant bits, then the rest.
constexpr double kLn2High = 0x1.62e42feep-1;
constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// sin r and cos r for |r| <= pi/4, the series to r^13 and r^14 (the next terms are below 3e-14
// and 4e-13), evaluated in pairs (Estrin's scheme: shorter chains of dependent operations).
double SinSeries(double r) {
  constexpr double c0 = -1.0 / 6, c1 = 1.0 / 120, c2 = -1.0 / 5040, c3 = 1.0 / 362880,
                   c4 = -1.0 / 39916800, c5 = 1.0 / 6227020800;
  double z = r * r, z2 = z * z;
  double p = (c0 + c1 * z) + z2 * ((c2 + c3 * z) + z2 * (c4 + c5 * z));
  return r + r * z * p;
}

double CosSeries(double r) {
  constexpr double c0 = -1.0 / 2, c1 = 1.0 / 24, c2 = -1.0 / 720, c3 = 1.0 / 40320,
                   c4 = -1.0 / 3628800, c5 = 1.0 / 479001600, c6 = -1.0 / 87178291200;
  double z = r * r, z2 = z * z;
  double p = (c0 + c1 * z) + z2 * ((c2 + c3 * z) + z2 * ((c4 + c5 * z) + z2 * c6));
  return 1 + z * p;
}

// x = r + quadrant * pi/2 with |r| <= pi/4 (a little more past 2^20, where x is first taken
// modulo 2pi in double: exact, but that 2pi is not quite the true one).
double Reduce(float x, int& quadrant) {
  double d = x;
  if (std::fabs(d) <= kHalfPi / 2) {
    quadrant = 0;
    return d;
  }
  if (std::fabs(d) >= 0x1p20) d = std::fmod(d, 2 * kPi);
  double n = std::floor(d * kTwoOverPi + 0.5);
  quadrant = static_cast<int>(static_cast<int64_t>(n) & 3);
  return (d - n * kHalfPiHigh) - n * kHalfPiLow;
}

// 1/1, 1/3, 1/5, ... 1/21: the series of atan and of atanh.
struct OddReciprocals {
  double c[11];
  constexpr OddReciprocals() : c() {
    for (int k = 0; k < 11; ++k) c[k] = 1.0 / (2 * k + 1);
  }
};
constexpr OddReciprocals kOdd;

// atan of any double, NaN for NaN.
double AtanD(double x) {
  double a = std::fabs(x);
  bool inverted = a > 1;
  if (inverted) a = 1 / a;
  // atan a = 2 atan(a / (1 + sqrt(1 + a^2))), up to twice: a <= tan(pi/16) < 0.2.
  double scale = 1;
  for (int i = 0; i < 2 && a > 0.19891236737965800691; ++i) {
    a = a / (1 + std::sqrt(1 + a * a));
    scale *= 2;
  }
  double a2 = a * a;
  // Below 0.07 the terms past a^13 are below 1e-18 of the result.
  const int last = a < 0.07 ? 6 : 10;
  double p = kOdd.c[last];
  for (int k = last - 1; k >= 0; --k) p = p * -a2 + kOdd.c[k];
  double r = scale * a * p;
  if (inverted) r = kHalfPi - r;
  return std::copysign(r, x);
}

// 2^n for -1022 <= n <= 1023.
double TwoTo(int n) {
  uint64_t bits = static_cast<uint64_t>(n + 1023) << 52;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// e^r for |r| <= 0.35.
double ExpSeries(double r) {
  double p = 1.0 / 6227020800;
  p = p * r + 1.0 / 479001600;
  p = p * r + 1.0 / 39916800;
  p = p * r + 1.0 / 3628800;
  p = p * r + 1.0 / 362880;
  p = p * r + 1.0 / 40320;
  p = p * r + 1.0 / 5040;
  p = p * r + 1.0 / 720;
  p = p * r + 1.0 / 120;
  p = p * r + 1.0 / 24;
  p = p * r + 1.0 / 6;
  p = p * r + 1.0 / 2;
  p = p * r + 1;
  return p * r + 1;
}

// e^t for |t| <= 200.
double ExpD(double t) {
  double n = std::floor(t * kLog2e + 0.5);
  double r = (t - n * kLn2High) - n * kLn2Low;
  return ExpSeries(r) * TwoTo(static_cast<int>(n));
}

// ln v = exponent * ln 2 + ln m, m in [sqrt(1/2), sqrt 2], for a positive finite normal double;
// also its two parts.
double LogMantissa(double v, int& exponent) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  exponent = static_cast<int>(bits >> 52) - 1023;
  bits = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1023} << 52);
  double m;
  std::memcpy(&m, &bits, sizeof m);
  if (m > kSqrt2) {
    m *= 0.5;
    ++exponent;
  }
  // ln m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.18.
  double s = (m - 1) / (m + 1);
  double s2 = s * s;
  double p = kOdd.c[10];
  for (int k = 9; k >= 0; --k) p = p * s2 + kOdd.c[k];
  return 2 * s * p;
}

double LogD(double v) {
  int e;
  double lnM = LogMantissa(v, e);
  return e * kLn2High + (e * kLn2Low + lnM);
}

// NaN, -inf or +inf where log's argument leaves the finite positives; 0 where it is finite.
bool LogSpecial(float x, float& out) {
  if (std::isnan(x)) {
    out = x;
  } else if (x < 0) {
    out = kNaN;
  } else if (x == 0) {
    out = -kInf;
  } else if (std::isinf(x)) {
    out = x;
  } else {
    return false;
  }
  return true;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;  // keeps the sign of a zero
  int q;
  double r = Reduce(x, q);
  double v = (q & 1) ? CosSeries(r) : SinSeries(r);
  return static_cast<float>(q & 2 ? -v : v);
}

float Cos(float x) {
  if (!std::isfinite(x)) return x - x;
  int q;
  double r = Reduce(x, q);
  double v = (q & 1) ? SinSeries(r) : CosSeries(r);
  return static_cast<float>((q == 1 || q == 2) ? -v : v);
}

void SinCos(float x, float& sin, float& cos) {
  if (!std::isfinite(x) || x == 0) {
    sin = Sin(x);
    cos = Cos(x);
    return;
  }
  int q;
  double r = Reduce(x, q);
  double s = SinSeries(r), c = CosSeries(r);
  double sv = (q & 1) ? c : s, cv = (q & 1) ? s : c;
  sin = static_cast<float>(q & 2 ? -sv : sv);
  cos = static_cast<float>((q == 1 || q == 2) ? -cv : cv);
}

float Tan(float x) {
  if (!std::isfinite(x)) return x - x;
  if (x == 0) return x;
  int q;
  double r = Reduce(x, q);
  double s = SinSeries(r), c = CosSeries(r);
  return static_cast<float>((q & 1) ? -c / s : s / c);
}

float Asin(float x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1) return kNaN;
  double d = x;
  return static_cast<float>(AtanD(d / std::sqrt((1 - d) * (1 + d))));
}

float Acos(float x) {
  if (std::isnan(x)) return x;
  if (std::fabs(x) > 1) return kNaN;
  double d = x;
  return static_cast<float>(2 * AtanD(std::sqrt((1 - d) / (1 + d))));
}

float Atan(float x) { return static_cast<float>(AtanD(x)); }

float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const bool xPositive = !std::signbit(x);
  if (y == 0) return xPositive ? y : std::copysign(static_cast<float>(kPi), y);
  if (x == 0) return std::copysign(static_cast<float>(kHalfPi), y);
  if (std::isinf(y)) {
    double a = std::isinf(x) ? (xPositive ? kPi / 4 : 3 * kPi / 4) : kHalfPi;
    return std::copysign(static_cast<float>(a), y);
  }
  if (std::isinf(x)) return std::copysign(xPositive ? 0.0f : static_cast<float>(kPi), y);
  double a = AtanD(std::fabs(static_cast<double>(y) / x));
  return std::copysign(static_cast<float>(xPositive ? a : kPi - a), y);
}

float Exp(float x) {
  if (std::isnan(x)) return x;
  if (x > 89) return kInf;
  if (x < -104) return 0;
  return static_cast<float>(ExpD(x));
}

float Exp2(float x) {
  if (std::isnan(x)) return x;
  if (x > 129) return kInf;
  if (x < -151) return 0;
  double n = std::floor(static_cast<double>(x) + 0.5);
  double r = x - n;  // exact
  return static_cast<float>(ExpSeries(r * kLn2) * TwoTo(static_cast<int>(n)));
}

float Log(float x) {
  float special;
  if (LogSpecial(x, special)) return special;
  return static_cast<float>(LogD(x));
}

float Log2(float x) {
  float special;
  if (LogSpecial(x, special)) return special;
  int e;
  double lnM = LogMantissa(x, e);
  return static_cast<float>(e + lnM * kLog2e);  // a power of two gives its exponent exactly
}

float Pow(float x, float y) {
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (std::isinf(y)) {
    if (x == -1) return 1;
    return (std::fabs(x) > 1) == (y > 0) ? kInf : 0.0f;
  }
  const bool yWhole = std::floor(y) == y;
  // Floats of 2^24 and more are even.
  const bool yOdd = yWhole && std::fabs(y) < 0x1p24f && static_cast<int64_t>(y) % 2 != 0;
  if (x == 0) {
    if (y < 0) return yOdd ? std::copysign(kInf, x) : kInf;
    return yOdd ? x : 0.0f;
  }
  if (std::isinf(x)) {
    float magnitude = y < 0 ? 0.0f : kInf;
    return x < 0 && yOdd ? -magnitude : magnitude;
  }
  if (x < 0 && !yWhole) return kNaN;
  double t = y * LogD(std::fabs(static_cast<double>(x)));
  double v = t > 89 ? static_cast<double>(kInf) : t < -104 ? 0.0 : ExpD(t);
  return static_cast<float>(x < 0 && yOdd ? -v : v);
}

}  // namespace engine
