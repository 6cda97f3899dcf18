// Lookups in the parse-time tables.
#include "parser/statement.h"

#include "parser/parser.h"

namespace mirvel {

// The key is trimmed and lower-cased to match the stored typeName; the scan is linear and the
// first match wins, so a later TYPE with the same name is never found.
int32_t TypeTable::find_type(std::string_view name) const {
    const std::string key = lower_trim(name);
    for (size_t i = 0; i < types.size(); ++i) {
        if (types[i].typeName == key) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ProcTable::find_proc(std::string_view name) const {
    const std::string key = lower_trim(name);
    for (size_t i = 0; i < procs.size(); ++i) {
        if (procs[i].lookupName == key) return static_cast<int32_t>(i);
    }
    return -1;
}

// The main LabelTable and the syntax error count live in the Interpreter and are not touched here.
void ParsedProgram::reset() {
    main.statements.clear();
    types.types.clear();
    procs.procs.clear();
    data.clear();
    data_labels.clear();
}

// An index outside the list, such as size() past the last statement, comes back unchanged. With
// ELSE at 5 whose END IF is 8, falling onto 5 gives 8; before matching sets end_if it is -1, so
// next is returned.
int32_t fall_onto(const Program& program, int32_t next) {
    if (next < 0 || next >= program.size()) return next;
    const Statement* n = program.statements[static_cast<size_t>(next)].get();
    int32_t end_if = -1;
    if (n != nullptr && n->kind == StmtKind::ElseIf) end_if = stmt_cast<ElseIfStmt>(*n).end_if;
    if (n != nullptr && n->kind == StmtKind::Else) end_if = stmt_cast<ElseStmt>(*n).end_if;
    return end_if >= 0 ? end_if : next;
}

}  // namespace mirvel
