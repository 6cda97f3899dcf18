// The statement grammar of control flow, I/O, console statements, assignment,
// calls and collection statements: source line -> record dump, and the messages
// of malformed statements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "driver/interpreter.h"
#include "lexer/tokenizer.h"
#include "parser/dump.h"
#include "parser/parser.h"
#include "parser/statement_grammar.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

// Snapshot of one parse_statement call. All four fields are read after the call returns, so they
// describe the same parse, and each test compares only the fields it cares about.
struct Parsed {
    std::string dump;      // "_" when the statement yielded nothing
    std::string messages;  // everything printed, one line per message
    // Empty when the parse reached EndOfInput, whose text is empty, so check_forms uses it to
    // prove the whole line was consumed.
    std::string next;      // text of the token the statement stopped on
    // Copied from interp_.syntax_errors, which parse resets first. A printed message does not have
    // to raise it: see FailedStatementInsideIfPartLeavesTheIf.
    int32_t errors = 0;    // counted by the statement itself (expect reports)
};

// One well-formed statement and the exact dump it must produce, checked by check_forms.
struct FormCase {
    const char* source;
    const char* dump;
};

// One malformed statement and the exact text it must print, every line with its trailing newline,
// checked by check_messages.
struct MessageCase {
    const char* source;
    const char* messages;
};

// gtest builds a fresh fixture for each TEST_F. SUBs registered by define_sub therefore persist
// across parse calls within one test but never leak into another test.
class StatementGrammarTest : public ::testing::Test {
protected:
    // The interpreter receives a platform whose console records output, which output() reads back
    // after each parse.
    StatementGrammarTest() : interp_(make_platform(), true) {}

    // Installs a RecordingConsole as the console. output() static_casts the interpreter's console
    // back to that type, so the two must stay in step.
    static Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        return p;
    }

    // Returns a reference so that parse can clear the recorded text in place before each
    // statement.
    std::string& output() { return static_cast<RecordingConsole&>(interp_.console()).output; }

    // One parse_statement call on the first statement of `source`.
    Parsed parse(std::string_view source) {
        // Both resets are needed because one test may call parse many times (define_sub, the case
        // loops). Without them, messages and counts from earlier statements would be attributed to
        // this one.
        output().clear();
        interp_.syntax_errors = 0;
        // Only the first statement of the token list is parsed. Whatever follows stays unread, and
        // peek() then shows where parsing stopped.
        TokenList tokens = tokenize(source);
        Parser p(tokens, interp_);
        StmtPtr s = parse_statement(p);
        // dump(s) renders "_" for no statement. peek().text is empty at EndOfInput and "\n" at a
        // line break.
        return Parsed{dump(s), output(), p.peek().text, interp_.syntax_errors};
    }

    // Statements that parse cleanly and use up the whole line.
    void check_forms(const std::vector<FormCase>& cases) {
        // EXPECT rather than ASSERT, so every failing case in the list is reported. Each is tagged
        // with its source line.
        for (const FormCase& c : cases) {
            const Parsed r = parse(c.source);
            EXPECT_EQ(r.dump, c.dump) << c.source;
            EXPECT_EQ(r.messages, "") << c.source;
            EXPECT_EQ(r.errors, 0) << c.source;
            // A statement can parse correctly yet leave tokens behind. This check catches that and
            // says so.
            EXPECT_EQ(r.next, "") << c.source << ": stopped early";
        }
    }

    // Statements that fail: nothing yielded, exactly these lines printed.
    void check_messages(const std::vector<MessageCase>& cases) {
        // Neither next nor errors is checked: a failing statement may stop anywhere, and some
        // messages are not counted in syntax_errors.
        for (const MessageCase& c : cases) {
            const Parsed r = parse(c.source);
            EXPECT_EQ(r.dump, "_") << c.source;
            EXPECT_EQ(r.messages, c.messages) << c.source;
        }
    }

    // Defines a SUB so that later statements know its name.
    void define_sub(const std::string& name) {
        // A SUB definition dumps as Nop, but parsing it registers the procedure in
        // interp_.program.procs.
        ASSERT_EQ(parse("SUB " + name + "(a)\nEND SUB").dump, "Nop");
        // The new SUB must be the last registered procedure. For example, the first define_sub in
        // a test must yield index 0 with count 1.
        ASSERT_EQ(interp_.program.procs.find_proc(name), interp_.program.procs.count() - 1);
    }

    Interpreter interp_;
};

