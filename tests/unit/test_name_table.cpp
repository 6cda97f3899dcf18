#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/name_table.h"

using namespace mirvel;

TEST(NameTable, GrowsBeforeTheSetThatFinds45Entries) {
    NameTable t;
    for (int i = 0; i < 45; ++i) t.set("k" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(t.capacity(), 64);
    t.set("k0", "again");  // an overwrite also checks the load first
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
    uint32_t home = NameTable::hash("seed") % 64;
    for (int i = 0; run.size() < 6; ++i) {
        std::string k = "key" + std::to_string(i);
        if (NameTable::hash(k) % 64 == home) run.push_back(k);
    }
    NameTable t;
    for (const auto& k : run) t.set(k, k + "!");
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
