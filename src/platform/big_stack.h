// Running the interpreter on a thread with a large stack, and measuring stacks.
//
// Deep recursion in a script (a recursive FUNCTION whose call sits deep inside an
// expression) needs far more C++ stack than the 8 MiB a main thread usually has.
// The run gets a thread whose stack is large but only reserved: the kernel commits
// pages as the recursion touches them, so a shallow script costs nothing extra.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#if defined(__EMSCRIPTEN__)
#include <emscripten/stack.h>
#endif

namespace mirvel {

// The stack the interpreter runs on: deep enough for the depth limits combined
// (255 calls of 1,000 expression levels each); only address space until touched.
inline constexpr size_t kRunStackBytes = size_t{256} << 20;

// Runs `body` on a new thread with a stack of `bytes` and waits for it; an
// exception leaving `body` is rethrown here. The thread has an alternate signal
// stack of its own, so a handler for a fault on the main stack still has room.
// When no thread can be made, `body` runs on the calling thread instead.
void run_on_big_stack(size_t bytes, const std::function<void()>& body);

// Where the calling function's stack is now: one register read on x86-64, so
// that a check at every evaluation step costs next to nothing.
inline uintptr_t current_stack_position() {
#if defined(__EMSCRIPTEN__)
    // WebAssembly keeps its frames' memory on a stack of its own in linear memory.
    return emscripten_stack_get_current();
#elif defined(__x86_64__)
    uintptr_t position;
    asm("mov %%rsp, %0" : "=r"(position));
    return position;
#else
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

// The lowest address of the calling thread's stack (stacks grow down towards
// it), or 0 when it cannot be found.
uintptr_t stack_low_end();

}  // namespace mirvel
