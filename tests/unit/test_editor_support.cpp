// The editor files list exactly the interpreter's own keywords and built-ins, so
// highlighting never drifts from the language.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "eval/builtins.h"
#include "parser/parser.h"

using namespace mirvel;

namespace {

// Statement words that are not reserved (a variable may be called "in") but
// are still highlighted as keywords.
const std::set<std::string> kUnreservedKeywords = {"in", "using", "string", "tab", "spc"};
// Reserved words that editors show as constants.
const std::set<std::string> kConstantWords = {"pi",  "tau", "euler", "epsilon", "null",
                                              "inf", "nan", "true",  "false"};

std::string read_file(const std::string& relative) {
    std::ifstream in(std::string(MIRVEL_SOURCE_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> interpreter_keywords() {
    std::set<std::string> words(kUnreservedKeywords);
    for (std::string_view w : reserved_words()) {
        if (!kConstantWords.contains(std::string(w))) words.emplace(w);
    }
    return words;
}

std::set<std::string> interpreter_builtins() {
    std::set<std::string> names;
    for (int32_t id = 0; id < kBuiltinCount; ++id) {
        names.emplace(builtin_name(static_cast<BuiltinId>(id)));
    }
    return names;
}

// Words of every "syn keyword GROUP ..." line.
std::set<std::string> vim_words(const std::string& text, const std::string& group) {
    std::set<std::string> words;
    std::istringstream lines(text);
    std::string line;
    const std::string prefix = "syn keyword " + group + " ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream rest(line.substr(prefix.size()));
        std::string word;
        while (rest >> word) words.insert(word);
    }
    return words;
}

// The alternatives of the match rule of one repository entry of the grammar.
std::set<std::string> grammar_words(const std::string& text, const std::string& entry) {
    const std::regex rule("\"" + entry + R"(":\s*\{[^}]*"match":\s*"\(\?i\)\\\\b\(\?:([^)]*)\))");
    std::smatch found;
    std::set<std::string> words;
    if (!std::regex_search(text, found, rule)) return words;
    std::string alternatives = found[1].str() + "|";
    size_t start = 0;
    for (size_t bar; (bar = alternatives.find('|', start)) != std::string::npos; start = bar + 1) {
        std::string word = alternatives.substr(start, bar - start);
        // JSON-escaped regex escapes: "\\$" stands for "$".
        for (size_t at; (at = word.find("\\\\")) != std::string::npos;) word.erase(at, 2);
        words.insert(word);
    }
    return words;
}

std::set<std::string> constants() {
    return kConstantWords;
}

TEST(EditorSupport, VimListsEveryKeywordAndBuiltin) {
    const std::string vim = read_file("editors/vim/syntax/mirvel.vim");
    ASSERT_FALSE(vim.empty());
    EXPECT_EQ(vim_words(vim, "mirvelKeyword"), interpreter_keywords());
    EXPECT_EQ(vim_words(vim, "mirvelConstant"), constants());
    EXPECT_EQ(vim_words(vim, "mirvelBuiltin"), interpreter_builtins());
}

TEST(EditorSupport, VscodeGrammarListsEveryKeywordAndBuiltin) {
    const std::string grammar = read_file("editors/vscode/syntaxes/mvl.tmLanguage.json");
    ASSERT_FALSE(grammar.empty());
    EXPECT_EQ(grammar_words(grammar, "keywords"), interpreter_keywords());
    EXPECT_EQ(grammar_words(grammar, "constants"), constants());
    EXPECT_EQ(grammar_words(grammar, "builtins"), interpreter_builtins());
}

}  // namespace
