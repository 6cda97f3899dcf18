// Tokenizer: import-expanded source text to a TokenList in one pass. Never fails.
#pragma once

#include <string_view>

#include "lexer/token.h"

namespace mirvel {

TokenList tokenize(std::string_view source);

// Character classes of the tokenizer; both look at the first character only.
bool is_identifier_start(std::string_view text);
bool is_digit(std::string_view text);

}  // namespace mirvel
