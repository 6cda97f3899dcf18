// Heap settings for the whole process, made once at start.
#pragma once

namespace mirvel {

// Keeps freed memory in the process instead of returning it to the kernel on
// every free, so a script that builds and drops long strings in a loop does not
// page-fault on each new allocation. Call once, before the interpreter runs.
void configure_heap();

}  // namespace mirvel
