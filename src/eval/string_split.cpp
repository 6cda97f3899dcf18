// split_into_array.
#include "eval/string_split.h"

#include <string>
#include <vector>

#include "runtime/text.h"

namespace mirvel {
namespace {

// With a non-empty separator, n occurrences give n+1 pieces and empty ones are kept: "a,,b" cut at
// "," gives "a", "", "b". A text without the separator gives one piece, the whole text.
std::vector<std::string> pieces_of(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        for (char c : text) pieces.emplace_back(1, c);
        return pieces;
    }
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(separator, start);
        if (found == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, found - start));
        // The search resumes after the whole separator, so matches never overlap: "aaa" cut at
        // "aa" gives "" and "a".
        start = found + separator.size();
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace

bool split_into_array(ArrayTable& arrays, Reporter& reporter, std::string_view text,
                      std::string_view separator, std::string_view destination) {
    const std::string name(trim_spaces(destination));
    if (name.empty() || name.back() != '$') {
        reporter.report("Expected destination string array in SPLIT: " + name);
        return false;
    }
    std::vector<std::string> pieces;
    // An empty text is never cut, because pieces_of would give one empty piece. With no pieces,
    // upper becomes -1 and the array gets no elements.
    if (!text.empty()) pieces = pieces_of(text, separator);
    if (static_cast<int64_t>(pieces.size()) > kMaxArrayElements) {
        reporter.report("Array too large: " + name);
        return false;
    }
    // The size has passed the kMaxArrayElements test, so this narrowing to int32_t holds.
    const auto upper = static_cast<int32_t>(static_cast<int64_t>(pieces.size()) - 1);
    if (!arrays.dim_array(reporter, name, 1, 0, upper, 0, 0)) return false;
    ArrayRecord* a = arrays.find_array(name);
    for (size_t k = 0; k < pieces.size(); ++k) a->strings[k] = std::move(pieces[k]);
    return true;
}

}  // namespace mirvel
