// The command line: argument scan, usage, load error, banner, the run and the
// closing line.
#pragma once

namespace mirvel {

// Runs the whole program for these arguments and returns the process exit code.
int run_main(int argc, char** argv);

}  // namespace mirvel
