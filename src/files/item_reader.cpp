// INPUT # items: cutting them from the file and converting numeric ones.
#include "files/item_reader.h"

#include <cstdlib>

namespace mirvel {
namespace {

bool is_blank(int c) {
    return c == ' ' || c == '\t';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void skip_blanks(FileChannel& file) {
    int c;
    while ((c = file.peek()) == ' ' || c == '\t') file.skip();
}

// One comma or one line end (LF, CR LF or CR) after an item; anything else is
// the start of the next item.
void skip_separator(FileChannel& file) {
    skip_blanks(file);
    const int c = file.peek();
    if (c == ',' || c == '\n') {
        file.skip();
    } else if (c == '\r') {
        file.skip();
        if (file.peek() == '\n') file.skip();
    }
}

// The value of a digit in `base`, or -1 when it is none.
int digit_value(char c, int base) {
    int value = -1;
    if (is_digit(c)) {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// "&H1F", "&o17", "&B101", "&17" (octal). Kept in a double: no wrap-around.
double based_integer(std::string_view text) {
    if (text.empty()) return 0;
    int base = 8;
    const char letter = static_cast<char>(text.front() | 0x20);
    if (letter == 'h') {
        base = 16;
    } else if (letter == 'b') {
        base = 2;
    } else if (letter != 'o' && !is_digit(text.front())) {
        return 0;
    }
    if (!is_digit(text.front())) text.remove_prefix(1);
    double value = 0;
    for (char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0) break;
        value = value * base + digit;
    }
    return value;
}

size_t take_digits(std::string_view text, size_t at, std::string& out) {
    while (at < text.size() && is_digit(text[at])) out.push_back(text[at++]);
    return at;
}

}  // namespace

std::string read_item(FileChannel& file, bool numeric) {
    const size_t limit = numeric ? kMaxNumericItem : kMaxStringItem;
    std::string item;
    skip_blanks(file);
    int c = file.peek();
    if (c == '"') {
        file.skip();
        while ((c = file.peek()) >= 0 && c != '"' && item.size() < limit) {
            item.push_back(static_cast<char>(c));
            file.skip();
        }
        if (c == '"') file.skip();
    } else {
        while ((c = file.peek()) >= 0 && c != ',' && c != '\n' && c != '\r' &&
               item.size() < limit && !(numeric && is_blank(c))) {
            item.push_back(static_cast<char>(c));
            file.skip();
        }
        // Inner spaces belong to a string item; those before the separator do not.
        while (!item.empty() && is_blank(item.back())) item.pop_back();
    }
    skip_separator(file);
    return item;
}

double item_number(std::string_view item) {
    if (!item.empty() && item.front() == '&') return based_integer(item.substr(1));
    std::string number;
    size_t at = 0;
    if (at < item.size() && (item[at] == '+' || item[at] == '-')) number.push_back(item[at++]);
    const size_t mantissa_start = number.size();
    at = take_digits(item, at, number);
    if (at < item.size() && item[at] == '.') {
        number.push_back('.');
        at = take_digits(item, at + 1, number);
    }
    if (number.size() - mantissa_start == 0 ||
        (number.size() - mantissa_start == 1 && number.back() == '.')) {
        return 0;
    }
    // An exponent counts only when it has a digit: "2E" is 2, "2E+" too.
    if (at < item.size() &&
        (item[at] == 'e' || item[at] == 'E' || item[at] == 'd' || item[at] == 'D')) {
        size_t digits_at = at + 1;
        std::string exponent = "e";
        if (digits_at < item.size() && (item[digits_at] == '+' || item[digits_at] == '-')) {
            exponent.push_back(item[digits_at++]);
        }
        if (digits_at < item.size() && is_digit(item[digits_at])) {
            take_digits(item, digits_at, exponent);
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace mirvel
