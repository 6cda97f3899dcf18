// Control flow: the run-time stacks of FOR, loops, GOSUB and SELECT CASE, and the
// statements that use them (their entry points are declared in statements.h).
//
// The stacks are fixed arrays shared by every call level. A procedure call marks
// the heights at which its own entries begin (StackBases); inside the call NEXT,
// BREAK, CONTINUE, CASE and the loop-closing statements see only the entries above
// those marks, and the end of the call cuts every stack back to its height at the
// start of the call.
//
// Entries left behind by a jump are discarded, so ordinary programs that leave a
// loop, a SELECT block or a GOSUB routine early never fill the stacks:
// - an entry knows the statement that made it; running that statement again at
//   the same GOSUB level discards the old entry and everything above it (the
//   earlier run of the block was abandoned);
// - loop and GOSUB entries remember the SELECT height at their start; a loop that
//   goes round again or is left by BREAK, and a RETURN, cut the SELECT stack back
//   to it (a SELECT begun inside the body or routine cannot still be active);
// - a WEND or LOOP that ends its loop drops the loop's own entry together with
//   the entries of inner loops abandoned above it;
// - NEXT with a name steps that variable's loop when a GOTO left an inner FOR,
//   dropping the inner one (a name without a loop of its own plays no part).
// The limits below therefore only stop true runaway nesting (GOSUB recursion).
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace mirvel {

struct Program;

// Room of each stack. Only nesting that really grows (a GOSUB routine that calls
// itself without end) fills one; one more entry is a runtime error, never a write
// past the end.
constexpr int32_t kMaxForDepth = 256;    // active FOR and FOR ... IN loops
constexpr int32_t kMaxLoopDepth = 256;   // active loops of every kind (BREAK, CONTINUE)
constexpr int32_t kMaxGosubDepth = 256;  // pending GOSUB returns
constexpr int32_t kMaxSelectDepth = 64;  // active SELECT CASE blocks

// A stack of fixed room. Entries above the height keep their contents, because
// RETURN may raise the FOR and LOOP heights back to what they were at its GOSUB.
template <class Entry, int32_t Capacity>
class FixedStack {
public:
    static constexpr int32_t kCapacity = Capacity;

    int32_t height() const { return height_; }
    bool full() const { return height_ >= Capacity; }
    // The caller has checked full().
    Entry& push() {
        assert(!full());
        return entries_[static_cast<size_t>(height_++)];
    }
    Entry& top() {
        assert(height_ > 0);
        return entries_[static_cast<size_t>(height_ - 1)];
    }
    const Entry& at(int32_t i) const {
        assert(i >= 0 && i < height_);
        return entries_[static_cast<size_t>(i)];
    }
    void pop() {
        assert(height_ > 0);
        --height_;
    }
    void set_height(int32_t h) {
        assert(h >= 0 && h <= Capacity);
        height_ = h;
    }
    // Lowers the height to `h`; a higher `h` changes nothing.
    void cut_to(int32_t h) {
        if (h < height_) set_height(h < 0 ? 0 : h);
    }

private:
    std::array<Entry, static_cast<size_t>(Capacity)> entries_{};
    int32_t height_ = 0;
};

// Where an entry was made: the statement list and the index of its statement.
struct StatementSite {
    const Program* program = nullptr;
    int32_t index = -1;

    bool operator==(const StatementSite&) const = default;
};

struct ForEntry {
    bool isForIn = false;
    int32_t var_id = -1;                     // the loop variable
    const std::string* arrayName = nullptr;  // FOR ... IN: the array walked
    int32_t index = 0;                       // FOR ... IN: current position from 0
    double limit = 0;                        // FOR: the end value; FOR ... IN: the last position
    double step = 0;
    int32_t bodyStart = 0;
    StatementSite site;     // the FOR statement
    int32_t selectTop = 0;  // SELECT height when the loop began
};

struct LoopEntry {
    bool isFor = false;
    int32_t closeIndex = 0;  // the loop's NEXT, WEND or LOOP
    StatementSite site;      // the FOR, WHILE or DO statement
    int32_t forTop = 0;      // FOR height before the loop's own FOR entry
    int32_t selectTop = 0;   // SELECT height when the loop began
};

struct GosubEntry {
    int32_t returnIndex = 0;
    int32_t forTop = 0;  // heights of the FOR, loop and SELECT stacks at the GOSUB
    int32_t loopTop = 0;
    int32_t selectTop = 0;
};

struct SelectEntry {
    Value selector;
    bool matched = false;
    StatementSite site;  // the SELECT CASE statement
};

// Heights at which the running call level's entries begin (all 0 for the main
// program).
struct StackBases {
    int32_t fors = 0;
    int32_t loops = 0;
    int32_t gosubs = 0;
    int32_t selects = 0;
};

struct ControlStacks {
    FixedStack<ForEntry, kMaxForDepth> fors;
    FixedStack<LoopEntry, kMaxLoopDepth> loops;
    FixedStack<GosubEntry, kMaxGosubDepth> gosubs;
    FixedStack<SelectEntry, kMaxSelectDepth> selects;
    StackBases base;

    // The current heights, for a call to start its own level with.
    StackBases heights() const {
        return {fors.height(), loops.height(), gosubs.height(), selects.height()};
    }
    // Back to the heights `h` (the end of a call).
    void cut_to(const StackBases& h) {
        fors.set_height(h.fors);
        loops.set_height(h.loops);
        gosubs.set_height(h.gosubs);
        selects.set_height(h.selects);
    }
};

}  // namespace mirvel
