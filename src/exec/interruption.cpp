// The orderly end of an interrupted run.
#include "exec/interruption.h"

#include "driver/interpreter.h"
#include "platform/interrupt.h"

namespace mirvel {

bool end_run_if_interrupted(Interpreter& interp) {
    const int signal = interrupt::pending_signal();
    if (signal == 0) return false;
    // Already ending (noticed before, or SYSTEM): keep that way out.
    if (interp.exit_requested()) return true;
    Console& console = interp.console();
    if (console.cursor_column() != 1) console.line_end();
    interp.report("Interrupted");
    interp.channels.close_all(interp);
    console.flush();
    interp.request_exit(interrupt::exit_status(signal));
    interp.stop();
    return true;
}

}  // namespace mirvel
