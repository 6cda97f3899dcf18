// MAT PRINT and the printing MXPRINT shares with it.
#include "exec/mat_print.h"

#include <optional>
#include <string>

#include "driver/interpreter.h"
#include "eval/evaluator.h"
#include "exec/print_using.h"
#include "exec/statements.h"

namespace mirvel {
namespace {

// One formatter serves the whole array, so the elements take the format's
// fields in turn, as the values of one PRINT USING do.
std::string element_text(const ArrayRecord& a, size_t k,
                         std::optional<UsingFormatter>& using_format) {
    if (a.isString) return a.strings[k];
    if (!using_format) return number_text(a.numbers[k]);
    return using_format->next(Value::of_number(a.numbers[k]));
}

}  // namespace

void print_matrix(Interpreter& interp, std::string_view name, std::string_view format) {
    const ArrayRecord* a = interp.arrays.find_array(name);
    if (a == nullptr) {
        interp.report("Array not dimensioned: " + std::string(name));
        return;
    }
    std::optional<UsingFormatter> using_format;
    if (!format.empty()) using_format.emplace(format);
    Console& console = interp.console();
    const auto count = static_cast<size_t>(a->element_count() > 0 ? a->element_count() : 0);
    if (a->dims != 2) {
        std::string line;
        for (size_t k = 0; k < count; ++k) {
            line += element_text(*a, k, using_format);
            line += ' ';
        }
        console.write(line);
        console.line_end();
        return;
    }
    const auto cols = static_cast<size_t>(a->columns());
    for (size_t k = 0; k < count; ++k) {
        console.write(element_text(*a, k, using_format));
        console.write_tab();
        if ((k + 1) % cols == 0) console.line_end();
    }
}

bool execute_mat_print(Interpreter& interp, const MatPrintStmt& s) {
    std::string format;
    if (s.second) format = evaluate(interp, s.second.get()).text();
    print_matrix(interp, s.name, format);
    return false;
}

}  // namespace mirvel
