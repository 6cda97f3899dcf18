// Text forms of parse results. Optional fields appear only when set, so a dump
// shows exactly what the parser filled in; index fields always appear.
#include "parser/dump.h"

#include "runtime/value.h"

namespace mirvel {
namespace {

// "kind field=value field=value ..."
class Fields {
public:
    // The text starts with the kind's name from stmt_kind_name. Each method appends " name=value"
    // and returns *this, so calls chain.
    explicit Fields(StmtKind kind) : text_(stmt_kind_name(kind)) {}

    // add writes whatever it is given. expr, str and flag call it only for a set pointer, a
    // non-empty string or true, which keeps unset optional fields out of the dump.
    Fields& add(const char* name, const std::string& value) {
        text_ += ' ';
        text_ += name;
        text_ += '=';
        text_ += value;
        return *this;
    }
    Fields& expr(const char* name, const ExprPtr& e) {
        if (e) add(name, dump(e.get()));
        return *this;
    }
    Fields& str(const char* name, const std::string& s) {
        if (!s.empty()) add(name, s);
        return *this;
    }
    Fields& flag(const char* name, bool on) {
        if (on) add(name, "1");
        return *this;
    }
    // index writes its value unconditionally, so a jump whose label lookup failed shows
    // "target=-1".
    Fields& index(const char* name, int64_t i) { return add(name, std::to_string(i)); }
    // A variable reference shows by name only, and an empty name is left out like any empty
    // string.
    Fields& var(const char* name, const VarRef& v) { return str(name, v.name); }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Each item becomes text through `one`, and the pieces are joined with `separator` inside square
// brackets; an empty vector gives "[]". Example: names A and B with the default separator give "[A
// B]".
template <class T, class F>
std::string list(const std::vector<T>& items, F&& one, const char* separator = " ") {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += one(items[i]);
    }
    return out + "]";
}

// "a, b, c" without brackets.
std::string join(const std::vector<ExprPtr>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += dump(items[i].get());
    }
    return out;
}

std::string expr_list(const std::vector<ExprPtr>& items) {
    return "[" + join(items) + "]";
}

// The tab, spc and color checks run in turn and each replaces out, so if several flags were set
// the last one checked would win. With none set, the plain expression is dumped. The separator
// follows, so TAB(X) followed by a semicolon gives "tab(X);".
std::string print_item(const PrintItem& item) {
    std::string out;
    if (item.is_tab) out = "tab(" + dump(item.expr.get()) + ")";
    if (item.is_spc) out = "spc(" + dump(item.expr.get()) + ")";
    if (item.is_color) {
        out = "color(" + dump(item.expr.get());
        if (item.second) out += ", " + dump(item.second.get());
        out += ")";
    }
    if (out.empty()) out = dump(item.expr.get());
    switch (item.separator) {
        case PrintSeparator::None:
            break;
        case PrintSeparator::Semicolon:
            out += ";";
            break;
        case PrintSeparator::Comma:
            out += ",";
            break;
    }
    return out;
}

// An IS test puts its relation text before the value, e.g. "IS < X". The "?" after the switch is
// reached only for a kind outside the three listed.
std::string case_test(const CaseTest& test) {
    switch (test.kind) {
        case CaseTestKind::Single:
            return dump(test.first.get());
        case CaseTestKind::Range:
            return dump(test.first.get()) + " TO " + dump(test.second.get());
        case CaseTestKind::Is:
            return "IS " + test.relation + " " + dump(test.first.get());
    }
    return "?";
}

// " TO " appears only after an existing lower bound, and the second dimension appears only when
// either of its bounds exists. Example: A(N TO M, K) gives "A(N TO M, K)"; a second lower bound
// with no upper would print "_" in the upper's place. Initializers follow as ={a, b}.
std::string dim_entry(const DimEntry& e) {
    std::string out = e.name + "(";
    if (e.lower1) out += dump(e.lower1.get()) + " TO ";
    if (e.upper1) out += dump(e.upper1.get());
    if (e.upper2 || e.lower2) {
        out += ", ";
        if (e.lower2) out += dump(e.lower2.get()) + " TO ";
        out += dump(e.upper2.get());
    }
    out += ")";
    if (!e.initializers.empty()) out += "={" + join(e.initializers) + "}";
    return out;
}

// index2 is shown only inside the parentheses that index1 opens, so a target with index2 but no
// index1 prints just the name.
std::string read_target(const ReadTarget& t) {
    std::string out = t.target.name;
    if (t.index1) {
        out += "(" + dump(t.index1.get());
        if (t.index2) out += ", " + dump(t.index2.get());
        out += ")";
    }
    return out;
}

std::string var_names(const std::vector<VarRef>& names) {
    return list(names, [](const VarRef& v) { return v.name; });
}

// Each case writes one kind's fields in a fixed order. Enum fields such as op, cond_kind and
// function are written as integers, and every index field (target, next, end, loop, wend and the
// rest) appears even when unset.
std::string dump_fields(const Statement& s) {
    Fields f(s.kind);
    switch (s.kind) {
        case StmtKind::Print: {
            const auto& r = stmt_cast<PrintStmt>(s);
            // file and using appear only when the statement has them; items always appears, as []
            // when empty.
            f.expr("file", r.file_number).expr("using", r.using_format);
            f.add("items", list(r.items, print_item)).flag("trailing", r.trailing_separator);
            break;
        }
        case StmtKind::Input: {
            const auto& r = stmt_cast<InputStmt>(s);
            f.expr("file", r.file_number);
            // The prompt is written only when non-empty, wrapped in double quotes.
            if (!r.prompt.empty()) f.add("prompt", "\"" + r.prompt + "\"");
            f.add("names", var_names(r.names)).flag("line", r.is_line_input);
            f.flag("question", r.show_question_mark).flag("same_line", r.same_line);
            break;
        }
        case StmtKind::Assign: {
            const auto& r = stmt_cast<AssignStmt>(s);
            f.var("target", r.target).expr("index1", r.index1).expr("index2", r.index2);
            f.str("op", r.op).expr("value", r.value);
            break;
        }
        case StmtKind::Goto:
            f.str("label", stmt_cast<GotoStmt>(s).label)
                .index("target", stmt_cast<GotoStmt>(s).target);
            break;
        case StmtKind::Gosub:
            f.str("label", stmt_cast<GosubStmt>(s).label);
            f.index("target", stmt_cast<GosubStmt>(s).target);
            break;
        case StmtKind::If: {
            const auto& r = stmt_cast<IfStmt>(s);
            f.expr("cond", r.condition).str("then_label", r.then_label);
            // Inline THEN and ELSE parts are dumped recursively as whole statements, so a
            // single-line IF shows its parts' own "kind field=value" text nested inside.
            if (r.then_part) f.add("then", dump(r.then_part.get()));
            if (r.else_part) f.add("else", dump(r.else_part.get()));
            // next and end appear even for a single-line IF, which the IF pass never links.
            f.index("next", r.next_branch).index("end", r.end_if);
            break;
        }
        case StmtKind::Return:
            f.expr("value", stmt_cast<ReturnStmt>(s).value);
            break;
        case StmtKind::For: {
            const auto& r = stmt_cast<ForStmt>(s);
            f.var("var", r.variable).expr("start", r.start).expr("limit", r.limit);
            f.expr("step", r.step).index("next", r.next);
            break;
        }
        case StmtKind::While:
            f.expr("cond", stmt_cast<WhileStmt>(s).condition);
            f.index("wend", stmt_cast<WhileStmt>(s).wend);
            break;
        case StmtKind::Wend:
            f.index("while", stmt_cast<WendStmt>(s).while_index);
            break;
        case StmtKind::ElseIf: {
            const auto& r = stmt_cast<ElseIfStmt>(s);
            f.expr("cond", r.condition).index("next", r.next_branch).index("end", r.end_if);
            break;
        }
        case StmtKind::Else:
            f.index("end", stmt_cast<ElseStmt>(s).end_if);
            break;
        case StmtKind::Sleep:
            f.expr("duration", stmt_cast<SleepStmt>(s).duration);
            break;
        case StmtKind::Dim:
            f.add("entries", list(stmt_cast<DimStmt>(s).entries, dim_entry, ", "));
            break;
        case StmtKind::Erase:
            f.add("names",
                  list(stmt_cast<EraseStmt>(s).names, [](const std::string& n) { return n; }));
            break;
        case StmtKind::Swap: {
            const auto& r = stmt_cast<SwapStmt>(s);
            f.var("first", r.first).expr("index1", r.first_index);
            f.var("second", r.second).expr("index2", r.second_index);
            break;
        }
        case StmtKind::ForIn: {
            const auto& r = stmt_cast<ForInStmt>(s);
            f.var("var", r.variable).str("array", r.array).index("next", r.next);
            break;
        }
        case StmtKind::Break:
            f.expr("level", stmt_cast<BreakStmt>(s).level);
            break;
        case StmtKind::StatementGroup:
            f.add("statements", list(
                                    stmt_cast<StatementGroupStmt>(s).statements,
                                    [](const StmtPtr& m) { return dump(m.get()); }, "; "));
            break;
        case StmtKind::Continue:
            f.expr("level", stmt_cast<ContinueStmt>(s).level);
            break;
        case StmtKind::Alert:
            f.expr("message", stmt_cast<AlertStmt>(s).message);
            break;
        case StmtKind::Do: {
            const auto& r = stmt_cast<DoStmt>(s);
            // cond_kind is always written as an integer, even when there is no condition
            // expression.
            f.index("cond_kind", static_cast<int64_t>(r.condition_kind)).expr("cond", r.condition);
            f.index("loop", r.loop);
            break;
        }
        case StmtKind::Loop: {
            const auto& r = stmt_cast<LoopStmt>(s);
            f.index("cond_kind", static_cast<int64_t>(r.condition_kind)).expr("cond", r.condition);
            f.index("do", r.do_index);
            break;
        }
        case StmtKind::Redim: {
            const auto& r = stmt_cast<RedimStmt>(s);
            f.flag("preserve", r.preserve).str("name", r.name);
            f.expr("upper1", r.upper1).expr("upper2", r.upper2);
            break;
        }
        case StmtKind::ArrayOp: {
            const auto& r = stmt_cast<ArrayOpStmt>(s);
            f.index("op", static_cast<int64_t>(r.op)).str("array", r.array);
            f.str("pop_target", r.pop_target).expr("arg1", r.arg1).expr("arg2", r.arg2);
            f.expr("arg3", r.arg3).flag("sort_args", r.sort_has_args);
            break;
        }
        case StmtKind::IncDec: {
            const auto& r = stmt_cast<IncDecStmt>(s);
            f.var("var", r.variable).expr("index1", r.index1).expr("index2", r.index2);
            f.expr("amount", r.amount).flag("dec", r.is_decrement);
            break;
        }
        case StmtKind::Split: {
            const auto& r = stmt_cast<SplitStmt>(s);
            f.str("array", r.array).expr("text", r.text).expr("delim", r.delimiter);
            break;
        }
        case StmtKind::System:
            f.expr("code", stmt_cast<SystemStmt>(s).exit_code);
            break;
        case StmtKind::Locate:
            f.expr("row", stmt_cast<LocateStmt>(s).row)
                .expr("col", stmt_cast<LocateStmt>(s).column);
            break;
        case StmtKind::Color:
            f.expr("fg", stmt_cast<ColorStmt>(s).foreground);
            f.expr("bg", stmt_cast<ColorStmt>(s).background);
            break;
        case StmtKind::Sound:
            f.expr("freq", stmt_cast<SoundStmt>(s).frequency);
            f.expr("duration", stmt_cast<SoundStmt>(s).duration);
            break;
        case StmtKind::SelectCase: {
            const auto& r = stmt_cast<SelectCaseStmt>(s);
            // first and end are the indices the SELECT pass writes; they are equal for a SELECT
            // with no CASE.
            f.expr("selector", r.selector).index("first", r.first_case).index("end", r.end_select);
            break;
        }
        case StmtKind::Case: {
            const auto& r = stmt_cast<CaseStmt>(s);
            f.flag("else", r.is_else);
            // A CASE ELSE shows else=1 and no tests. A plain CASE lists its tests separated by ",
            // ".
            if (!r.is_else) f.add("tests", list(r.tests, case_test, ", "));
            f.index("next", r.next_case).index("end", r.end_select);
            break;
        }
        case StmtKind::PlaySound:
            f.expr("file", stmt_cast<PlaySoundStmt>(s).file);
            f.expr("second", stmt_cast<PlaySoundStmt>(s).second);
            break;
        case StmtKind::MatPrint:
            f.str("name", stmt_cast<MatPrintStmt>(s).name);
            f.expr("second", stmt_cast<MatPrintStmt>(s).second);
            break;
        case StmtKind::DictOp: {
            const auto& r = stmt_cast<DictOpStmt>(s);
            f.index("op", static_cast<int64_t>(r.op)).str("dict", r.dict);
            f.str("dest", r.dest_array).expr("key", r.key).expr("value", r.value);
            break;
        }
        case StmtKind::Open: {
            const auto& r = stmt_cast<OpenStmt>(s);
            f.expr("file", r.file_name).str("mode", r.mode).expr("channel", r.channel);
            break;
        }
        case StmtKind::Close:
            f.add("channels", expr_list(stmt_cast<CloseStmt>(s).channels));
            break;
        case StmtKind::FileOp: {
            const auto& r = stmt_cast<FileOpStmt>(s);
            f.index("op", static_cast<int64_t>(r.op)).expr("first", r.first);
            f.expr("second", r.second);
            break;
        }
        case StmtKind::SubstrAssign: {
            const auto& r = stmt_cast<SubstrAssignStmt>(s);
            f.index("function", static_cast<int64_t>(r.function)).var("var", r.variable);
            f.expr("arg1", r.arg1).expr("arg2", r.arg2).expr("value", r.value);
            break;
        }
        case StmtKind::Read:
            f.add("targets", list(stmt_cast<ReadStmt>(s).targets, read_target, ", "));
            break;
        case StmtKind::Restore:
            f.str("label", stmt_cast<RestoreStmt>(s).label);
            break;
        case StmtKind::DimAs: {
            const auto& r = stmt_cast<DimAsStmt>(s);
            f.str("name", r.name).str("type", r.type_name).flag("array", r.is_array);
            f.expr("lower", r.lower).expr("upper", r.upper);
            break;
        }
        case StmtKind::Call: {
            const auto& r = stmt_cast<CallStmt>(s);
            f.str("name", r.name).add("args", expr_list(r.args)).index("proc", r.proc);
            break;
        }
        case StmtKind::Local:
            f.add("names", var_names(stmt_cast<LocalStmt>(s).names));
            break;
        case StmtKind::ExitProc:
            f.flag("function", stmt_cast<ExitProcStmt>(s).is_function);
            break;
        // NEXT has no index field, only its variable.
        case StmtKind::Next:
            f.var("var", stmt_cast<NextStmt>(s).variable);
            break;
        // These kinds have no fields of their own, so their dump is just the kind name.
        case StmtKind::End:
        case StmtKind::EndIf:
        case StmtKind::Inverse:
        case StmtKind::Normal:
        case StmtKind::Stop:
        case StmtKind::Beep:
        case StmtKind::EndSelect:
        case StmtKind::Nop:
        case StmtKind::Clear:
        case StmtKind::Cls:
            break;
    }
    return f.text();
}

}  // namespace

