// Folder listing: kinds and UTF-8 names of real entries, and the failures callers tell apart.
#include "idml/package/folder_listing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

std::map<std::string, int> list(const std::string& path) {
    std::map<std::string, int> out;
    idml::FolderListing* listing = idml::folder_open(path.c_str());
    if (!listing) return out;
    while (const idml::FolderEntry* e = idml::folder_next(listing)) out[e->name] = e->kind;
    EXPECT_EQ(idml::folder_close(listing), 0);
    return out;
}

}  // namespace

TEST(FolderListing, ListsKindsAndUtf8Names) {
    qv::test::TempDir dir;
    ASSERT_TRUE(qv::test::write_file(dir.file("Bild \xc3\xa4\xc3\xb6.png"), "x"));
    std::filesystem::create_directory(dir.file("Links"));
    std::filesystem::create_symlink("Links", dir.file("shortcut"));
    ASSERT_TRUE(qv::test::write_file(dir.file("bad\xff.tif"), "x"));  // not UTF-8
    const std::map<std::string, int> expected{
        {".", 4}, {"..", 4}, {"Bild \xc3\xa4\xc3\xb6.png", 8}, {"Links", 4}, {"shortcut", 10},
        {"", 8}};
    EXPECT_EQ(list(dir.path()), expected);
    EXPECT_EQ(list(dir.path() + "/"), expected);
}

TEST(FolderListing, FailuresSetErrno) {
    qv::test::TempDir dir;
    ASSERT_TRUE(qv::test::write_file(dir.file("file.txt"), "x"));
    const std::string missing = dir.file("missing"), file = dir.file("file.txt");
    const char* paths[] = {nullptr, "", "\xff\xfe", missing.c_str(), file.c_str()};
    for (const char* path : paths) {
        errno = 0;
        EXPECT_EQ(idml::folder_open(path), nullptr) << (path ? path : "(null)");
        EXPECT_EQ(errno, 2) << (path ? path : "(null)");
    }
    EXPECT_EQ(idml::folder_next(nullptr), nullptr);
    EXPECT_EQ(idml::folder_close(nullptr), -1);
    if (geteuid() != 0) {  // permissions do not bind the superuser
        const std::string locked = dir.file("locked");
        std::filesystem::create_directory(locked);
        chmod(locked.c_str(), 0);
        errno = 0;
        EXPECT_EQ(idml::folder_open(locked.c_str()), nullptr);
        EXPECT_EQ(errno, 13);
        chmod(locked.c_str(), 0700);
    }
}

TEST(FolderListing, NamesThatDoNotFitComeBackEmpty) {
    const struct {
        std::string name;
        bool kept;
    } cases[] = {{std::string(1023, 'a'), true},
                 {std::string(1024, 'a'), false},
                 {"\xe2\x82", false},          // cut short
                 {"\xc0\xaf", false},          // overlong
                 {"\xed\xa0\x80", false},      // surrogate
                 {"\xf0\x9f\x93\x84.pdf", true}};
    for (const auto& c : cases) {
        idml::FolderEntry entry;
        entry.name[0] = 'x';
        idml::set_folder_entry_name(entry, c.name.data(), c.name.size());
        EXPECT_EQ(std::string(entry.name), c.kept ? c.name : "") << c.name.size();
    }
}
