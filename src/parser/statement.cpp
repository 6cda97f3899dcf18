// Lookups in the parse-time tables.
#include "parser/statement.h"

#include "parser/parser.h"

namespace mirvel {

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

void ParsedProgram::reset() {
    main.statements.clear();
    types.types.clear();
    procs.procs.clear();
    data.clear();
    data_labels.clear();
}

}  // namespace mirvel
