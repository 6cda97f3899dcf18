// Console statements run end to end (tokenize, parse, run) on a recording console
// that marks colour changes, with a scripted keyboard, clock and process runner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "driver/interpreter.h"
#include "exec/colours.h"
#include "exec/statements.h"
#include "lexer/tokenizer.h"
#include "parser/program_parser.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

// Clock double that records each requested pause instead of sleeping, so a test can tell which of
// SLEEP, PAUSE or SOUND actually waited and for how long; local_time and now_seconds return a
// default LocalTime and zero.
class RecordingClock : public Clock {
public:
    // Milliseconds passed to each pause_ms call, in call order; an empty vector means no statement
    // waited.
    std::vector<int64_t> pauses;
    LocalTime local_time() override { return {}; }
    double now_seconds() override { return 0; }
    void pause_ms(int64_t ms) override { pauses.push_back(ms); }
};

// Process double that records each launch as a program name with its argument list, and runs
// nothing; the Sound test compares these records to see which player PLAYSOUND chose and what it
// passed.
class RecordingProcess : public Process {
public:
    std::vector<std::pair<std::string, std::vector<std::string>>> runs;
    int run(const std::string& program, const std::vector<std::string>& args) override {
        runs.emplace_back(program, args);
        return -1;  // as if the player were missing
    }
};

// Builds an Interpreter over a Platform made of recording doubles and keeps a raw pointer to each
// double, so a test can script keys and read output after ownership has moved into the
// interpreter. batch selects batch mode; record_colours and width go to the RecordingConsole.
class ConsoleRun {
public:
    explicit ConsoleRun(bool batch, bool record_colours = true, int width = 80) {
        auto console = std::make_unique<RecordingConsole>(record_colours, width);
        auto keyboard = std::make_unique<ScriptedKeyboard>(*console);
        auto clock = std::make_unique<RecordingClock>();
        auto process = std::make_unique<RecordingProcess>();
        // The raw pointers must be taken here, before the moves below empty the unique_ptrs; they
        // stay valid for as long as interp_ owns the platform.
        console_ = console.get();
        keyboard_ = keyboard.get();
        clock_ = clock.get();
        process_ = process.get();
        Platform p;
        p.console = std::move(console);
        p.keyboard = std::move(keyboard);
        p.clock = std::move(clock);
        p.process = std::move(process);
        interp_ = std::make_unique<Interpreter>(std::move(p), batch);
    }

    // Runs a script; returns what it wrote.
    const std::string& run(const std::string& source) {
        // Tokenizes and parses into the same interpreter each time, so state set by one run stays
        // in place for later calls and checks. StringsUseTheRememberedColours reads
        // remembered_foreground after a run, for example.
        TokenList tokens = tokenize(source);
        parse_program(tokens, *interp_);
        // A syntax error fails the test and prints whatever the parser wrote to the console.
        EXPECT_EQ(interp_->syntax_errors, 0) << console_->output;
        // Clearing after parsing drops parser output, so the returned text is only what
        // run_program wrote. The reference points into the console's buffer, which the next call
        // to run overwrites.
        console_->output.clear();
        run_program(*interp_);
        return console_->output;
    }

    // Returns the variable's stored text, e.g. "1" for a number that batch INPUT filled in.
    std::string var(const std::string& name) { return interp_->variables.get(name); }

    Interpreter& interp() { return *interp_; }
    ScriptedKeyboard& keyboard() { return *keyboard_; }
    RecordingClock& clock() { return *clock_; }
    RecordingProcess& process() { return *process_; }

private:
    RecordingConsole* console_ = nullptr;
    ScriptedKeyboard* keyboard_ = nullptr;
    RecordingClock* clock_ = nullptr;
    RecordingProcess* process_ = nullptr;
    std::unique_ptr<Interpreter> interp_;
};

// After every value the remembered colours come back (7 on 0 at the start).
const std::string kBack = "{fg 7}{bg 0}";

