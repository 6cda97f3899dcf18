#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "exec/interruptible_sort.h"

namespace mirvel {
namespace {

// Many equal keys, so that stability shows: the blocks and their merges must
// give exactly the order one stable sort gives, at sizes around the block size.
TEST(InterruptibleSort, GivesTheStableSortOrder) {
    std::mt19937 random(7);
    for (std::ptrdiff_t n : {std::ptrdiff_t{10}, kSortStepElements, kSortStepElements + 1,
                             3 * kSortStepElements + 17}) {
        std::vector<std::pair<int, int>> items;
        for (int i = 0; i < n; ++i) items.emplace_back(static_cast<int>(random() % 100), i);
        const auto by_key = [](const auto& a, const auto& b) { return a.first < b.first; };
        std::vector<std::pair<int, int>> expected = items;
        std::stable_sort(expected.begin(), expected.end(), by_key);
        EXPECT_TRUE(interruptible_stable_sort(items.begin(), items.end(), by_key,
                                              [] { return false; }));
        EXPECT_EQ(items, expected) << n;
    }
}

TEST(InterruptibleSort, StopsWhenAsked) {
    std::vector<int> items(4 * kSortStepElements);
    for (size_t i = 0; i < items.size(); ++i) items[i] = static_cast<int>(items.size() - i);
    int asked = 0;
    const bool done = interruptible_stable_sort(items.begin(), items.end(), std::less<int>(),
                                                [&] { return ++asked > 2; });
    EXPECT_FALSE(done);
    EXPECT_EQ(asked, 3);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), 1);  // still a permutation of the elements
    EXPECT_EQ(sorted.back(), static_cast<int>(items.size()));
}

}  // namespace
}  // namespace mirvel
