// Block matching in five passes (labels, WHILE/DO, IF, FOR, SELECT CASE). Each
// pass reports its own messages, so all messages of one pass precede those of the
// next. Each family is matched on its own: a FOR opened inside a WHILE may close
// after the WEND.
#include "parser/block_matching.h"

#include <charconv>
#include <string>
#include <vector>

#include "driver/interpreter.h"
#include "parser/parser.h"

namespace mirvel {
namespace {

// Matcher lives only for the single run match_blocks makes. Every pass walks the statements by
// index and writes index fields into them, so no pass adds or removes a statement.
class Matcher {
public:
    Matcher(Program& program, const NameTable& labels, Interpreter& interp)
        : program_(program), labels_(labels), interp_(interp) {}

    // The passes write disjoint fields, so among them the order only fixes the order of the
    // messages. link_fallthroughs must come last, because it reads the next_branch fields that
    // match_ifs writes.
    void run() {
        match_labels();
        match_loops();
        match_ifs();
        match_fors();
        match_selects();
        link_fallthroughs();
    }

private:
    Statement& at(int32_t i) { return program_[i]; }

    // Each statement's fall-through (see fall_onto). Without a trace, an END IF
    // reached is passed over at once.
    void link_fallthroughs() {
        // statement(i) gives nullptr both for an index outside 0..count-1 and for an empty slot,
        // so a fall-through of -1 or of count is taken as it stands.
        const int32_t count = program_.size();
        const auto statement = [&](int32_t i) -> Statement* {
            return i >= 0 && i < count ? program_.statements[static_cast<size_t>(i)].get()
                                       : nullptr;
        };
        // An END IF at i is replaced by its own untraced fall-through. Any other index, and any
        // index with no statement, comes back unchanged.
        const auto past_end_if = [&](int32_t i) {
            const Statement* s = statement(i);
            return s != nullptr && s->kind == StmtKind::EndIf ? s->fallthrough_untraced : i;
        };
        // From the last statement back, so an END IF's own answer is known.
        for (int32_t i = count - 1; i >= 0; --i) {
            Statement* s = statement(i);
            if (s == nullptr) continue;
            const int32_t next = fall_onto(program_, i + 1);
            s->fallthrough = next;
            // Only a forward target is replaced, because only statements after i have been visited
            // by this backward loop; a backward target stays as it is. Example: with END IFs at 4
            // and 5, if fall_onto gives 5 for 4 and 6 for 5, then i=5 gets untraced 6, i=4 gets
            // past_end_if(5)=6, and a statement at 3 falling onto 4 also gets 6.
            s->fallthrough_untraced = next > i ? past_end_if(next) : next;
        }
        // A second, forward loop is needed because an IF's next_branch may name an END IF anywhere
        // after it, and those END IFs have final untraced values only once the backward loop is
        // done. A next_branch at or before i is copied unchanged.
        for (int32_t i = 0; i < count; ++i) {
            Statement* s = statement(i);
            if (s == nullptr || s->kind != StmtKind::If) continue;
            IfStmt& if_stmt = stmt_cast<IfStmt>(*s);
            if_stmt.next_branch_untraced =
                if_stmt.next_branch > i ? past_end_if(if_stmt.next_branch) : if_stmt.next_branch;
        }
    }

    // Block-matching errors are not capped like the parser's. Each names the
    // statement it is about, so the error location is that statement's line.
    void error(const std::string& message, int32_t index) {
        // The message takes the statement's own line, and each message raises syntax_errors by
        // exactly one.
        interp_.report_at_line(message, at(index).line);
        ++interp_.syntax_errors;
    }

    // Statement index of a label, or -1. Labels are exact: case and every
    // character count.
    int32_t lookup(std::string_view label) const {
        // The table holds the statement index as decimal text under the trimmed label. An absent
        // or empty entry gives -1, and so does text that from_chars cannot read, since index then
        // keeps its -1.
        const std::string* text = labels_.find(trim(label));
        if (text == nullptr || text->empty()) return -1;
        int32_t index = -1;
        std::from_chars(text->data(), text->data() + text->size(), index);
        return index;
    }

    // Jumps inside single-line IF parts are resolved too, but not reported: a
    // missing target there is the run-time "Unknown label: ".
    void resolve_silently(Statement* s) {
        // The walk is recursive, so a GOTO inside a group inside the ELSE part of a single-line IF
        // is still reached. then_target is written only when a THEN label is present, and a target
        // that stays unresolved is -1 with no message.
        if (s == nullptr) return;
        if (s->kind == StmtKind::Goto) {
            auto& jump = stmt_cast<GotoStmt>(*s);
            jump.target = lookup(jump.label);
        } else if (s->kind == StmtKind::Gosub) {
            auto& jump = stmt_cast<GosubStmt>(*s);
            jump.target = lookup(jump.label);
        } else if (s->kind == StmtKind::StatementGroup) {
            for (StmtPtr& member : stmt_cast<StatementGroupStmt>(*s).statements) {
                resolve_silently(member.get());
            }
        } else if (s->kind == StmtKind::If) {
            auto& branch = stmt_cast<IfStmt>(*s);
            if (!trim(branch.then_label).empty()) branch.then_target = lookup(branch.then_label);
            resolve_silently(branch.then_part.get());
            resolve_silently(branch.else_part.get());
        }
    }

