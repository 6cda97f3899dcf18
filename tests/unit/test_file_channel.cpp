// FileChannel's buffer across its block boundary, reading and writing one file,
// and the conversion of INPUT # numeric items.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>

#include "files/file_channel.h"
#include "files/item_reader.h"

namespace mirvel {
namespace {

class TempPath {
public:
    TempPath() {
        char name[] = "/tmp/mirvel_channel_XXXXXX";
        close(mkstemp(name));
        path_ = name;
    }
    ~TempPath() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::unique_ptr<FileChannel> open_channel(const std::string& path, FileAccess access,
                                          ChannelMode mode) {
    auto file = PlatformFile::open(path, access);
    EXPECT_NE(file, nullptr);
    return std::make_unique<FileChannel>(std::move(file), mode, path);
}

std::string whole(const std::string& path) {
    return read_whole_file(path);
}

// A CR LF whose LF starts the next block of the buffer is still one line end,
// and a long line spans blocks whole.
TEST(FileChannel, LinesAcrossTheBufferBoundary) {
    TempPath tmp;
    const std::string first(FileChannel::kBufferSize - 1, 'a');
    const std::string longest(FileChannel::kBufferSize * 2 + 5, 'b');
    {
        auto out = open_channel(tmp.path(), FileAccess::Write, ChannelMode::Output);
        out->write(first);
        out->line_end();
        out->write(longest);
        out->write("\rlast");
    }
    auto in = open_channel(tmp.path(), FileAccess::Read, ChannelMode::Input);
    EXPECT_EQ(in->read_line(), first);
    EXPECT_EQ(in->read_line(), longest);
    EXPECT_FALSE(in->at_end());
    EXPECT_EQ(in->read_line(), "last");
    EXPECT_TRUE(in->at_end());
    EXPECT_EQ(in->read_line(), "");
}

// Writes land where the position is, after reads and seeks, and are on disk
// once the channel is gone.
TEST(FileChannel, ReadAndWriteOneFile) {
    TempPath tmp;
    auto io = open_channel(tmp.path(), FileAccess::Update, ChannelMode::Binary);
    io->write("0123456789\r\nsecond\r\n");
    EXPECT_EQ(io->position(), 20);
    EXPECT_EQ(io->length(), 20);
    ASSERT_TRUE(io->set_position(2));
    EXPECT_EQ(io->peek(), '2');
    io->skip();
    io->write("ab");  // after a read: at position 3, not at the end of the block read
    EXPECT_EQ(io->position(), 5);
    EXPECT_EQ(io->read_line(), "56789");
    EXPECT_EQ(io->column(), 2);
    io.reset();
    EXPECT_EQ(whole(tmp.path()), "012ab56789\r\nsecond\r\n");
}

TEST(FileChannel, ColumnCountsCharactersSinceTheLastLineEnd) {
    TempPath tmp;
    auto out = open_channel(tmp.path(), FileAccess::Write, ChannelMode::Output);
    out->write("h\xc3\xa9llo");
    EXPECT_EQ(out->column(), 5);
    out->write("x\ny");
    EXPECT_EQ(out->column(), 1);
    out->write_spaces(100);
    EXPECT_EQ(out->column(), 101);
    out->line_end();
    EXPECT_EQ(out->column(), 0);
}

TEST(FileChannel, AppendStartsAtTheEnd) {
    TempPath tmp;
    open_channel(tmp.path(), FileAccess::Write, ChannelMode::Output)->write("abc");
    auto out = open_channel(tmp.path(), FileAccess::Append, ChannelMode::Append);
    EXPECT_EQ(out->position(), 3);
    out->write("d");
    EXPECT_TRUE(out->at_end());
    out.reset();
    EXPECT_EQ(whole(tmp.path()), "abcd");
}

TEST(ItemNumber, DecimalAndBasedForms) {
    const struct {
        const char* item;
        double value;
    } cases[] = {
        {"12", 12},          {"-3.5E2", -350}, {"+4", 4},     {"7d1", 70},    {"2.5D-1", 0.25},
        {".5", 0.5},         {"5.", 5},        {"12abc", 12}, {"1.5.5", 1.5}, {"2E", 2},
        {"2E+", 2},          {"", 0},          {"-", 0},      {".", 0},       {"abc", 0},
        {"&HFF", 255},       {"&hff", 255},    {"&O17", 15},  {"&17", 15},    {"&B101", 5},
        {"&b102", 2},        {"&", 0},         {"&Hxyz", 0},  {"&Q1", 0},     {"&H1G", 1},
        {"1E400", HUGE_VAL},
    };
    for (const auto& c : cases) EXPECT_EQ(item_number(c.item), c.value) << c.item;
}

}  // namespace
}  // namespace mirvel