// count copies of item with separator between them. For example, joined(3, "v", ", ") gives "v, v,
// v", and count 0 gives "".
std::string joined(int count, const std::string& item, const std::string& separator) {
    std::string out;
    for (int i = 0; i < count; ++i) out += (i > 0 ? separator : "") + item;
    return out;
}

// Integers 1 through count with separator between them. For example, numbers(3, ", #") gives "1,
// #2, #3", a valid CLOSE list whose first channel has no '#'.
std::string numbers(int count, const std::string& separator) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += (i > 1 ? separator : "") + std::to_string(i);
    return out;
}

}  // namespace

// Keywords match in any case. Space and colour normalise to spc and color. A trailing ',' or ';'
// sets trailing=1, and a leading or doubled ';' adds no item.
TEST_F(StatementGrammarTest, PrintAndInputForms) {
    check_forms({
        {"PRINT", "Print items=[]"},
        {"PRINT #1, a; b, c", "Print file=1 items=[a; b, c]"},
        {"PRINT a,", "Print items=[a,] trailing=1"},
        {"PRINT ;x", "Print items=[x]"},
        {"PRINT a;;b", "Print items=[a; b]"},
        {"PRINT TAB(10); x; COLOR(14, 1); y", "Print items=[tab(10); x; color(14, 1); y]"},
        {"PRINT Spc(3); Space(2), colour(4)", "Print items=[spc(3); spc(2), color(4)]"},
        // Without "(" the words are ordinary names.
        {"PRINT tab; spc", "Print items=[tab; spc]"},
        {"PRINT #2, USING \"##.#\"; x;", "Print file=2 using=\"##.#\" items=[x;] trailing=1"},
        {"INPUT \"Name\"; n$", "Input prompt=\"Name\" names=[n$] question=1"},
        {"INPUT \"Name\", n$", "Input prompt=\"Name\" names=[n$]"},
        {"INPUT; x", "Input names=[x] question=1 same_line=1"},
        {"INPUT x, y$", "Input names=[x y$] question=1"},
        {"INPUT #1, a, b", "Input file=1 names=[a b]"},
        {"LINE INPUT l$", "Input names=[l$] line=1 question=1"},
        {"line input #2, l$", "Input file=2 names=[l$] line=1"},
    });
}

// OPEN modes dump in lower case, and the channel may be an expression. SEEK, KILL and NAME share
// the FileOp record with op 0, 1 and 2. GOTO and GOSUB dump target=-1, so labels are not resolved
// by this parse.
TEST_F(StatementGrammarTest, FileAndJumpForms) {
    check_forms({
        {"OPEN f$ FOR RANDOM AS #2", "Open file=f$ mode=random channel=2"},
        {"OPEN \"x\" FOR Append AS 1", "Open file=\"x\" mode=append channel=1"},
        {"OPEN \"x\" FOR binary AS n + 1", "Open file=\"x\" mode=binary channel=(+ n 1)"},
        {"CLOSE", "Close channels=[]"},
        {"CLOSE #1, 2, #n", "Close channels=[1, 2, n]"},
        {"SEEK #1, 10", "FileOp op=0 first=1 second=10"},
        {"SEEK 1, p", "FileOp op=0 first=1 second=p"},
        {"KILL \"a.txt\"", "FileOp op=1 first=\"a.txt\""},
        {"NAME \"a\" AS \"b\"", "FileOp op=2 first=\"a\" second=\"b\""},
        {"GOTO 100", "Goto label=100 target=-1"},
        {"GOSUB Sub1", "Gosub label=Sub1 target=-1"},
        {"RETURN", "Return"},
        {"RETURN x + 1", "Return value=(+ x 1)"},
        {"EXIT SUB", "ExitProc"},
        {"EXIT Function", "ExitProc function=1"},
        {"EXIT FOR", "Break"},
        {"EXIT while", "Break"},
        {"EXIT DO", "Break"},
    });
}

