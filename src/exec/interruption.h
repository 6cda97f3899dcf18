// The orderly end of a run that Ctrl+C, SIGTERM or SIGHUP asked for.
#pragma once

namespace mirvel {

class Interpreter;

// When a signal asked the run to end: "Interrupted" on a line of its own, the
// file channels written out and closed, and the run ends everywhere with the
// signal's exit status (130 for Ctrl+C). True when the run was asked to end.
bool end_run_if_interrupted(Interpreter& interp);

}  // namespace mirvel