// Numbers are rounded down, then 16 wraps to 0 and 17 to 1. -1 and -0.5 (floored to -1) give 15,
// and so does 1e300. true counts as 1. Names are trimmed and matched without regard to case. An
// unknown name, an empty name or a null value falls back to 7.
TEST(ColourOf, NumbersNamesAndMissingValues) {
    EXPECT_EQ(colour_of(nullptr), 7);
    EXPECT_EQ(colour_of(Value::of_number(14.9)), 14);
    EXPECT_EQ(colour_of(Value::of_number(16)), 0);
    EXPECT_EQ(colour_of(Value::of_number(17)), 1);
    EXPECT_EQ(colour_of(Value::of_number(-1)), 15);
    EXPECT_EQ(colour_of(Value::of_number(-0.5)), 15);  // rounded down first
    EXPECT_EQ(colour_of(Value::of_number(1e300)), 15);
    EXPECT_EQ(colour_of(Value::of_boolean(true)), 1);
    EXPECT_EQ(colour_of(Value::of_string(" LightBlue ")), 9);
    EXPECT_EQ(colour_of(Value::of_string("GRAY")), 7);
    EXPECT_EQ(colour_of(Value::of_string("brightwhite")), 15);
    EXPECT_EQ(colour_of(Value::of_string("pink")), 7);
    EXPECT_EQ(colour_of(Value::of_string("")), 7);
}

// A number prints in 14, true in 10, false in 12, a rational in 13 and a complex value in 11. Each
// value is followed by kBack. A string gets kBack before it instead of a colour of its own.
TEST(Print, EachKindInItsColour) {
    ConsoleRun r(true);
    EXPECT_EQ(r.run("PRINT 5\n"), "{fg 14}5" + kBack + "\n");
    EXPECT_EQ(r.run("PRINT 1 = 1; 1 = 2\n"), "{fg 10}true" + kBack + "{fg 12}false" + kBack + "\n");
    EXPECT_EQ(r.run("PRINT 3/4r\n"), "{fg 13}3/4" + kBack + "\n");
    EXPECT_EQ(r.run("PRINT 2i\n").substr(0, 7), "{fg 11}");
    EXPECT_EQ(r.run("PRINT \"a\"; 5\n"), kBack + "a" + kBack + "{fg 14}5" + kBack + "\n");
}

// COLOR writes its colours at once, and each string is then framed by the remembered pair. The
// third run shows that colour names work for both foreground and background.
TEST(Print, StringsUseTheRememberedColours) {
    ConsoleRun r(true);
    EXPECT_EQ(r.run("COLOR 14\nPRINT \"x\"\n"), "{fg 14}{fg 14}{bg 0}x{fg 14}{bg 0}\n");
    // Colour 0 would hide the text: strings come out in 7.
    EXPECT_EQ(r.run("COLOR 0\nPRINT \"x\"\n"), "{fg 0}{fg 7}{bg 0}x{fg 0}{bg 0}\n");
    // The remembered foreground stays 0 even though the string appeared in 7; the swap to 7
    // happens only in the output.
    EXPECT_EQ(r.interp().remembered_foreground, 0);
    EXPECT_EQ(r.run("COLOR \"yellow\", \"blue\"\nPRINT \"x\"\n"),
              "{fg 14}{bg 1}{fg 14}{bg 1}x{fg 14}{bg 1}\n");
}

// In interactive mode INVERSE writes 0 on 7. The printed string still comes out between the
// remembered colours, and NORMAL writes 7 on 0 after the line.
TEST(Print, InverseAndColourItemsLastUntilTheNextValue) {
    ConsoleRun r(false);
    EXPECT_EQ(r.run("INVERSE\nPRINT \"x\"\nNORMAL\n"),
              "{fg 0}{bg 7}" + kBack + "x" + kBack + "\n{fg 7}{bg 0}");
    // A colour item colours the zone spaces after it, then the value sets its own.
    EXPECT_EQ(r.run("PRINT COLOR(12, 4); , 5\n"),
              "{fg 12}{bg 4}" + std::string(14, ' ') + "{fg 14}5" + kBack + "\n");
    // A COLOR(...) item inside PRINT leaves the remembered foreground at 7.
    EXPECT_EQ(r.interp().remembered_foreground, 7);
}

