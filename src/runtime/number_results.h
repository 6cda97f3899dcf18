// Values from the results of the complex and rational kernels: the faults a
// kernel returns become their messages here, so every caller (operators,
// built-ins, compound assignment, literals, stored texts) words them the same.
#pragma once

#include <string_view>

#include "numeric/complex.h"
#include "numeric/rational.h"
#include "runtime/reporter.h"
#include "runtime/value.h"

namespace mirvel {

// Prints the messages of a complex result's faults, the division first.
void report_complex_faults(Reporter& reporter, const ComplexResult& z);
// The complex Value of a result, after its messages.
Value complex_result_value(Reporter& reporter, const ComplexResult& z);

// Prints the message of a rational result's fault, if any. `operation` names the
// operation in the overflow message ("+", "-", "*", "/", "^", "RAT").
void report_rational_fault(Reporter* reporter, const RationalResult& r, std::string_view operation);
// The rational Value of a result, after its message: 0/1 after a division or
// zero-denominator fault, and the plain number nearest the exact result after
// an overflow.
Value rational_result_value(Reporter* reporter, const RationalResult& r,
                            std::string_view operation);

}  // namespace mirvel
