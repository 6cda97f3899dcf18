// The matrix built-ins, split over two files; call_matrix_builtin
// (matrix_builtins.cpp) dispatches to all of them through one table.
//
// Every one reads its arguments, then its operands, computes into storage of
// its own and only then creates its destinations, so an operand may be named as
// a destination. A failed check prints its message and yields 0 (false for the
// tests); a call short of its arguments does nothing and yields 0.
#pragma once

#include "eval/call.h"

namespace mirvel {

class Interpreter;

using MatrixFunction = Value (*)(Interpreter&, BuiltinId, const CallArgs&);

// matrix_algebra_builtins.cpp: products, powers, determinant, inverse, solving,
// rank, the decompositions, Jacobi eigenvalues, the symmetry test, Vandermonde.
Value mx_prod(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_pow(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_dot(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_cross(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_det(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_inv(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_solve(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_rank(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_sym(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_lu(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_qr(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_cholesky(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_jacobi(Interpreter& interp, BuiltinId id, const CallArgs& args);
Value mx_vander(Interpreter& interp, BuiltinId id, const CallArgs& args);

}  // namespace mirvel
