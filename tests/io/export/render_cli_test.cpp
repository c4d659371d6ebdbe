#include "io/export/render_cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "tests/support/temp_dir.h"

namespace {

using namespace qv::render_cli;

TEST(RenderCli, NumbersTextsAndFolders) {
    const std::pair<const char*, int> ints[] = {
        {"12", 12},          {" 7", 7},           {"+5", 5},        {"-3", -3},
        {"abc", 0},          {"", 0},             {"12abc", 12},    {"2147483647", INT_MAX},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"+99999999999", INT_MAX}};
    for (const auto& [text, value] : ints) EXPECT_EQ(read_int(text), value) << text;
    EXPECT_EQ(read_int(nullptr), 0);

    EXPECT_EQ(json_escape("a\"b\\c\td\ne\rf\x01g\x1F\xC3\xA9"),
              "a\\\"b\\\\c\\td\\ne\\rf\\u0001g\\u001f\xC3\xA9");
    EXPECT_EQ(number_text(595.2756), "595.276");
    EXPECT_EQ(number_text(1080), "1080");
    EXPECT_EQ(number_text(1e7), "1e+07");

    const std::pair<const char*, const char*> folders[] = {
        {"a/b/c.idml", "a/b"}, {"/c.idml", "/"}, {"c.idml", "."}, {"", "."},
        {"C:\\x.idml", "C:\\"}, {"C:/d/x.idml", "C:/d"}, {"a\\b.idml", "a"}};
    for (const auto& [path, folder] : folders) EXPECT_EQ(folder_of(path), folder) << path;
}

TEST(RenderCli, FilesReadAndWritten) {
    qv::test::TempDir dir;
    std::string bytes;
    EXPECT_FALSE(read_file("", bytes));
    EXPECT_FALSE(read_file(dir.path(), bytes));  // a folder is not read
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(read_file(fifo, bytes));  // and a FIFO does not block the read

    const std::string out = dir.file("page.png");
    ASSERT_TRUE(write_file(out, "png bytes"));
    ASSERT_TRUE(read_file(out, bytes));
    EXPECT_EQ(bytes, "png bytes");
    EXPECT_FALSE(write_file(dir.file("no/such/folder/page.png"), "x"));
    // A write that fails on a device reports the failure and leaves the device node alone.
    struct stat before {};
    if (::stat("/dev/full", &before) == 0 && ::access("/dev/full", W_OK) == 0) {
        EXPECT_FALSE(write_file("/dev/full", std::string(1 << 16, 'x')));
        struct stat after {};
        EXPECT_EQ(::stat("/dev/full", &after), 0);
    }
}

}  // namespace
