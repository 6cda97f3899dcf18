// Statement records, the Program list and the parse-time tables (TYPEs,
// procedures, DATA) that one parse produces.
//
// A statement is a record of one kind. Each kind with fields has its own struct
// derived from Statement; kinds without fields are a plain Statement. The
// executor switches on `kind` and casts with stmt_cast<T>, which costs nothing.
// Index fields are statement indexes into the Program that holds the record;
// block matching (match_blocks) writes them once after parsing.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parser/expr.h"
#include "runtime/name_table.h"

namespace mirvel {

enum class StmtKind : int32_t {
#define STMT_KIND(name, number) name = number,
#include "parser/statement_kinds.def"
#undef STMT_KIND
};

// Fixed list sizes of the record formats. The parser never stores more than
// these, except where a record says its list grows.
constexpr int32_t kMaxPrintItems = 64;       // items of one PRINT
constexpr int32_t kMaxTargets = 32;          // INPUT names, READ targets, LOCAL names
constexpr int32_t kMaxCallArgs = 16;         // CALL arguments (and call nodes in expressions)
constexpr int32_t kMaxCaseTests = 16;        // tests of one CASE
constexpr int32_t kMaxCloseChannels = 16;    // channels of one CLOSE
constexpr int32_t kMaxGroupStatements = 32;  // statements of a single-line IF part
constexpr int32_t kMaxTypeFields = 32;       // fields of one TYPE
constexpr int32_t kMaxParams = 16;           // parameters of one SUB or FUNCTION
// Nominal sizes of DIM and ERASE lists. These lists grow instead: a long
// initializer table is ordinary in teaching programs, and refusing it would gain
// nothing (the array size check happens when DIM runs).
constexpr int32_t kNominalDimEntries = 16;
constexpr int32_t kNominalDimInitializers = 128;
constexpr int32_t kNominalEraseNames = 16;

// A scalar variable named in a statement: the name as written (possibly
// "rec.field") and its interned VariableTable id.
struct VarRef {
    std::string name;
    int32_t var_id = -1;
};

struct Statement {
    explicit Statement(StmtKind k) : kind(k) {}
    virtual ~Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    StmtKind kind;
    // Line of the statement's first token in the import-expanded text (set for
    // the statements of a Program), for error locations and tracing.
    int32_t line = 0;
    // Where the run goes on when the statement completes without a jump: the
    // next statement, or the END IF when that is an ELSE or ELSEIF (the branch
    // just run is complete). Set by match_blocks; -1 outside a statement list.
    int32_t fallthrough = -1;
    // The same, going on past an END IF there (which does nothing) when no
    // trace has to show it.
    int32_t fallthrough_untraced = -1;
};

using StmtPtr = std::unique_ptr<Statement>;

// The record behind a statement of a known kind.
template <class T>
T& stmt_cast(Statement& s) {
    assert(s.kind == T::kKind);
    return static_cast<T&>(s);
}
template <class T>
const T& stmt_cast(const Statement& s) {
    assert(s.kind == T::kKind);
    return static_cast<const T&>(s);
}

// A statement kind that has no fields (End, EndIf, Inverse, Normal, Stop,
// Beep, EndSelect, Nop, Clear, Cls).
inline StmtPtr make_simple_statement(StmtKind kind) {
    return std::make_unique<Statement>(kind);
}

template <StmtKind K>
struct StmtOf : Statement {
    static constexpr StmtKind kKind = K;
    StmtOf() : Statement(K) {}
};

// ---- console and file output ----

enum class PrintSeparator : int32_t { None = 0, Semicolon = 1, Comma = 2 };

struct PrintItem {
    ExprPtr expr;
    ExprPtr second;  // background colour of a COLOR item
    bool is_tab = false;
    bool is_spc = false;
    bool is_color = false;
    PrintSeparator separator = PrintSeparator::None;
};

struct PrintStmt : StmtOf<StmtKind::Print> {
    std::vector<PrintItem> items;  // at most kMaxPrintItems
    bool trailing_separator = false;
    ExprPtr using_format;  // optional
    ExprPtr file_number;   // optional
};

struct InputStmt : StmtOf<StmtKind::Input> {
    std::string prompt;
    std::vector<VarRef> names;  // at most kMaxTargets
    bool is_line_input = false;
    bool show_question_mark = true;
    bool same_line = false;
    ExprPtr file_number;  // optional
};

// ---- assignment ----

struct AssignStmt : StmtOf<StmtKind::Assign> {
    VarRef target;  // name, or name "." field
    ExprPtr index1;
    ExprPtr index2;
    std::string op;  // "" for "=", else the compound text such as "+="
    // For a compound assignment: the operator it applies (compound_op_kind).
    OpKind op_kind = OpKind::Add;
    ExprPtr value;
    // For "v$ = v$ & a & b ...": how many pieces the statement appends to its own
    // target, decided on its first run (0 when it is no such statement). Only
    // exec/assignment.cpp reads or writes it.
    static constexpr int8_t kAppendUnknown = -1;
    mutable int8_t append_pieces = kAppendUnknown;
    // An element target: where its array was last found
    // (ArrayTable::find_array_cached). Only exec/assignment.cpp uses them.
    mutable int32_t array_index = -1;
    mutable uint64_t array_generation = 0;
    // A one-subscript numeric element target: its array's storage as last seen
    // (ArrayTable::view_element).
    mutable ElementView element_view;
    // Whether the statement is "target = value" into a numeric variable or
    // element whose name is no reserved word: decided on its first run (-1
    // until then), since none of that changes. Only exec/assignment.cpp uses it.
    mutable int8_t numeric_target = -1;
    // Whether the value is arithmetic with a FUNCTION call as an operand
    // ("f(n - 1) + f(n - 2)"): decided on its first run (-1 until then).
    // Only exec/assignment.cpp uses it.
    mutable int8_t value_calls = -1;
};

// ---- jumps and blocks ----

struct GotoStmt : StmtOf<StmtKind::Goto> {
    std::string label;
    // Index the label names in the Program holding this record, resolved after
    // parsing; -1 when the label does not exist ("Unknown label: " at run time).
    int32_t target = -1;
};

struct GosubStmt : StmtOf<StmtKind::Gosub> {
    std::string label;
    int32_t target = -1;  // as GotoStmt::target
};

struct StatementGroupStmt : StmtOf<StmtKind::StatementGroup> {
    std::vector<StmtPtr> statements;  // at most kMaxGroupStatements
};

struct IfStmt : StmtOf<StmtKind::If> {
    ExprPtr condition;
    std::string then_label;                         // single-line IF ... THEN label
    int32_t then_target = -1;                       // as GotoStmt::target, for then_label
    std::unique_ptr<StatementGroupStmt> then_part;  // single-line form
    StmtPtr else_part;  // single-line form: a StatementGroupStmt or a GotoStmt
    int32_t next_branch = -1;
    int32_t end_if = -1;
    // next_branch, past the END IF when it is one and no trace has to show it.
    int32_t next_branch_untraced = -1;
};

struct ElseIfStmt : StmtOf<StmtKind::ElseIf> {
    ExprPtr condition;
    int32_t next_branch = -1;
    int32_t end_if = -1;
};

struct ElseStmt : StmtOf<StmtKind::Else> {
    int32_t end_if = -1;
};

struct ReturnStmt : StmtOf<StmtKind::Return> {
    ExprPtr value;  // optional
};

struct ForStmt : StmtOf<StmtKind::For> {
    VarRef variable;
    ExprPtr start;
    ExprPtr limit;
    ExprPtr step;  // a Number node 1.0 when STEP is absent
    int32_t next = 0;
};

struct NextStmt : StmtOf<StmtKind::Next> {
    VarRef variable;  // empty name when NEXT names no variable
};

struct ForInStmt : StmtOf<StmtKind::ForIn> {
    VarRef variable;
    std::string array;
    int32_t next = 0;
};

struct WhileStmt : StmtOf<StmtKind::While> {
    ExprPtr condition;
    int32_t wend = 0;
};

struct WendStmt : StmtOf<StmtKind::Wend> {
    int32_t while_index = 0;
};

enum class LoopCondition : int32_t { None = 0, While = 1, Until = 2 };

struct DoStmt : StmtOf<StmtKind::Do> {
    LoopCondition condition_kind = LoopCondition::None;
    ExprPtr condition;  // optional
    int32_t loop = 0;
};

struct LoopStmt : StmtOf<StmtKind::Loop> {
    LoopCondition condition_kind = LoopCondition::None;
    ExprPtr condition;  // optional
    int32_t do_index = 0;
};

struct BreakStmt : StmtOf<StmtKind::Break> {
    ExprPtr level;  // optional
};

struct ContinueStmt : StmtOf<StmtKind::Continue> {
    ExprPtr level;  // optional
};

struct SelectCaseStmt : StmtOf<StmtKind::SelectCase> {
    ExprPtr selector;
    int32_t first_case = 0;
    int32_t end_select = 0;
};

enum class CaseTestKind : int32_t { Single = 0, Range = 1, Is = 2 };

struct CaseTest {
    CaseTestKind kind = CaseTestKind::Single;
    std::string relation;             // CASE IS: "=", "<>", "<", ">", "<=", ">="
    OpKind relation_op = OpKind::Eq;  // the same, resolved
    ExprPtr first;
    ExprPtr second;  // optional (ranges)
};

struct CaseStmt : StmtOf<StmtKind::Case> {
    std::vector<CaseTest> tests;  // at most kMaxCaseTests
    bool is_else = false;
    int32_t next_case = 0;
    int32_t end_select = 0;
};

// ---- console, sound, system ----

struct SleepStmt : StmtOf<StmtKind::Sleep> {
    ExprPtr duration;  // optional
};

struct AlertStmt : StmtOf<StmtKind::Alert> {
    ExprPtr message;
};

struct SystemStmt : StmtOf<StmtKind::System> {
    ExprPtr exit_code;  // optional
};

struct LocateStmt : StmtOf<StmtKind::Locate> {
    ExprPtr row;
    ExprPtr column;
};

struct ColorStmt : StmtOf<StmtKind::Color> {
    ExprPtr foreground;
    ExprPtr background;  // optional
};

struct SoundStmt : StmtOf<StmtKind::Sound> {
    ExprPtr frequency;
    ExprPtr duration;
};

struct PlaySoundStmt : StmtOf<StmtKind::PlaySound> {
    ExprPtr file;
    ExprPtr second;  // optional
};

// ---- declarations and arrays ----

struct DimEntry {
    std::string name;
    ExprPtr lower1;  // all four bounds optional
    ExprPtr upper1;
    ExprPtr lower2;
    ExprPtr upper2;
    std::vector<ExprPtr> initializers;  // grows past kNominalDimInitializers
};

struct DimStmt : StmtOf<StmtKind::Dim> {
    std::vector<DimEntry> entries;  // grows past kNominalDimEntries
};

struct DimAsStmt : StmtOf<StmtKind::DimAs> {
    std::string name;
    // A counted TYPE's name (lower case), or "__prim_" + the type word.
    std::string type_name;
    bool is_array = false;
    ExprPtr lower;  // optional
    ExprPtr upper;  // optional
};

struct RedimStmt : StmtOf<StmtKind::Redim> {
    bool preserve = false;
    std::string name;
    ExprPtr upper1;
    ExprPtr upper2;  // optional
};

struct EraseStmt : StmtOf<StmtKind::Erase> {
    std::vector<std::string> names;  // grows past kNominalEraseNames
};

struct SwapStmt : StmtOf<StmtKind::Swap> {
    VarRef first;
    ExprPtr first_index;  // optional
    VarRef second;
    ExprPtr second_index;  // optional
};

enum class ArrayOpKind : int32_t {
    Push = 0,
    Pop = 1,
    Insert = 2,
    Delete = 3,
    Sort = 4,
    Reverse = 5
};

struct ArrayOpStmt : StmtOf<StmtKind::ArrayOp> {
    ArrayOpKind op = ArrayOpKind::Push;
    std::string array;
    std::string pop_target;  // optional (empty)
    ExprPtr arg1;            // all three optional
    ExprPtr arg2;
    ExprPtr arg3;
    bool sort_has_args = false;
};

struct IncDecStmt : StmtOf<StmtKind::IncDec> {
    VarRef variable;
    ExprPtr index1;  // optional
    ExprPtr index2;  // optional
    ExprPtr amount;  // optional
    bool is_decrement = false;
};

struct SplitStmt : StmtOf<StmtKind::Split> {
    std::string array;  // destination
    ExprPtr text;
    ExprPtr delimiter;
};

struct MatPrintStmt : StmtOf<StmtKind::MatPrint> {
    std::string name;
    ExprPtr second;  // optional
};

enum class DictOpKind : int32_t { Dict = 0, Set = 1, Delete = 2, Clear = 3, Keys = 4 };

struct DictOpStmt : StmtOf<StmtKind::DictOp> {
    DictOpKind op = DictOpKind::Dict;
    std::string dict;
    std::string dest_array;  // DKEYS
    ExprPtr key;             // optional
    ExprPtr value;           // optional
};

enum class SubstrFunction : int32_t { Left = 1, Mid = 2, Right = 3 };

struct SubstrAssignStmt : StmtOf<StmtKind::SubstrAssign> {
    SubstrFunction function = SubstrFunction::Left;
    VarRef variable;
    ExprPtr arg1;
    ExprPtr arg2;  // optional, MID$ only
    ExprPtr value;
};

// ---- files ----

struct OpenStmt : StmtOf<StmtKind::Open> {
    ExprPtr file_name;
    std::string mode;  // "input", "output", "append", "binary" or "random"
    ExprPtr channel;
};

struct CloseStmt : StmtOf<StmtKind::Close> {
    std::vector<ExprPtr> channels;  // at most kMaxCloseChannels; none means all
};

enum class FileOpKind : int32_t { Seek = 0, Kill = 1, Name = 2 };

struct FileOpStmt : StmtOf<StmtKind::FileOp> {
    FileOpKind op = FileOpKind::Seek;
    ExprPtr first;
    ExprPtr second;  // optional
};

// ---- DATA ----

struct ReadTarget {
    VarRef target;   // name, or name "." field
    ExprPtr index1;  // optional
    ExprPtr index2;  // optional
};

struct ReadStmt : StmtOf<StmtKind::Read> {
    std::vector<ReadTarget> targets;  // at most kMaxTargets
};

struct RestoreStmt : StmtOf<StmtKind::Restore> {
    std::string label;  // lower case; empty: back to the first DATA item
};

// ---- procedures ----

struct CallStmt : StmtOf<StmtKind::Call> {
    std::string name;           // lower case
    std::vector<ExprPtr> args;  // at most kMaxCallArgs
    // ProcTable index, resolved after parsing; -1 when there is no such
    // procedure (a run-time error when the statement runs).
    int32_t proc = -1;
};

struct LocalStmt : StmtOf<StmtKind::Local> {
    std::vector<VarRef> names;  // at most kMaxTargets
};

struct ExitProcStmt : StmtOf<StmtKind::ExitProc> {
    bool is_function = false;
};

// ---- lists ----

// A statement list run by index (the main program or one procedure body).
struct Program {
    std::vector<StmtPtr> statements;

