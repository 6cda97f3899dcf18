// parse_statement: the dispatch on a statement's first word. The order of the
// tests matters only for words that need a second look (END, SELECT, MAT,
// LEFT$/MID$/RIGHT$); every other word belongs to exactly one rule, and the
// procedure-call and assignment tests come after all keywords.
#include "parser/statement_grammar.h"

namespace mirvel {
namespace {

using ParseFn = StmtPtr (*)(Parser&);

struct Rule {
    std::string_view word;
    ParseFn parse;
};

constexpr Rule kRules[] = {
    {"type", parse_type},
    {"sub", parse_procedure},
    {"function", parse_procedure},
    {"local", parse_local},
    {"data", parse_data},
    {"read", parse_read},
    {"restore", parse_restore},
    {"print", parse_print},
    {"input", parse_input},
    {"line", parse_input},
    {"open", parse_open},
    {"close", parse_close},
    {"seek", parse_file_op},
    {"kill", parse_file_op},
    {"name", parse_file_op},
    {"goto", parse_goto},
    {"gosub", parse_gosub},
    {"return", parse_return},
    // An unknown word after EXIT makes parse_exit yield nothing; no later rule
    // is tried.
    {"exit", parse_exit},
    {"if", parse_if},
    {"elseif", parse_elseif},
    {"else", parse_else},
    {"endif", parse_end_if},
    {"case", parse_case},
    {"endselect", parse_end_select},
    {"endsel", parse_end_select},
    {"for", parse_for},
    {"next", parse_next},
    {"while", parse_while},
    {"wend", parse_wend},
    {"do", parse_do},
    {"loop", parse_loop},
    {"break", parse_break},
    {"continue", parse_continue},
    {"cycle", parse_continue},
    {"dim", parse_dim},
    {"redim", parse_redim},
    {"erase", parse_erase},
    {"swap", parse_swap},
    {"push", parse_array_op},
    {"append", parse_array_op},
    {"pop", parse_array_op},
    {"insert", parse_array_op},
    {"delete", parse_array_op},
    {"sort", parse_array_op},
    {"reverse", parse_array_op},
    {"inc", parse_inc_dec},
    {"dec", parse_inc_dec},
    {"split", parse_split},
    {"dict", parse_dict_op},
    {"dset", parse_dict_op},
    {"ddel", parse_dict_op},
    {"keyremove", parse_dict_op},
    {"dclear", parse_dict_op},
    {"dkeys", parse_dict_op},
    {"cls", parse_simple_statement},
    {"clear", parse_simple_statement},
    {"inverse", parse_simple_statement},
    {"normal", parse_simple_statement},
    {"beep", parse_simple_statement},
    {"bell", parse_simple_statement},
    {"stop", parse_simple_statement},
    {"nop", parse_simple_statement},
    {"sleep", parse_sleep},
    {"wait", parse_sleep},
    {"pause", parse_sleep},
    {"alert", parse_alert},
    {"system", parse_system},
    {"locate", parse_locate},
    {"at", parse_locate},
    {"color", parse_color},
    {"colour", parse_color},
    {"sound", parse_sound},
    {"playsound", parse_playsound},
};

ParseFn rule_for(std::string_view word) {
    for (const Rule& r : kRules) {
        if (r.word == word) return r.parse;
    }
    return nullptr;
}

// The token after the first word is one that only an assignment (or a call with
// parentheses, which the assignment rule also handles) can continue with.
bool assignment_follows(const Parser& p) {
    const TokenKind k = p.kind(1);
    return k == TokenKind::Equals || k == TokenKind::CompoundAssign || k == TokenKind::IncDec ||
           k == TokenKind::LParen || p.at_operator(".", 1);
}

StmtPtr dispatch(Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    const std::string next = lower_trim(p.peek(1).text);
    if (word == "end") {
        if (next == "if") return parse_end_if(p);
        if (next == "select") return parse_end_select(p);
        return parse_simple_statement(p);
    }
    if (word == "select" && next == "case") return parse_select_case(p);
    if (word == "mat" && next == "print") return parse_mat_print(p);
    if ((word == "left$" || word == "mid$" || word == "right$") && p.kind(1) == TokenKind::LParen) {
        return parse_substr_assign(p);
    }
    if (ParseFn parse = rule_for(word)) return parse(p);
    if (starts_procedure_call(p)) return parse_call(p);
    if (starts_assignment(p)) return parse_assignment(p);
    return nullptr;
}

}  // namespace

// ' statement := keyword-statement | call | assignment
StmtPtr parse_statement(Parser& p) {
    if (p.kind() != TokenKind::Identifier) return nullptr;
    // Single-line IF parts and definitions inside definitions recurse through here.
    if (!p.enter_statement()) return nullptr;
    StmtPtr statement = dispatch(p);
    p.leave_statement();
    return statement;
}

bool starts_procedure_call(const Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    if (word == "call") return true;
    if (is_reserved(word)) return false;
    return !assignment_follows(p);
}

bool starts_assignment(const Parser& p) {
    if (lower_trim(p.peek().text) == "let") return true;
    return assignment_follows(p);
}

}  // namespace mirvel
