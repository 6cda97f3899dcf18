// Compact text forms of expression trees and statement records, for tests and
// debugging. Expressions: "(+ 1 (* 2 3))", "len(a$)", "3/2r", "2i", "_" for an
// empty node. Statements: the kind name followed by its set fields, such as
// "Assign target=x value=(+ x 1)" or "If cond=(> a 1) then=[Print items=[x]]".
#pragma once

#include <string>

#include "parser/expr.h"
#include "parser/statement.h"

namespace mirvel {

std::string dump(const ExprNode* node);
inline std::string dump(const ExprPtr& node) {
    return dump(node.get());
}
std::string dump(const Statement* statement);
inline std::string dump(const StmtPtr& statement) {
    return dump(statement.get());
}
// One statement per line, each prefixed with its index: "0: Print items=[1]".
std::string dump(const Program& program);
const char* stmt_kind_name(StmtKind kind);

}  // namespace mirvel
