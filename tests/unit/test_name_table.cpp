/*
 * Unit tests for NameTable, a string-to-string hash table with linear probing over a slot count
 * that starts at 64 and doubles. The tests pin down when growth happens, how an absent key differs
 * from an empty value, removal inside a probe run and slot-ordered iteration. The last test runs
 * the table beside a small model of the same rules through 20000 random operations, comparing
 * capacity, count and every slot in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/name_table.h"

using namespace mirvel;

TEST(NameTable, GrowsBeforeTheSetThatFinds45Entries) {
    NameTable t;
    // After 44 entries 44*10 = 440 < 64*7 = 448, so the 45th insert needs no growth and capacity
    // stays 64.
    for (int i = 0; i < 45; ++i) t.set("k" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(t.capacity(), 64);
    t.set("k0", "again");  // an overwrite also checks the load first
    // 45*10 = 450 >= 448, so even an overwrite doubles the table to 128 while the count stays 45.
    EXPECT_EQ(t.capacity(), 128);
    EXPECT_EQ(t.used(), 45);
    EXPECT_EQ(t.get("k0"), "again");
    for (int i = 1; i < 45; ++i) EXPECT_EQ(t.get("k" + std::to_string(i)), std::to_string(i));
}

TEST(NameTable, AbsentAndEmptyLookAlikeButContainsTellsThemApart) {
    NameTable t;
    t.set("empty", "");
    EXPECT_EQ(t.get("empty"), "");
    EXPECT_EQ(t.get("missing"), "");
    EXPECT_TRUE(t.contains("empty"));
    EXPECT_FALSE(t.contains("missing"));
    EXPECT_FALSE(t.contains("Empty"));  // keys are compared byte for byte
}

TEST(NameTable, RemoveInsideACollisionRunKeepsEveryOtherKeyReachable) {
    // Collect keys that share one home slot so they form a single probe run.
    std::vector<std::string> run;
    // Six keys share the home slot of "seed" in a 64-slot table; a fresh table stays at 64 for six
    // entries, so they fill consecutive slots from that home.
    uint32_t home = NameTable::hash("seed") % 64;
    for (int i = 0; run.size() < 6; ++i) {
        std::string k = "key" + std::to_string(i);
        if (NameTable::hash(k) % 64 == home) run.push_back(k);
    }
    NameTable t;
    for (const auto& k : run) t.set(k, k + "!");
    // Clearing run[1] leaves a gap; the later keys stay reachable only if removal moves them so
    // that no probe meets an empty slot before them.
    t.remove(run[1]);
    EXPECT_FALSE(t.contains(run[1]));
    EXPECT_EQ(t.used(), 5);
    for (size_t i = 0; i < run.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(t.get(run[i]), run[i] + "!") << run[i];
        }
    }
    t.remove("never there");
    EXPECT_EQ(t.used(), 5);
}

TEST(NameTable, KeysLieInSlotOrder) {
    NameTable t;
    t.set("b", "1");
    t.set("a", "2");
    std::vector<std::string> order;
    t.for_each_key([&](std::string_view key) { order.emplace_back(key); });
    // FNV-1a of "a" and "b" modulo 64 decides the order, not insertion.
    std::vector<std::string> expected = NameTable::hash("a") % 64 < NameTable::hash("b") % 64
                                            ? std::vector<std::string>{"a", "b"}
                                            : std::vector<std::string>{"b", "a"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(NameTable::hash(""), 2166136261u);
}

// The table against a plain model of its rules (string slots, rehashing every
// key on growth, re-inserting the probe run on removal): slot order and values
// agree after a long mix of inserts, overwrites, removals and growth.
TEST(NameTable, SlotOrderMatchesAPlainModelThroughGrowthAndRemoval) {
    // The model keeps the table's rules in plain form: pairs in a vector, an in_use flag per slot,
    // and probing from hash modulo slot count.
    struct Model {
        std::vector<std::pair<std::string, std::string>> slots =
            std::vector<std::pair<std::string, std::string>>(64);
        std::vector<bool> in_use = std::vector<bool>(64);
        int used = 0;
        size_t home(const std::string& k) const { return NameTable::hash(k) % slots.size(); }
        void set(const std::string& k, const std::string& v) {
            // The load check comes before the lookup, so an overwrite can grow the table; growth
            // re-inserts each used slot, in slot order, into a table twice as large.
            if (used * 10 >= static_cast<int>(slots.size()) * 7) {
                Model bigger;
                bigger.slots.assign(slots.size() * 2, {});
                bigger.in_use.assign(slots.size() * 2, false);
                for (size_t i = 0; i < slots.size(); ++i)
                    if (in_use[i]) bigger.set(slots[i].first, slots[i].second);
                *this = bigger;
            }
            size_t i = home(k);
            // Probing stops at the first free slot; a match on the way is an overwrite and leaves
            // used unchanged.
            for (; in_use[i]; i = (i + 1) % slots.size())
                if (slots[i].first == k) {
                    slots[i].second = v;
                    return;
                }
            slots[i] = {k, v};
            in_use[i] = true;
            ++used;
        }
        void remove(const std::string& k) {
            size_t i = home(k);
            for (; in_use[i]; i = (i + 1) % slots.size())
                if (slots[i].first == k) break;
            if (!in_use[i]) return;
            in_use[i] = false;
            --used;
            // Each later slot of the run is taken out and set again, so it lands at the first free
            // slot from its home, possibly the gap just made.
            for (i = (i + 1) % slots.size(); in_use[i]; i = (i + 1) % slots.size()) {
                auto moved = slots[i];
                in_use[i] = false;
                --used;
                set(moved.first, moved.second);
            }
        }
    };
    Model model;
    NameTable table;
    uint32_t seed = 7;
    for (int step = 0; step < 20000; ++step) {
        // A fixed-seed linear congruential step gives the same sequence on every run; keys come
        // from 3000 names, and steps whose bits give 0 modulo 4 remove.
        seed = seed * 1103515245u + 12345u;
        const std::string key = "k" + std::to_string((seed >> 8) % 3000);
        if ((seed >> 4) % 4 == 0) {
            model.remove(key);
            table.remove(key);
        } else {
            const std::string value = std::to_string(step);
            model.set(key, value);
            table.set(key, value);
        }
    }
    std::vector<std::string> expected, got;
    for (size_t i = 0; i < model.slots.size(); ++i)
        if (model.in_use[i]) expected.push_back(model.slots[i].first + "=" + model.slots[i].second);
    table.for_each_key(
        [&](std::string_view k) { got.push_back(std::string(k) + "=" + table.get(k)); });
    // Capacity, count and slot-ordered key=value lines must all agree, so any difference in growth
    // timing or removal order shows.
    EXPECT_EQ(table.capacity(), static_cast<int32_t>(model.slots.size()));
    EXPECT_EQ(table.used(), model.used);
    EXPECT_EQ(got, expected);
}