    // Pass 1: GOTO, GOSUB and IF ... THEN label targets.
    void match_labels() {
        for (int32_t i = 0; i < program_.size(); ++i) {
            Statement& s = at(i);
            if (s.kind == StmtKind::Goto) {
                auto& jump = stmt_cast<GotoStmt>(s);
                jump.target = lookup(jump.label);
                if (jump.target < 0) error("Undefined label in GOTO: " + jump.label, i);
            } else if (s.kind == StmtKind::If) {
                auto& branch = stmt_cast<IfStmt>(s);
                // resolve_silently resolves the IF's own THEN label and everything nested in its
                // parts. Only that top-level THEN label is then checked and reported here.
                resolve_silently(&s);
                if (!trim(branch.then_label).empty() && branch.then_target < 0) {
                    error("Undefined label in IF...GOTO: " + branch.then_label, i);
                }
            } else if (s.kind == StmtKind::Gosub) {
                auto& jump = stmt_cast<GosubStmt>(s);
                jump.target = lookup(jump.label);
                if (jump.target < 0) error("Undefined label in GOSUB: " + jump.label, i);
            }
        }
    }

    // Pass 2: WHILE/WEND and DO/LOOP share one stack.
    void match_loops() {
        // Because both families share one stack, a closer always meets the innermost open loop of
        // either kind. On a mismatch the opener is still popped and nothing is linked, so later
        // closers pair with the loops outside it. Example: WHILE at 1, DO at 2, WEND at 3 gives
        // "WEND does not match DO" at 3, and the WHILE left open is reported at the end.
        std::vector<int32_t> open;
        open.reserve(kOpenConstructRoom);
        for (int32_t i = 0; i < program_.size(); ++i) {
            Statement& s = at(i);
            if (s.kind == StmtKind::While || s.kind == StmtKind::Do) {
                open.push_back(i);
            } else if (s.kind == StmtKind::Wend) {
                if (open.empty()) {
                    error("WEND without WHILE", i);
                    continue;
                }
                const int32_t opener = open.back();
                open.pop_back();
                if (at(opener).kind == StmtKind::While) {
                    stmt_cast<WhileStmt>(at(opener)).wend = i;
                    stmt_cast<WendStmt>(s).while_index = opener;
                } else {
                    error("WEND does not match DO", i);
                }
            } else if (s.kind == StmtKind::Loop) {
                if (open.empty()) {
                    error("LOOP without DO", i);
                    continue;
                }
                const int32_t opener = open.back();
                open.pop_back();
                if (at(opener).kind == StmtKind::Do) {
                    stmt_cast<DoStmt>(at(opener)).loop = i;
                    stmt_cast<LoopStmt>(s).do_index = opener;
                } else {
                    error("LOOP does not match WHILE", i);
                }
            }
        }
        // Only the innermost loop still open is named, so several unclosed loops give a single
        // message.
        if (!open.empty()) error("Unclosed WHILE or DO loop", open.back());
    }

    // A block IF has neither an inline THEN part nor a THEN label. Single-line IFs never enter the
    // IF stack, so they never take an ELSEIF, ELSE or END IF that follows them.
    bool is_block_if(const Statement& s) const {
        if (s.kind != StmtKind::If) return false;
        const auto& branch = stmt_cast<IfStmt>(s);
        return !branch.then_part && trim(branch.then_label).empty();
    }

    // Only IF and ELSEIF keep a next_branch; called on an ELSE it writes nothing.
    void set_next_branch(int32_t branch, int32_t next) {
        Statement& s = at(branch);
        if (s.kind == StmtKind::If) stmt_cast<IfStmt>(s).next_branch = next;
        if (s.kind == StmtKind::ElseIf) stmt_cast<ElseIfStmt>(s).next_branch = next;
    }

    void set_end_if(int32_t branch, int32_t end) {
        Statement& s = at(branch);
        if (s.kind == StmtKind::If) stmt_cast<IfStmt>(s).end_if = end;
        if (s.kind == StmtKind::ElseIf) stmt_cast<ElseIfStmt>(s).end_if = end;
        if (s.kind == StmtKind::Else) stmt_cast<ElseStmt>(s).end_if = end;
    }

