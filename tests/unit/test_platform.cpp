// Platform layer: colour codes, cursor tracking, buffering, key decoding, the pipe
// and terminal keyboards, random numbers, processes and the exit hooks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/interrupt.h"
#include "platform/key_decoder.h"
#include "platform/pipe_keyboard.h"
#include "platform/plain_console.h"
#include "platform/system.h"
#include "platform/terminal_console.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_mode.h"
#include "platform/testing.h"

namespace mirvel {
namespace {

// A temporary file to stand in for stdout or stdin; removed when the test ends.
class TempFile {
public:
    TempFile() {
        char name[] = "/tmp/mirvel_platform_XXXXXX";
        fd_ = mkstemp(name);
        path_ = name;
    }
    ~TempFile() {
        close(fd_);
        unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    std::string contents() const {
        std::string text;
        char chunk[4096];
        ssize_t count;
        for (off_t at = 0; (count = pread(fd_, chunk, sizeof chunk, at)) > 0; at += count) {
            text.append(chunk, static_cast<size_t>(count));
        }
        return text;
    }
    void put(const std::string& text) {
        ASSERT_EQ(pwrite(fd_, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    }

private:
    int fd_ = -1;
    std::string path_;
};

TEST(ColourCodes, PaletteMapsOntoAnsiOrder) {
    struct Case {
        int colour, foreground, background;
    };
    const Case cases[] = {
        {0, 30, 40},   {1, 34, 44},   {2, 32, 42},   {3, 36, 46},   {4, 31, 41},   {5, 35, 45},
        {6, 33, 43},   {7, 37, 47},   {8, 90, 100},  {9, 94, 104},  {10, 92, 102}, {11, 96, 106},
        {12, 91, 101}, {13, 95, 105}, {14, 93, 103}, {15, 97, 107},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sgr_foreground(c.colour), c.foreground) << "colour " << c.colour;
        EXPECT_EQ(sgr_background(c.colour), c.background) << "colour " << c.colour;
    }
    // Out-of-range numbers never index past the table.
    EXPECT_EQ(sgr_foreground(-1), 97);
    EXPECT_EQ(sgr_foreground(17), 34);
}

TEST(CursorTracking, ColumnAndRowAfterText) {
    struct Case {
        std::string text;
        int column, row;
    };
    const Case cases[] = {
        {"", 1, 1},
        {"abc", 4, 1},
        {"abc\n", 1, 2},
        {"a\nb\nc", 2, 3},
        {"\t", 9, 1},
        {"abcdefgh\t", 17, 1},  // at a tab stop: to the next one
        {"a\tb", 10, 1},
        {"abc\r", 1, 1},
        {"ab\b", 2, 1},
        {"\b", 1, 1},
        {"x\a", 2, 1},                    // the bell takes no room
        {"\xc3\xb1\xe2\x82\xac!", 4, 1},  // two UTF-8 characters and "!"
        {"\x80", 2, 1},                   // a stray continuation byte is a character
        {std::string(79, 'x'), 80, 1},
        {std::string(80, 'x'), 1, 2},  // the last column wraps
        {std::string(85, 'x'), 6, 2},
        {std::string(75, 'x') + "\t", 80, 1},  // a tab stops in the last column
        {std::string(30, '\n'), 1, 25},        // rows stop at the bottom of the screen
    };
    for (const Case& c : cases) {
        RecordingConsole console;
        console.write(c.text);
        EXPECT_EQ(console.cursor_column(), c.column) << testing::PrintToString(c.text);
        EXPECT_EQ(console.cursor_row(), c.row) << testing::PrintToString(c.text);
    }
}

TEST(CursorTracking, TabAndLineEndAndNarrowWidth) {
    RecordingConsole console;
    console.write("ab");
    console.write_tab();
    EXPECT_EQ(console.cursor_column(), 9);
    console.line_end();
    EXPECT_EQ(console.cursor_column(), 1);
    console.set_width(10);
    console.write("0123456789ab");
    EXPECT_EQ(console.cursor_column(), 3);
    EXPECT_EQ(console.output, "ab\t\n0123456789ab");
}

TEST(RecordingConsole, MarkersOnlyWhenAsked) {
    RecordingConsole quiet;
    quiet.set_foreground(11);
    quiet.locate(5, 10);
    quiet.clear_screen();
    quiet.write("x");
    EXPECT_EQ(quiet.output, "x");

    RecordingConsole loud(true);
    loud.set_foreground(11);
    loud.set_background(0);
    loud.locate(5, 10);
    loud.clear_screen();
    loud.write("x");
    EXPECT_EQ(loud.output, "{fg 11}{bg 0}{locate 5,10}{cls}x");
    EXPECT_EQ(loud.cursor_column(), 2);  // markers take no room
}

TEST(PlainConsole, WritesTextOnlyAndOnlyOnFlush) {
    TempFile file;
    {
        PlainConsole console(file.fd());
        console.set_foreground(14);
        console.set_background(1);
        console.write("a");
        console.locate(3, 3);
        console.clear_screen();
        console.write_tab();
        console.bell();
        console.line_end();
        EXPECT_EQ(console.width(), 80);
        EXPECT_EQ(file.contents(), "");  // still buffered
        console.flush();
        EXPECT_EQ(file.contents(), "a\t\a\n");
        console.write("tail");
    }
    EXPECT_EQ(file.contents(), "a\t\a\ntail");  // written out when the console goes
}

TEST(OutputBuffer, LargeOutputKeepsItsOrder) {
    TempFile file;
    std::string expected;
    {
        OutputBuffer out(file.fd());
        std::string line(1000, 'a');
        for (int i = 0; i < 100; ++i) {
            line[0] = static_cast<char>('a' + i % 26);
            out.append(line);
            expected += line;
        }
        EXPECT_GT(file.contents().size(), 0u);  // past the capacity: written out early
        std::string huge(OutputBuffer::kCapacity + 10, 'z');
        out.append(huge);
        expected += huge;
        out.append("end");
        expected += "end";
    }
    EXPECT_EQ(file.contents(), expected);
}

TEST(TerminalConsole, EscapeSequences) {
    TempFile file;
    {
        TerminalConsole console(file.fd());  // not a terminal: the default size
        EXPECT_EQ(console.width(), 80);
        console.set_foreground(14);
        console.set_foreground(14);  // unchanged: nothing sent
        console.set_background(1);
        console.write("hi");
        console.locate(3, 5);
        EXPECT_EQ(console.cursor_column(), 5);
        EXPECT_EQ(console.cursor_row(), 3);
        console.locate(26, 1);  // below the screen: stays put
        console.locate(1, 81);
        EXPECT_EQ(console.cursor_row(), 3);
        console.clear_screen();
        EXPECT_EQ(console.cursor_column(), 1);
        console.bell();
    }
    EXPECT_EQ(file.contents(), "\x1b[93m\x1b[44mhi\x1b[3;5H\x1b[2J\x1b[H\a\x1b[0m");
}

TEST(KeyDecoder, TerminalSequences) {
    struct Case {
        std::string bytes;
        bool complete;
        std::string key;
        size_t consumed;
    };
    const std::string up = extended_key(ScanCode::Up);
    const Case cases[] = {
        {"a", false, "a", 1},
        {"ab", false, "a", 1},
        {"\r", false, "\r", 1},
        {"\n", false, "\r", 1},
        {"\x7f", false, "\b", 1},
        {"\x1b[A", false, up, 3},
        {"\x1bOA", false, up, 3},
        {"\x1b[Bz", false, extended_key(ScanCode::Down), 3},
        {"\x1b[C", false, extended_key(ScanCode::Right), 3},
        {"\x1b[D", false, extended_key(ScanCode::Left), 3},
        {"\x1b[1;5C", false, extended_key(ScanCode::Right), 6},  // Ctrl+Right
        {"\x1b[H", false, extended_key(ScanCode::Home), 3},
        {"\x1bOH", false, extended_key(ScanCode::Home), 3},
        {"\x1b[1~", false, extended_key(ScanCode::Home), 4},
        {"\x1b[F", false, extended_key(ScanCode::End), 3},
        {"\x1b[4~", false, extended_key(ScanCode::End), 4},
        {"\x1b[5~", false, extended_key(ScanCode::PageUp), 4},
        {"\x1b[6~", false, extended_key(ScanCode::PageDown), 4},
        {"\x1b[2~", false, extended_key(ScanCode::Insert), 4},
        {"\x1b[3~", false, extended_key(ScanCode::Delete), 4},
        {"\x1bOP", false, extended_key(ScanCode::F1), 3},
        {"\x1b[24~", false, extended_key(ScanCode::F12), 5},
        {"\x1b[99~", false, "", 5},  // unknown: swallowed
        {"\x1b", false, "", 0},      // may be the start of a sequence
        {"\x1b", true, "\x1b", 1},   // nothing followed: the Esc key
        {"\x1b[1", false, "", 0},
        {"\x1b[", true, "\x1b", 1},
        {"\x1bx", false, "\x1b", 1},  // Alt+x: Esc, then x
        // The longest sequence taken as one is 16 bytes; past that ESC stands alone.
        {"\x1b[" + std::string(13, '1') + "~", false, "", 16},
        {"\x1b[" + std::string(14, '1') + "~", false, "\x1b", 1},
        {"\xc3\xb1", false, "\xc3\xb1", 2},
        {"\xc3", false, "", 0},
        {"\xc3", true, "\xc3", 1},
    };
    EXPECT_EQ(up, std::string("\0H", 2));
    for (const Case& c : cases) {
        DecodedKey decoded = decode_key(c.bytes, c.complete);
        EXPECT_EQ(decoded.key, c.key) << testing::PrintToString(c.bytes);
        EXPECT_EQ(decoded.consumed, c.consumed) << testing::PrintToString(c.bytes);
    }
}

TEST(PipeKeyboard, LinesAreEchoedAndTheEndIsFinal) {
    TempFile input;
    input.put("first\r\n\nsecond\nlast");
    RecordingConsole console;
    PipeKeyboard keyboard(console, input.fd());
    EXPECT_EQ(keyboard.poll(), "");
    keyboard.wait_key();  // returns at once
    keyboard.drain();
    EXPECT_EQ(keyboard.read_line(true), "first");
    EXPECT_EQ(keyboard.read_line(true), "");
    EXPECT_EQ(keyboard.read_line(false), "second");
    EXPECT_EQ(keyboard.read_line(true), "last");  // no line end, still a line
    EXPECT_EQ(keyboard.read_line(true), std::nullopt);
    EXPECT_EQ(keyboard.read_line(true), std::nullopt);
    EXPECT_EQ(console.output, "first\n\nsecondlast\n");
    EXPECT_EQ(console.flushes, 9);  // before every keyboard use
    EXPECT_FALSE(keyboard.is_terminal());
}

TEST(PipeKeyboard, EmptyInputEndsAtOnce) {
    TempFile input;
    RecordingConsole console;
    PipeKeyboard keyboard(console, input.fd());
    EXPECT_EQ(keyboard.read_line(true), std::nullopt);
    EXPECT_EQ(console.output, "");
}

// A pseudo-terminal pair: the keyboard reads the slave side, the test types on
// the master side.
class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
        ASSERT_GE(slave_, 0);
    }
    void TearDown() override {
        terminal_mode::leave_raw_mode();
        close(slave_);
        close(master_);
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    bool canonical() const {
        termios mode{};
        tcgetattr(slave_, &mode);
        return (mode.c_lflag & ICANON) != 0;
    }

    int master_ = -1;
    int slave_ = -1;
};

TEST_F(PseudoTerminal, KeysLinesAndModeRestore) {
    RecordingConsole console;
    TerminalKeyboard keyboard(console, slave_);
    EXPECT_EQ(keyboard.poll(), "");
    EXPECT_FALSE(canonical());  // raw from the first use on

    type("\x1b[Bx");
    keyboard.wait_key();
    EXPECT_EQ(keyboard.poll(), extended_key(ScanCode::Down));
    EXPECT_EQ(keyboard.poll(), "x");
    EXPECT_EQ(keyboard.poll(), "");

    type("z");
    keyboard.wait_key();  // leaves the key waiting
    EXPECT_EQ(keyboard.poll(), "z");

    type("q");
    keyboard.wait_key();
    keyboard.drain();
    EXPECT_EQ(keyboard.poll(), "");

    type(
        "ab\x7f\xc3\xb1\x7f"
        "c\x1b[Ad\r");
    EXPECT_EQ(keyboard.read_line(true), "acd");
    // The edits move the terminal's cursor; the finished line is written last.
    EXPECT_TRUE(console.output.ends_with("\x1b[Kacd\n")) << console.output;

    type("e\r");
    EXPECT_EQ(keyboard.read_line(false), "e");
    EXPECT_EQ(console.cursor_column(), 2);

    terminal_mode::leave_raw_mode();
    EXPECT_TRUE(canonical());
}

TEST(Random, SameSeedSameSequenceInRange) {
    Random a, b, c;
    a.seed(-2);
    b.seed(-2);
    c.seed(-3);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);

