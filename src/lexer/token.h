// Tokens: the flat list the tokenizer produces and the parser walks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mirvel {

// The numbers are visible to users: "Expected token: " messages print them.
enum class TokenKind : int32_t {
    Identifier = 0,
    Number = 1,
    String = 2,
    Operator = 3,
    LParen = 4,
    RParen = 5,
    Comma = 6,
    Semicolon = 7,
    Colon = 8,
    Equals = 9,
    Newline = 10,
    Label = 11,
    EndOfInput = 12,
    LBrace = 13,
    RBrace = 14,
    CompoundAssign = 15,
    IncDec = 16,
    Hash = 17,
};

struct Token {
    std::string text;
    TokenKind kind = TokenKind::EndOfInput;
    // 1-based line of the token's first character in the import-expanded text; a
    // Newline token is on the line it ends.
    int32_t line = 0;
};

// Always ends with exactly one EndOfInput token.
using TokenList = std::vector<Token>;

}  // namespace mirvel
