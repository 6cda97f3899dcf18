// Doubles as text through std::to_chars where the C++ library has the
// floating-point overloads, and through snprintf where it does not (the
// WebAssembly build's library). Both give the same bytes: to_chars with a
// precision is defined to print what printf's %.*g and %.*f print.
//
// Use these instead of calling std::to_chars on a double: the web build then
// compiles unchanged.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>

namespace mirvel {

// The fallback, kept in every build so that the native unit tests compare it with
// std::to_chars.
inline char* double_chars_printf(char* first, char* last, const char* format, double x,
                                 int precision) {
    if (last <= first) return first;
    const auto room = static_cast<size_t>(last - first);
    const int written = std::snprintf(first, room, format, precision, x);
    if (written < 0) return first;
    // Cut short like snprintf itself when the buffer is too small.
    return first + (static_cast<size_t>(written) < room ? static_cast<size_t>(written) : room - 1);
}

// x with `precision` significant digits in the %g style; returns the end of the
// text, which is not terminated. The buffer must hold the text plus one byte.
inline char* double_chars_general(char* first, char* last, double x, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, x, std::chars_format::general, precision).ptr;
#else
    return double_chars_printf(first, last, "%.*g", x, precision);
#endif
}

// x with exactly `precision` decimals in fixed notation; as above.
inline char* double_chars_fixed(char* first, char* last, double x, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, x, std::chars_format::fixed, precision).ptr;
#else
    return double_chars_printf(first, last, "%.*f", x, precision);
#endif
}

}  // namespace mirvel