// 2.25 in the format "##.#" comes out as " 2.3", with no colour change before it. A string item
// comes out as the format text followed by the string.
TEST(Print, UsingFormatsInTheCurrentColours) {
    ConsoleRun r(true);
    EXPECT_EQ(r.run("PRINT USING \"##.#\"; 2.25; \"s\"\n"),
              " 2.3" + kBack + "##.#s" + kBack + "\n");
    // An empty format is no format.
    EXPECT_EQ(r.run("f$ = \"\"\nPRINT USING f$; 5\n"), "{fg 14}5" + kBack + "\n");
}

// Width 20 with colours off. TAB(25) lands on column 5, so four spaces come before "a". TAB(40)
// gives 0, which means a new line at column 1. In the second run, comma zones are 14 columns
// apart: 13 spaces bring "b" to column 15.
TEST(Print, TabWrapsOnANarrowScreen) {
    ConsoleRun r(true, false, 20);
    // 25 is beyond 20 columns: column 5. 40 gives 0: a new line, column 1.
    EXPECT_EQ(r.run("PRINT TAB(25); \"a\"; TAB(40); \"b\"\n"), "    a\nb\n");
    // The zone at 28 is off the screen: a line end instead.
    EXPECT_EQ(r.run("PRINT \"a\", \"b\", \"c\"\n"), "a" + std::string(13, ' ') + "b\nc\n");
}

// The error message appears where the failed item would have printed, followed by that item's 0
// and the remaining "b". "next" never runs because the error stops the program after the
// statement.
TEST(Print, StoppingErrorCompletesTheStatementThenEndsTheList) {
    ConsoleRun r(true, false);
    // The failed item prints as 0, the items after it still print, the next
    // statement does not run.
    EXPECT_EQ(r.run("PRINT \"a\"; 1 + \"x\"; \"b\"\nPRINT \"next\"\n"),
              "aType mismatch: cannot mix number and string with '+'\n0b\n");
}

// Batch INPUT and LINE INPUT print no prompt and read nothing. Numbers get 1 and strings get
// "test", and the queued keyboard line is left in place.
TEST(Input, BatchAnswersWithoutReading) {
    ConsoleRun r(true, false);
    r.keyboard().lines = {"never read"};
    EXPECT_EQ(r.run("INPUT \"n\"; n, s$\nLINE INPUT l$\n"), "");
    EXPECT_EQ(r.var("n"), "1");
    EXPECT_EQ(r.var("s$"), "test");
    EXPECT_EQ(r.var("l$"), "test");
    EXPECT_EQ(r.keyboard().lines.size(), 1u);
}

// One field for two variables prints "?Redo from start" and asks again. The quoted "1,2" stays a
// single field, and reading it into the numeric a gives 1.
TEST(Input, RedoUntilEnoughFields) {
    ConsoleRun r(false, false);
    r.keyboard().lines = {"3", "\"1,2\", 3"};
    EXPECT_EQ(r.run("INPUT \"Pair\"; a, b\n"), "Pair? 3\n?Redo from start\nPair? \"1,2\", 3\n");
    EXPECT_EQ(r.var("a"), "1");
    EXPECT_EQ(r.var("b"), "3");
}

