// Statement grammar for control flow (IF, SELECT CASE, loops, jumps), console and
// file I/O (PRINT, INPUT, OPEN, CLOSE, SEEK, KILL, NAME) and the screen and sound
// statements. Each function starts on the statement's first word; parse_statement
// has already chosen it by that word.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "parser/statement_grammar.h"

namespace mirvel {
namespace {

// Prints a syntax message; the statement yields nothing and the caller counts it.
StmtPtr fail(Parser& p, std::string_view message) {
    p.report(message);
    return nullptr;
}

// A record's list is full: the statement is refused rather than cut short, so
// that nothing the user wrote is silently dropped.
std::string too_many(std::string_view what, int32_t limit) {
    return "Too many " + std::string(what) + " (at most " + std::to_string(limit) + ")";
}

// The name of a token: its text trimmed, in the case it was written.
std::string token_name(const Parser& p, int32_t offset = 0) {
    return trim(p.peek(offset).text);
}

// RETURN, BREAK, SLEEP and friends take an expression only when one follows on
// the line. ELSE is deliberately not a stop word, so in a single-line IF it is
// read as the expression.
ExprPtr optional_trailing_expression(Parser& p) {
    if (p.at_statement_end()) return nullptr;
    return p.parse_expression();
}

// "a()" and "a" name the same whole array.
void skip_empty_parentheses(Parser& p) {
    if (p.accept(TokenKind::LParen)) p.expect(TokenKind::RParen);
}

ExprPtr number_node(double value) {
    auto node = std::make_unique<ExprNode>();
    node->kind = ExprKind::Number;
    node->number = value;
    return node;
}

// THEN and ELSE may name a jump target instead of holding statements: a bare word
// counts as a label only when nothing else could read it (a keyword or a known
// SUB would be a statement).
bool is_bare_label_word(const Parser& p) {
    if (p.kind() != TokenKind::Identifier) return false;
    const std::string name = token_name(p);
    return !is_reserved(name) && p.program.procs.find_proc(name) < 0;
}

bool at_line_or_statement_end(const Parser& p, int32_t offset) {
    TokenKind k = p.peek(offset).kind;
    return k == TokenKind::Newline || k == TokenKind::EndOfInput || k == TokenKind::Colon;
}

// ' statement { ":" statement }   (a single-line IF part)
std::unique_ptr<StatementGroupStmt> parse_statement_group(Parser& p) {
    auto group = std::make_unique<StatementGroupStmt>();
    do {
        StmtPtr s = parse_statement(p);
        // A failed statement has printed its own message (if any); its leftover
        // tokens become the next statement of the enclosing list.
        if (!s) continue;
        if (static_cast<int32_t>(group->statements.size()) >= kMaxGroupStatements) {
            p.report(too_many("statements in single-line IF", kMaxGroupStatements));
            return nullptr;
        }
        group->statements.push_back(std::move(s));
    } while (p.accept(TokenKind::Colon));
    return group;
}

// ELSE followed by a label is a jump, resolved when it runs.
StmtPtr goto_statement(std::string label) {
    auto jump = std::make_unique<GotoStmt>();
    jump->label = std::move(label);
    return jump;
}

// One item of PRINT: TAB(n), SPC(n) / SPACE(n), COLOR(fg [, bg]) or an expression.
// Returns false when no item stands here (a separator).
bool parse_print_item(Parser& p, PrintItem& item) {
    const bool call_follows = p.kind(1) == TokenKind::LParen;
    if (call_follows && p.at_keyword("tab")) {
        p.advance();
        p.advance();
        item.is_tab = true;
        item.expr = p.parse_expression();
        p.expect(TokenKind::RParen);
        return true;
    }
    if (call_follows && (p.at_keyword("spc") || p.at_keyword("space"))) {
        p.advance();
        p.advance();
        item.is_spc = true;
        item.expr = p.parse_expression();
        p.expect(TokenKind::RParen);
        return true;
    }
    if (call_follows && (p.at_keyword("color") || p.at_keyword("colour"))) {
        p.advance();
        p.advance();
        item.is_color = true;
        item.expr = p.parse_expression();
        if (p.accept(TokenKind::Comma)) item.second = p.parse_expression();
        p.expect(TokenKind::RParen);
        return true;
    }
    if (p.kind() == TokenKind::Semicolon || p.kind() == TokenKind::Comma) return false;
    item.expr = p.parse_expression();
    return true;
}

// DO and LOOP share their optional WHILE / UNTIL condition.
template <class Record>
StmtPtr parse_loop_condition(Parser& p) {
    p.advance();
    auto s = std::make_unique<Record>();
    if (p.accept_keyword("while")) {
        s->condition_kind = LoopCondition::While;
        s->condition = p.parse_expression();
    } else if (p.accept_keyword("until")) {
        s->condition_kind = LoopCondition::Until;
        s->condition = p.parse_expression();
    }
    return s;
}

struct SimpleWord {
    std::string_view word;
    StmtKind kind;
};

// Statements that are a word and nothing else.
constexpr std::array<SimpleWord, 9> kSimpleWords = {{
    {"cls", StmtKind::Cls},
    {"clear", StmtKind::Clear},
    {"inverse", StmtKind::Inverse},
    {"normal", StmtKind::Normal},
    {"beep", StmtKind::Beep},
    {"bell", StmtKind::Beep},
    {"stop", StmtKind::Stop},
    {"end", StmtKind::End},
    {"nop", StmtKind::Nop},
}};

constexpr std::array<std::string_view, 5> kOpenModes = {"input", "output", "append", "binary",
                                                        "random"};

constexpr std::array<std::string_view, 6> kCaseRelations = {"<>", "<", ">", "<=", ">=", "="};

}  // namespace

// ---- PRINT and INPUT ----

// ' PRINT [#file ,] [USING format ;] { item [; | ,] }
StmtPtr parse_print(Parser& p) {
    p.advance();
    auto s = std::make_unique<PrintStmt>();
    if (p.accept(TokenKind::Hash)) {
        s->file_number = p.parse_expression();
        p.expect(TokenKind::Comma);
    }
    if (p.accept_keyword("using")) {
        s->using_format = p.parse_expression();
        p.expect(TokenKind::Semicolon);
    }
    for (;;) {
        if (p.at_statement_end() || p.at_keyword("else")) break;
        if (static_cast<int32_t>(s->items.size()) >= kMaxPrintItems) {
            return fail(p, too_many("items in PRINT", kMaxPrintItems));
        }
        PrintItem item;
        if (parse_print_item(p, item)) s->items.push_back(std::move(item));

        PrintSeparator separator = PrintSeparator::None;
        if (p.accept(TokenKind::Semicolon)) {
            separator = PrintSeparator::Semicolon;
        } else if (p.accept(TokenKind::Comma)) {
            separator = PrintSeparator::Comma;
        } else {
            s->trailing_separator = false;
            break;
        }
        if (!s->items.empty()) s->items.back().separator = separator;
        s->trailing_separator = true;
    }
    return s;
}

// ' INPUT [#file ,] [;] ["prompt" (; | ,)] var {, var}
// ' LINE INPUT [#file ,] [;] ["prompt" (; | ,)] var$
StmtPtr parse_input(Parser& p) {
    auto s = std::make_unique<InputStmt>();
    if (p.at_keyword("line")) {
        p.advance();
        if (!p.accept_keyword("input")) return fail(p, "Expected INPUT after LINE");
        s->is_line_input = true;
    } else {
        p.advance();
    }
    s->show_question_mark = true;
    if (p.accept(TokenKind::Hash)) {
        s->file_number = p.parse_expression();
        p.expect(TokenKind::Comma);
        s->show_question_mark = false;
    }
    if (p.accept(TokenKind::Semicolon)) s->same_line = true;
    if (p.kind() == TokenKind::String) {
        s->prompt = p.peek().text;
        p.advance();
        if (p.accept(TokenKind::Comma)) {
            s->show_question_mark = false;
        } else if (p.accept(TokenKind::Semicolon)) {
            s->show_question_mark = true;
        } else {
            return fail(p, "Expected ; or , after INPUT prompt");
        }
    }
    const std::string_view missing = s->file_number     ? "Expected variable in INPUT #"
                                     : s->is_line_input ? "Expected string variable in LINE INPUT"
                                                        : "Expected variable in INPUT";
    // LINE INPUT reads one variable; a "," after it is swallowed and ends the list.
    do {
        if (p.kind() != TokenKind::Identifier) return fail(p, missing);
        if (static_cast<int32_t>(s->names.size()) >= kMaxTargets) {
            return fail(p, too_many("variables in INPUT", kMaxTargets));
        }
        s->names.push_back(p.var_ref(token_name(p)));
        p.advance();
    } while (p.accept(TokenKind::Comma) && !s->is_line_input);
    return s;
}

// ---- files ----

// ' OPEN file FOR mode AS [#]channel
StmtPtr parse_open(Parser& p) {
    p.advance();
    auto s = std::make_unique<OpenStmt>();
    s->file_name = p.parse_expression();
    if (!p.accept_keyword("for")) return fail(p, "Expected FOR in OPEN statement");
    std::string mode = lower_trim(p.peek().text);
    bool known = false;
    for (std::string_view m : kOpenModes) known = known || m == mode;
    // The message names only the three text modes, though all five are accepted.
    if (!known) return fail(p, "Expected INPUT, OUTPUT or APPEND after FOR");
    s->mode = std::move(mode);
    p.advance();
    if (!p.accept_keyword("as")) return fail(p, "Expected AS in OPEN statement");
    p.accept(TokenKind::Hash);
    s->channel = p.parse_expression();
    return s;
}

// ' CLOSE [[#]channel {, [#]channel}]
StmtPtr parse_close(Parser& p) {
    p.advance();
    auto s = std::make_unique<CloseStmt>();
    if (p.at_statement_end()) return s;  // no channels: all of them
    do {
        p.accept(TokenKind::Hash);
        if (static_cast<int32_t>(s->channels.size()) >= kMaxCloseChannels) {
            return fail(p, too_many("channels in CLOSE", kMaxCloseChannels));
        }
        s->channels.push_back(p.parse_expression());
    } while (p.accept(TokenKind::Comma));
    return s;
}

// ' SEEK [#]channel, position | KILL file | NAME old AS new
StmtPtr parse_file_op(Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    p.advance();
    auto s = std::make_unique<FileOpStmt>();
    if (word == "seek") {
        s->op = FileOpKind::Seek;
        p.accept(TokenKind::Hash);
        s->first = p.parse_expression();
        p.expect(TokenKind::Comma);
        s->second = p.parse_expression();
    } else if (word == "kill") {
        s->op = FileOpKind::Kill;
        s->first = p.parse_expression();
    } else {
        s->op = FileOpKind::Name;
        s->first = p.parse_expression();
        if (!p.accept_keyword("as")) return fail(p, "Expected AS in NAME statement");
        s->second = p.parse_expression();
    }
    return s;
}

// ---- jumps ----

// ' GOTO label
StmtPtr parse_goto(Parser& p) {
    p.advance();
    if (p.kind() != TokenKind::Identifier && p.kind() != TokenKind::Number) {
        return fail(p, "Expected label or line number after GOTO");
    }
    auto s = std::make_unique<GotoStmt>();
    s->label = token_name(p);
    p.advance();
    return s;
}

// ' GOSUB label
StmtPtr parse_gosub(Parser& p) {
    p.advance();
    if (p.kind() != TokenKind::Identifier && p.kind() != TokenKind::Number) {
        return fail(p, "Expected label or line number after GOSUB");
    }
    auto s = std::make_unique<GosubStmt>();
    s->label = token_name(p);
    p.advance();
    return s;
}

// ' RETURN [value]
StmtPtr parse_return(Parser& p) {
    p.advance();
    auto s = std::make_unique<ReturnStmt>();
    s->value = optional_trailing_expression(p);
    return s;
}

// ' EXIT SUB | EXIT FUNCTION | EXIT FOR | EXIT WHILE | EXIT DO
StmtPtr parse_exit(Parser& p) {
    const std::string word = lower_trim(p.peek(1).text);
    if (word == "sub" || word == "function") {
        p.advance();
        p.advance();
        auto s = std::make_unique<ExitProcStmt>();
        s->is_function = word == "function";
        return s;
    }
    if (word == "for" || word == "while" || word == "do") {
        // Every EXIT leaves the innermost loop, whatever kind it is.
        p.advance();
        p.advance();
        return std::make_unique<BreakStmt>();
    }
    return nullptr;
}

// ---- IF ----

// ' IF cond THEN <line end>                       (block form)
// ' IF cond THEN (label | statements) [ELSE (label | statements)]
StmtPtr parse_if(Parser& p) {
    p.advance();
    auto s = std::make_unique<IfStmt>();
    s->condition = p.parse_expression();
    if (!p.accept_keyword("then")) return fail(p, "Expected THEN after IF");
    // Only a line end makes a block IF; "THEN :" starts a single-line one.
    if (p.kind() == TokenKind::Newline || p.kind() == TokenKind::EndOfInput) return s;

    if (p.kind() == TokenKind::Number) {
        s->then_label = token_name(p);
        p.advance();
    } else if (is_bare_label_word(p) &&
               (at_line_or_statement_end(p, 1) || p.at_keyword("else", 1))) {
        s->then_label = token_name(p);
        p.advance();
    } else {
        s->then_part = parse_statement_group(p);
        if (!s->then_part) return nullptr;
    }

    if (!p.accept_keyword("else")) return s;
    if (p.kind() == TokenKind::Number ||
        (is_bare_label_word(p) && at_line_or_statement_end(p, 1))) {
        s->else_part = goto_statement(token_name(p));
        p.advance();
        return s;
    }
    auto group = parse_statement_group(p);
    if (!group) return nullptr;
    s->else_part = std::move(group);
    return s;
}

// ' ELSEIF cond THEN
StmtPtr parse_elseif(Parser& p) {
    p.advance();
    auto s = std::make_unique<ElseIfStmt>();
    s->condition = p.parse_expression();
    if (!p.accept_keyword("then")) return fail(p, "Expected THEN after ELSEIF");
    return s;
}

// ' ELSE   (block form)
StmtPtr parse_else(Parser& p) {
    p.advance();
    return std::make_unique<ElseStmt>();
}

// ' ENDIF | END IF
StmtPtr parse_end_if(Parser& p) {
    if (p.at_keyword("end")) p.advance();
    p.advance();
    return make_simple_statement(StmtKind::EndIf);
}

// ---- SELECT CASE ----

// ' SELECT CASE selector
StmtPtr parse_select_case(Parser& p) {
    p.advance();
    p.advance();
    auto s = std::make_unique<SelectCaseStmt>();
    s->selector = p.parse_expression();
    return s;
}

// ' CASE ELSE | CASE test {, test}   where test = value | value TO value | IS rel value
StmtPtr parse_case(Parser& p) {
    p.advance();
    auto s = std::make_unique<CaseStmt>();
    if (p.accept_keyword("else")) {
        s->is_else = true;
        return s;
    }
    do {
        if (static_cast<int32_t>(s->tests.size()) >= kMaxCaseTests) {
            return fail(p, too_many("tests in CASE", kMaxCaseTests));
        }
        CaseTest test;
        if (p.accept_keyword("is")) {
            const Token& t = p.peek();
            bool relational = t.kind == TokenKind::Equals;
            if (t.kind == TokenKind::Operator) {
                for (std::string_view r : kCaseRelations) relational = relational || t.text == r;
            }
            if (!relational) return fail(p, "Expected relational operator after CASE IS");
            test.kind = CaseTestKind::Is;
            test.relation = t.kind == TokenKind::Equals ? std::string("=") : t.text;
            op_kind_of(test.relation, test.relation_op);
            p.advance();
            test.first = p.parse_expression();
        } else {
            test.first = p.parse_expression();
            if (p.accept_keyword("to")) {
                test.kind = CaseTestKind::Range;
                test.second = p.parse_expression();
            }
        }
        s->tests.push_back(std::move(test));
    } while (p.accept(TokenKind::Comma));
    return s;
}

// ' ENDSELECT | ENDSEL | END SELECT
StmtPtr parse_end_select(Parser& p) {
    if (p.at_keyword("end")) p.advance();
    p.advance();
    return make_simple_statement(StmtKind::EndSelect);
}

// ---- loops ----

// ' FOR var = start TO limit [STEP step] | FOR var IN array [()]
StmtPtr parse_for(Parser& p) {
    p.advance();
    if (p.kind() != TokenKind::Identifier) return fail(p, "Expected variable after FOR");
    const std::string variable = token_name(p);
    p.advance();

    if (p.accept_keyword("in")) {
        if (p.kind() != TokenKind::Identifier) return fail(p, "Expected array name after IN");
        auto s = std::make_unique<ForInStmt>();
        s->variable = p.var_ref(variable);
        s->array = token_name(p);
        p.advance();
        skip_empty_parentheses(p);
        return s;
    }

    p.expect(TokenKind::Equals);
    auto s = std::make_unique<ForStmt>();
    s->variable = p.var_ref(variable);
    s->start = p.parse_expression();
    if (!p.accept_keyword("to")) return fail(p, "Expected TO");
    s->limit = p.parse_expression();
    s->step = p.accept_keyword("step") ? p.parse_expression() : number_node(1.0);
    return s;
}

// ' NEXT [var]   (the name is kept: it picks the loop only when an inner FOR was
// abandoned; block matching never checks it)
StmtPtr parse_next(Parser& p) {
    p.advance();
    auto s = std::make_unique<NextStmt>();
    if (p.kind() == TokenKind::Identifier && !is_reserved(p.peek().text)) {
        s->variable = p.var_ref(token_name(p));
        p.advance();
    }
    return s;
}

// ' WHILE cond
StmtPtr parse_while(Parser& p) {
    p.advance();
    auto s = std::make_unique<WhileStmt>();
    s->condition = p.parse_expression();
    return s;
}

// ' WEND
StmtPtr parse_wend(Parser& p) {
    p.advance();
    return std::make_unique<WendStmt>();
}

// ' DO [WHILE cond | UNTIL cond]
StmtPtr parse_do(Parser& p) {
    return parse_loop_condition<DoStmt>(p);
}

// ' LOOP [WHILE cond | UNTIL cond]
StmtPtr parse_loop(Parser& p) {
    return parse_loop_condition<LoopStmt>(p);
}

// ' BREAK [levels]
StmtPtr parse_break(Parser& p) {
    p.advance();
    auto s = std::make_unique<BreakStmt>();
    s->level = optional_trailing_expression(p);
    return s;
}

// ' CONTINUE [levels] | CYCLE [levels]
StmtPtr parse_continue(Parser& p) {
    p.advance();
    auto s = std::make_unique<ContinueStmt>();
    s->level = optional_trailing_expression(p);
    return s;
}

// ---- console, sound and system ----

// ' CLS | CLEAR | INVERSE | NORMAL | BEEP | BELL | STOP | END | NOP
StmtPtr parse_simple_statement(Parser& p) {
    const std::string word = lower_trim(p.peek().text);
    for (const SimpleWord& w : kSimpleWords) {
        if (w.word == word) {
            p.advance();
            return make_simple_statement(w.kind);
        }
    }
    return nullptr;  // parse_statement only sends the words above
}

// ' SLEEP [ms] | WAIT [ms] | PAUSE [ms]
StmtPtr parse_sleep(Parser& p) {
    p.advance();
    auto s = std::make_unique<SleepStmt>();
    s->duration = optional_trailing_expression(p);
    return s;
}

// ' ALERT message
StmtPtr parse_alert(Parser& p) {
    p.advance();
    auto s = std::make_unique<AlertStmt>();
    s->message = p.parse_expression();
    return s;
}

// ' SYSTEM [exit code]
StmtPtr parse_system(Parser& p) {
    p.advance();
    auto s = std::make_unique<SystemStmt>();
    s->exit_code = optional_trailing_expression(p);
    return s;
}

// ' LOCATE [(] row, column [)] | AT [(] row, column [)]
StmtPtr parse_locate(Parser& p) {
    p.advance();
    auto s = std::make_unique<LocateStmt>();
    const bool parenthesised = p.accept(TokenKind::LParen);
    s->row = p.parse_expression();
    p.expect(TokenKind::Comma);
    s->column = p.parse_expression();
    if (parenthesised) p.expect(TokenKind::RParen);
    return s;
}

// ' COLOR fg [, bg] | COLOUR fg [, bg]
StmtPtr parse_color(Parser& p) {
    p.advance();
    auto s = std::make_unique<ColorStmt>();
    s->foreground = p.parse_expression();
    if (p.accept(TokenKind::Comma)) s->background = p.parse_expression();
    return s;
}

// ' SOUND frequency, duration
StmtPtr parse_sound(Parser& p) {
    p.advance();
    auto s = std::make_unique<SoundStmt>();
    s->frequency = p.parse_expression();
    p.expect(TokenKind::Comma);
    s->duration = p.parse_expression();
    return s;
}

// ' PLAYSOUND file [, second]
StmtPtr parse_playsound(Parser& p) {
    p.advance();
    auto s = std::make_unique<PlaySoundStmt>();
    s->file = p.parse_expression();
    if (p.accept(TokenKind::Comma)) s->second = p.parse_expression();
    return s;
}

}  // namespace mirvel
