/*
 * Converts between long double and the 10-byte float by arithmetic on the exponent and
 * significand, so the in-memory layout of long double does not matter. A normal number equals its
 * significand times 2 to the power of (exponent - Bias - 63).
 */
#include "vcl/streams/Extended.h"

#include <cmath>
#include <limits>

namespace vcl {
namespace {

// Both directions are exact only where long double keeps all 64 significand bits.
static_assert(std::numeric_limits<long double>::digits >= 64);

constexpr int Bias = 16383;
constexpr int MaxExponent = 0x7FFF;
constexpr int SignificandBits = 63; // below the explicit integer bit
// 16383 - 1 + 63 = 16445. Exponent field 0 uses the same scale as field 1, since 1 - 16383 - 63 is
// -16445.
constexpr int DenormalShift = Bias - 1 + SignificandBits;
constexpr std::uint64_t IntegerBit = std::uint64_t(1) << 63;
constexpr std::uint64_t QuietNan = IntegerBit | (std::uint64_t(1) << 62);

// For 1.0 the exponent is 0x3FFF and the significand is the integer bit alone, so the last three
// bytes are 80 FF 3F.
ExtendedBytes Pack(bool negative, int exponent, std::uint64_t significand) {
    ExtendedBytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[std::size_t(i)] = std::uint8_t(significand >> (8 * i));
    const unsigned top = (negative ? 0x8000u : 0u) | unsigned(exponent);
    bytes[8] = std::uint8_t(top);
    bytes[9] = std::uint8_t(top >> 8);
    return bytes;
}

} // namespace

long double DecodeExtended(const ExtendedBytes& bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i)
        significand = (significand << 8) | bytes[std::size_t(i)];
    const unsigned top = unsigned(bytes[8]) | (unsigned(bytes[9]) << 8);
    const int exponent = int(top & 0x7FFF);
    long double magnitude;
    // The shift drops the explicit integer bit; the remaining bits tell infinity from NaN.
    if (exponent == MaxExponent)
        magnitude = (significand << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                            : std::numeric_limits<long double>::quiet_NaN();
    else if (exponent == 0)
        magnitude = std::ldexp((long double)significand, -DenormalShift);
    else
        magnitude = std::ldexp((long double)significand, exponent - Bias - SignificandBits);
    return (top & 0x8000) != 0 ? -magnitude : magnitude;
}

ExtendedBytes EncodeExtended(long double value) {
    // A comparison with zero would miss the sign of -0.0.
    const bool negative = std::signbit(value);
    if (std::isnan(value))
        return Pack(negative, MaxExponent, QuietNan);
    const long double magnitude = std::fabs(value);
    if (std::isinf(magnitude))
        return Pack(negative, MaxExponent, IntegerBit);
    if (magnitude == 0)
        return Pack(negative, 0, 0);
    int binaryExponent = 0;
    const long double fraction = std::frexp(magnitude, &binaryExponent); // in [0.5, 1)
    // frexp yields [0.5, 1) where the format counts from 1: 1.0 is 0.5 * 2^1, hence the minus one.
    const int exponent = binaryExponent - 1 + Bias;
    if (exponent >= MaxExponent)
        return Pack(negative, MaxExponent, IntegerBit);
    // Too small for a normal exponent, so the integer bit stays clear and bits below the last
    // place are cut off.
    if (exponent <= 0)
        return Pack(negative, 0, std::uint64_t(std::ldexp(magnitude, DenormalShift)));
    // Scaling by 2^64 moves the leading bit to bit 63: 0.5 becomes IntegerBit.
    return Pack(negative, exponent, std::uint64_t(std::ldexp(fraction, 64)));
}

} // namespace vcl