// A single string variable takes the whole line, comma included, while two variables take one
// field each. Numeric fields are trimmed, so " 2.5e1 " gives 25. A field that is not a number
// gives 0, and an extra field is ignored without a redo. LINE INPUT keeps the line exactly as
// typed, quotes included.
TEST(Input, FieldsAndWholeLines) {
    ConsoleRun r(false, false);
    r.keyboard().lines = {"x, y", "x, y", " 2.5e1 , abc , extra", "a, \"b\""};
    r.run("INPUT a$\nINPUT p$, q$\nINPUT n, m\nLINE INPUT \"L\", l$\n");
    EXPECT_EQ(r.var("a$"), "x, y");
    EXPECT_EQ(r.var("p$"), "x");
    EXPECT_EQ(r.var("q$"), "y");
    EXPECT_EQ(r.var("n"), "25");
    EXPECT_EQ(r.var("m"), "0");
    EXPECT_EQ(r.var("l$"), "a, \"b\"");
}

// A prompt followed by a comma gets no "? ". INPUT; keeps the cursor on the same line, so "|"
// follows "2". An empty prompt followed by a semicolon still prints "? ".
TEST(Input, PromptsAndTheSameLineForm) {
    ConsoleRun r(false, false);
    r.keyboard().lines = {"1", "2", "3"};
    EXPECT_EQ(r.run("INPUT \"A\", a\nINPUT; b\nPRINT \"|\"\nINPUT \"\"; c\n"), "A1\n? 2|\n? 3\n");
}

// The single answer "7" is too few, so INPUT redoes. The next read then finds no more input. The
// partial answer is never assigned (a keeps 5), and the run ends with exit code 1.
TEST(Input, EndOfPipedInputEndsTheRun) {
    ConsoleRun r(false, false);
    r.keyboard().lines = {"7"};
    const std::string out = r.run("a = 5\nINPUT a, b\nPRINT \"not reached\"\n");
    EXPECT_EQ(out, "? 7\n?Redo from start\n? \nRuntime error: Input past end\n");
    EXPECT_EQ(r.var("a"), "5");
    EXPECT_TRUE(r.interp().exit_requested());
    EXPECT_EQ(r.interp().exit_code(), 1);
}

// In batch mode CLS, INVERSE and NORMAL write nothing, and SLEEP never pauses. In live mode SLEEP
// 500.9 pauses 500 ms, SLEEP 0 and WAIT -1 do not pause at all, and PAUSE 20 pauses 20 ms.
TEST(ScreenStatements, BatchModeSuppressesTheScreenAndWaits) {
    ConsoleRun batch(true);
    EXPECT_EQ(batch.run("CLS\nINVERSE\nNORMAL\nSLEEP 500\nSLEEP\n"), "");
    EXPECT_TRUE(batch.clock().pauses.empty());

    ConsoleRun live(false);
    EXPECT_EQ(live.run("CLS\nINVERSE\nNORMAL\n"), "{cls}{fg 0}{bg 7}{fg 7}{bg 0}");
    live.run("SLEEP 500.9\nSLEEP 0\nWAIT -1\nPAUSE 20\n");
    EXPECT_EQ(live.clock().pauses, (std::vector<int64_t>{500, 20}));
}

// SLEEP with no argument, in live mode, leaves the queued key unread.
TEST(ScreenStatements, SleepWithoutArgumentLeavesTheKey) {
    ConsoleRun r(false);
    r.keyboard().keys = {"k"};
    r.run("SLEEP\n");
    EXPECT_EQ(r.keyboard().keys.size(), 1u);
}

// LOCATE rounds each coordinate down and raises anything below 1 to 1, so 0, -5 becomes 1,1. The
// parenthesised form is accepted too.
TEST(ScreenStatements, LocateRoundsDownAndRaisesToOne) {
    ConsoleRun r(true);
    EXPECT_EQ(r.run("LOCATE 2.7, 3.2\nLOCATE 0, -5\nLOCATE (4, 9)\n"),
              "{locate 2,3}{locate 1,1}{locate 4,9}");
}