// A bare THEN gives a block IF with no group. Statements after THEN go into a StatementGroup. A
// number or name after THEN becomes then_label, while the same after ELSE becomes a Goto record.
TEST_F(StatementGrammarTest, IfForms) {
    check_forms({
        {"IF a THEN", "If cond=a next=-1 end=-1"},
        {"IF a > 1 THEN PRINT x ELSE PRINT y",
         "If cond=(> a 1) then=StatementGroup statements=[Print items=[x]] "
         "else=StatementGroup statements=[Print items=[y]] next=-1 end=-1"},
        {"IF a THEN 100 ELSE 200",
         "If cond=a then_label=100 else=Goto label=200 target=-1 "
         "next=-1 end=-1"},
        {"IF a THEN done", "If cond=a then_label=done next=-1 end=-1"},
        {"IF a THEN done ELSE other",
         "If cond=a then_label=done else=Goto label=other target=-1 next=-1 end=-1"},
        {"IF a THEN x = 1: y = 2",
         "If cond=a then=StatementGroup statements=[Assign target=x value=1; Assign target=y "
         "value=2] next=-1 end=-1"},
        // A colon after THEN does not make a block IF.
        {"IF a THEN : x = 1",
         "If cond=a then=StatementGroup statements=[Assign target=x value=1] next=-1 end=-1"},
        // A keyword is never a label; ELSE IF nests a single-line IF.
        {"IF a THEN GOTO 10 ELSE IF b THEN 20 ELSE 30",
         "If cond=a then=StatementGroup statements=[Goto label=10 target=-1] "
         "else=StatementGroup statements=[If cond=b then_label=20 else=Goto label=30 "
         "target=-1 next=-1 end=-1] next=-1 end=-1"},
        {"ELSEIF a = 2 THEN", "ElseIf cond=(= a 2) next=-1 end=-1"},
        {"ELSE", "Else end=-1"},
        {"ENDIF", "EndIf"},
        {"END IF", "EndIf"},
    });
}

// STEP -1 dumps as (- 0 1), so unary minus is parsed as subtraction from zero. ENDSEL is accepted
// for END SELECT, and CYCLE for CONTINUE.
TEST_F(StatementGrammarTest, SelectAndLoopForms) {
    check_forms({
        {"SELECT CASE x + 1", "SelectCase selector=(+ x 1) first=0 end=0"},
        {"CASE 1, 3 TO 5, IS > 10", "Case tests=[1, 3 TO 5, IS > 10] next=0 end=0"},
        {"CASE IS = 4", "Case tests=[IS = 4] next=0 end=0"},
        {"CASE Is <> \"a\"", "Case tests=[IS <> \"a\"] next=0 end=0"},
        {"CASE ELSE", "Case else=1 next=0 end=0"},
        {"ENDSELECT", "EndSelect"},
        {"ENDSEL", "EndSelect"},
        {"END SELECT", "EndSelect"},
        {"FOR i = 10 TO 1 STEP -1", "For var=i start=10 limit=1 step=(- 0 1) next=0"},
        {"FOR i = 1 TO 3", "For var=i start=1 limit=3 step=1 next=0"},
        {"FOR x IN a()", "ForIn var=x array=a next=0"},
        {"FOR x IN a", "ForIn var=x array=a next=0"},
        {"NEXT", "Next"},
        {"NEXT i", "Next var=i"},
        {"WHILE k < 3", "While cond=(< k 3) wend=0"},
        {"WEND", "Wend while=0"},
        {"DO", "Do cond_kind=0 loop=0"},
        {"DO UNTIL k > 3", "Do cond_kind=2 cond=(> k 3) loop=0"},
        {"LOOP WHILE k < 3", "Loop cond_kind=1 cond=(< k 3) do=0"},
        {"LOOP", "Loop cond_kind=0 do=0"},
        {"BREAK", "Break"},
        {"BREAK 2", "Break level=2"},
        {"CONTINUE", "Continue"},
        {"CYCLE 2", "Continue level=2"},
    });
}

