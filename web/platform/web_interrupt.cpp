// No signals reach a page: Stop ends the worker that runs the program, so a run
// is never asked to end from inside.
#include "platform/interrupt.h"

namespace mirvel::interrupt {

namespace {
constexpr int kSignalStatusBase = 128;  // as a shell reports a signal's end
}  // namespace

int exit_status(int signal) { return kSignalStatusBase + signal; }
void install_handlers() {}

}  // namespace mirvel::interrupt