// BEEP, BELL and each SOUND write a bell character. SOUND pauses for its rounded-down duration, so
// 250.7 gives 250, and 0.5 rounds to 0 and records no pause.
TEST(Sound, BellPauseAndPlayers) {
    ConsoleRun r(true, false);
    EXPECT_EQ(r.run("BEEP\nBELL\nSOUND 440, 250.7\nSOUND 440, 0.5\n"), "\a\a\a");
    EXPECT_EQ(r.clock().pauses, (std::vector<int64_t>{250}));

    r.run(
        "PLAYSOUND \" song.MP3 \"\nPLAYSOUND \"a.wav\", \"ASYNC\"\nPLAYSOUND \"mp3\"\n"
        "PLAYSOUND \"\"\nPLAYSOUND \"-x.wav\"\nPLAYSOUND \"a.mp3.wav\"\n");
    using Run = std::pair<std::string, std::vector<std::string>>;
    // The name is trimmed, and a final ".mp3" extension in any case picks the first player;
    // anything else picks the second. "mp3" with no dot and "a.mp3.wav" both go to the second. The
    // "ASYNC" argument is not passed on. An empty name launches nothing, and a name starting with
    // '-' is passed as "./-x.wav".
    EXPECT_EQ(r.process().runs, (std::vector<Run>{{"mpxplay", {"song.MP3"}},
                                                  {"wavplay", {"a.wav"}},
                                                  {"wavplay", {"mp3"}},
                                                  {"wavplay", {"./-x.wav"}},
                                                  {"wavplay", {"a.mp3.wav"}}}));
}

// Batch ALERT writes its value on one tagged line and shows 1/4 as 0.25. Live ALERT rings the
// bell, shows the message in 7 on 4, then waits for a key.
TEST(Alert, BatchAndInteractiveForms) {
    ConsoleRun batch(true);
    EXPECT_EQ(batch.run("ALERT 1/4\nALERT \"done\"\n"), "[ALERTA] 0.25\n[ALERTA] done\n");

    ConsoleRun live(false);
    live.keyboard().keys = {"x", "y"};
    EXPECT_EQ(
        live.run("ALERT \"hot\"\n"),
        "\a\n{fg 7}{bg 4} [!] ALERTA: hot {fg 7}{bg 0}\n (Pulsa una tecla para continuar...)\n");
    // The key that answered the alert is taken; the next one still waits.
    EXPECT_EQ(live.keyboard().keys.size(), 1u);
}

// CLEAR resets variables, so x reads 0 and s$ is empty, but labels remain and GOSUB still finds
// sub1. The second run shows that CLEAR also removes arrays.
TEST(Clear, EmptiesVariablesButNotTheProgram) {
    ConsoleRun r(true, false);
    EXPECT_EQ(r.run("x = 5\ns$ = \"a\"\nCLEAR\nPRINT x; \"[\"; s$; \"]\"\nGOSUB sub1\nEND\n"
                    "sub1:\nPRINT \"label kept\"\nRETURN\n"),
              "0[]\nlabel kept\n");

    r.run("DIM a(3)\nCLEAR\n");
    EXPECT_EQ(r.interp().arrays.find_array("a"), nullptr);
}

// SYSTEM 3.9 exits with code 3, and nothing after it runs. SYSTEM without an argument exits with
// 0.
TEST(System, EndsTheRunWithItsCode) {
    ConsoleRun r(true, false);
    EXPECT_EQ(r.run("PRINT \"a\"\nSYSTEM 3.9\nPRINT \"b\"\n"), "a\n");
    EXPECT_TRUE(r.interp().exit_requested());
    EXPECT_EQ(r.interp().exit_code(), 3);

    ConsoleRun plain(true, false);
    plain.run("SYSTEM\n");
    EXPECT_TRUE(plain.interp().exit_requested());
    EXPECT_EQ(plain.interp().exit_code(), 0);
}

// SYSTEM inside a SUB ends the whole run, not just the SUB, so "after" never prints.
TEST(System, EndsTheRunFromInsideASub) {
    ConsoleRun r(true, false);
    EXPECT_EQ(r.run("SUB quit\nSYSTEM 4\nEND SUB\nquit\nPRINT \"after\"\n"), "");
    EXPECT_EQ(r.interp().exit_code(), 4);
}

}  // namespace