// Several spellings map to one record: bell to Beep, WAIT and PAUSE to Sleep, AT (r, c) to Locate,
// and COLOUR to Color.
TEST_F(StatementGrammarTest, ConsoleAndSoundForms) {
    check_forms({
        {"CLS", "Cls"},
        {"CLEAR", "Clear"},
        {"INVERSE", "Inverse"},
        {"NORMAL", "Normal"},
        {"BEEP", "Beep"},
        {"bell", "Beep"},
        {"STOP", "Stop"},
        {"END", "End"},
        {"NOP", "Nop"},
        {"SLEEP", "Sleep"},
        {"WAIT 100", "Sleep duration=100"},
        {"PAUSE t * 2", "Sleep duration=(* t 2)"},
        {"SYSTEM", "System"},
        {"SYSTEM 3", "System code=3"},
        {"ALERT \"hi\"", "Alert message=\"hi\""},
        {"LOCATE 5, 10", "Locate row=5 col=10"},
        {"AT (5, 10)", "Locate row=5 col=10"},
        {"COLOR 14", "Color fg=14"},
        {"COLOUR 14, 1", "Color fg=14 bg=1"},
        {"SOUND 440, 200", "Sound freq=440 duration=200"},
        {"PLAYSOUND \"a.wav\"", "PlaySound file=\"a.wav\""},
        {"PLAYSOUND \"a.mp3\", 1", "PlaySound file=\"a.mp3\" second=1"},
    });
}

// An array name dumps the same with or without "()". SPLIT finds the array in either first or last
// position, always dumping array, text, delim in that order. KEYREMOVE is DDEL under another name.
TEST_F(StatementGrammarTest, CollectionForms) {
    check_forms({
        {"SWAP a, b", "Swap first=a second=b"},
        {"SWAP a(), b()", "Swap first=a second=b"},
        {"SWAP a(i + 1), b$", "Swap first=a index1=(+ i 1) second=b$"},
        {"PUSH a(), 5", "ArrayOp op=0 array=a arg1=5"},
        {"PUSH a, 5", "ArrayOp op=0 array=a arg1=5"},
        {"APPEND q$, \"x\"", "ArrayOp op=0 array=q$ arg1=\"x\""},
        {"POP a", "ArrayOp op=1 array=a"},
        {"POP a, v$", "ArrayOp op=1 array=a pop_target=v$"},
        {"INSERT a, 2, 9", "ArrayOp op=2 array=a arg1=2 arg2=9"},
        {"DELETE a(), 1", "ArrayOp op=3 array=a arg1=1"},
        {"SORT a", "ArrayOp op=4 array=a"},
        {"SORT a, 1, 5", "ArrayOp op=4 array=a arg1=1 arg2=5 sort_args=1"},
        {"SORT m, 5, 1, 2", "ArrayOp op=4 array=m arg1=5 arg2=1 arg3=2 sort_args=1"},
        {"REVERSE a()", "ArrayOp op=5 array=a"},
        {"INC x", "IncDec var=x"},
        {"DEC x, 2", "IncDec var=x amount=2 dec=1"},
        {"INC a(1, 2), 3", "IncDec var=a index1=1 index2=2 amount=3"},
        {"SPLIT s$, d$, parts", "Split array=parts text=s$ delim=d$"},
        {"SPLIT parts(), s$, d$", "Split array=parts text=s$ delim=d$"},
        {"SPLIT s$, d$, parts()", "Split array=parts text=s$ delim=d$"},
        {"DICT d", "DictOp op=0 dict=d"},
        {"DSET d, \"k\", 1", "DictOp op=1 dict=d key=\"k\" value=1"},
        {"DDEL d, \"k\"", "DictOp op=2 dict=d key=\"k\""},
        {"KEYREMOVE d, \"k\"", "DictOp op=2 dict=d key=\"k\""},
        {"DCLEAR d", "DictOp op=3 dict=d"},
        {"DKEYS d, keys$()", "DictOp op=4 dict=d dest=keys$"},
        {"MAT PRINT m", "MatPrint name=m"},
        {"MAT PRINT m(), 2", "MatPrint name=m second=2"},
    });
}

