#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace lorvaneq
{

// The hyperbolic tangent of a float, taken in double precision and rounded to float:
// exactly (float) std::tanh ((double) x) for every float x, at a fraction of the cost.
//
// The tangent is computed in double precision from an exponential of its own, whose
// relative error stays below 2^-44. Rounding that double to float gives the same float
// as rounding the library's result whenever both lie on the same side of a float
// rounding boundary; when the double lands within 2^16 units in its last place (about
// 2^-37 relative) of such a boundary, the library's tangent is taken instead. That
// happens for roughly one input in 4,000. A test compares the function with the
// library for all 2^32 bit patterns.
//
// The chain of dependent operations is kept short (a table of 2^(j/64) and a degree-5
// polynomial evaluated in two halves), since the tangent sits on the spring's path from
// its delay lines to its output. Calls nothing, allocates nothing and takes no lock,
// except on that rare fallback, which calls std::tanh.
inline float floatTanh (float x) noexcept
{
    // 2^(j/64) for j = 0 to 63, each the double nearest to it.
    static constexpr double powersOfTwo[64] = {
        0x1.0000000000000p+0, 0x1.02c9a3e778061p+0, 0x1.059b0d3158574p+0, 0x1.0874518759bc8p+0,
        0x1.0b5586cf9890fp+0, 0x1.0e3ec32d3d1a2p+0, 0x1.11301d0125b51p+0, 0x1.1429aaea92de0p+0,
        0x1.172b83c7d517bp+0, 0x1.1a35beb6fcb75p+0, 0x1.1d4873168b9aap+0, 0x1.2063b88628cd6p+0,
        0x1.2387a6e756238p+0, 0x1.26b4565e27cddp+0, 0x1.29e9df51fdee1p+0, 0x1.2d285a6e4030bp+0,
        0x1.306fe0a31b715p+0, 0x1.33c08b26416ffp+0, 0x1.371a7373aa9cbp+0, 0x1.3a7db34e59ff7p+0,
        0x1.3dea64c123422p+0, 0x1.4160a21f72e2ap+0, 0x1.44e086061892dp+0, 0x1.486a2b5c13cd0p+0,
        0x1.4bfdad5362a27p+0, 0x1.4f9b2769d2ca7p+0, 0x1.5342b569d4f82p+0, 0x1.56f4736b527dap+0,
        0x1.5ab07dd485429p+0, 0x1.5e76f15ad2148p+0, 0x1.6247eb03a5585p+0, 0x1.6623882552225p+0,
        0x1.6a09e667f3bcdp+0, 0x1.6dfb23c651a2fp+0, 0x1.71f75e8ec5f74p+0, 0x1.75feb564267c9p+0,
        0x1.7a11473eb0187p+0, 0x1.7e2f336cf4e62p+0, 0x1.82589994cce13p+0, 0x1.868d99b4492edp+0,
        0x1.8ace5422aa0dbp+0, 0x1.8f1ae99157736p+0, 0x1.93737b0cdc5e5p+0, 0x1.97d829fde4e50p+0,
        0x1.9c49182a3f090p+0, 0x1.a0c667b5de565p+0, 0x1.a5503b23e255dp+0, 0x1.a9e6b5579fdbfp+0,
        0x1.ae89f995ad3adp+0, 0x1.b33a2b84f15fbp+0, 0x1.b7f76f2fb5e47p+0, 0x1.bcc1e904bc1d2p+0,
        0x1.c199bdd85529cp+0, 0x1.c67f12e57d14bp+0, 0x1.cb720dcef9069p+0, 0x1.d072d4a07897cp+0,
        0x1.d5818dcfba487p+0, 0x1.da9e603db3285p+0, 0x1.dfc97337b9b5fp+0, 0x1.e502ee78b3ff6p+0,
        0x1.ea4afa2a490dap+0, 0x1.efa1bee615a27p+0, 0x1.f50765b6e4540p+0, 0x1.fa7c1819e90d8p+0,
    };

    const double d = static_cast<double> (x);
    const double a = std::fabs (d);

    // Below 2^-12 the float result is x itself; the product keeps the arithmetic real, so
    // a denormal x that the processor reads as zero gives zero, as the library's would.
    if (a < 0x1p-12)
        return static_cast<float> (d * (1.0 - (d * d) * (1.0 / 3.0)));

    // From 9.03125 on the tangent rounds to 1 (1 - tanh(9.0109) is half a float step below
    // 1). NaN goes to the library, which passes it through.
    if (! (a < 9.03125))
    {
        if (a != a)
            return static_cast<float> (std::tanh (d));
        return std::copysign (1.0f, x);
    }

    // e^y - 1 with y = 2a, as 2^m 2^(j/64) e^r - 1, where k = 64m + j is y / (ln(2) / 64)
    // rounded to the nearest integer and r = y - k ln(2) / 64, |r| <= ln(2) / 128. The step
    // ln(2) / 64 is split so that k * stepHigh and y - k * stepHigh are exact (k <= 1668).
    constexpr double stepsPerUnit = 0x1.71547652b82fep+6; // 64 / ln(2)
    constexpr double stepHigh = 0x1.62e42fefa3800p-7;
    constexpr double stepLow = 0x1.ef35793c76730p-51;
    constexpr double roundingShift = 0x1.8p52; // adding it rounds to an integer, held in the low bits

    const double y = a + a;
    const double shifted = y * stepsPerUnit + roundingShift;
    std::uint64_t shiftedBits;
    std::memcpy (&shiftedBits, &shifted, sizeof (shiftedBits));
    const auto k = static_cast<std::uint32_t> (shiftedBits);
    const double kd = shifted - roundingShift;
    const double r = (y - kd * stepHigh) - kd * stepLow;

    // e^r - 1 = r + r^2 (1/2 + r/6 + r^2 (1/24 + r/120)); the remainder is below 2^-47 of it.
    const double r2 = r * r;
    const double p = r + r2 * ((1.0 / 2.0 + r * (1.0 / 6.0)) + r2 * (1.0 / 24.0 + r * (1.0 / 120.0)));

    // 2^m 2^(j/64), the power of two put together from its exponent bits.
    const std::uint64_t powerBits = static_cast<std::uint64_t> (1023 + (k >> 6)) << 52;
    double power;
    std::memcpy (&power, &powerBits, sizeof (power));
    const double scale = powersOfTwo[k & 63] * power;
    const double expMinusOne = scale * p + (scale - 1.0);

    const double tangent = expMinusOne / (expMinusOne + 2.0);

    // The 29 bits that rounding to float drops; a rounding boundary lies at 2^28.
    std::uint64_t bits;
    std::memcpy (&bits, &tangent, sizeof (bits));
    const std::uint64_t dropped = bits & ((std::uint64_t (1) << 29) - 1);
    const std::uint64_t boundary = std::uint64_t (1) << 28;
    const std::uint64_t distance = dropped > boundary ? dropped - boundary : boundary - dropped;
    if (distance <= (std::uint64_t (1) << 16))
        return static_cast<float> (std::tanh (d));

    // The sign by its bit: a branch on it would be mispredicted on every other sample.
    return std::copysign (static_cast<float> (tangent), x);
}

} // namespace lorvaneq