    // Pass 3: block IF with its ELSEIF and ELSE branches.
    void match_ifs() {
        std::vector<std::vector<int32_t>> open;  // branch lists of the open IFs
        open.reserve(kOpenConstructRoom);
        for (int32_t i = 0; i < program_.size(); ++i) {
            Statement& s = at(i);
            if (is_block_if(s)) {
                open.emplace_back();
                open.back().reserve(kBranchRoom);
                open.back().push_back(i);
            } else if (s.kind == StmtKind::ElseIf || s.kind == StmtKind::Else) {
                if (open.empty()) {
                    error("ELSEIF/ELSE without IF", i);
                    continue;
                }
                // Each new branch becomes the next_branch of the branch before it. Example: IF at
                // 10, ELSEIF at 12, ELSE at 15, END IF at 18 gives the IF next 12, the ELSEIF next
                // 15, and end_if 18 on all three.
                set_next_branch(open.back().back(), i);
                open.back().push_back(i);
            } else if (s.kind == StmtKind::EndIf) {
                if (open.empty()) {
                    error("END IF without IF", i);
                    continue;
                }
                set_next_branch(open.back().back(), i);
                for (int32_t branch : open.back()) set_end_if(branch, i);
                open.pop_back();
            }
        }
        // As with loops, only the innermost unclosed IF is reported, at its IF statement.
        if (!open.empty()) error("IF without END IF", open.back().front());
    }

    void set_next(int32_t loop, int32_t next) {
        Statement& s = at(loop);
        if (s.kind == StmtKind::For) stmt_cast<ForStmt>(s).next = next;
        if (s.kind == StmtKind::ForIn) stmt_cast<ForInStmt>(s).next = next;
    }

    // Pass 4: FOR and FOR IN with NEXT.
    void match_fors() {
        // A NEXT closes the innermost open FOR or FOR IN whatever variable it names, since that
        // variable is not compared in this pass. The NEXT itself gets no index back to its FOR.
        std::vector<int32_t> open;
        open.reserve(kOpenConstructRoom);
        for (int32_t i = 0; i < program_.size(); ++i) {
            const StmtKind kind = at(i).kind;
            if (kind == StmtKind::For || kind == StmtKind::ForIn) {
                open.push_back(i);
            } else if (kind == StmtKind::Next) {
                if (open.empty()) {
                    error("NEXT without FOR", i);
                    continue;
                }
                set_next(open.back(), i);
                open.pop_back();
            }
        }
        // One message at most, naming the innermost FOR left open.
        if (!open.empty()) error("FOR without NEXT", open.back());
    }

    // The SELECT CASE index, plus the indices of the CASEs met so far at that level, in order.
    struct OpenSelect {
        int32_t select = 0;
        std::vector<int32_t> cases;
    };

    // Pass 5: SELECT CASE, its CASEs and END SELECT.
    void match_selects() {
        std::vector<OpenSelect> open;
        open.reserve(kOpenConstructRoom);
        for (int32_t i = 0; i < program_.size(); ++i) {
            Statement& s = at(i);
            if (s.kind == StmtKind::SelectCase) {
                open.push_back(OpenSelect{i, {}});
                open.back().cases.reserve(kBranchRoom);
            } else if (s.kind == StmtKind::Case) {
                if (open.empty()) {
                    error("CASE without SELECT CASE", i);
                    continue;
                }
                OpenSelect& level = open.back();
                // The links form one chain: SELECT to first CASE, each CASE to the next, and the
                // last to END SELECT. Example: SELECT at 20, CASEs at 21 and 24, END SELECT at 27
                // gives first_case 21, next_case 24 on 21 and 27 on 24, and end_select 27 on the
                // SELECT and both CASEs.
                if (level.cases.empty()) {
                    stmt_cast<SelectCaseStmt>(at(level.select)).first_case = i;
                } else {
                    stmt_cast<CaseStmt>(at(level.cases.back())).next_case = i;
                }
                level.cases.push_back(i);
            } else if (s.kind == StmtKind::EndSelect) {
                if (open.empty()) {
                    error("END SELECT without SELECT CASE", i);
                    continue;
                }
                OpenSelect& level = open.back();
                auto& select = stmt_cast<SelectCaseStmt>(at(level.select));
                select.end_select = i;
                // With no CASE at all, first_case points straight at the END SELECT.
                if (level.cases.empty()) {
                    select.first_case = i;
                } else {
                    stmt_cast<CaseStmt>(at(level.cases.back())).next_case = i;
                    for (int32_t c : level.cases) stmt_cast<CaseStmt>(at(c)).end_select = i;
                }
                open.pop_back();
            }
        }
        // Only the innermost open SELECT CASE is reported.
        if (!open.empty()) error("SELECT CASE without END SELECT", open.back().select);
    }

    // These are references held for the length of run(). The Matcher is a temporary in
    // match_blocks, so they never outlive the call's arguments.
    Program& program_;
    const NameTable& labels_;
    Interpreter& interp_;
};

}  // namespace

void match_blocks(Program& program, const NameTable& labels, Interpreter& interp) {
    Matcher(program, labels, interp).run();
}

}  // namespace mirvel
