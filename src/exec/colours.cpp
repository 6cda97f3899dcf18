// colour_of and the colour-name lookup.
#include "exec/colours.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace mirvel {
namespace {

// The palette has 16 colours; a colour number keeps its low four bits.
constexpr int64_t kPaletteMask = 15;

std::string trimmed_lower(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    std::string out(text.substr(first, last - first + 1));
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

std::optional<int> colour_by_name(std::string_view name) {
    const std::string key = trimmed_lower(name);
    for (const ColourName& entry : kColourNames) {
        if (entry.name == key) return entry.number;
    }
    return std::nullopt;
}

int colour_of(const Value* v) {
    if (v == nullptr) return kColourWhite;
    if (v->is_number()) {
        // Two's complement keeps the low bits of a negative number: -1 gives 15.
        return static_cast<int>(saturate_to_int64(std::floor(v->number())) & kPaletteMask);
    }
    return colour_by_name(v->text()).value_or(kColourWhite);
}

}  // namespace mirvel