// Compound operators are kept as op=. A field of an array element dumps as a.name$ with its index.
// Postfix ++ and -- become IncDec. Substring targets are numbered LEFT$ 1, MID$ 2 and RIGHT$ 3.
// Call names dump in lower case with proc=-1.
TEST_F(StatementGrammarTest, AssignmentAndCallForms) {
    check_forms({
        {"x = 2", "Assign target=x value=2"},
        {"LET x = 2", "Assign target=x value=2"},
        {"x += 1", "Assign target=x op=+= value=1"},
        {"x -= 2", "Assign target=x op=-= value=2"},
        {"s$ &= t$", "Assign target=s$ op=&= value=t$"},
        {"x ^= 2", "Assign target=x op=^= value=2"},
        {"m(i, j) = 0", "Assign target=m index1=i index2=j value=0"},
        {"p.x = 5", "Assign target=p.x value=5"},
        {"a(3).name$ = z$", "Assign target=a.name$ index1=3 value=z$"},
        {"x++", "IncDec var=x"},
        {"a(i)++", "IncDec var=a index1=i"},
        {"a(i, j)--", "IncDec var=a index1=i index2=j dec=1"},
        {"MID$(s$, 2) = t$", "SubstrAssign function=2 var=s$ arg1=2 value=t$"},
        {"MID$(s$, 2, 3) = t$", "SubstrAssign function=2 var=s$ arg1=2 arg2=3 value=t$"},
        {"LEFT$(s$, 1) = \"a\"", "SubstrAssign function=1 var=s$ arg1=1 value=\"a\""},
        {"right$(s$, 1) = \"a\"", "SubstrAssign function=3 var=s$ arg1=1 value=\"a\""},
        // A name with empty parentheses is a call whether or not the SUB exists.
        {"f()", "Call name=f args=[] proc=-1"},
        // A bare name (a mistyped keyword, say) is a call, found or not at run time.
        {"prnt x", "Call name=prnt args=[x] proc=-1"},
        {"Prnt", "Call name=prnt args=[] proc=-1"},
        {"CALL foo", "Call name=foo args=[] proc=-1"},
        {"CALL Foo(1, 2)", "Call name=foo args=[1, 2] proc=-1"},
        {"CALL foo 1, 2", "Call name=foo args=[1, 2] proc=-1"},
        {"CALL foo()", "Call name=foo args=[] proc=-1"},
    });
}

// The same source parses differently before and after define_sub, so the parser consults the
// interpreter's procedure table as it goes.
TEST_F(StatementGrammarTest, KnownProcedureNamesChangeTheParse) {
    // Before the SUB exists: a label after THEN, an array element before "(".
    EXPECT_EQ(parse("IF a THEN show").dump, "If cond=a then_label=show next=-1 end=-1");
    // Unknown "name(" is read as an array element, which then lacks its "=".
    EXPECT_EQ(parse("show(1, 2)").messages, "Expected = in assignment\n");

    // Defined as "Show" yet matched by "show" and "SHOW" below, so the name lookup ignores case.
    define_sub("Show");
    check_forms({
        {"show(1, 2)", "Call name=show args=[1, 2] proc=-1"},
        {"SHOW 1", "Call name=show args=[1] proc=-1"},
        {"IF a THEN show",
         "If cond=a then=StatementGroup statements=[Call name=show args=[] proc=-1] next=-1 "
         "end=-1"},
        {"IF a THEN 1 ELSE show",
         "If cond=a then_label=1 else=StatementGroup statements=[Call name=show args=[] "
         "proc=-1] next=-1 end=-1"},
    });
}

// Each case parses without a message but stops on a leftover token, which the caller must handle
// as the start of what follows.
TEST_F(StatementGrammarTest, StatementsThatStopBeforeTheLineEnds) {
    struct Case {
        const char* source;
        const char* dump;
        const char* next;
    };
    const std::vector<Case> cases = {
        // PRINT stops at ELSE, so single-line IF parts can hold it.
        {"PRINT a ELSE b", "Print items=[a]", "ELSE"},
        {"LINE INPUT a$, b$", "Input names=[a$] line=1 question=1", "b$"},
        // INPUT targets are plain names.
        {"INPUT \"?\"; a(1)", "Input prompt=\"?\" names=[a] question=1", "("},
        {"NEXT i, j", "Next var=i", ","},
        {"NEXT to", "Next", "to"},
        {"INC p.x", "IncDec var=p", "."},
        {"IF a THEN done: x = 1", "If cond=a then_label=done next=-1 end=-1", ":"},
        // A statement that fails inside a group leaves its tokens behind.
        {"IF a THEN \"x\"", "If cond=a then=StatementGroup statements=[] next=-1 end=-1", "x"},
        // Trailing expressions read ELSE as a name.
        {"IF a THEN RETURN ELSE x = 1",
         "If cond=a then=StatementGroup statements=[Return value=ELSE] next=-1 end=-1", "x"},
        {"EXIT LOOP", "_", "EXIT"},
        {"END SUB", "End", "SUB"},
    };
    // Unlike check_forms, this loop checks the stop token instead of requiring an empty one.
    for (const Case& c : cases) {
        const Parsed r = parse(c.source);
        EXPECT_EQ(r.dump, c.dump) << c.source;
        EXPECT_EQ(r.next, c.next) << c.source;
        EXPECT_EQ(r.messages, "") << c.source;
    }
}

