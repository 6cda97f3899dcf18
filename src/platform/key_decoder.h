// Key decoding: the bytes a terminal sends for one key press, turned into the key
// as INKEY$ sees it. Ordinary keys are their own character (a UTF-8 character is
// kept whole); Enter is "\r", Backspace "\b"; arrows, Home, End, PgUp, PgDn, Ins,
// Del and F1 to F12 are two characters: code 0, then the scan code of the
// classic PC keyboard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mirvel {

// Scan codes of the extended keys.
enum class ScanCode : unsigned char {
    Home = 71,
    Up = 72,
    PageUp = 73,
    Left = 75,
    Right = 77,
    End = 79,
    Down = 80,
    PageDown = 81,
    Insert = 82,
    Delete = 83,
    F1 = 59,
    F2 = 60,
    F3 = 61,
    F4 = 62,
    F5 = 63,
    F6 = 64,
    F7 = 65,
    F8 = 66,
    F9 = 67,
    F10 = 68,
    F11 = 133,
    F12 = 134,
};

std::string extended_key(ScanCode code);

struct DecodedKey {
    // The key; empty for an escape sequence that names no key we know (swallowed).
    std::string key;
    // Bytes of the input it used; 0 when more bytes are needed to decide.
    size_t consumed = 0;
};

// Decodes the key at the start of `bytes` (not empty). With `complete` false, a
// sequence that may still be arriving (a lone ESC, ESC [ 1, half a UTF-8
// character) gives consumed 0; with it true, what is there is decided now and a
// lone ESC is the Esc key.
DecodedKey decode_key(std::string_view bytes, bool complete);

}  // namespace mirvel
