// The run's stack in the web build: a page has no threads of its own to give a
// script, so the run uses the module's stack, and the stack guard watches it.
#include <emscripten/stack.h>

#include "platform/big_stack.h"

namespace mirvel {

void run_on_big_stack(size_t, const std::function<void()>& body) {
    body();
}

uintptr_t stack_low_end() {
    return emscripten_stack_get_end();
}

}  // namespace mirvel