// Each STMT_KIND(name, number) entry of statement_kinds.def becomes a case returning its name as a
// string literal; the number is not used here. A value outside that list falls through to "?".
const char* stmt_kind_name(StmtKind kind) {
    switch (kind) {
#define STMT_KIND(name, number) \
    case StmtKind::name:        \
        return #name;
#include "parser/statement_kinds.def"
#undef STMT_KIND
    }
    return "?";
}

// A null node prints as "_", so a missing operand stays visible. Operators print in prefix form
// inside parentheses: a node with text + over names A and B gives "(+ A B)", and one with no right
// operand gives "(+ A _)".
std::string dump(const ExprNode* node) {
    if (node == nullptr) return "_";
    switch (node->kind) {
        case ExprKind::Number:
            return number_text(node->number);
        case ExprKind::String:
            // The stored text goes between double quotes as it is.
            return "\"" + node->text + "\"";
        case ExprKind::Name:
            return node->text;
        case ExprKind::Operator:
            return "(" + node->text + " " + dump(node->left.get()) + " " + dump(node->right.get()) +
                   ")";
        case ExprKind::Call:
            return node->text + "(" + join(node->args) + ")";
        case ExprKind::Boolean:
            return node->boolean ? "true" : "false";
        case ExprKind::Imaginary:
            return number_text(node->number) + "i";
        case ExprKind::Rational:
            // Both parts print through to_string with a trailing "r", so a numerator of 3 and a
            // denominator of 4 give "3/4r".
            return std::to_string(node->ratNum) + "/" + std::to_string(node->ratDen) + "r";
    }
    return "?";
}

// A null statement prints as "_"; any other statement gives its field text.
std::string dump(const Statement* statement) {
    if (statement == nullptr) return "_";
    return dump_fields(*statement);
}

// Writes one line per statement, prefixed with its index and ": ", e.g. "0: Goto label=L
// target=3". An empty program gives an empty string.
std::string dump(const Program& program) {
    std::string out;
    for (int32_t i = 0; i < program.size(); ++i) {
        out += std::to_string(i) + ": " + dump(&program[i]) + "\n";
    }
    return out;
}

}  // namespace mirvel
