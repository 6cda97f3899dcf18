// Fuzz target: tokenize and parse (with block matching) any text. Syntax errors
// are expected; a crash, a sanitizer report or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "driver/interpreter.h"
#include "fuzz_platform.h"
#include "lexer/tokenizer.h"
#include "parser/program_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Interpreter interp(fuzzing::make_platform(), true);
    // The libFuzzer thread's own stack is guarded, so deep nesting must end in a
    // message here as well.
    interp.guard_stack_of_this_thread();
    const TokenList tokens = tokenize(text);
    parse_program(tokens, interp);
    return 0;
}
