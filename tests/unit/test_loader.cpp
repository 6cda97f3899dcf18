/*
 * Tests expand_imports, which replaces each well-formed IMPORT "name" line with that file's text
 * followed by an empty line. Each test gets a scratch folder, writes scripts into it and expands
 * one of them. A file already on the ImportList is dropped, and the expectations show matching
 * ignores letter case. The tests cover CR LF and LF giving the same text, nested imports resolving
 * against their own folder, malformed lines passing through unchanged, and a missing file reported
 * once. They also cover cycles ending, script_directory, and a SourceMap tracing every expanded
 * line back to its file and line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/loader.h"
#include "driver/source_map.h"
#include "runtime/reporter.h"

using namespace mirvel;
namespace fs = std::filesystem;

namespace {

// Collects every report so a test can count messages and compare their text.
struct Messages : Reporter {
    std::vector<std::string> lines;
    void report(std::string_view m) override { lines.emplace_back(m); }
};

// A scratch folder of script files, removed at the end of the test.
class LoaderTest : public ::testing::Test {
protected:
    // The folder name joins the random seed and the test name so tests get distinct folders.
    // remove_all first clears anything left by an earlier run that stopped early.
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("mirvel_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& name, const std::string& text) {
        fs::path p = root_ / name;
        fs::create_directories(p.parent_path());
        // Binary mode writes "\r\n" byte for byte, so the CR LF tests see real CR bytes.
        std::ofstream(p, std::ios::binary) << text;
    }
    // base ends in "/", so a name appends directly; the missing-file message expects exactly
    // base() + name.
    std::string base() const { return root_.string() + "/"; }

    // The main script goes on the list first, so an import of itself is dropped. Only ASCII A to Z
    // are lowered in that copy of the path.
    std::string expand(const std::string& main_name, Messages& m) {
        std::string path = base() + main_name;
        ImportList imports;
        imports.paths.push_back(path);
        for (char& c : imports.paths[0])
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // script_directory gives the folder that the main script's imports resolve against.
        return expand_imports(read_whole_file(path), script_directory(path), imports, m);
    }

    fs::path root_;
};

}  // namespace

// Leading spaces, keyword case, extra spaces and a missing space before the quote are all
// accepted. lib.mvl is spliced once as "l1\nl2\n" plus an empty line, its other two imports vanish
// without leaving a line, and the unterminated last line "c" gains "\n".
TEST_F(LoaderTest, SplicesImportsOnceWithAnEmptyLineAfterEach) {
    write("main.mvl", "a\n  IMPORT   \"lib.mvl\"  \nb\nimport \"LIB.MVL\"\nImport\"lib.mvl\"\nc");
    write("lib.mvl", "l1\r\nl2\r\n");
    Messages m;
    EXPECT_EQ(expand("main.mvl", m), "a\nl1\nl2\n\nb\nc\n");
    EXPECT_TRUE(m.lines.empty());
}

TEST_F(LoaderTest, CrLfAndLfGiveTheSameText) {
    write("crlf.mvl", "x = 1\r\nprint x\r\n");
    write("lf.mvl", "x = 1\nprint x\n");
    Messages m;
    EXPECT_EQ(expand("crlf.mvl", m), expand("lf.mvl", m));
    EXPECT_EQ(expand("lf.mvl", m), "x = 1\nprint x\n");
}

// a.mvl gives "a\n" then "b\n" plus b's empty line, then a's own empty line. The dropped
// self-import leaves no line at all.
TEST_F(LoaderTest, NestedImportsResolveAgainstTheirOwnFolder) {
    write("main.mvl", "import \"lib/a.mvl\"\nimport \"main.mvl\"\n");
    write("lib/a.mvl", "a\nimport \"b.mvl\"\n");
    write("lib/b.mvl", "b\n");
    Messages m;
    // b.mvl is found beside a.mvl; the main script importing itself is dropped.
    EXPECT_EQ(expand("main.mvl", m), "a\nb\n\n\n");
    // lib/b.mvl and ./lib/b.mvl are different path texts, so both are spliced.
    write("two.mvl", "import \"lib/b.mvl\"\nimport \"./lib/b.mvl\"\n");
    EXPECT_EQ(expand("two.mvl", m), "b\n\nb\n\n");
    EXPECT_TRUE(m.lines.empty());
}

// Unquoted, unterminated, bare, tab-indented and "important" lines stay as text. The first missing
// file's line is removed and reported; the repeat is removed silently.
TEST_F(LoaderTest, MalformedImportsPassThroughAndMissingFilesAreReported) {
    write("main.mvl",
          "import lib.mvl\nimport \"\nimport\n\timport \"x.mvl\"\nimportant = 1\nimport "
          "\"nope.mvl\"\n"
          "import \"nope.mvl\"\n");
    write("empty.mvl", "");
    Messages m;
    EXPECT_EQ(expand("main.mvl", m),
              "import lib.mvl\nimport \"\nimport\n\timport \"x.mvl\"\nimportant = 1\n");
    ASSERT_EQ(m.lines.size(), 1u);  // the second import of the same missing file is dropped
    EXPECT_EQ(m.lines[0], "Import error: Could not read file \"" + base() + "nope.mvl\"");
}

// Each file imports the next and f0, so the chain reaches f199 once and every later f0 import is
// dropped: line0 appears only at the start.
TEST_F(LoaderTest, CyclesAmongManyFilesEnd) {
    // 200 files each importing the next and the first: more than the classic 128.
    for (int i = 0; i < 200; ++i)
        write("f" + std::to_string(i) + ".mvl", "line" + std::to_string(i) + "\nimport \"f" +
                                                    std::to_string((i + 1) % 200) +
                                                    ".mvl\"\nimport \"f0.mvl\"\n");
    Messages m;
    std::string text = expand("f0.mvl", m);
    EXPECT_NE(text.find("line199\n"), std::string::npos);
    EXPECT_EQ(text.find("line0\n"), 0u);
    EXPECT_EQ(text.find("line0\n", 1), std::string::npos);
}

// The separator is kept, either slash counts, and a bare name gives "".
TEST(ScriptDirectory, UpToTheLastSeparator) {
    EXPECT_EQ(script_directory("a/b/c.mvl"), "a/b/");
    EXPECT_EQ(script_directory("a\\c.mvl"), "a\\");
    EXPECT_EQ(script_directory("c.mvl"), "");
}

// Every expanded line maps back to its file and line, through nested imports, a
// byte order mark, a "#!" line and the empty line that follows a spliced file.
TEST_F(LoaderTest, SourceMapNamesTheFileAndLineOfEveryExpandedLine) {
    // The "#!" line becomes an empty line and lib.mvl's byte order mark is stripped, yet both
    // still count as source lines.
    write("main.mvl", "#!/usr/bin/env mirvel\na\nimport \"sub/lib.mvl\"\nb");
    write("sub/lib.mvl", "\xEF\xBB\xBFl1\nimport \"inner.mvl\"\nl3\n");
    write("sub/inner.mvl", "i1\n");
    Messages m;
    ImportList imports;
    imports.paths.push_back("main.mvl");
    SourceMap map;
    const std::string main_text = read_whole_file(base() + "main.mvl");
    // main.mvl is named relatively, so base() is passed as its folder, and "main.mvl" is the name
    // the map reports. Nested files are reported by their resolved paths.
    std::string text = expand_imports(main_text, base(), imports, m, map, "main.mvl");
    EXPECT_EQ(text, "\na\nl1\ni1\n\nl3\n\nb\n");
    map.set_text(text);
    const std::string lib = base() + "sub/lib.mvl";
    const std::string inner = base() + "sub/inner.mvl";
    struct Expected {
        std::string file;
        int32_t line;
        std::string text;
    };
    const Expected expected[] = {
        {"main.mvl", 1, ""}, {"main.mvl", 2, "a"}, {lib, 1, "l1"},      {inner, 1, "i1"},
        {lib, 2, ""},        {lib, 3, "l3"},       {"main.mvl", 3, ""}, {"main.mvl", 4, "b"},
    };
    for (int32_t line = 1; line <= 8; ++line) {
        std::optional<SourceLocation> where = map.locate(line);
        ASSERT_TRUE(where.has_value());
        const Expected& e = expected[line - 1];
        EXPECT_EQ(std::string(where->file), e.file) << line;
        EXPECT_EQ(where->line, e.line) << line;
        EXPECT_EQ(std::string(where->text), e.text) << line;
    }
    // Past the end (the EndOfInput token): the last line.
    EXPECT_EQ(map.locate(99)->line, 4);
    // location_line writes two spaces, "at", file, colon, line, colon, then the text.
    EXPECT_EQ(location_line(*map.locate(8)), "  at main.mvl:4: b");
}
