// Tokenizer tests: each case renders the token list as "Kind:text" words so a
// failure shows the whole list at once. Bytes outside printable ASCII render as <HH>.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "lexer/tokenizer.h"

namespace mirvel {
namespace {

using namespace std::literals;

// Maps each TokenKind to its enumerator name, so an expected rendering reads like the enum.
std::string_view kind_name(TokenKind kind) {
    switch (kind) {
        case TokenKind::Identifier:
            return "Identifier";
        case TokenKind::Number:
            return "Number";
        case TokenKind::String:
            return "String";
        case TokenKind::Operator:
            return "Operator";
        case TokenKind::LParen:
            return "LParen";
        case TokenKind::RParen:
            return "RParen";
        case TokenKind::Comma:
            return "Comma";
        case TokenKind::Semicolon:
            return "Semicolon";
        case TokenKind::Colon:
            return "Colon";
        case TokenKind::Equals:
            return "Equals";
        case TokenKind::Newline:
            return "Newline";
        case TokenKind::Label:
            return "Label";
        case TokenKind::EndOfInput:
            return "EndOfInput";
        case TokenKind::LBrace:
            return "LBrace";
        case TokenKind::RBrace:
            return "RBrace";
        case TokenKind::CompoundAssign:
            return "CompoundAssign";
        case TokenKind::IncDec:
            return "IncDec";
        case TokenKind::Hash:
            return "Hash";
    }
    // Reached only by a value that none of the cases above match.
    return "?";
}

// Words are "Kind:text" joined by single spaces. Bytes below 0x20 or above 0x7e print as <HH> in
// upper-case hex; for example, a line feed inside a string shows as <0A>.
std::string render(const TokenList& tokens) {
    std::string out;
    for (const Token& token : tokens) {
        if (!out.empty()) out += ' ';
        out += kind_name(token.kind);
        out += ':';
        // Reading bytes as unsigned char keeps high bytes in 0x80..0xFF, so %02X prints two digits
        // such as C3 rather than a sign-extended value.
        for (const unsigned char c : token.text) {
            if (c < 0x20 || c > 0x7e) {
                // Eight bytes hold the five that "<HH>" and its terminator need.
                char hex[8];
                std::snprintf(hex, sizeof hex, "<%02X>", c);
                out += hex;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// string_view lets an input built with the sv suffix keep an embedded NUL that a C string would
// cut off.
struct Case {
    std::string_view input;
    std::string_view expected;
};

// Each case is tokenized and rendered separately. Mismatches are reported without stopping, tagged
// with the input.
void expect_cases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(render(tokenize(c.input)), c.expected) << "input: " << c.input;
    }
}

// "==" gives two Equals tokens, "!=" becomes "<>", and "**" is one operator. "--" directly before
// a name is IncDec, but "- -" with a space is two minus signs. "&H" starts no hex literal. Each
// non-ASCII or NUL byte is its own one-byte Operator.
TEST(Tokenizer, OperatorsAndPunctuation) {
    expect_cases({
        {"a=b", "Identifier:a Equals:= Identifier:b EndOfInput:"},
        {"a == b", "Identifier:a Equals:= Equals:= Identifier:b EndOfInput:"},
        {"a != b", "Identifier:a Operator:<> Identifier:b EndOfInput:"},
        {"a<>b<=c>=d<e>f",
         "Identifier:a Operator:<> Identifier:b Operator:<= Identifier:c Operator:>= "
         "Identifier:d Operator:< Identifier:e Operator:> Identifier:f EndOfInput:"},
        {"x+=1", "Identifier:x CompoundAssign:+= Number:1 EndOfInput:"},
        {"x++", "Identifier:x IncDec:++ EndOfInput:"},
        {"x--", "Identifier:x IncDec:-- EndOfInput:"},
        {"a--b", "Identifier:a IncDec:-- Identifier:b EndOfInput:"},
        {"a - -b", "Identifier:a Operator:- Operator:- Identifier:b EndOfInput:"},
        {"2**3", "Number:2 Operator:** Number:3 EndOfInput:"},
        {"**=", "Operator:** Equals:= EndOfInput:"},
        {"x-=y*=z/=w\\=v^=u&=t",
         "Identifier:x CompoundAssign:-= Identifier:y CompoundAssign:*= Identifier:z "
         "CompoundAssign:/= Identifier:w CompoundAssign:\\= Identifier:v CompoundAssign:^= "
         "Identifier:u CompoundAssign:&= Identifier:t EndOfInput:"},
        {"(a){b},c;d:#1",
         "LParen:( Identifier:a RParen:) LBrace:{ Identifier:b RBrace:} Comma:, Identifier:c "
         "Semicolon:; Identifier:d Colon:: Hash:# Number:1 EndOfInput:"},
        {"a%b\\c^d&e.f!g?@",
         "Identifier:a Operator:% Identifier:b Operator:\\ Identifier:c Operator:^ Identifier:d "
         "Operator:& Identifier:e Operator:. Identifier:f Operator:! Identifier:g Operator:? "
         "Operator:@ EndOfInput:"},
        {"&H1F", "Operator:& Identifier:H1F EndOfInput:"},
        {"-5", "Operator:- Number:5 EndOfInput:"},
        {"a$ b_1$c _x", "Identifier:a$ Identifier:b_1$ Identifier:c Identifier:_x EndOfInput:"},
        {"\xC3\xA9x", "Operator:<C3> Operator:<A9> Identifier:x EndOfInput:"},
        {"a\0b"sv, "Identifier:a Operator:<00> Identifier:b EndOfInput:"},
        {"!", "Operator:! EndOfInput:"},
        {"\\", "Operator:\\ EndOfInput:"},
        {".", "Operator:. EndOfInput:"},
        {"/", "Operator:/ EndOfInput:"},
    });
}

// Suffixes i, j and r are accepted in either case. A '/' joins a rational only between digits that
// end in r. A second '.' or a '.' after an exponent starts a new number. An exponent sign is kept
// even with no digits after it.
TEST(Tokenizer, Numbers) {
    expect_cases({
        {"1.5E-3", "Number:1.5E-3 EndOfInput:"},
        {".5", "Number:.5 EndOfInput:"},
        {"3i 2.5J 7r 1/3r 4I 5j 6R 2/3R",
         "Number:3i Number:2.5J Number:7r Number:1/3r Number:4I Number:5j Number:6R Number:2/3R "
         "EndOfInput:"},
        {"1/3", "Number:1 Operator:/ Number:3 EndOfInput:"},
        {"1.2.3", "Number:1.2 Number:.3 EndOfInput:"},
        {"1e+5 2e5x", "Number:1e+5 Number:2e5 Identifier:x EndOfInput:"},
        {"1e5.5", "Number:1e5 Number:.5 EndOfInput:"},
        {"1e-", "Number:1e- EndOfInput:"},
        // The bar needs no "." or exponent before it and digits then r after it.
        {"1.5/2r", "Number:1.5 Operator:/ Number:2r EndOfInput:"},
        {"1/2/3r", "Number:1 Operator:/ Number:2/3r EndOfInput:"},
        {"1/3r/4r", "Number:1/3r Operator:/ Number:4r EndOfInput:"},
        {"3/ 4r", "Number:3 Operator:/ Number:4r EndOfInput:"},
        {"1/", "Number:1 Operator:/ EndOfInput:"},
        {"1/x", "Number:1 Operator:/ Identifier:x EndOfInput:"},
        // A suffix always ends the number.
        {"7ri", "Number:7r Identifier:i EndOfInput:"},
        {"1i2", "Number:1i Number:2 EndOfInput:"},
        {"12abc", "Number:12 Identifier:abc EndOfInput:"},
        {"x.5 a.b", "Identifier:x Number:.5 Identifier:a Operator:. Identifier:b EndOfInput:"},
    });
}

// A name directly followed by ':' becomes one Label only while no other token has appeared on the
// line; leading blanks do not count. A space before the colon or any earlier token gives
// Identifier plus Colon.
TEST(Tokenizer, LabelsOnlyAtLineStart) {
    expect_cases({
        {"start: x", "Label:start: Identifier:x EndOfInput:"},
        {"  \tstart:", "Label:start: EndOfInput:"},
        {"start :", "Identifier:start Colon:: EndOfInput:"},
        {"10 start:", "Number:10 Identifier:start Colon:: EndOfInput:"},
        {"a: b:", "Label:a: Identifier:b Colon:: EndOfInput:"},
        {"x\nlbl:", "Identifier:x Newline:\\n Label:lbl: EndOfInput:"},
        {"s$:", "Label:s$: EndOfInput:"},
        {"\"s\" lbl:", "String:s Identifier:lbl Colon:: EndOfInput:"},
        // Comments emit no token, so they leave the flag as it was.
        {"x\n/' c '/ lbl:", "Identifier:x Newline:\\n Label:lbl: EndOfInput:"},
        {"x /' c '/ lbl:", "Identifier:x Identifier:lbl Colon:: EndOfInput:"},
    });
}

// REM counts only as a whole word in any case; remark and rem$ stay identifiers. Both REM and '
// run to the line end but keep the Newline. A /' ... '/ block keeps one Newline per line break,
// and an unclosed block swallows the rest of the text.
TEST(Tokenizer, Comments) {
    expect_cases({
        {"PRINT 1 : REM note", "Identifier:PRINT Number:1 Colon:: EndOfInput:"},
        {"rEm note\nx", "Newline:\\n Identifier:x EndOfInput:"},
        {"x:REM a\nREM:", "Label:x: Newline:\\n EndOfInput:"},
        {"remark = 1 : rem$",
         "Identifier:remark Equals:= Number:1 Colon:: Identifier:rem$ "
         "EndOfInput:"},
        {"a ' note\nb", "Identifier:a Newline:\\n Identifier:b EndOfInput:"},
        {"' trailing", "EndOfInput:"},
        {"a /'x'/ + b", "Identifier:a Operator:+ Identifier:b EndOfInput:"},
        {"a /' one\r\ntwo\n'/ b", "Identifier:a Newline:\\n Newline:\\n Identifier:b EndOfInput:"},
        {"/' never closed\nx", "Newline:\\n EndOfInput:"},
        {"/'/x", "EndOfInput:"},
        {"/''/", "EndOfInput:"},
    });
}

// A doubled quote yields one quote, and a '!' before a quote is dropped. An unknown escape yields
// the escaped character itself. An unterminated literal runs to end of input.
TEST(Tokenizer, StringsAndEscapes) {
    expect_cases({
        {"\"hello world\"", "String:hello world EndOfInput:"},
        {"\"\"", "String: EndOfInput:"},
        {"\"say \"\"hi\"\"\"", "String:say \"hi\" EndOfInput:"},
        {"!\"hi\" a!\"x\"", "String:hi Identifier:a String:x EndOfInput:"},
        {"\"\\x41\"", "String:A EndOfInput:"},
        {"\"\\x7e\\xff\"", "String:~<FF> EndOfInput:"},
        {"\"\\q\"", "String:q EndOfInput:"},
        {"\"a\\\\b\"", "String:a\\b EndOfInput:"},
        {"\"\\n\\r\\t\\\"\\0\"", "String:<0A><0D><09>\"<00> EndOfInput:"},
        // \x reads up to the first non-hex place but always spends four characters.
        {"\"\\x4G!\"", "String:<04>! EndOfInput:"},
        {"\"\\xZZend\"", "String:<00>end EndOfInput:"},
        {"\"\\xG4\"", "String:<00> EndOfInput:"},
        {"\"\\x41", "String:A EndOfInput:"},
        {"\"\\x4\" + 1", "String:<04> + 1 EndOfInput:"},
        // With fewer than two characters after it, \x is just "x".
        {"\"ab\\x\"", "String:abx EndOfInput:"},
        {"\"\\x", "String:x EndOfInput:"},
        {"\"\\x4", "String:x4 EndOfInput:"},
        {"\"abc\\", "String:abc\\ EndOfInput:"},
        {"\"\\\"", "String:\" EndOfInput:"},
        // Unterminated and multi-line literals keep their line feeds, with no Newline.
        {"\"abc\nx = 1", "String:abc<0A>x = 1 EndOfInput:"},
        {"\"a\nb\"\nx", "String:a<0A>b Newline:\\n Identifier:x EndOfInput:"},
    });
}

// A Newline token's text is the two printable characters backslash and n, which is why it renders
// unescaped while a real line feed would show as <0A>.
TEST(Tokenizer, EmptyAndBlankText) {
    expect_cases({
        {"", "EndOfInput:"},
        {" \t\r", "EndOfInput:"},
        {"\n\n", "Newline:\\n Newline:\\n EndOfInput:"},
    });
}

// Every '\n' in lf gets a '\r' before it. The renderings must then match, so carriage returns
// vanish in code, comments and strings alike.
TEST(Tokenizer, CrLfMatchesLf) {
    const std::string lf =
        "10 x = 1\nlbl: PRINT \"a\" ' c\n/' b\n'/ y++\n  REM r\nIF x THEN GOTO lbl\n";
    std::string crlf;
    for (const char c : lf) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::string expected = render(tokenize(lf));
    EXPECT_EQ(render(tokenize(crlf)), expected);
    // Makes sure the sample really has a label after a line break, so the comparison covers label
    // detection with '\r' present.
    EXPECT_NE(expected.find("Label:lbl:"), std::string::npos);
}

// Each predicate looks at the first byte only, so trailing text like "Z9" or "9x" does not matter.
// An empty string is false, and so is a non-ASCII first byte.
TEST(Tokenizer, CharacterClasses) {
    EXPECT_TRUE(is_identifier_start("a"));
    EXPECT_TRUE(is_identifier_start("Z9"));
    EXPECT_TRUE(is_identifier_start("_"));
    EXPECT_FALSE(is_identifier_start(""));
    EXPECT_FALSE(is_identifier_start("1a"));
    EXPECT_FALSE(is_identifier_start("$"));
    EXPECT_FALSE(is_identifier_start("\xC3\xA9"));
    EXPECT_TRUE(is_digit("0"));
    EXPECT_TRUE(is_digit("9x"));
    EXPECT_FALSE(is_digit(""));
    EXPECT_FALSE(is_digit("a1"));
    EXPECT_FALSE(is_digit("\xD9"));
}

// Any byte string must yield a list ending in exactly one EndOfInput, with no
// empty token texts except strings; run under the sanitizers this also checks
// that no input makes the tokenizer read outside the text.
TEST(Tokenizer, RandomBytesAlwaysEndInOneEndOfInput) {
    // Characters that start escapes, strings, comments, number suffixes, exponents and labels. Odd
    // rounds draw only from these to reach the tokenizer's tricky paths far more often than random
    // bytes would.
    constexpr std::string_view kTricky = "\\x\"'/!rRiIjJeE.0123456789+-*=<>:$\n\r \tab";
    // A fixed seed makes every run generate the same 20000 inputs, so a failure reproduces.
    std::mt19937 rng(20240611);
    // Lengths 0 through 48 inclusive, so the empty text is covered too.
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> tricky(0, kTricky.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text(static_cast<std::size_t>(length(rng)), '\0');
        // Even rounds use any byte from 0 to 255, including NUL and high bytes.
        const bool any_byte = round % 2 == 0;
        for (char& c : text) {
            c = any_byte ? static_cast<char>(byte(rng)) : kTricky[tricky(rng)];
        }
        const TokenList tokens = tokenize(text);
        ASSERT_FALSE(tokens.empty());
        ASSERT_EQ(tokens.back().kind, TokenKind::EndOfInput) << render(tokens);
        ASSERT_TRUE(tokens.back().text.empty());
        // Every token before the last must be something other than EndOfInput. Only String tokens
        // may have empty text, as the "\"\"" case shows.
        for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
            ASSERT_NE(tokens[i].kind, TokenKind::EndOfInput) << render(tokens);
            if (tokens[i].kind != TokenKind::String) {
                ASSERT_FALSE(tokens[i].text.empty()) << render(tokens);
            }
        }
    }
}

}  // namespace
}  // namespace mirvel
