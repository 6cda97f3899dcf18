/*
 * Unit tests drive ArrayTable through DIM, REDIM, ERASE, element insert and delete, element reads
 * and SPLIT. Each test builds its own table and a Messages reporter, then checks the resulting
 * bounds and storage together with the exact list of reported errors, in order. Together the tests
 * pin down several rules: names match in any letter case, a failed call leaves the array as it
 * was, elements are laid out row-major from the lower bounds, and an empty one-dimensional array
 * has upper bound one below its lower bound.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/string_split.h"
#include "runtime/arrays.h"

using namespace mirvel;

namespace {

// Keeps every reported message in order, so a test can compare the whole list at once.
struct Messages : Reporter {
    std::vector<std::string> lines;
    void report(std::string_view m) override { lines.emplace_back(m); }
};

// Returns a copy of the array's number storage, which can be compared directly with an expected
// vector.
std::vector<double> numbers_of(const ArrayTable& t, std::string_view name) {
    return t.find_array(name)->numbers;
}

}  // namespace

TEST(Arrays, DimMakesZeroFilledStorageAndNamesMatchInAnyCase) {
    ArrayTable t;
    Messages m;
    // Bounds 0 to 5 are inclusive, so this makes six elements; the surrounding spaces are trimmed,
    // and the name keeps the case it was first written in.
    ASSERT_TRUE(t.dim_array(m, " Data ", 1, 0, 5, 0, 0));
    const ArrayRecord* a = t.find_array("DATA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, t.find_array("data"));
    EXPECT_EQ(a->name, "Data");
    EXPECT_EQ(a->numbers, std::vector<double>(6, 0.0));
    EXPECT_FALSE(a->isString);

    // A name ending in $ makes a string array: bounds 0 to 2 give three empty strings.
    ASSERT_TRUE(t.dim_array(m, "b$", 1, 0, 2, 0, 0));
    EXPECT_TRUE(t.find_array("B$")->isString);
    EXPECT_EQ(t.find_array("b$")->strings, std::vector<std::string>(3));
    EXPECT_EQ(t.find_array("c"), nullptr);

    // A second DIM of the name (any case) replaces shape and contents in place.
    t.find_array("data")->numbers[1] = 9;
    // Re-dimensioning to 1 to 3 gives three zeros, so the 9 stored above is gone; the record keeps
    // index 0 and its original spelling, and the count stays 2.
    ASSERT_TRUE(t.dim_array(m, "DATA", 1, 1, 3, 0, 0));
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.index_of("data"), 0);
    EXPECT_EQ(t.find_array("data")->name, "Data");
    EXPECT_EQ(numbers_of(t, "data"), std::vector<double>(3, 0.0));
    EXPECT_TRUE(m.lines.empty());
}

TEST(Arrays, BoundsChecksReportAndLeaveTheArrayUnchanged) {
    ArrayTable t;
    Messages m;
    // With lower 3 and upper 2, the count is 2 - 3 + 1 = 0, and that is accepted.
    ASSERT_TRUE(t.dim_array(m, "a", 1, 3, 2, 0, 0));  // upper = lower - 1: empty
    EXPECT_EQ(t.find_array("a")->element_count(), 0);
    ASSERT_TRUE(t.dim_array(m, "a", 1, 0, 1, 0, 0));
    t.find_array("a")->numbers = {4, 5};

    // An upper bound of 1 below a lower bound of 3 is refused, and the existing contents stay.
    EXPECT_FALSE(t.dim_array(m, "a", 1, 3, 1, 0, 0));
    // A second dimension of 3 to 2 is refused, even though the same empty range is accepted for
    // one dimension.
    EXPECT_FALSE(t.dim_array(m, "a", 2, 0, 2, 3, 2));
    EXPECT_FALSE(t.redim_array(m, "a", false, 1, -1, 0));
    // PRESERVE cannot turn the one-dimensional a into two dimensions.
    EXPECT_FALSE(t.redim_array(m, "a", true, 2, 3, 3));
    // Two dimensions of 2^20 + 1 each come to about 2^40 elements, so the array is refused and no
    // record is made.
    EXPECT_FALSE(t.dim_array(m, "huge", 2, 0, 1 << 20, 0, 1 << 20));
    EXPECT_EQ(m.lines, (std::vector<std::string>{
                           "Invalid array bounds for a",
                           "Invalid 2D array bounds for a",
                           "Illegal function call (negative array size): a",
                           "Cannot change dimensions with REDIM PRESERVE: a",
                           "Array too large: huge",
                       }));
    EXPECT_EQ(numbers_of(t, "a"), (std::vector<double>{4, 5}));
    EXPECT_EQ(t.find_array("huge"), nullptr);
}

// Rows run over the first subscript and columns over the second. Here each row has 4 columns (0 to
// 3), so (1,2) is at 1*4 + 2 = 6 and (2,3) is at 11.
TEST(Arrays, TwoDimensionalAddressingIsRowMajor) {
    ArrayTable t;
    Messages m;
    ASSERT_TRUE(t.dim_array(m, "m", 2, 0, 2, 0, 3));
    const ArrayRecord& a = *t.find_array("m");
    EXPECT_EQ(a.element_count(), 12);
    EXPECT_EQ(a.position_of(1, true, 2), 6);
    EXPECT_EQ(a.position_of(2, true, 3), 11);
    EXPECT_EQ(a.position_of(1, false, 0), 4);  // no second subscript: the row's first column
    EXPECT_EQ(a.position_of(3, true, 0), -1);
    EXPECT_EQ(a.position_of(0, true, 4), -1);

    // With rows -1 to 1 and columns 5 to 6, each row is 2 wide, so (0,6) is at (0+1)*2 + (6-5) =
    // 3.
    ASSERT_TRUE(t.dim_array(m, "k", 2, -1, 1, 5, 6));
    const ArrayRecord& k = *t.find_array("k");
    EXPECT_EQ(k.position_of(-1, true, 5), 0);
    EXPECT_EQ(k.position_of(0, true, 6), 3);
    EXPECT_EQ(k.position_of(0, true, 4), -1);

    ASSERT_TRUE(t.dim_array(m, "v", 1, 10, 12, 0, 0));
    // Only the first subscript counts here: 12 - 10 = 2.
    EXPECT_EQ(t.find_array("v")->position_of(12, true, 99), 2);  // j ignored in one dimension
    EXPECT_EQ(t.find_array("v")->position_of(9, false, 0), -1);
}

TEST(Arrays, RedimPreserveKeepsElementsAtTheirRowAndColumn) {
    ArrayTable t;
    Messages m;
    ASSERT_TRUE(t.dim_array(m, "m", 2, 1, 2, 1, 2));
    t.find_array("m")->numbers = {11, 12, 21, 22};
    // Each old row is copied into the new width of 3, so row 1 becomes 11 12 0, row 2 becomes 21
    // 22 0, and row 3 is all zeros; lower1 stays 1.
    ASSERT_TRUE(t.redim_array(m, "m", true, 2, 3, 3));
    const ArrayRecord& a = *t.find_array("m");
    EXPECT_EQ(a.lower1, 1);
    EXPECT_EQ(a.upper1, 3);
    EXPECT_EQ(a.numbers, (std::vector<double>{11, 12, 0, 21, 22, 0, 0, 0, 0}));

    // Shrinking keeps the top-left corner; below lower - 1 is refused.
    ASSERT_TRUE(t.redim_array(m, "m", true, 2, 1, 1));
    EXPECT_EQ(t.find_array("m")->numbers, std::vector<double>{11});
    // Shrinking to an upper bound of 0 when the lower bound is 1 is refused with the message
    // below.
    EXPECT_FALSE(t.redim_array(m, "m", true, 2, 0, 1));
    EXPECT_EQ(m.lines.back(), "Invalid bounds in REDIM PRESERVE: m");

    // One dimension: preserve keeps the prefix, a plain REDIM clears and keeps lower1.
    ASSERT_TRUE(t.dim_array(m, "s$", 1, 5, 7, 0, 0));
    t.find_array("s$")->strings = {"a", "b", "c"};
    // Going from 5..7 to 5..8 keeps a, b and c and adds one empty string.
    ASSERT_TRUE(t.redim_array(m, "s$", true, 1, 8, 0));
    EXPECT_EQ(t.find_array("s$")->strings, (std::vector<std::string>{"a", "b", "c", ""}));
    // A plain REDIM keeps the lower bound 5, so an upper bound of 6 gives two empty strings.
    ASSERT_TRUE(t.redim_array(m, "s$", false, 1, 6, 0));
    EXPECT_EQ(t.find_array("s$")->lower1, 5);
    EXPECT_EQ(t.find_array("s$")->strings, std::vector<std::string>(2));

    // REDIM of a missing array makes it from 0; the dimension count may change without PRESERVE.
    ASSERT_TRUE(t.redim_array(m, "new", false, 1, 2, 0));
    EXPECT_EQ(t.find_array("new")->element_count(), 3);
    ASSERT_TRUE(t.redim_array(m, "new", false, 2, 1, 1));
    EXPECT_EQ(t.find_array("new")->dims, 2);
    EXPECT_EQ(t.find_array("new")->element_count(), 4);
}

TEST(Arrays, EraseKeepsTheOrderOfTheOthersAndLookupsFollow) {
    ArrayTable t;
    Messages m;
    for (const char* name : {"a", "b", "c", "d"}) ASSERT_TRUE(t.dim_array(m, name, 1, 0, 0, 0, 0));
    const std::string c_name = "C";
    // The first lookup through c_name is what the following index_of has to keep correct after the
    // erase.
    ASSERT_EQ(t.index_of(c_name), 2);  // caches the position under c_name's text
    const uint64_t before = t.generation();
    t.erase_array(m, "B");
    // The generation changes on erase, and index_of then reports c's new position 1 rather than
    // the old 2.
    EXPECT_NE(t.generation(), before);
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.at(0).name, "a");
    EXPECT_EQ(t.at(1).name, "c");
    EXPECT_EQ(t.index_of(c_name), 1);
    EXPECT_EQ(t.find_array("b"), nullptr);
    // Erasing a name that is no longer present reports a message and changes nothing.
    t.erase_array(m, "b");
    EXPECT_EQ(m.lines, std::vector<std::string>{"Array not dimensioned in ERASE: b"});
    ASSERT_TRUE(t.dim_array(m, "b", 1, 0, 0, 0, 0));
    EXPECT_EQ(t.index_of("b"), 3);  // a new record goes last
    t.clear();
    EXPECT_EQ(t.find_array(c_name), nullptr);
}

TEST(Arrays, InsertAndRemoveShiftElementsAndTrackTheUpperBound) {
    ArrayTable t;
    Messages m;
    ASSERT_TRUE(t.dim_array(m, "a", 1, 1, 2, 0, 0));
    ArrayRecord& a = *t.find_array("a");
    a.numbers = {1, 2};
    // Position 1 is the lower bound, so 9 goes first; the array is then 9 1 2 with upper bound 3,
    // so position 4 appends.
    ASSERT_TRUE(t.insert_element(m, a, 1, Value::of_number(9)));   // new first
    ASSERT_TRUE(t.insert_element(m, a, 4, Value::of_number(8)));   // after the last
    // Position 99 is past the end and is limited to it, so 7 goes last.
    ASSERT_TRUE(t.insert_element(m, a, 99, Value::of_number(7)));  // limited to the end
    EXPECT_EQ(a.numbers, (std::vector<double>{9, 1, 2, 8, 7}));
    // Five elements from lower bound 1 give an upper bound of 5.
    EXPECT_EQ(a.upper1, 5);

    // Position 2 holds 1, which is removed; later elements shift down and the upper bound drops to
    // 4.
    t.remove_element(m, a, 2);
    EXPECT_EQ(a.numbers, (std::vector<double>{9, 2, 8, 7}));
    EXPECT_EQ(a.upper1, 4);
    // Position 5 is above the upper bound 4 and position 0 is below the lower bound 1; each one
    // reports the out-of-range message.
    t.remove_element(m, a, 5);
    t.remove_element(m, a, 0);
    for (int k = 0; k < 4; ++k) t.remove_element(m, a, 1);
    // After the four removals the array is empty, so the upper bound is 0, one below the lower
    // bound 1.
    EXPECT_EQ(a.upper1, 0);  // empty: lower - 1
    EXPECT_EQ(a.element_count(), 0);
    t.remove_element(m, a, 1);
    EXPECT_EQ(m.lines, (std::vector<std::string>{"Subscript out of range in DELETE",
                                                 "Subscript out of range in DELETE",
                                                 "Cannot delete from empty array"}));

    // A string inserted into a number array becomes the number 0.
    ASSERT_TRUE(t.insert_element(m, a, 1, Value::of_string("x")));  // a number array takes number 0
    EXPECT_EQ(a.numbers, std::vector<double>{0});

    ASSERT_TRUE(t.dim_array(m, "top", 1, 2147483647, 2147483647, 0, 0));
    // The upper bound is already the largest int32, so it cannot grow, and the insert is refused.
    EXPECT_FALSE(t.insert_element(m, *t.find_array("top"), 0, Value::of_number(1)));
    EXPECT_EQ(m.lines.back(), "Array too large: top");
}

TEST(Arrays, ElementReadsReportCountAndRangeErrors) {
    ArrayTable t;
    Messages m;
    ASSERT_TRUE(t.dim_array(m, "m", 2, 0, 1, 0, 1));
    t.find_array("m")->numbers = {1, 2, 3, 4};
    const ArrayRecord& a = *t.find_array("m");
    // Storage is 1 2 / 3 4, so (1,0) is at 1*2 + 0 = 2, which holds 3.
    EXPECT_EQ(read_array_element(m, a, "m", 2, true, 1, 0).number(), 3);
    // One subscript on a two-dimensional array reads 0 and reports the wrong-dimensions message.
    EXPECT_EQ(read_array_element(m, a, "m", 1, true, 1, 0).number(), 0);
    // Column 2 is past the upper bound 1, so the read gives 0 and reports out of range.
    EXPECT_EQ(read_array_element(m, a, "m", 2, true, 1, 2).number(), 0);
    EXPECT_EQ(m.lines, (std::vector<std::string>{"Wrong number of dimensions for array: m",
                                                 "Subscript out of range: m"}));
}

TEST(Arrays, SplitCutsAtEverySeparatorKeepingEmptyPieces) {
    ArrayTable t;
    Messages m;
    struct Case {
        std::string text, separator;
        std::vector<std::string> pieces;
    };
    // Empty pieces are kept. An empty separator cuts between characters, an empty text gives no
    // pieces, and a trailing separator leaves a final empty piece.
    const std::vector<Case> cases = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"abc", "", {"a", "b", "c"}},
        {"", ",", {}},
        {",x,", ",", {"", "x", ""}},
        {"aXYbXY", "XY", {"a", "b", ""}},
        {"no sep", ";", {"no sep"}},
    };
    for (const Case& c : cases) {
        // Each split replaces the contents of the same array; the padded, lower-case destination
        // name still finds PARTS$.
        ASSERT_TRUE(split_into_array(t, m, c.text, c.separator, " parts$ ")) << c.text;
        const ArrayRecord& a = *t.find_array("PARTS$");
        EXPECT_EQ(a.strings, c.pieces) << c.text;
        EXPECT_EQ(a.lower1, 0);
        // The bounds run from 0 to one less than the piece count, so the empty text gives upper
        // bound -1.
        EXPECT_EQ(a.upper1, static_cast<int32_t>(c.pieces.size()) - 1);
    }
    // A destination without $ is not a string array, so it is refused; the message names it
    // trimmed.
    EXPECT_FALSE(split_into_array(t, m, "a,b", ",", " parts "));
    EXPECT_EQ(m.lines,
              std::vector<std::string>{"Expected destination string array in SPLIT: parts"});
}
