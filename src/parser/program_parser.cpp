// parse_program: drives the statement grammar over the whole TokenList, defines
// labels and line numbers, and recovers from a malformed statement by dropping
// the rest of its line. Afterwards every CALL learns its procedure's index.
#include "parser/program_parser.h"

#include <string>

#include "driver/interpreter.h"
#include "parser/block_matching.h"
#include "parser/statement_grammar.h"

namespace mirvel {
namespace {

// A statement list's calls, single-line IF parts included, against the final
// ProcTable (which does not change once parsing is over).
void resolve_calls(Statement* s, const ProcTable& procs) {
    if (s == nullptr) return;
    if (s->kind == StmtKind::Call) {
        auto& call = stmt_cast<CallStmt>(*s);
        call.proc = procs.find_proc(call.name);
    } else if (s->kind == StmtKind::StatementGroup) {
        for (StmtPtr& member : stmt_cast<StatementGroupStmt>(*s).statements) {
            resolve_calls(member.get(), procs);
        }
    } else if (s->kind == StmtKind::If) {
        auto& branch = stmt_cast<IfStmt>(*s);
        resolve_calls(branch.then_part.get(), procs);
        resolve_calls(branch.else_part.get(), procs);
    }
}

void resolve_calls(Program& program, const ProcTable& procs) {
    for (StmtPtr& s : program.statements) resolve_calls(s.get(), procs);
}

// A Label token ("name:") or a line number at the start of a statement labels the
// index the next statement gets, and the DATA item the next DATA statement queues.
void define_label(Parser& p, Interpreter& interp) {
    const Token& t = p.peek();
    std::string label = trim(t.text);
    if (t.kind == TokenKind::Label && !label.empty() && label.back() == ':') label.pop_back();
    interp.main_labels.set(label, std::to_string(interp.program.main.size()));
    interp.program.data_labels.set(to_lower(label), std::to_string(interp.program.data.size()));
    p.advance();
}

// Drops the rest of the current line, its line end included.
void skip_line(Parser& p) {
    p.skip_to_line_end();
    p.accept(TokenKind::Newline);
}

void parse_main_statement(Parser& p, Interpreter& interp) {
    const int32_t start = p.position();
    StmtPtr statement = parse_statement(p);
    if (statement) {
        statement->line = p.token_at(start).line;
        interp.program.main.append(std::move(statement));
        p.clear_abandoned();
        return;
    }
    if (p.abandoned()) {
        // The nesting overflow was the one message and the one count.
        p.clear_abandoned();
        skip_line(p);
        return;
    }
    // Messages of the statement itself came first; this line names its start.
    p.report("Syntax error near: '" + p.token_at(start).text + "'");
    p.count_error();
    if (p.position() == start) p.advance();
    skip_line(p);
}

}  // namespace

void parse_program(const TokenList& tokens, Interpreter& interp) {
    interp.syntax_errors = 0;
    interp.program.reset();
    interp.call_depth = 0;
    Parser p(tokens, interp);
    // Syntax errors are located at the parser's current token.
    interp.active_parser = &p;
    for (;;) {
        while (p.kind() == TokenKind::Newline || p.kind() == TokenKind::Colon) p.advance();
        if (p.at_end()) break;
        const TokenKind kind = p.kind();
        if (kind == TokenKind::Label || kind == TokenKind::Number) {
            define_label(p, interp);
        } else if (kind == TokenKind::Identifier) {
            parse_main_statement(p, interp);
        } else {
            p.report("Syntax error: unexpected token '" + p.peek().text + "'");
            p.count_error();
            skip_line(p);
        }
    }
    interp.active_parser = nullptr;
    match_blocks(interp.program.main, interp.main_labels, interp);
    resolve_calls(interp.program.main, interp.program.procs);
    for (ProcDef& proc : interp.program.procs.procs) resolve_calls(proc.body, interp.program.procs);
}

}  // namespace mirvel
