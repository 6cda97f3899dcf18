// Statement grammar for assignment in all its forms (LET, implicit, compound
// operators, ++ and --, substring assignment), procedure calls, and the
// statements over whole arrays, dictionaries and matrices.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "parser/statement_grammar.h"

namespace mirvel {
namespace {

StmtPtr fail(Parser& p, std::string_view message) {
    p.report(message);
    return nullptr;
}

std::string token_name(const Parser& p, int32_t offset = 0) {
    return trim(p.peek(offset).text);
}

std::string to_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// "a()" and "a" name the same whole array.
void skip_empty_parentheses(Parser& p) {
    if (p.accept(TokenKind::LParen)) p.expect(TokenKind::RParen);
}

// expr {, expr} into a call's argument list. False (after a message) when the
// list is longer than a call record holds.
bool parse_call_arguments(Parser& p, CallStmt& call, std::string_view written_name) {
    do {
        if (static_cast<int32_t>(call.args.size()) >= kMaxCallArgs) {
            p.report("Too many arguments in call of " + std::string(written_name) + " (at most " +
                     std::to_string(kMaxCallArgs) + ")");
            return false;
        }
        call.args.push_back(p.parse_expression());
    } while (p.accept(TokenKind::Comma));
    return true;
}

// One side of SWAP: name [(index)] or name (); the whole-array form has no index.
void parse_swap_side(Parser& p, VarRef& name, ExprPtr& index) {
    name = p.var_ref(token_name(p));
    p.advance();
    if (p.accept(TokenKind::LParen) && !p.accept(TokenKind::RParen)) {
        index = p.parse_expression();
        p.expect(TokenKind::RParen);
    }
}

// Optional ( i [, j] ) after a variable name.
void parse_optional_indexes(Parser& p, ExprPtr& index1, ExprPtr& index2) {
    if (!p.accept(TokenKind::LParen)) return;
    index1 = p.parse_expression();
    if (p.accept(TokenKind::Comma)) index2 = p.parse_expression();
    p.expect(TokenKind::RParen);
}

struct ArrayOpWord {
    std::string_view word;
    ArrayOpKind op;
};

constexpr std::array<ArrayOpWord, 7> kArrayOpWords = {{
    {"push", ArrayOpKind::Push},
    {"append", ArrayOpKind::Push},
    {"pop", ArrayOpKind::Pop},
    {"insert", ArrayOpKind::Insert},
    {"delete", ArrayOpKind::Delete},
    {"sort", ArrayOpKind::Sort},
    {"reverse", ArrayOpKind::Reverse},
}};

struct DictOpWord {
    std::string_view word;
    DictOpKind op;
    std::string_view missing_name;  // message when no dictionary name follows
};

constexpr std::array<DictOpWord, 6> kDictOpWords = {{
    {"dict", DictOpKind::Dict, "Expected dictionary name after DICT"},
    {"dset", DictOpKind::Set, "Expected dictionary name after DSET"},
    {"ddel", DictOpKind::Delete, "Expected dictionary name after DDEL"},
    {"keyremove", DictOpKind::Delete, "Expected dictionary name after DDEL"},
    {"dclear", DictOpKind::Clear, "Expected dictionary name after DCLEAR"},
    {"dkeys", DictOpKind::Keys, "Expected dictionary name after DKEYS"},
}};

}  // namespace

// ---- whole arrays, dictionaries, matrices ----

// ' SWAP a [(i) | ()], b [(j) | ()]
StmtPtr parse_swap(Parser& p) {
    p.advance();
    if (p.kind() != TokenKind::Identifier) return fail(p, "Expected first variable/array in SWAP");
    auto s = std::make_unique<SwapStmt>();
    parse_swap_side(p, s->first, s->first_index);
    if (!p.accept(TokenKind::Comma)) return fail(p, "Expected comma in SWAP");
    if (p.kind() != TokenKind::Identifier) return fail(p, "Expected second variable/array in SWAP");
    parse_swap_side(p, s->second, s->second_index);
    return s;
}

// ' PUSH|APPEND a, v | POP a [, target] | INSERT a, i, v | DELETE a, i
// ' | SORT a [, first, last [, key]] | REVERSE a
StmtPtr parse_array_op(Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    p.advance();
    if (p.kind() != TokenKind::Identifier) return fail(p, "Expected array name");
    auto s = std::make_unique<ArrayOpStmt>();
    for (const ArrayOpWord& w : kArrayOpWords) {
        if (w.word == word) s->op = w.op;
    }
    s->array = token_name(p);
    p.advance();
    skip_empty_parentheses(p);

    switch (s->op) {
        case ArrayOpKind::Push:
            p.expect(TokenKind::Comma);
            s->arg1 = p.parse_expression();
            break;
        case ArrayOpKind::Pop:
            // The target is whatever token follows, taken by name.
            if (p.accept(TokenKind::Comma)) {
                s->pop_target = token_name(p);
                p.advance();
            }
            break;
        case ArrayOpKind::Insert:
            p.expect(TokenKind::Comma);
            s->arg1 = p.parse_expression();
            p.expect(TokenKind::Comma);
            s->arg2 = p.parse_expression();
            break;
        case ArrayOpKind::Delete:
            p.expect(TokenKind::Comma);
            s->arg1 = p.parse_expression();
            break;
        case ArrayOpKind::Sort:
            if (p.accept(TokenKind::Comma)) {
                s->sort_has_args = true;
                s->arg1 = p.parse_expression();
                p.expect(TokenKind::Comma);
                s->arg2 = p.parse_expression();
                if (p.accept(TokenKind::Comma)) s->arg3 = p.parse_expression();
            }
            break;
        case ArrayOpKind::Reverse:
            break;
    }
    return s;
}

// ' INC v [(i [, j])] [, amount] | DEC v [(i [, j])] [, amount]
StmtPtr parse_inc_dec(Parser& p) {
    const bool is_decrement = p.at_keyword("dec");
    p.advance();
    if (p.kind() != TokenKind::Identifier) return fail(p, "Expected variable after INC/DEC");
    auto s = std::make_unique<IncDecStmt>();
    s->is_decrement = is_decrement;
    s->variable = p.var_ref(token_name(p));
    p.advance();
    parse_optional_indexes(p, s->index1, s->index2);
    if (p.accept(TokenKind::Comma)) s->amount = p.parse_expression();
    return s;
}

// ' SPLIT text, delimiter, a [()] | SPLIT a(), text, delimiter
StmtPtr parse_split(Parser& p) {
    p.advance();
    auto s = std::make_unique<SplitStmt>();
    if (p.kind() == TokenKind::Identifier && p.kind(1) == TokenKind::LParen &&
        p.kind(2) == TokenKind::RParen) {
        s->array = token_name(p);
        p.advance();
        p.advance();
        p.advance();
        p.expect(TokenKind::Comma);
        s->text = p.parse_expression();
        p.expect(TokenKind::Comma);
        s->delimiter = p.parse_expression();
        return s;
    }
    s->text = p.parse_expression();
    p.expect(TokenKind::Comma);
    s->delimiter = p.parse_expression();
    p.expect(TokenKind::Comma);
    if (p.kind() != TokenKind::Identifier)
        return fail(p, "Expected destination string array in SPLIT");
    s->array = token_name(p);
    p.advance();
    skip_empty_parentheses(p);
    return s;
}

// ' DICT d | DSET d, key, value | DDEL d, key | KEYREMOVE d, key | DCLEAR d
// ' | DKEYS d, a [()]
StmtPtr parse_dict_op(Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    const DictOpWord* entry = &kDictOpWords[0];
    for (const DictOpWord& w : kDictOpWords) {
        if (w.word == word) entry = &w;
    }
    p.advance();
    if (p.kind() != TokenKind::Identifier) return fail(p, entry->missing_name);
    auto s = std::make_unique<DictOpStmt>();
    s->op = entry->op;
    s->dict = token_name(p);
    p.advance();

    switch (s->op) {
        case DictOpKind::Dict:
        case DictOpKind::Clear:
            break;
        case DictOpKind::Set:
            p.expect(TokenKind::Comma);
            s->key = p.parse_expression();
            p.expect(TokenKind::Comma);
            s->value = p.parse_expression();
            break;
        case DictOpKind::Delete:
            p.expect(TokenKind::Comma);
            s->key = p.parse_expression();
            break;
        case DictOpKind::Keys:
            p.expect(TokenKind::Comma);
            if (p.kind() != TokenKind::Identifier) {
                return fail(p, "Expected destination string array in DKEYS");
            }
            s->dest_array = token_name(p);
            p.advance();
            skip_empty_parentheses(p);
            break;
    }
    return s;
}

// ' MAT PRINT m [()] [, second]
StmtPtr parse_mat_print(Parser& p) {
    p.advance();
    p.advance();
    if (p.kind() != TokenKind::Identifier)
        return fail(p, "Expected matrix/array name after MAT PRINT");
    auto s = std::make_unique<MatPrintStmt>();
    s->name = token_name(p);
    p.advance();
    skip_empty_parentheses(p);
    if (p.accept(TokenKind::Comma)) s->second = p.parse_expression();
    return s;
}

// ---- assignment and calls ----

// ' LEFT$(v$, n) = e | MID$(v$, start [, length]) = e | RIGHT$(v$, n) = e
StmtPtr parse_substr_assign(Parser& p) {
    const std::string word = to_upper(token_name(p));
    p.advance();
    p.advance();
    if (p.kind() != TokenKind::Identifier) {
        return fail(p, "Expected string variable in " + word + " assignment");
    }
    auto s = std::make_unique<SubstrAssignStmt>();
    s->function = word == "LEFT$"  ? SubstrFunction::Left
                  : word == "MID$" ? SubstrFunction::Mid
                                   : SubstrFunction::Right;
    s->variable = p.var_ref(token_name(p));
    p.advance();
    p.expect(TokenKind::Comma);
    s->arg1 = p.parse_expression();
    if (s->function == SubstrFunction::Mid && p.accept(TokenKind::Comma)) {
        s->arg2 = p.parse_expression();
    }
    p.expect(TokenKind::RParen);
    if (!p.accept(TokenKind::Equals)) return fail(p, "Expected '=' after " + word + "(...)");
    s->value = p.parse_expression();
    return s;
}

// ' CALL name [args | (args)] | name [args] | name(args)
StmtPtr parse_call(Parser& p) {
    if (p.at_keyword("call")) {
        p.advance();
        if (p.kind() != TokenKind::Identifier) return fail(p, "Expected SUB name");
    }
    auto s = std::make_unique<CallStmt>();
    const std::string written_name = token_name(p);
    s->name = to_lower(written_name);
    p.advance();
    if (p.accept(TokenKind::LParen)) {
        if (p.kind() != TokenKind::RParen && !parse_call_arguments(p, *s, written_name))
            return nullptr;
        p.expect(TokenKind::RParen);
    } else if (!p.at_statement_end()) {
        if (!parse_call_arguments(p, *s, written_name)) return nullptr;
    }
    return s;
}

// ' [LET] name [(i [, j])] [.field] (= | op=) value | name [(i [, j])] (++ | --)
// ' name(args) is a call when a SUB of that name is already defined, or when () is empty.
StmtPtr parse_assignment(Parser& p) {
    if (p.accept_keyword("let") && p.kind() != TokenKind::Identifier) {
        return fail(p, "Expected variable after LET");
    }
    std::string target = token_name(p);
    if (is_reserved(target)) return fail(p, "Cannot use reserved word as variable: " + target);
    p.advance();

    ExprPtr index1;
    ExprPtr index2;
    if (p.accept(TokenKind::LParen)) {
        // A SUB defined above is called with parentheses; a SUB defined below
        // cannot be known yet, so its call reads as an array element.
        if (p.program.procs.find_proc(target) >= 0 && p.kind() != TokenKind::RParen) {
            auto call = std::make_unique<CallStmt>();
            call->name = to_lower(target);
            if (!parse_call_arguments(p, *call, target)) return nullptr;
            p.expect(TokenKind::RParen);
            return call;
        }
        if (p.accept(TokenKind::RParen)) {
            auto call = std::make_unique<CallStmt>();
            call->name = to_lower(target);
            return call;
        }
        index1 = p.parse_expression();
        if (p.accept(TokenKind::Comma)) index2 = p.parse_expression();
        p.expect(TokenKind::RParen);
    }

    if (p.at_operator(".")) {
        p.advance();
        if (p.kind() != TokenKind::Identifier) {
            return fail(p, index1 ? std::string("Expected field name after array element")
                                  : "Expected field name after '" + target + ".'");
        }
        target += "." + token_name(p);
        p.advance();
    }

    if (p.kind() == TokenKind::IncDec) {
        auto s = std::make_unique<IncDecStmt>();
        s->is_decrement = p.peek().text == "--";
        p.advance();
        s->variable = p.var_ref(target);
        s->index1 = std::move(index1);
        s->index2 = std::move(index2);
        return s;
    }

    auto s = std::make_unique<AssignStmt>();
    s->target = p.var_ref(target);
    s->index1 = std::move(index1);
    s->index2 = std::move(index2);
    if (p.kind() == TokenKind::CompoundAssign) {
        s->op = p.peek().text;
        s->op_kind = compound_op_kind(s->op);
        p.advance();
    } else if (!p.accept(TokenKind::Equals)) {
        return fail(p, "Expected = in assignment");
    }
    s->value = p.parse_expression();
    return s;
}

}  // namespace mirvel
