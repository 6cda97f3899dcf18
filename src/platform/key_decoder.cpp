// Key decoding for terminal keyboards: CSI and SS3 sequences to scan codes.
#include "platform/key_decoder.h"

#include <array>
#include <optional>

namespace mirvel {
namespace {

constexpr char kEscape = '\x1b';
// No key sends a longer sequence; past this the ESC is taken as the Esc key.
constexpr size_t kMaxSequence = 16;

// Final letters of ESC [ ... and ESC O ... sequences (modifier parameters ignored).
struct LetterKey {
    char letter;
    ScanCode code;
};
constexpr std::array<LetterKey, 10> kLetterKeys = {{
    {'A', ScanCode::Up},
    {'B', ScanCode::Down},
    {'C', ScanCode::Right},
    {'D', ScanCode::Left},
    {'H', ScanCode::Home},
    {'F', ScanCode::End},
    {'P', ScanCode::F1},
    {'Q', ScanCode::F2},
    {'R', ScanCode::F3},
    {'S', ScanCode::F4},
}};

// ESC [ number ~ sequences (VT220 style).
struct TildeKey {
    int number;
    ScanCode code;
};
constexpr std::array<TildeKey, 20> kTildeKeys = {{
    {1, ScanCode::Home},   {2, ScanCode::Insert},   {3, ScanCode::Delete}, {4, ScanCode::End},
    {5, ScanCode::PageUp}, {6, ScanCode::PageDown}, {7, ScanCode::Home},   {8, ScanCode::End},
    {11, ScanCode::F1},    {12, ScanCode::F2},      {13, ScanCode::F3},    {14, ScanCode::F4},
    {15, ScanCode::F5},    {17, ScanCode::F6},      {18, ScanCode::F7},    {19, ScanCode::F8},
    {20, ScanCode::F9},    {21, ScanCode::F10},     {23, ScanCode::F11},   {24, ScanCode::F12},
}};

std::optional<ScanCode> letter_key(char letter) {
    for (const LetterKey& key : kLetterKeys) {
        if (key.letter == letter) return key.code;
    }
    return std::nullopt;
}

std::optional<ScanCode> tilde_key(int number) {
    for (const TildeKey& key : kTildeKeys) {
        if (key.number == number) return key.code;
    }
    return std::nullopt;
}

DecodedKey escape_key() {
    return {std::string(1, kEscape), 1};
}

// ESC [ params final  or  ESC O final: bytes[0] is ESC, bytes[1] is '[' or 'O'.
DecodedKey decode_sequence(std::string_view bytes, bool complete) {
    bool csi = bytes[1] == '[';
    int first_number = 0;
    bool in_first = true;
    for (size_t i = 2; i < bytes.size() && i < kMaxSequence; ++i) {
        char ch = bytes[i];
        if (ch >= '0' && ch <= '9') {
            // Only the first parameter matters; it is small, so cap it to stay defined.
            if (in_first && first_number < 1000) first_number = first_number * 10 + (ch - '0');
            continue;
        }
        if (ch == ';' || (csi && (ch == '?' || ch == '>' || ch == '<'))) {
            in_first = in_first && ch != ';';
            continue;
        }
        if (ch < 0x40 || ch > 0x7e) break;  // not a sequence after all
        std::optional<ScanCode> code = ch == '~' && csi ? tilde_key(first_number) : letter_key(ch);
        return {code ? extended_key(*code) : std::string(), i + 1};
    }
    bool cut_short = bytes.size() < kMaxSequence &&
                     bytes.find_first_not_of("0123456789;?<>", 2) == std::string_view::npos;
    if (cut_short && !complete) return {std::string(), 0};
    return escape_key();
}

size_t utf8_length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) return 2;
    if (lead >= 0xe0 && lead <= 0xef) return 3;
    if (lead >= 0xf0 && lead <= 0xf4) return 4;
    return 1;
}

}  // namespace

std::string extended_key(ScanCode code) {
    return std::string{'\0', static_cast<char>(static_cast<unsigned char>(code))};
}

DecodedKey decode_key(std::string_view bytes, bool complete) {
    auto first = static_cast<unsigned char>(bytes[0]);
    if (first == kEscape) {
        if (bytes.size() == 1) return complete ? escape_key() : DecodedKey{};
        if (bytes[1] == '[' || bytes[1] == 'O') return decode_sequence(bytes, complete);
        return escape_key();  // Alt+key: Esc, then the key on its own
    }
    // Enter arrives as CR in raw mode; Ctrl+J or a terminal that sends LF means it too.
    if (first == '\r' || first == '\n') return {"\r", 1};
    // Most terminals send DEL for the Backspace key.
    if (first == 0x7f || first == '\b') return {"\b", 1};
    size_t length = utf8_length(first);
    size_t have = 1;
    while (have < length && have < bytes.size() &&
           (static_cast<unsigned char>(bytes[have]) & 0xc0) == 0x80) {
        ++have;
    }
    if (have < length && have == bytes.size() && !complete) return {};
    return {std::string(bytes.substr(0, have)), have};
}

}  // namespace mirvel
