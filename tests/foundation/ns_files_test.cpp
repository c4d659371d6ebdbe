#include "foundation/ns_files.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "tests/foundation/catalogue_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using qv::test::TempDir;

namespace {

ns::Bytes bytes_of(const std::string& s) { return ns::Bytes(s.begin(), s.end()); }

bool has_temp_files(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (platform::is_temp_file_name(e.path().filename().string())) return true;
    return false;
}

const std::string kOpen = "The file \xE2\x80\x9C" "a.json\xE2\x80\x9D could not be opened.";

}  // namespace

TEST(NsFiles, ReadsWholeFilesAndNamesOnlyTheLastComponentOnFailure) {
    TempDir dir;
    ASSERT_TRUE(qv::test::write_file(dir.file("empty"), ""));
    ASSERT_TRUE(qv::test::write_file(dir.file("b.bin"), std::string("x\0y", 3)));

    ns::Error error;
    ns::Bytes bytes{9};
    EXPECT_TRUE(ns::read_file_into(dir.file("empty"), bytes, &error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ns::Data::contentsOfFile(dir.file("b.bin")), bytes_of(std::string("x\0y", 3)));

    bytes = {9};
    EXPECT_FALSE(ns::read_file_into(dir.file("a.json"), bytes, &error));
    EXPECT_EQ(error.localizedDescription, kOpen);
    EXPECT_EQ(error.code, 0);
    EXPECT_TRUE(error.domain.empty());
    EXPECT_EQ(bytes, ns::Bytes{9});  // untouched when the file cannot be opened
    EXPECT_FALSE(ns::read_file_into(dir.file("a.json"), bytes, nullptr));

    // A folder or a pipe is not a file to read (and a pipe must not block the caller).
    ASSERT_TRUE(ns::FileManager::createDirectoryAtPath(dir.file("a.json"), false, nullptr, nullptr));
    EXPECT_TRUE(ns::Data::contentsOfFileWithError(dir.file("a.json"), 0, &error).empty());
    EXPECT_EQ(error.localizedDescription, kOpen);
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_TRUE(ns::Data::contentsOfFile(dir.file("pipe")).empty());
}

TEST(NsFiles, OpenMessageIsTranslated) {
    qv::test::install_test_catalogue();
    qv::apply_ui_language("de");
    ns::Error error;
    (void)ns::Data::contentsOfFileWithError("/nowhere/a.json", 0, &error);
    qv::apply_ui_language("en");
    EXPECT_EQ(error.localizedDescription,
              "Die Datei \xE2\x80\x9E" "a.json\xE2\x80\x9C konnte nicht ge\xC3\xB6" "ffnet werden.");
}

TEST(NsFiles, WritesAtomicallyAndLeavesNoTemporaryFile) {
    TempDir dir;
    const std::string target = dir.file("a.json");
    ASSERT_TRUE(qv::test::write_file(target, "old"));
    fs::permissions(target, fs::perms(0600));
    ns::Error error;
    EXPECT_TRUE(ns::Data::writeToFile(bytes_of("new"), target, true, &error));
    EXPECT_EQ(qv::test::read_file(target), "new");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0600));
    EXPECT_FALSE(has_temp_files(dir.path()));

    EXPECT_TRUE(ns::Data::writeToFile({}, target, false, &error));
    EXPECT_EQ(qv::test::read_file(target), "");

    // The rename cannot replace a folder: the answer is false, the folder stays, no temp remains.
    const std::string folder = dir.file("taken");
    fs::create_directories(folder + "/inside");
    EXPECT_FALSE(ns::Data::writeToFile(bytes_of("x"), folder, true, &error));
    EXPECT_EQ(error.localizedDescription,
              "The file \xE2\x80\x9Ctaken\xE2\x80\x9D could not be saved.");
    EXPECT_TRUE(fs::is_directory(folder + "/inside"));
    EXPECT_FALSE(has_temp_files(dir.path()));

    EXPECT_FALSE(ns::Data::writeToFile(bytes_of("x"), dir.file("missing/b.json"), true, &error));
    EXPECT_FALSE(ns::Data::writeToFile(bytes_of("x"), dir.file("missing/b.json"), false, nullptr));
}