    int32_t size() const { return static_cast<int32_t>(statements.size()); }
    Statement& operator[](int32_t i) { return *statements[static_cast<size_t>(i)]; }
    const Statement& operator[](int32_t i) const { return *statements[static_cast<size_t>(i)]; }
    // Every statement of a list is there (never null) and falls through onto
    // the next one until block matching says otherwise.
    void append(StmtPtr s) {
        s->fallthrough = s->fallthrough_untraced = size() + 1;
        statements.push_back(std::move(s));
    }
};

// Where the run goes on when it falls through onto statement `next`: the END IF
// of its IF when that statement is an ELSEIF or ELSE (the branch just run is
// complete), else `next` itself. A jump that lands on an ELSE or ELSEIF runs it.
int32_t fall_onto(const Program& program, int32_t next);

struct TypeField {
    std::string name;  // as written, "$" appended for AS STRING
    bool isString = false;
    std::string defaultText;  // "" for strings, "0" otherwise
};

struct TypeDef {
    std::string typeName;           // trimmed, lower case
    std::vector<TypeField> fields;  // at most kMaxTypeFields
    int32_t fieldCount() const { return static_cast<int32_t>(fields.size()); }
};

// TYPEs in declaration order; a TYPE is added when its END TYPE has been read.
struct TypeTable {
    std::vector<TypeDef> types;

