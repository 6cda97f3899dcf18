// A fatal signal (a bug in the interpreter) still writes out what the script
// printed, reports the fault on stderr and ends the process with that signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/big_stack.h"
#include "platform/fatal_signals.h"
#include "platform/output_buffer.h"
#include "platform/terminal_mode.h"

using namespace mirvel;

namespace {

volatile bool never = false;

// Recurses until the stack runs out: a real fault, handled on the alternate stack.
int overflow_the_stack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (never) return frame[0];
    return overflow_the_stack(depth + 1) + frame[0];
}

class FatalSignalsTest : public ::testing::Test {
protected:
    // The child of the default ("fast") death test style shares this file.
    FatalSignalsTest() { fd_ = mkstemp(path_); }
    ~FatalSignalsTest() override {
        close(fd_);
        unlink(path_);
    }

    // In the child: output pending in a registered buffer, then the fault.
    [[noreturn]] void print_then(void (*fault)()) {
        OutputBuffer out(fd_);
        terminal_mode::register_stdout(out);
        fatal_signals::install();
        out.append("printed before the fault\n");
        fault();
        std::_Exit(0);
    }

    std::string written() const {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    char path_[32] = "/tmp/mirvel-fatal-XXXXXX";
    int fd_ = -1;
};

TEST_F(FatalSignalsTest, RaisedSignalsWriteOutPendingOutput) {
    struct Case {
        int signal;
        void (*fault)();
    };
    const Case cases[] = {
        {SIGSEGV, [] { raise(SIGSEGV); }},
        {SIGBUS, [] { raise(SIGBUS); }},
        {SIGFPE, [] { raise(SIGFPE); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ftruncate(fd_, 0), 0);
        ASSERT_EQ(lseek(fd_, 0, SEEK_SET), 0);
        EXPECT_EXIT(print_then(c.fault), ::testing::KilledBySignal(c.signal), "Internal error");
        EXPECT_EQ(written(), "printed before the fault\n") << c.signal;
    }
}

TEST_F(FatalSignalsTest, StackOverflowIsHandledOnTheAlternateStack) {
    EXPECT_EXIT(print_then([] { run_on_big_stack(256 * 1024, [] { overflow_the_stack(0); }); }),
                ::testing::KilledBySignal(SIGSEGV), "Internal error: invalid memory access");
    EXPECT_EQ(written(), "printed before the fault\n");
}

}  // namespace
