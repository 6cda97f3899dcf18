// Fuzz target: a whole run of any text (tokenize, parse, run) within a statement
// budget and a memory budget, on the recording platform. Script errors are
// expected; a crash, a sanitizer report or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "driver/interpreter.h"
#include "driver/run_source.h"
#include "fuzz_platform.h"

namespace {

// Enough statements for loops to do real work, few enough that an endless loop
// ends well inside the per-input timeout.
constexpr uint64_t kStatementBudget = 20000;
// Largest array or text a script may build: keeps copies cheap and the process
// far below libFuzzer's memory limit.
constexpr size_t kMemoryBudget = size_t{1} << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mirvel::fuzzing::enter_temporary_folder()) {
        std::perror("fuzz_run: no temporary folder");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Interpreter interp(fuzzing::make_platform(), true);
    interp.set_statement_budget(kStatementBudget);
    interp.set_memory_budget(kMemoryBudget);
    run_source(interp, text);
    return 0;
}