    int32_t count() const { return static_cast<int32_t>(types.size()); }
    // Index of the first TYPE with that name (trimmed, any case), or -1.
    int32_t find_type(std::string_view name) const;
};

struct Param {
    std::string name;  // as written
    bool byRef = false;
    int32_t var_id = -1;
};

// One variable a call shadows: its id, its letter-case-free identity in the
// save list, and whether it starts as a text.
struct ShadowSlot {
    int32_t id = -1;
    int32_t folded = -1;
    bool isString = false;
};

// What a call of a procedure binds, resolved on its first call: the FUNCTION's
// result variable (first) and the parameters. `distinct` when no two of them
// share a name in any letter case, so their saves need not look for each other.
// `stack_level` when the body has a statement that makes or reads FOR, loop,
// GOSUB or SELECT entries; only then does a call mark a level of its own.
// `numbers_only` for a FUNCTION whose plan is distinct, whose body makes no
// stack level and whose result and parameters are all numeric names: a call
// on plain numbers then takes the shortest path.
struct CallPlan {
    bool ready = false;
    bool distinct = false;
    bool stack_level = true;
    bool numbers_only = false;
    int32_t number_arity = -1;  // the parameter count when numbers_only, else -1
    std::vector<ShadowSlot> slots;
};

struct ProcDef {
    std::string lookupName;  // trimmed, lower case
    std::string name;        // as written; a FUNCTION's result variable
    int32_t name_var_id = -1;
    bool isFunction = false;
    std::vector<Param> params;  // at most kMaxParams
    Program body;
    NameTable labels;       // the body's LabelTable
    mutable CallPlan plan;  // filled by the first call

    int32_t paramCount() const { return static_cast<int32_t>(params.size()); }
};

// Procedures in definition order; one is added when its END line has been read.
struct ProcTable {
    std::vector<ProcDef> procs;

    int32_t count() const { return static_cast<int32_t>(procs.size()); }
    // Index of the first procedure with that name (trimmed, any case), or -1.
    int32_t find_proc(std::string_view name) const;
};

// Every DATA item of the program, procedure bodies included, in source order.
using DataQueue = std::vector<ExprPtr>;

// Everything one parse produces besides the main LabelTable (which lives in the
// Interpreter) and the syntax error count.
struct ParsedProgram {
    Program main;
    TypeTable types;
    ProcTable procs;
    DataQueue data;
    // Lower-cased main-program label -> decimal count of DATA items before it.
    NameTable data_labels;

    void reset();
};

}  // namespace mirvel
