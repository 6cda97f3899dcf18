// Tokenizer: import-expanded source text to a TokenList in one pass. Never fails.
#pragma once

#include <cstdint>
#include <string_view>

#include "lexer/token.h"

namespace mirvel {

// What a tokenizer pass noticed that is not an error but deserves a warning.
struct TokenizeNotes {
    // Line where a string literal starts that runs to the end of the text; 0: none.
    int32_t unterminated_string_line = 0;
};

TokenList tokenize(std::string_view source, TokenizeNotes* notes = nullptr);

// Character classes of the tokenizer; both look at the first character only.
bool is_identifier_start(std::string_view text);
bool is_digit(std::string_view text);

}  // namespace mirvel
