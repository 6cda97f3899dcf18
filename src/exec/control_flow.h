// Control flow: the run-time stacks of FOR, loops, GOSUB and SELECT CASE, and the
// statements that use them (their entry points are declared in statements.h).
//
// The stacks are fixed arrays shared by every call level. A procedure call marks
// the heights at which its own entries begin (StackBases); inside the call NEXT,
// BREAK, CONTINUE, CASE and the loop-closing statements see only the entries above
// those marks, and the end of the call cuts every stack back to its height at the
// start of the call.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "runtime/value.h"

namespace mirvel {

// Room of each stack. A program that keeps abandoning loops by GOTO fills them;
// one more entry is a runtime error, never a write past the end.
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
    void pop() {
        assert(height_ > 0);
        --height_;
    }
    void set_height(int32_t h) {
        assert(h >= 0 && h <= Capacity);
        height_ = h;
    }

private:
    std::array<Entry, static_cast<size_t>(Capacity)> entries_{};
    int32_t height_ = 0;
};

struct ForEntry {
    bool isForIn = false;
    int32_t var_id = -1;                     // the loop variable
    const std::string* arrayName = nullptr;  // FOR ... IN: the array walked
    int32_t index = 0;                       // FOR ... IN: current position from 0
    double limit = 0;                        // FOR: the end value; FOR ... IN: the last position
    double step = 0;
    int32_t bodyStart = 0;
};

struct LoopEntry {
    bool isFor = false;
    int32_t closeIndex = 0;  // the loop's NEXT, WEND or LOOP
};

struct GosubEntry {
    int32_t returnIndex = 0;
    int32_t forTop = 0;  // heights of the FOR and loop stacks at the GOSUB
    int32_t loopTop = 0;
};

struct SelectEntry {
    Value selector;
    bool matched = false;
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