TEST_F(StatementGrammarTest, ControlAndIoMessages) {
    check_messages({
        {"LINE x$", "Expected INPUT after LINE\n"},
        {"INPUT \"Name\" n$", "Expected ; or , after INPUT prompt\n"},
        {"INPUT #1, 5", "Expected variable in INPUT #\n"},
        {"LINE INPUT #1, 5", "Expected variable in INPUT #\n"},
        {"LINE INPUT 5", "Expected string variable in LINE INPUT\n"},
        {"INPUT \"Age\";", "Expected variable in INPUT\n"},
        {"INPUT", "Expected variable in INPUT\n"},
        {"OPEN \"f\" AS #1", "Expected FOR in OPEN statement\n"},
        {"OPEN f$ FOR READ AS 1", "Expected INPUT, OUTPUT or APPEND after FOR\n"},
        {"OPEN \"f\" FOR OUTPUT #1", "Expected AS in OPEN statement\n"},
        {"NAME \"a\" TO \"b\"", "Expected AS in NAME statement\n"},
        {"GOTO", "Expected label or line number after GOTO\n"},
        {"GOSUB \"x\"", "Expected label or line number after GOSUB\n"},
        {"IF x > 1 PRINT 1", "Expected THEN after IF\n"},
        {"ELSEIF x", "Expected THEN after ELSEIF\n"},
        {"CASE IS 5", "Expected relational operator after CASE IS\n"},
        {"CASE 1, IS + 5", "Expected relational operator after CASE IS\n"},
        {"FOR 1 = 1 TO 2", "Expected variable after FOR\n"},
        {"FOR v IN \"a\"", "Expected array name after IN\n"},
        {"FOR i = 1, 10", "Expected TO\n"},
    });
}

TEST_F(StatementGrammarTest, FailedStatementInsideIfPartLeavesTheIf) {
    // Only the inner statement's own message; the IF stands with an empty group
    // and the leftover tokens are the caller's next statement.
    const Parsed r = parse("IF a THEN GOTO \"x\"");
    EXPECT_EQ(r.dump, "If cond=a then=StatementGroup statements=[] next=-1 end=-1");
    EXPECT_EQ(r.messages, "Expected label or line number after GOTO\n");
    EXPECT_EQ(r.next, "x");
    // The GOTO message is printed, yet syntax_errors stays 0, so messages printed by a statement
    // itself are not counted there.
    EXPECT_EQ(r.errors, 0);
}

// A line starting "Expected token:" is printed by expect before the statement's own message. That
// is how a misplaced ',' or '(' yields two lines.
TEST_F(StatementGrammarTest, AssignmentAndCollectionMessages) {
    check_messages({
        {"SWAP 1, b", "Expected first variable/array in SWAP\n"},
        {"SWAP a b", "Expected comma in SWAP\n"},
        {"SWAP a, 2", "Expected second variable/array in SWAP\n"},
        // Only one index per side: expect reports the "," and eats it.
        {"SWAP a(1, 2), b", "Expected token:  5 (got ',')\nExpected comma in SWAP\n"},
        {"PUSH 5, 1", "Expected array name\n"},
        {"REVERSE", "Expected array name\n"},
        {"INC 3", "Expected variable after INC/DEC\n"},
        {"DEC", "Expected variable after INC/DEC\n"},
        {"SPLIT s$, \",\", 5", "Expected destination string array in SPLIT\n"},
        {"DICT 1", "Expected dictionary name after DICT\n"},
        {"DSET \"d\", 1, 2", "Expected dictionary name after DSET\n"},
        {"DDEL 1, 2", "Expected dictionary name after DDEL\n"},
        {"KEYREMOVE", "Expected dictionary name after DDEL\n"},
        {"DCLEAR", "Expected dictionary name after DCLEAR\n"},
        {"DKEYS", "Expected dictionary name after DKEYS\n"},
        {"DKEYS d, 5", "Expected destination string array in DKEYS\n"},
        {"MAT PRINT 7", "Expected matrix/array name after MAT PRINT\n"},
        {"LEFT$(5, 1) = \"a\"", "Expected string variable in LEFT$ assignment\n"},
        // The target is a plain name: an index derails the statement.
        {"mid$(a(1), 1) = \"a\"", "Expected token:  6 (got '(')\nExpected '=' after MID$(...)\n"},
        {"MID$(s$, 2, 3) \"b\"", "Expected '=' after MID$(...)\n"},
        {"LEFT$(s$, 1, 2) = t$", "Expected token:  5 (got ',')\nExpected '=' after LEFT$(...)\n"},
        {"CALL 5", "Expected SUB name\n"},
        {"CALL", "Expected SUB name\n"},
        {"LET 5 = 1", "Expected variable after LET\n"},
        {"LET PRINT = 1", "Cannot use reserved word as variable: PRINT\n"},
        {"then = 2", "Cannot use reserved word as variable: then\n"},
        {"p. = 3", "Expected field name after 'p.'\n"},
        {"a(1). = 4", "Expected field name after array element\n"},
        {"x(1) 5", "Expected = in assignment\n"},
        {"RIGHT$(s$, 1) + \"c\"", "Expected '=' after RIGHT$(...)\n"},
    });
}

