// Atomic file replacement: the destination holds the new bytes or keeps the old ones, and no
// temporary file is left behind either way.

#include "platform/atomic_write.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace platform {
namespace {

std::size_t entries(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(AtomicWrite, WritesAndReplacesKeepingPermissions) {
    qv::test::TempDir dir;
    const std::string path = dir.file("a.png");
    std::string error = "stale";
    ASSERT_TRUE(write_file_atomically(path, "one", 3, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(qv::test::read_file(path), "one");
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(write_file_atomically(path, "second", 6, nullptr));
    EXPECT_EQ(qv::test::read_file(path), "second");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_TRUE(write_file_atomically(path, nullptr, 0, nullptr));
    EXPECT_EQ(qv::test::read_file(path), "");
    EXPECT_EQ(entries(dir.path()), 1u);
}

TEST(AtomicWrite, FailuresLeaveTheDestinationAndNoTemporary) {
    qv::test::TempDir dir;
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {dir.file("missing/a.png"), "Could not create a temporary file next to the destination."},
        {dir.file("folder"), "Could not replace the destination file."},  // a folder is there
        {"", "The destination is not a file."},
    };
    std::filesystem::create_directory(dir.file("folder"));
    std::filesystem::create_directory(dir.file("folder/inside"));
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(write_file_atomically(c.path, "x", 1, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    EXPECT_EQ(entries(dir.path()), 1u);  // only "folder"
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder/inside")));
}

}  // namespace
}  // namespace platform
