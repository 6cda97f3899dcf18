// Tokenizer: one left-to-right pass over the bytes of the import-expanded source.
// It never reports an error: any byte sequence yields a token list ending in one
// EndOfInput, and malformed input surfaces later as parse errors. Comments, spaces,
// tabs and carriage returns vanish here; line feeds stay as Newline tokens because
// statements end at line ends.
#include "lexer/tokenizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace mirvel {
namespace {

// Room the token list starts with; doubling beyond it is the vector's own growth.
constexpr std::size_t kInitialTokenRoom = 256;

// Scripts average a token per four or five bytes. Reserving that much up front
// spares the chain of regrowth copies, which costs more than the scan itself on
// large sources; pages reserved but never filled are never touched. The cap keeps
// an absurdly large source from asking for one huge block: past it we double.
constexpr std::size_t kBytesPerTokenEstimate = 4;
constexpr std::size_t kMaxEstimatedTokenRoom = std::size_t{1} << 20;

// A Newline token holds a backslash and "n" rather than a line feed, so that a
// message echoing a token text stays on one line.
constexpr std::string_view kNewlineText = "\\n";

// Line numbers saturate here instead of overflowing on an absurdly long text.
constexpr std::ptrdiff_t kMaxLine = INT32_MAX;

// A \x escape takes the backslash, the "x" and two hexadecimal places.
constexpr std::size_t kHexEscapeLength = 4;
constexpr std::size_t kHexEscapeDigits = 2;

// Character classes look at bytes only: bytes above 127 are never letters or
// digits, whatever the locale says.
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit_char(char c) {
    return c >= '0' && c <= '9';
}
bool is_identifier_start_char(char c) {
    return is_letter(c) || c == '_';
}
bool is_identifier_char(char c) {
    return is_identifier_start_char(c) || is_digit_char(c);
}

// r marks a rational literal, i and j an imaginary one; the parser reads them.
bool is_number_suffix(char c) {
    return c == 'r' || c == 'R' || c == 'i' || c == 'I' || c == 'j' || c == 'J';
}

int hex_digit_value(char c) {
    if (is_digit_char(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// REM in any letter case comments out the rest of the line.
bool is_rem(std::string_view word) {
    constexpr std::string_view kRem = "rem";
    if (word.size() != kRem.size()) return false;
    for (std::size_t i = 0; i < kRem.size(); ++i) {
        if (ascii_lower(word[i]) != kRem[i]) return false;
    }
    return true;
}

struct TwoCharToken {
    char first;
    char second;
    TokenKind kind;
    std::string_view text;
};

// Folded operators. "!=" is stored as "<>" so that the parser meets a single
// spelling of not-equal. "**=" is deliberately absent: it is "**" then "=".
constexpr TwoCharToken kTwoCharTokens[] = {
    {'+', '+', TokenKind::IncDec, "++"},         {'+', '=', TokenKind::CompoundAssign, "+="},
    {'-', '-', TokenKind::IncDec, "--"},         {'-', '=', TokenKind::CompoundAssign, "-="},
    {'*', '*', TokenKind::Operator, "**"},       {'*', '=', TokenKind::CompoundAssign, "*="},
    {'/', '=', TokenKind::CompoundAssign, "/="}, {'\\', '=', TokenKind::CompoundAssign, "\\="},
    {'^', '=', TokenKind::CompoundAssign, "^="}, {'&', '=', TokenKind::CompoundAssign, "&="},
    {'<', '>', TokenKind::Operator, "<>"},       {'<', '=', TokenKind::Operator, "<="},
    {'>', '=', TokenKind::Operator, ">="},       {'!', '=', TokenKind::Operator, "<>"},
};

// Kind of a character that stands alone; anything unlisted is an operator.
TokenKind single_char_kind(char c) {
    switch (c) {
        case '(':
            return TokenKind::LParen;
        case ')':
            return TokenKind::RParen;
        case '{':
            return TokenKind::LBrace;
        case '}':
            return TokenKind::RBrace;
        case ',':
            return TokenKind::Comma;
        case ';':
            return TokenKind::Semicolon;
        case ':':
            return TokenKind::Colon;
        case '#':
            return TokenKind::Hash;
        case '=':
            return TokenKind::Equals;
        default:
            return TokenKind::Operator;
    }
}

class Tokenizer {
public:
    Tokenizer(std::string_view source, TokenizeNotes* notes) : src_(source), notes_(notes) {
        tokens_.reserve(kInitialTokenRoom +
                        std::min(source.size() / kBytesPerTokenEstimate, kMaxEstimatedTokenRoom));
    }

    TokenList run() {
        while (pos_ < src_.size()) {
            token_start_ = pos_;
            step();
        }
        token_start_ = src_.size();
        emit(TokenKind::EndOfInput, std::string_view{});
        return std::move(tokens_);
    }

private:
    // The byte at i, or NUL past the end. Every caller compares the result with a
    // printable character, so an embedded NUL and the end are never confused.
    char at(std::size_t i) const { return i < src_.size() ? src_[i] : '\0'; }

    void emit(TokenKind kind, std::string_view text) { emit(kind, std::string(text)); }

    // Labels are only recognised at a line start, which only a Newline restores.
    void emit(TokenKind kind, std::string&& text) {
        tokens_.push_back(Token{std::move(text), kind, line_of_token_start()});
        line_start_ = kind == TokenKind::Newline;
    }

    // Lines are counted lazily up to each token's start, so the scan itself never
    // looks at a line feed twice.
    int32_t line_of_token_start() {
        if (token_start_ > counted_) {
            const auto feeds =
                std::count(src_.begin() + static_cast<std::ptrdiff_t>(counted_),
                           src_.begin() + static_cast<std::ptrdiff_t>(token_start_), '\n');
            line_ += static_cast<int32_t>(std::min<std::ptrdiff_t>(feeds, kMaxLine - line_));
            counted_ = token_start_;
        }
        return line_;
    }

    void step() {
        const char c = src_[pos_];
        const char n = at(pos_ + 1);
        if (c == '\r' || c == ' ' || c == '\t') {
            ++pos_;
        } else if (c == '\n') {
            ++pos_;
            emit(TokenKind::Newline, kNewlineText);
        } else if (c == '/' && n == '\'') {
            pos_ += 2;
            skip_block_comment();
        } else if (c == '\'') {
            ++pos_;
            skip_line_comment();
        } else if (c == '"') {
            ++pos_;
            read_string();
        } else if (is_digit_char(c) || (c == '.' && is_digit_char(n))) {
            read_number();
        } else if (is_identifier_start_char(c)) {
            read_identifier();
        } else {
            read_punctuation(c, n);
        }
    }

    // Stops on the line feed, which the main loop then turns into a Newline.
    void skip_line_comment() {
        const std::size_t end = src_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? src_.size() : end;
    }

    // Line feeds inside still give Newlines so that line structure survives; an
    // unclosed comment runs to the end of the text.
    void skip_block_comment() {
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (c == '\'' && at(pos_ + 1) == '/') {
                pos_ += 2;
                return;
            }
            ++pos_;
            if (c == '\n') {
                token_start_ = pos_ - 1;
                emit(TokenKind::Newline, kNewlineText);
            }
        }
    }

    // Runs after the opening quote. A literal may span lines (its line feeds are
    // part of the value) and ends at the end of the text if never closed.
    void read_string() {
        std::string value;
        bool closed = false;
        while (pos_ < src_.size()) {
            const std::size_t special = src_.find_first_of("\"\\", pos_);
            if (special == std::string_view::npos) {
                value.append(src_.substr(pos_));
                pos_ = src_.size();
                break;
            }
            value.append(src_.substr(pos_, special - pos_));
            pos_ = special;
            if (src_[pos_] == '\\') {
                read_escape(value);
            } else if (at(pos_ + 1) == '"') {
                value += '"';
                pos_ += 2;
            } else {
                ++pos_;
                closed = true;
                break;
            }
        }
        if (!closed && notes_ != nullptr && notes_->unterminated_string_line == 0) {
            notes_->unterminated_string_line = line_of_token_start();
        }
        emit(TokenKind::String, std::move(value));
    }

    // At a backslash inside a string. A backslash that ends the text is kept as is.
    void read_escape(std::string& value) {
        if (pos_ + 1 >= src_.size()) {
            value += '\\';
            ++pos_;
            return;
        }
        const char e = src_[pos_ + 1];
        switch (e) {
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case '0':
                value += '\0';
                break;
            case 'x':
                if (pos_ + kHexEscapeLength <= src_.size()) {
                    value += hex_escape_char(pos_ + 2);
                    pos_ += kHexEscapeLength;
                    return;
                }
                value += 'x';
                break;
            default:
                value += e;
                break;  // covers \" and \\ too: the character itself
        }
        pos_ += 2;
    }

    // Reading stops at the first non-hexadecimal place, yet the escape still spends
    // all its places: "\x4G" is code 4 and "\xZZ" is code 0.
    char hex_escape_char(std::size_t first) const {
        unsigned code = 0;
        for (std::size_t i = first; i < first + kHexEscapeDigits; ++i) {
            const int digit = hex_digit_value(src_[i]);
            if (digit < 0) break;
            code = code * 16 + static_cast<unsigned>(digit);
        }
        return static_cast<char>(code);
    }

    // A "/" belongs to a number only as the bar of a fraction literal: digits
    // follow it and an r or R follows them (3/4r). Otherwise it is division.
    bool fraction_bar_at(std::size_t slash) const {
        std::size_t i = slash + 1;
        if (!is_digit_char(at(i))) return false;
        while (is_digit_char(at(i))) ++i;
        const char after = at(i);
        return after == 'r' || after == 'R';
    }

    // digits ["." digits] [("e"|"E") ["+"|"-"] digits] | digits "/" digits, then [suffix]
    void read_number() {
        const std::size_t start = pos_;
        bool dot = false;
        bool exponent = false;
        bool slash = false;
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (is_digit_char(c)) {
                ++pos_;
            } else if (c == '.' && !dot && !exponent && !slash) {
                dot = true;
                ++pos_;
            } else if ((c == 'e' || c == 'E') && !exponent && !slash) {
                exponent = true;
                ++pos_;
                if (at(pos_) == '+' || at(pos_) == '-') ++pos_;
            } else if (c == '/' && !dot && !exponent && !slash && fraction_bar_at(pos_)) {
                slash = true;
                ++pos_;
            } else {
                if (is_number_suffix(c)) ++pos_;
                break;
            }
        }
        emit(TokenKind::Number, src_.substr(start, pos_ - start));
    }

    // letter_or_underscore {letter | digit | "_"} ["$"]
    void read_identifier() {
        const std::size_t start = pos_;
        while (pos_ < src_.size() && is_identifier_char(src_[pos_])) ++pos_;
        if (at(pos_) == '$') ++pos_;
        const std::string_view word = src_.substr(start, pos_ - start);
        if (is_rem(word)) {
            skip_line_comment();
            return;
        }
        if (line_start_ && at(pos_) == ':') {
            ++pos_;
            std::string label;
            label.reserve(word.size() + 1);
            label.append(word);
            label += ':';
            emit(TokenKind::Label, std::move(label));
            return;
        }
        emit(TokenKind::Identifier, word);
    }

    void read_punctuation(char c, char n) {
        // !"text" is an ordinary string literal: the "!" leaves no trace.
        if (c == '!' && n == '"') {
            ++pos_;
            return;
        }
        for (const TwoCharToken& pair : kTwoCharTokens) {
            if (pair.first == c && pair.second == n) {
                pos_ += 2;
                emit(pair.kind, pair.text);
                return;
            }
        }
        emit(single_char_kind(c), src_.substr(pos_, 1));
        ++pos_;
    }

    std::string_view src_;
    std::size_t pos_ = 0;
    TokenizeNotes* notes_;
    // Where the token being read starts, and how far line feeds have been counted.
    std::size_t token_start_ = 0;
    std::size_t counted_ = 0;
    int32_t line_ = 1;
    bool line_start_ = true;
    TokenList tokens_;
};

}  // namespace

TokenList tokenize(std::string_view source, TokenizeNotes* notes) {
    return Tokenizer(source, notes).run();
}

bool is_identifier_start(std::string_view text) {
    return !text.empty() && is_identifier_start_char(text.front());
}

bool is_digit(std::string_view text) {
    return !text.empty() && is_digit_char(text.front());
}

}  // namespace mirvel
