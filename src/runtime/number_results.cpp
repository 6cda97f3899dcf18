// Messages of the complex and rational faults, and the Values they leave.
#include "runtime/number_results.h"

#include <string>

namespace mirvel {

void report_complex_faults(Reporter& reporter, const ComplexResult& z) {
    // Both faults can be set at once; each gets its own line, the division first.
    if (z.divisionByZero) reporter.report("Division by zero in complex arithmetic");
    if (z.logOfZero) reporter.report("Domain error in CLOG(0)");
}

Value complex_result_value(Reporter& reporter, const ComplexResult& z) {
    if (z.divisionByZero || z.logOfZero) report_complex_faults(reporter, z);
    // The value is returned whether or not a fault was reported.
    return Value::of_complex(z.value.re, z.value.im);
}

void report_rational_fault(Reporter* reporter, const RationalResult& r,
                           std::string_view operation) {
    // A null reporter silences every fault; value_from_stored_text passes its reporter through,
    // and that defaults to null.
    if (reporter == nullptr) return;
    switch (r.fault) {
        case RationalFault::None:
            return;
        case RationalFault::ZeroDenominator:
            reporter->report("Division by zero in rational number (denominator = 0)");
            return;
        case RationalFault::DivisionByZero:
            reporter->report("Division by zero in rational arithmetic");
            return;
        case RationalFault::NegativePowerOfZero:
            reporter->report("Division by zero in negative rational power");
            return;
        case RationalFault::Overflow:
            // Only the overflow message uses operation, e.g. "Rational overflow in *".
            reporter->report("Rational overflow in " + std::string(operation));
            return;
    }
}

Value rational_result_value(Reporter* reporter, const RationalResult& r,
                            std::string_view operation) {
    if (r.fault == RationalFault::None) return Value::of_rational(r.value.num, r.value.den);
    report_rational_fault(reporter, r, operation);
    // After an overflow the value's kind changes from rational to a plain number, the nearest one.
    if (r.fault == RationalFault::Overflow) return Value::of_number(r.nearest);
    // Division and zero-denominator faults leave 0/1, whose quotient is 0.
    return Value::of_rational(0, 1);
}

}  // namespace mirvel