// Each fixed-size list of a record: full at its bound, refused one past it.
TEST_F(StatementGrammarTest, RecordListBounds) {
    // at_limit must parse completely with no message. past_limit holds one more item and must
    // yield nothing but message.
    struct Bound {
        std::string at_limit;
        std::string past_limit;
        const char* message;
    };
    // Needed so that "show(...)" in the last bound parses as a call; undefined, it would be taken
    // as an array element.
    define_sub("Show");
    // For example, numbers(64, "; ") + ";" is "1; 2; ...; 64;": 64 items plus a trailing separator
    // that does not count as an item. The CLOSE line built from numbers(16, ", #") names 16
    // channels.
    const std::vector<Bound> bounds = {
        {"PRINT " + numbers(64, "; ") + ";", "PRINT " + numbers(65, "; "),
         "Too many items in PRINT (at most 64)\n"},
        {"INPUT " + joined(32, "v", ", "), "INPUT " + joined(33, "v", ", "),
         "Too many variables in INPUT (at most 32)\n"},
        {"CLOSE " + numbers(16, ", #"), "CLOSE " + numbers(17, ", #"),
         "Too many channels in CLOSE (at most 16)\n"},
        {"CASE " + numbers(16, ", "), "CASE " + numbers(17, ", "),
         "Too many tests in CASE (at most 16)\n"},
        {"IF a THEN " + joined(32, "NOP", ": "), "IF a THEN " + joined(33, "NOP", ": "),
         "Too many statements in single-line IF (at most 32)\n"},
        {"CALL f " + numbers(16, ", "), "CALL f " + numbers(17, ", "),
         "Too many arguments in call of f (at most 16)\n"},
        {"f " + numbers(16, ", "), "f " + numbers(17, ", "),
         "Too many arguments in call of f (at most 16)\n"},
        {"CALL f(" + numbers(16, ", ") + ")", "CALL f(" + numbers(17, ", ") + ")",
         "Too many arguments in call of f (at most 16)\n"},
        {"show(" + numbers(16, ", ") + ")", "show(" + numbers(17, ", ") + ")",
         "Too many arguments in call of show (at most 16)\n"},
    };
    for (const Bound& b : bounds) {
        const Parsed full = parse(b.at_limit);
        // Only checks that something was yielded. The final EXPECT below inspects one full dump.
        EXPECT_NE(full.dump, "_") << b.at_limit;
        EXPECT_EQ(full.messages, "") << b.at_limit;
        EXPECT_EQ(full.next, "") << b.at_limit;
        const Parsed over = parse(b.past_limit);
        // Going one past a bound rejects the whole statement rather than truncating its list.
        EXPECT_EQ(over.dump, "_") << b.past_limit;
        EXPECT_EQ(over.messages, b.message) << b.past_limit;
    }
    // The full PRINT keeps every item and its trailing separator.
    EXPECT_NE(parse("PRINT " + numbers(64, "; ") + ";").dump.find("64;] trailing=1"),
              std::string::npos);
}
