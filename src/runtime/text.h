// Small text helpers shared by every subsystem: names are trimmed of spaces
// (tabs are kept) and compared in ASCII lower case.
#pragma once

#include <string>
#include <string_view>

namespace mirvel {

inline std::string_view trim_spaces(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// Only A to Z change: bytes above 127 are left alone.
inline std::string lower_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace mirvel
