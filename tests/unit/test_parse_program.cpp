/*
 * Tests for parse_program, which turns the token list from tokenize into an Interpreter's program:
 * the main statement list with its labels, the DATA items and their labels, and the TYPE and
 * procedure tables, each procedure with its own body and labels. A block-matching pass then links
 * IF, loop and SELECT CASE parts and resolves jump targets. The fixture parses into one
 * Interpreter whose console records output. Each test checks the printed messages, the syntax
 * error count and a text dump of the statements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/interpreter.h"
#include "lexer/tokenizer.h"
#include "parser/block_matching.h"
#include "parser/dump.h"
#include "parser/parser.h"
#include "parser/program_parser.h"
#include "platform/testing.h"

using namespace mirvel;

namespace {

class ParseProgramTest : public ::testing::Test {
protected:
    // The console is replaced by a RecordingConsole; parse() and output() cast interp_.console()
    // back to that type, which holds only because of this.
    static Platform make_platform() {
        Platform p;
        p.console = std::make_unique<RecordingConsole>();
        return p;
    }

    // Clears recorded output and main labels so each parse reports only its own; the program,
    // tables and error count start afresh on each parse, as ParsingStartsAfresh checks.
    void parse(const std::string& source) {
        static_cast<RecordingConsole&>(interp_.console()).output.clear();
        interp_.main_labels.clear();
        parse_program(tokenize(source), interp_);
    }

    std::string output() { return static_cast<RecordingConsole&>(interp_.console()).output; }
    std::string program() { return dump(interp_.program.main); }
    int32_t errors() const { return interp_.syntax_errors; }
    const Statement& at(int32_t i) { return interp_.program.main[i]; }
    // Label values are statement indices stored as text; a missing label reads as an empty string.
    std::string label(const std::string& name) { return interp_.main_labels.get(name); }

    Interpreter interp_{make_platform(), true};
};

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// ---- labels, line numbers and the statement list ----

TEST_F(ParseProgramTest, LabelsAndLineNumbersNameTheNextStatement) {
    // The line-number label 10 names statement 0; indented: stands alone and, across the blank
    // line, names PRINT 3 at index 2; last: at the end names index 3.
    parse("10 PRINT 1\nstart: PRINT 2\n  indented:\n\nPRINT 3\nlast:");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(interp_.program.main.size(), 3);
    EXPECT_EQ(label("10"), "0");
    EXPECT_EQ(label("start"), "1");
    EXPECT_EQ(label("indented"), "2");
    EXPECT_EQ(label("last"), "3");  // one past the last statement
    EXPECT_EQ(label("Start"), "");  // labels are exact
}

// Redefining a label replaces its index, so GOTO a resolves to the second definition, 1.
TEST_F(ParseProgramTest, LaterLabelDefinitionWins) {
    parse("a: PRINT 1\na: PRINT 2\nGOTO a");
    EXPECT_EQ(label("a"), "1");
    EXPECT_EQ(stmt_cast<GotoStmt>(at(2)).target, 1);
}

TEST_F(ParseProgramTest, StatementsNeedNoSeparatorAndColonsAreSkipped) {
    // Two assignments share a line without a separator, and a line of colons yields no statement.
    parse("x = 1 y = 2\n::: :\n");
    EXPECT_EQ(program(), "0: Assign target=x value=1\n1: Assign target=y value=2\n");
    EXPECT_EQ(errors(), 0);
}

TEST_F(ParseProgramTest, DataLabelsCountQueuedItems) {
    // Each DATA label stores how many items were queued before it: First sees 1 and 2, so 2; 20
    // sees 3; last sees all six, including the 9 from the SUB body, whose label stays out of
    // data_labels.
    parse("DATA 1, 2\nFirst: DATA 3\n20 DATA \"x\", 4 + 1\nSUB s\ninner: DATA 9\nEND SUB\nlast:");
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(interp_.program.data.size(), 6u);
    EXPECT_EQ(dump(interp_.program.data[4]), "(+ 4 1)");
    EXPECT_EQ(interp_.program.data_labels.get("first"), "2");
    EXPECT_EQ(interp_.program.data_labels.get("First"), "");  // keys are lower case
    EXPECT_EQ(interp_.program.data_labels.get("20"), "3");
    EXPECT_EQ(interp_.program.data_labels.get("inner"), "");  // body labels stay in the body
    EXPECT_EQ(interp_.program.data_labels.get("last"), "6");
    // DATA, SUB and FUNCTION leave NOPs in the program.
    EXPECT_EQ(program(), "0: Nop\n1: Nop\n2: Nop\n3: Nop\n");
}

// ---- recovery and counting ----

TEST_F(ParseProgramTest, MalformedStatementReportsTwoLinesAndOneCount) {
    // A failed statement prints its own message plus a near line with the token as written, counts
    // once and skips the rest of its line, so PRINT 2 after the lowercase if is lost while PRINT 1
    // on its own line survives.
    parse("IF x\nPRINT 1\nif y PRINT 2\n");
    EXPECT_EQ(output(),
              "Expected THEN after IF\nSyntax error near: 'IF'\n"
              "Expected THEN after IF\nSyntax error near: 'if'\n");
    EXPECT_EQ(errors(), 2);
    EXPECT_EQ(program(), "0: Print items=[1]\n");
}

TEST_F(ParseProgramTest, TokenThatCannotStartAStatement) {
    // A string token is named without its quotes and the PRINT 5 after it is skipped; (1) gives
    // one message, not one per token.
    parse("+ 1\n\"text\" PRINT 5\n(1)\nPRINT 2");
    EXPECT_EQ(output(),
              "Syntax error: unexpected token '+'\n"
              "Syntax error: unexpected token 'text'\n"
              "Syntax error: unexpected token '('\n");
    EXPECT_EQ(errors(), 3);
    EXPECT_EQ(program(), "0: Print items=[2]\n");
}

TEST_F(ParseProgramTest, StatementWithoutOwnMessage) {
    // EXIT LOOP fails with only the near line and no message of its own.
    parse("EXIT LOOP\nPRINT 1");
    EXPECT_EQ(output(), "Syntax error near: 'EXIT'\n");
    EXPECT_EQ(errors(), 1);
}

TEST_F(ParseProgramTest, CountStopsAt65535ButEveryErrorIsReported) {
    // Each of the 70000 lines fails, but the count stops at kMaxSyntaxErrors.
    parse(repeat("+\n", 70000));
    EXPECT_EQ(errors(), Interpreter::kMaxSyntaxErrors);
    size_t lines = 0;
    for (char c : output()) lines += c == '\n';
    EXPECT_EQ(lines, 70000u);

    // Block matching counts past the cap.
    parse(repeat("+\n", 70000) + "WEND\nNEXT\n");
    // WEND without WHILE and NEXT without FOR are added after the parse count has reached the cap.
    EXPECT_EQ(errors(), Interpreter::kMaxSyntaxErrors + 2);
}

TEST_F(ParseProgramTest, ParsingStartsAfresh) {
    // The first parse fills the type, procedure and DATA tables and counts one error; the second
    // must start with all of them empty.
    parse("TYPE t\nx\nEND TYPE\nSUB s\nEND SUB\nDATA 1\n+");
    EXPECT_EQ(errors(), 1);
    parse("PRINT 1");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(interp_.program.types.count(), 0);
    EXPECT_EQ(interp_.program.procs.count(), 0);
    EXPECT_EQ(interp_.program.data.size(), 0u);
    EXPECT_EQ(program(), "0: Print items=[1]\n");
}

// ---- TYPE ----

TEST_F(ParseProgramTest, TypeFields) {
    // A field AS STRING gets a $ unless it has one, a field of an unknown type is kept as a number
    // field without an error, and the type name is lowercased.
    parse(
        "TYPE Point\n  x\n  y AS DOUBLE\n  name AS STRING\n  t$ AS STRING\n  n AS Other\nEND TYPE");
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(interp_.program.types.count(), 1);
    const TypeDef& t = interp_.program.types.types[0];
    EXPECT_EQ(t.typeName, "point");
    ASSERT_EQ(t.fieldCount(), 5);
    const std::vector<std::string> names = {"x", "y", "name$", "t$", "n"};
    const std::vector<bool> strings = {false, false, true, true, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.fields[i].name, names[i]);
        EXPECT_EQ(t.fields[i].isString, strings[i]);
        EXPECT_EQ(t.fields[i].defaultText, strings[i] ? "" : "0");
    }
    // find_type ignores case and surrounding spaces; an unknown name gives -1.
    EXPECT_EQ(interp_.program.types.find_type(" POINT "), 0);
    EXPECT_EQ(interp_.program.types.find_type("other"), -1);
}

TEST_F(ParseProgramTest, TypeKeepsThirtyTwoFieldsAndAcceptsEndtype) {
    std::string source = "TYPE big\n";
    // Forty fields on one line, separated by colons; fields past kMaxTypeFields are dropped
    // without an error, and ENDTYPE closes the block.
    for (int i = 0; i < 40; ++i) source += "f" + std::to_string(i) + " : ";
    parse(source + "\nENDTYPE");
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(interp_.program.types.count(), 1);
    EXPECT_EQ(interp_.program.types.types[0].fieldCount(), kMaxTypeFields);
    EXPECT_EQ(interp_.program.types.types[0].fields[31].name, "f31");
}

TEST_F(ParseProgramTest, TypeErrors) {
    // Four failures in order: TYPE without a name, a number for a field name, the stray TYPE after
    // END, and a block open at the end of the source, named in lower case.
    parse("TYPE\nTYPE t\n5\nEND TYPE\nTYPE Open\nx");
    EXPECT_EQ(output(),
              "Expected type name after TYPE\nSyntax error near: 'TYPE'\n"
              "Expected field name in TYPE t\nSyntax error near: 'TYPE'\n"
              // END TYPE after the failed block is an END and a stray TYPE.
              "Expected type name after TYPE\nSyntax error near: 'TYPE'\n"
              "Unterminated TYPE block: open\nSyntax error near: 'TYPE'\n");
    EXPECT_EQ(interp_.program.types.count(), 0);
    // A TYPE left open to the end registers nothing, even with a field already read.
    parse("TYPE Point\nx\nDIM p AS Point");
    EXPECT_EQ(interp_.program.types.count(), 0);
}

// ---- SUB and FUNCTION ----

TEST_F(ParseProgramTest, ProcedureParameters) {
    // Parameters are by value unless BYREF; ENDSUB and End Sub both close a SUB, and an empty list
    // gives zero parameters.
    parse(
        "SUB Show(BYREF a, BYVAL b AS INTEGER, c)\nEND SUB\nFUNCTION f(x) AS DOUBLE\n"
        "f = x\nEND FUNCTION\nSUB NoArgs()\nENDSUB\nSUB Bare\nEnd Sub");
    EXPECT_EQ(errors(), 0);
    const ProcTable& procs = interp_.program.procs;
    ASSERT_EQ(procs.count(), 4);
    const ProcDef& show = procs.procs[0];
    // lookupName is lower case for lookups; name keeps the spelling as written.
    EXPECT_EQ(show.lookupName, "show");
    EXPECT_EQ(show.name, "Show");
    EXPECT_FALSE(show.isFunction);
    ASSERT_EQ(show.paramCount(), 3);
    EXPECT_EQ(show.params[0].name, "a");
    EXPECT_TRUE(show.params[0].byRef);
    EXPECT_FALSE(show.params[1].byRef);
    EXPECT_FALSE(show.params[2].byRef);
    // A parameter's var_id is the id the interpreter's variable table gives for the same name.
    EXPECT_EQ(show.params[0].var_id, interp_.variables.lookup("a"));
    const ProcDef& f = procs.procs[1];
    EXPECT_TRUE(f.isFunction);
    EXPECT_EQ(dump(f.body), "0: Assign target=f value=x\n");
    EXPECT_EQ(procs.procs[2].paramCount(), 0);
    // find_proc ignores case.
    EXPECT_EQ(procs.find_proc("BARE"), 3);
}

TEST_F(ParseProgramTest, ProcedureKeepsSixteenParameters) {
    // Twenty parameters; only the first kMaxParams are kept, with no error.
    std::string params = "p1";
    for (int i = 2; i <= 20; ++i) params += ", p" + std::to_string(i);
    parse("SUB many(" + params + ")\nEND SUB");
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(interp_.program.procs.procs[0].paramCount(), kMaxParams);
    EXPECT_EQ(interp_.program.procs.procs[0].params[15].name, "p16");
}

TEST_F(ParseProgramTest, ProcedureErrors) {
    // SUB s(a, 5) fails at the 5, so its END SUB is read as END plus a SUB without a name.
    parse("SUB\nFUNCTION 5\nSUB s(a, 5)\nEND SUB\n");
    EXPECT_EQ(output(),
              "Expected procedure name after SUB\nSyntax error near: 'SUB'\n"
              "Expected procedure name after FUNCTION\nSyntax error near: 'FUNCTION'\n"
              "Expected parameter name in s\nSyntax error near: 'SUB'\n"
              // END SUB after the failed definition is an END and a stray SUB.
              "Expected procedure name after SUB\nSyntax error near: 'SUB'\n");
    EXPECT_EQ(errors(), 4);
    // END SUB does not end a FUNCTION: it is END and a SUB without a name, whose
    // message appears although failures inside a body are otherwise silent.
    parse("PRINT 1\nFUNCTION g\nEND SUB\nPRINT 2");
    // Only the unterminated FUNCTION gets a near line, and a definition that never closes is not
    // added to the procedure table.
    EXPECT_EQ(output(),
              "Expected procedure name after SUB\n"
              "Unterminated FUNCTION: g\nSyntax error near: 'FUNCTION'\n");
    EXPECT_EQ(interp_.program.procs.count(), 0);
}

TEST_F(ParseProgramTest, BodyHasItsOwnLabelsAndSilentFailures) {
    // Inside a body IF x prints only its own message and the other failing lines print nothing,
    // yet the three body lines that yield no statement each count, plus the main GOTO top, which
    // cannot see the body's label.
    parse("SUB s\n  top: PRINT 1\n  IF x\n  10 PRINT 2\n  + 3\n  GOTO top\nEND SUB\nGOTO top");
    EXPECT_EQ(output(), "Expected THEN after IF\nUndefined label in GOTO: top\n");
    EXPECT_EQ(errors(), 4);
    const ProcDef& s = interp_.program.procs.procs[0];
    // Body labels index into the body and stay out of the main labels; the body GOTO resolves to
    // body index 0.
    EXPECT_EQ(s.labels.get("top"), "0");
    EXPECT_EQ(label("top"), "");
    EXPECT_EQ(dump(s.body), "0: Print items=[1]\n1: Goto label=top target=0\n");
}

TEST_F(ParseProgramTest, GotoFromBodyToMainLabelIsUndefined) {
    // Main labels are not visible inside a body: the main GOTO resolves, the body one does not.
    parse("main: PRINT 1\nSUB s\nGOTO main\nEND SUB\nGOTO main");
    EXPECT_EQ(output(), "Undefined label in GOTO: main\n");
    EXPECT_EQ(errors(), 1);
}

TEST_F(ParseProgramTest, CallsLearnTheirProcedure) {
    // CALL targets are filled in once all procedures are known, so the forward CALL later finds
    // index 1; an unknown name leaves -1 without an error.
    parse("CALL later(1)\nSUB first\nEND SUB\nCALL first\nSUB later(x)\nEND SUB\nCALL missing");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(stmt_cast<CallStmt>(at(0)).proc, 1);
    EXPECT_EQ(stmt_cast<CallStmt>(at(2)).proc, 0);
    EXPECT_EQ(stmt_cast<CallStmt>(at(4)).proc, -1);
}

// ---- LOCAL, DATA, READ, RESTORE ----

TEST_F(ParseProgramTest, LocalReadRestore) {
    // READ takes a plain variable, an array element, a field reference and a two-dimensional
    // element; RESTORE lowercases its label.
    parse(
        "LOCAL a, b$ AS STRING, c AS INTEGER\nREAD a, b$(2), p.x, m(1, 2)\n"
        "RESTORE Here\nRESTORE 100\nRESTORE");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(program(),
              "0: Local names=[a b$ c]\n"
              "1: Read targets=[a, b$(2), p.x, m(1, 2)]\n"
              "2: Restore label=here\n3: Restore label=100\n4: Restore\n");
    const auto& read = stmt_cast<ReadStmt>(at(1));
    // A field reference keeps a variable id under its dotted name.
    EXPECT_EQ(read.targets[2].target.var_id, interp_.variables.lookup("p.x"));
    EXPECT_EQ(read.targets[1].target.var_id, -1);  // an element names an array
}

TEST_F(ParseProgramTest, TargetListsKeepThirtyTwo) {
    std::string names = "v1";
    for (int i = 2; i <= 40; ++i) names += ", v" + std::to_string(i);
    // Forty names each; LOCAL and READ keep the first 32 without an error.
    parse("LOCAL " + names + "\nREAD " + names);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(stmt_cast<LocalStmt>(at(0)).names.size(), 32u);
    EXPECT_EQ(stmt_cast<ReadStmt>(at(1)).targets.size(), 32u);
    EXPECT_EQ(stmt_cast<ReadStmt>(at(1)).targets[31].target.name, "v32");
}

TEST_F(ParseProgramTest, LocalAndReadErrors) {
    // Five failures: empty lists, a number or string where a variable belongs, and a dot with no
    // field name.
    parse("LOCAL\nLOCAL a, 5\nREAD\nREAD a, \"x\"\nREAD p.\n");
    EXPECT_EQ(output(),
              "Expected variable name after LOCAL\nSyntax error near: 'LOCAL'\n"
              "Expected variable name after LOCAL\nSyntax error near: 'LOCAL'\n"
              "Expected variable in READ\nSyntax error near: 'READ'\n"
              "Expected variable in READ\nSyntax error near: 'READ'\n"
              "Expected field name after '.' in READ\nSyntax error near: 'READ'\n");
    EXPECT_EQ(errors(), 5);
}

// ---- DIM, REDIM, ERASE ----

TEST_F(ParseProgramTest, DimForms) {
    // The TYPE leaves a Nop at 0; an empty initializer list adds nothing, primitive type names map
    // to __prim_ names whatever their case, and user types are lowercased.
    parse(
        "TYPE Point\nx\nEND TYPE\n"
        "DIM a(10), b(1 TO 5, 0 TO 2), c()\n"
        "DIM v(3) = {1, 2, 3, 4}\nDIM e(2) = {}\n"
        "DIM q AS STRING\nDIM n AS Integer\nDIM pt AS POINT\n"
        "DIM p(5) AS Point\nDIM r(1 TO 3, 4) AS point\n");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(program(),
              "0: Nop\n"
              "1: Dim entries=[a(10), b(1 TO 5, 0 TO 2), c()]\n"
              "2: Dim entries=[v(3)={1, 2, 3, 4}]\n"
              "3: Dim entries=[e(2)]\n"
              "4: DimAs name=q type=__prim_string\n"
              "5: DimAs name=n type=__prim_integer\n"
              "6: DimAs name=pt type=point\n"
              "7: DimAs name=p type=point array=1 upper=5\n"
              "8: DimAs name=r type=point array=1 lower=1 upper=3\n");
}

TEST_F(ParseProgramTest, DimListsGrowPastTheirNominalSize) {
    std::string values = "0";
    for (int i = 1; i < 200; ++i) values += ", " + std::to_string(i);
    std::string entries = "a0(1)";
    for (int i = 1; i < 20; ++i) entries += ", a" + std::to_string(i) + "(1)";
    std::string names = "e0";
    for (int i = 1; i < 20; ++i) names += ", e" + std::to_string(i) + "()";
    // Unlike LOCAL and READ, DIM initializers, DIM entries and ERASE names are not cut at a fixed
    // count: 200, 20 and 20 all survive.
    parse("DIM big(199) = {" + values + "}\nDIM " + entries + "\nERASE " + names);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(stmt_cast<DimStmt>(at(0)).entries[0].initializers.size(), 200u);
    EXPECT_EQ(dump(stmt_cast<DimStmt>(at(0)).entries[0].initializers[199]), "199");
    EXPECT_EQ(stmt_cast<DimStmt>(at(1)).entries.size(), 20u);
    EXPECT_EQ(stmt_cast<EraseStmt>(at(2)).names.size(), 20u);
    EXPECT_EQ(stmt_cast<EraseStmt>(at(2)).names[19], "e19");
}

TEST_F(ParseProgramTest, DimErrors) {
    // An array of a primitive type is rejected as an unknown TYPE named in lower case; the missing
    // ')' gives one line with no near line but still counts, making 6.
    parse("DIM\nDIM a(1), 5\nDIM m(2, 2) = {1}\nDIM v(3) = 1\nDIM p(5) AS INTEGER\nDIM w(3\n");
    EXPECT_EQ(output(),
              "Expected array name after DIM\nSyntax error near: 'DIM'\n"
              "Expected array name after DIM\nSyntax error near: 'DIM'\n"
              "Initializer list {...} only supported for 1D arrays\nSyntax error near: 'DIM'\n"
              "Expected '{' after '=' in DIM\nSyntax error near: 'DIM'\n"
              "Unknown TYPE in DIM: integer\nSyntax error near: 'DIM'\n"
              "Expected token:  5 (got '\\n')\n");
    EXPECT_EQ(errors(), 6);
}

TEST_F(ParseProgramTest, RedimAndErase) {
    // ERASE accepts a name with or without empty parentheses.
    parse("REDIM PRESERVE a(5, 6)\nREDIM b(n + 1)\nERASE a(), b\nERASE c");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(program(),
              "0: Redim preserve=1 name=a upper1=5 upper2=6\n"
              "1: Redim name=b upper1=(+ n 1)\n"
              "2: Erase names=[a b]\n3: Erase names=[c]\n");
    parse("REDIM\nREDIM PRESERVE 5\nERASE\nERASE a, 1");
    EXPECT_EQ(output(),
              "Expected array name after REDIM\nSyntax error near: 'REDIM'\n"
              "Expected array name after REDIM\nSyntax error near: 'REDIM'\n"
              "Expected array name after ERASE\nSyntax error near: 'ERASE'\n"
              "Expected array name after ERASE\nSyntax error near: 'ERASE'\n");
    EXPECT_EQ(errors(), 4);
}

// ---- block matching ----

TEST_F(ParseProgramTest, BlockIfLinksEveryBranch) {
    // next is the index of the following branch or END IF and end the END IF; with no branches
    // both equal the END IF, and the outer IF skips past the inner block.
    parse(
        "IF a THEN\nELSEIF b THEN\nELSEIF c THEN\nELSE\nEND IF\n"
        "IF d THEN\nENDIF\n"
        "IF e THEN\n  IF f THEN\n  ELSE\n  END IF\nEND IF\n");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(program(),
              "0: If cond=a next=1 end=4\n"
              "1: ElseIf cond=b next=2 end=4\n"
              "2: ElseIf cond=c next=3 end=4\n"
              "3: Else end=4\n"
              "4: EndIf\n"
              "5: If cond=d next=6 end=6\n"
              "6: EndIf\n"
              "7: If cond=e next=11 end=11\n"
              "8: If cond=f next=9 end=10\n"
              "9: Else end=10\n"
              "10: EndIf\n"
              "11: EndIf\n");
}

TEST_F(ParseProgramTest, SingleLineIfIsNotABlock) {
    // A single-line IF is no block, so end_if stays -1; IF b THEN 10 jumps to the statement
    // labelled 10 at index 2, and an undefined label after THEN counts one error.
    parse("IF a THEN PRINT 1\nIF b THEN 10\n10 IF c THEN : PRINT 2\nIF d THEN nowhere\n");
    EXPECT_EQ(output(), "Undefined label in IF...GOTO: nowhere\n");
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(stmt_cast<IfStmt>(at(1)).then_target, 2);
    EXPECT_EQ(stmt_cast<IfStmt>(at(0)).end_if, -1);
}

TEST_F(ParseProgramTest, JumpsInsideSingleLineIfAreResolvedSilently) {
    // Jumps in the THEN and ELSE parts resolve against the labels, but an unknown target becomes
    // -1 with no message or count.
    parse("here: IF a THEN GOTO here ELSE GOSUB gone");
    EXPECT_EQ(errors(), 0);
    const auto& branch = stmt_cast<IfStmt>(at(0));
    EXPECT_EQ(stmt_cast<GotoStmt>(*branch.then_part->statements[0]).target, 0);
    const auto& else_part = stmt_cast<StatementGroupStmt>(*branch.else_part);
    EXPECT_EQ(stmt_cast<GosubStmt>(*else_part.statements[0]).target, -1);
}

TEST_F(ParseProgramTest, SelectCaseLinks) {
    // A SELECT CASE with no CASE points first and end at its END SELECT; CASE ELSE is marked
    // else=1 and its next is the END SELECT.
    parse(
        "SELECT CASE x\nEND SELECT\n"
        "SELECT CASE y\nCASE 1\nCASE ELSE\nENDSELECT\n");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(program(),
              "0: SelectCase selector=x first=1 end=1\n"
              "1: EndSelect\n"
              "2: SelectCase selector=y first=3 end=5\n"
              "3: Case tests=[1] next=4 end=5\n"
              "4: Case else=1 next=5 end=5\n"
              "5: EndSelect\n");
}

TEST_F(ParseProgramTest, LoopsLink) {
    // Each loop start and end point at each other; the FOR ... IN takes the inner NEXT and the
    // outer FOR the later one.
    parse("WHILE a\nDO UNTIL b\nLOOP\nWEND\nFOR i = 1 TO 2\nFOR v IN arr\nNEXT\nNEXT\n");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(stmt_cast<WhileStmt>(at(0)).wend, 3);
    EXPECT_EQ(stmt_cast<WendStmt>(at(3)).while_index, 0);
    EXPECT_EQ(stmt_cast<DoStmt>(at(1)).loop, 2);
    EXPECT_EQ(stmt_cast<LoopStmt>(at(2)).do_index, 1);
    EXPECT_EQ(stmt_cast<ForStmt>(at(4)).next, 7);
    EXPECT_EQ(stmt_cast<ForInStmt>(at(5)).next, 6);
}

TEST_F(ParseProgramTest, MatchingMessagesComeInPassOrder) {
    // Messages follow the passes, not the source: undefined labels, then loops, then IF parts,
    // then NEXT, then SELECT parts, each counting once.
    parse(
        "NEXT\nEND SELECT\nWEND\nELSE\nGOSUB nowhere\nLOOP\nEND IF\nCASE 1\nGOTO gone\n"
        "ELSEIF x THEN\n");
    EXPECT_EQ(output(),
              "Undefined label in GOSUB: nowhere\n"
              "Undefined label in GOTO: gone\n"
              "WEND without WHILE\n"
              "LOOP without DO\n"
              "ELSEIF/ELSE without IF\n"
              "END IF without IF\n"
              "ELSEIF/ELSE without IF\n"
              "NEXT without FOR\n"
              "END SELECT without SELECT CASE\n"
              "CASE without SELECT CASE\n");
    EXPECT_EQ(errors(), 10);
}

TEST_F(ParseProgramTest, MismatchedAndUnclosedBlocks) {
    // An end of the other loop kind gets a does not match message; WHILE b and DO stay open yet
    // give one Unclosed message, as the two open IFs and the two SELECT CASEs each give one.
    parse(
        "WHILE a\nLOOP\nDO\nWEND\nWHILE b\nDO\nFOR i = 1 TO 2\nNEXT\nNEXT\nFOR j = 1 TO 2\n"
        "IF c THEN\nIF d THEN\nSELECT CASE e\nSELECT CASE f\n");
    EXPECT_EQ(output(),
              "LOOP does not match WHILE\n"
              "WEND does not match DO\n"
              "Unclosed WHILE or DO loop\n"
              "IF without END IF\n"
              "NEXT without FOR\n"
              "FOR without NEXT\n"
              "SELECT CASE without END SELECT\n");
    EXPECT_EQ(errors(), 7);
    EXPECT_EQ(stmt_cast<WhileStmt>(at(0)).wend, 0);  // unlinked fields keep their start
    EXPECT_EQ(stmt_cast<DoStmt>(at(2)).loop, 0);
}

// Past the nominal 256 open constructs and 64 branches the stacks grow.
TEST_F(ParseProgramTest, DeepBlocksAndLongBranchListsMatch) {
    // WHILEs fill 0..299 and WENDs 300..599, so the first WHILE links to 599; the IFs start at 600
    // with the outer END IF at 1199; IF b sits at 2400, its ELSEIFs at 2401..2500 and END IF at
    // 2501.
    const int depth = 300;
    parse(repeat("WHILE a\n", depth) + repeat("WEND\n", depth) + repeat("IF a THEN\n", depth) +
          repeat("END IF\n", depth) + repeat("FOR i = 1 TO 2\n", depth) + repeat("NEXT\n", depth) +
          repeat("SELECT CASE a\n", depth) + repeat("END SELECT\n", depth) + "IF b THEN\n" +
          repeat("ELSEIF c THEN\n", 100) + "END IF\nSELECT CASE d\n" + repeat("CASE 1\n", 100) +
          "END SELECT\n");
    EXPECT_EQ(output(), "");
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(stmt_cast<WhileStmt>(at(0)).wend, 2 * depth - 1);
    EXPECT_EQ(stmt_cast<IfStmt>(at(2 * depth)).end_if, 4 * depth - 1);
    const int32_t if_start = 8 * depth;
    EXPECT_EQ(stmt_cast<ElseIfStmt>(at(if_start + 100)).next_branch, if_start + 101);
    EXPECT_EQ(stmt_cast<ElseIfStmt>(at(if_start + 100)).end_if, if_start + 101);
    // SELECT CASE d follows at 2502, its CASEs at 2503..2602 and END SELECT at 2603.
    const int32_t select_start = if_start + 102;
    EXPECT_EQ(stmt_cast<CaseStmt>(at(select_start + 100)).next_case, select_start + 101);
    EXPECT_EQ(stmt_cast<CaseStmt>(at(select_start + 1)).end_select, select_start + 101);
}

TEST_F(ParseProgramTest, MatchBlocksOnItsOwnUsesTheGivenLabels) {
    // Parsing leaves GOTO a unresolved and the FOR open, two errors; count and output are reset by
    // hand before match_blocks runs with a table that defines a.
    parse("GOTO a\nFOR i = 1 TO 2");
    EXPECT_EQ(errors(), 2);
    NameTable labels;
    labels.set("a", "1");
    interp_.syntax_errors = 0;
    static_cast<RecordingConsole&>(interp_.console()).output.clear();
    // The given labels resolve the GOTO to 1, and the open FOR is reported again.
    match_blocks(interp_.program.main, labels, interp_);
    EXPECT_EQ(output(), "FOR without NEXT\n");
    EXPECT_EQ(stmt_cast<GotoStmt>(at(0)).target, 1);
}

// ---- nesting ----

TEST_F(ParseProgramTest, DeepSingleLineIfGivesOneMessage) {
    // One level below kMaxStatementDepth parses; at the limit the line fails with a single message
    // and no near line.
    parse(repeat("IF 1 THEN ", kMaxStatementDepth - 1) + "PRINT 1\nPRINT 2");
    EXPECT_EQ(errors(), 0);
    parse(repeat("IF 1 THEN ", kMaxStatementDepth) + "PRINT 1\nPRINT 2");
    EXPECT_EQ(output(), "Statement nested too deeply\n");
    EXPECT_EQ(errors(), 1);
    // 100000 levels still give one message, and the next line parses to index 1.
    parse(repeat("IF 1 THEN ", 100000) + "PRINT 1\nPRINT 2");
    EXPECT_EQ(output(), "Statement nested too deeply\n");
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(dump(&at(1)), "Print items=[2]");
}

TEST_F(ParseProgramTest, DeepExpressionInStatementGivesOneMessage) {
    // 100000 open parentheses give one expression-depth message, and the next line still parses.
    parse("PRINT " + std::string(100000, '(') + "\nPRINT 2");
    EXPECT_EQ(output(), "Expression nested too deeply\n");
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(dump(&at(1)), "Print items=[2]");
}

TEST_F(ParseProgramTest, DefinitionsInsideDefinitionsAreBounded) {
    // Three hundred nested SUB definitions bring up the statement-depth message at least once.
    parse(repeat("SUB s\n", 300) + repeat("END SUB\n", 300));
    EXPECT_NE(output().find("Statement nested too deeply\n"), std::string::npos);
    EXPECT_GT(errors(), 0);
}

}  // namespace
