// The process-wide terminal state: the terminal's original mode, saved the first
// time raw mode is entered, and the stdout buffer to write out on the way out.
//
// Signal handlers and atexit can reach nothing but statics, so this file keeps the
// platform layer's only process-wide state. Every way out (normal end, exit(),
// SYSTEM, a fatal error, Ctrl+C, SIGTERM, SIGHUP) writes out pending output and puts
// the terminal back as it was found; Ctrl+Z does the same and raw mode returns on
// resume.
#pragma once

namespace mirvel {

class OutputBuffer;

namespace terminal_mode {

// Installs the atexit hook and the signal handlers; later calls do nothing.
// Signals that were ignored when the process started stay ignored.
void install_exit_hooks();

// Raw mode: keys arrive one at a time, unechoed, Enter as '\r'; Ctrl+C still
// raises SIGINT and output post-processing ('\n' to CR LF) stays on.
void enter_raw_mode(int fd);
void leave_raw_mode();
bool raw_mode_active();

// The buffer behind stdout, written out by the exit hooks and by flush_stdout().
void register_stdout(OutputBuffer& buffer);
void unregister_stdout(const OutputBuffer& buffer);
void flush_stdout();

// Writes out pending output (and the terminal's closing sequence) and leaves raw
// mode. Safe to call more than once.
void shutdown();

// Async-signal-safe: writes out pending console output, puts the terminal back
// and ends the process by `signal` with its default action.
void die_of_signal(int signal);
// Async-signal-safe: writes out pending output (and the closing sequence) and
// puts the terminal back, for a handler about to let the process die.
void write_out_from_signal();

// Flushes stdout and gives a child process the terminal's original mode; raw mode
// comes back when the scope ends.
class CookedModeForChild {
  public:
    CookedModeForChild();
    ~CookedModeForChild();
    CookedModeForChild(const CookedModeForChild&) = delete;
    CookedModeForChild& operator=(const CookedModeForChild&) = delete;

  private:
    int raw_fd_ = -1;
};

}  // namespace terminal_mode
}  // namespace mirvel
