// The bit pattern of a double and back. The WebAssembly build's C++ library has
// no std::bit_cast yet, so this goes through memcpy, which compilers turn into
// a single move.
#pragma once

#include <cstdint>
#include <cstring>

namespace mirvel {

inline uint64_t bits_of_double(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double double_of_bits(uint64_t bits) {
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

}  // namespace mirvel