    Random r;
    r.seed(std::numeric_limits<double>::quiet_NaN());
    double sum = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        sum += x;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(Process, ExitCodesAndMissingPrograms) {
    auto process = make_system_process();
    EXPECT_EQ(process->run("true", {}), 0);
    EXPECT_EQ(process->run("sh", {"-c", "exit 3"}), 3);
    // Arguments go to the program as they are, with no shell in between.
    EXPECT_EQ(process->run("test", {"a b", "=", "a b"}), 0);
    EXPECT_EQ(process->run("mirvel-no-such-program", {}), -1);
    EXPECT_EQ(process->run("", {}), -1);
}

TEST(Clock, PauseIsNotShort) {
    auto clock = make_system_clock();
    auto start = std::chrono::steady_clock::now();
    clock->pause_ms(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    clock->pause_ms(-5);  // returns at once
    LocalTime now = clock->local_time();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.hour >= 0 && now.hour <= 23);
    EXPECT_GT(clock->now_seconds(), 1.6e9);
}

// Output still in the buffer is written out whichever way the process ends. A
// first Ctrl+C is only noted (the run ends in order: exit code 4 here), and so
// is a repeat at the same moment; one more a little later ends the process.
void end_with_pending_output(const std::string& path, int ctrl_c_count) {
    int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    auto console = std::make_unique<PlainConsole>(fd);
    terminal_mode::install_exit_hooks();
    terminal_mode::register_stdout(console->output());
    console->write("pending");
    if (ctrl_c_count >= 1) {
        raise(SIGINT);
        raise(SIGINT);  // the same request delivered twice at once
    }
    if (ctrl_c_count >= 2) {
        usleep(300'000);
        raise(SIGINT);
    }
    std::exit(interrupt::pending_signal() == SIGINT ? 4 : 3);
}

TEST(ExitHooksDeathTest, PendingOutputSurvivesExitAndCtrlC) {
    // Forked without re-running the test, so the child writes to this test's file.
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFile file;
    EXPECT_EXIT(end_with_pending_output(file.path(), 0), testing::ExitedWithCode(3), "");
    EXPECT_EQ(file.contents(), "pending");
    EXPECT_EXIT(end_with_pending_output(file.path(), 1), testing::ExitedWithCode(4), "");
    EXPECT_EQ(file.contents(), "pending");
    EXPECT_EXIT(end_with_pending_output(file.path(), 2), testing::KilledBySignal(SIGINT), "");
    EXPECT_EQ(file.contents(), "pending");
}

}  // namespace
}  // namespace mirvel