TEST(NsFiles, AttributesOfFilesFoldersAndMissingItems) {
    TempDir dir;
    const std::string file = dir.file("f.txt");
    ASSERT_TRUE(qv::test::write_file(file, "12345"));
    using namespace std::chrono;
    const auto ten_past = sys_seconds(seconds(978307210));  // 2001-01-01 00:00:10 UTC
    fs::last_write_time(file, file_clock::from_sys(ten_past));

    ns::Dict attrs = ns::FileManager::attributesOfItemAtPath(file, nullptr);
    EXPECT_EQ(attrs.objectForKey("NSFileType").stringValue(), "NSFileTypeRegular");
    EXPECT_EQ(attrs.objectForKey("NSFileSize").kind, ns::Any::UInt);
    EXPECT_EQ(attrs.objectForKey("NSFileSize").unsignedIntegerValue(), 5u);
    EXPECT_DOUBLE_EQ(attrs.objectForKey("NSFileModificationDate").doubleValue(), 10.0);

    attrs = ns::FileManager::attributesOfItemAtPath(dir.path(), nullptr);
    EXPECT_EQ(attrs.objectForKey("NSFileType").stringValue(), "NSFileTypeDirectory");
    EXPECT_FALSE(attrs.contains("NSFileSize"));
    EXPECT_TRUE(attrs.contains("NSFileModificationDate"));

    ns::Error error;
    attrs = ns::FileManager::attributesOfItemAtPath(dir.file("gone.idml"), &error);
    EXPECT_TRUE(attrs.empty());
    EXPECT_EQ(error.localizedDescription,
              "The file \xE2\x80\x9Cgone.idml\xE2\x80\x9D doesn\xE2\x80\x99t exist.");

    fs::create_symlink(dir.file("nothing"), dir.file("dangling"));
    EXPECT_FALSE(ns::FileManager::fileExistsAtPath(dir.file("dangling")));
    EXPECT_TRUE(ns::FileManager::fileExistsAtPath(file));
    EXPECT_TRUE(ns::FileManager::fileExistsAtPath(dir.path()));
}

TEST(NsFiles, ListsAndCreatesFolders) {
    TempDir dir;
    ns::Error error;
    EXPECT_TRUE(ns::FileManager::contentsOfDirectoryAtPath(dir.path(), &error).empty());
    EXPECT_TRUE(error.localizedDescription.empty());

    EXPECT_TRUE(ns::FileManager::contentsOfDirectoryAtPath(dir.file("missing"), &error).empty());
    EXPECT_EQ(error.localizedDescription, std::make_error_code(std::errc::no_such_file_or_directory).message());

    EXPECT_FALSE(ns::FileManager::createDirectoryAtPath(dir.file("a/b/c"), false, nullptr, &error));
    EXPECT_TRUE(ns::FileManager::createDirectoryAtPath(dir.file("a/b/c"), true, nullptr, &error));
    EXPECT_TRUE(ns::FileManager::createDirectoryAtPath(dir.file("a/b/c"), false, nullptr, nullptr));
    ASSERT_TRUE(qv::test::write_file(dir.file("a/file"), "x"));
    EXPECT_FALSE(ns::FileManager::createDirectoryAtPath(dir.file("a/file"), true, nullptr, nullptr));

    auto names = ns::FileManager::contentsOfDirectoryAtPath(dir.file("a"), nullptr);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"b", "file"}));
}

TEST(NsFiles, WellKnownFolders) {
    const char* tmp = std::getenv("TMPDIR");
    ASSERT_TRUE(tmp);
    std::string want = tmp;
    if (want.back() != '/') want += '/';
    EXPECT_EQ(ns::temporary_directory(), want);
    EXPECT_EQ(ns::color_profile_directory(), "/usr/share/color/icc");
}
