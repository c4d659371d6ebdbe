// Opening packages as other tools leave them: re-zipped without the mimetype entry first (opened
// with a note, saved strictly), entry names that could not be created (kept, noted, never
// created anew), and files that are too large or not files at all.
#include "idml/package/package_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "idml/package/package_scene.h"
#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

using namespace qv::test::zipfx;

namespace {

const std::string kStrictNote = "not a strict UCF package: ";

std::vector<std::string> notes_starting(const idml::PackageScene& p, const std::string& start) {
    std::vector<std::string> found;
    for (const std::string& note : p.table.report.notes)
        if (note.rfind(start, 0) == 0) found.push_back(note);
    return found;
}

std::vector<RawEntry> sound_parts() {
    return {{"META-INF/container.xml", kContainerXml},
            {"designmap.xml", designmap_xml()},
            {"Stories/Story_u1a.xml", story_xml("u1a", "Hello")}};
}

// The entries of a saved package must be those read, the mimetype entry first.
void expect_strict_save_of(const std::string& original, idml::PackageScene& package) {
    const idml::SerializeResult saved = package.serialize_checked(nullptr);
    ASSERT_TRUE(saved.ok) << saved.error;
    const auto before = ucf_zip::read_archive(original, false, nullptr);
    const auto after = ucf_zip::read_archive(saved.bytes, true, nullptr);
    ASSERT_TRUE(after.ok) << after.error;
    ASSERT_EQ(after.entries.size(), before.entries.size());
    EXPECT_EQ(after.entries[0].path, "mimetype");
    EXPECT_EQ(after.entries[0].compression, ucf_zip::Compression::Stored);
    std::vector<std::string> rest_before, rest_after;
    for (const auto& e : before.entries)
        if (e.path != "mimetype") rest_before.push_back(e.path + "=" + e.original_compressed);
    for (std::size_t i = 1; i < after.entries.size(); ++i)
        rest_after.push_back(after.entries[i].path + "=" + after.entries[i].original_compressed);
    EXPECT_EQ(rest_after, rest_before);
    idml::PackageScene reopened;
    ASSERT_TRUE(reopened.load(saved.bytes).ok);
    EXPECT_TRUE(notes_starting(reopened, kStrictNote).empty());
}

}  // namespace

TEST(PackageOpen, RezippedPackagesOpenWithANoteAndSaveStrictly) {
    const RawEntry mimetype{"mimetype", ucf_zip::kIdmlMediaType, false};
    RawEntry compressed = mimetype;
    compressed.deflate = true;
    RawEntry extra = mimetype;
    extra.extra = std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9);
    auto with_mimetype_at = [&](std::size_t at, const RawEntry& m) {
        std::vector<RawEntry> entries = sound_parts();
        entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), m);
        return raw_zip(entries);
    };
    const std::string mt = "\"mimetype\"";
    struct Case {
        const char* what;
        std::string bytes;
        std::string note;
    };
    const std::vector<Case> cases{
        {"after the designmap", with_mimetype_at(2, mimetype),
         kStrictNote + "the first entry is \"META-INF/container.xml\", not " + mt +
             "; the next save writes a strict one (" + mt + " first, stored)"},
        {"last and compressed", with_mimetype_at(3, compressed),
         kStrictNote + "the first entry is \"META-INF/container.xml\", not " + mt + "; the " +
             mt + " entry is compressed; the next save writes a strict one (" + mt +
             " first, stored)"},
        {"first with an extra field", with_mimetype_at(0, extra),
         kStrictNote + "the " + mt + " entry has an extra field; the next save writes a strict "
                                     "one (" + mt + " first, stored)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        idml::PackageScene package;
        const auto r = package.load(c.bytes);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(notes_starting(package, kStrictNote), std::vector<std::string>{c.note});
        EXPECT_EQ(package.part(0)->path, "mimetype");
        EXPECT_TRUE(idml::probe_package(c.bytes).ok);
        expect_strict_save_of(c.bytes, package);
    }

    // Without a mimetype entry it is still not an IDML package.
    const std::string none = raw_zip(sound_parts());
    idml::PackageScene package;
    EXPECT_EQ(package.load(none).error,
              "idml: not an IDML package: the archive has no \"mimetype\" entry");
    EXPECT_EQ(idml::probe_package(none).error, package.load(none).error);
}

// A real package re-zipped with designmap.xml first, read in place.
TEST(PackageOpen, RealRezippedPackageOpensAndSavesStrictly) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML fixtures on this machine";
    const std::string path = dir + "/Starou__SimpleIDML__4-pages-insert-article-1-photo-complex.idml";
    if (::access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "fixture not present";
    idml::PackageScene package;
    const auto r = idml::load_package_file(package, path);
    ASSERT_TRUE(r.ok) << r.error;
    const auto notes = notes_starting(package, kStrictNote);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind(kStrictNote + "the first entry is \"designmap.xml\", not", 0), 0u);
    expect_strict_save_of(qv::test::read_file(path), package);
}

// Names that are safe to read but that no system could be trusted to create: opened, noted,
// written back as they were, never given to a new entry.
TEST(PackageOpen, NamesThatCouldNotBeCreatedAreKeptAndNoted) {
    struct Case {
        std::string name;
        std::string problem;
    };
    const std::vector<Case> cases{
        {"Links/\xFF.bin", "entry path 'Links/\\xFF.bin' is not valid UTF-8"},
        {"Links/\xC0\xAF.bin", "entry path 'Links/\\xC0\\xAF.bin' is not valid UTF-8"},
        {"Links/\xE0\x80\xAF.bin", "entry path 'Links/\\xE0\\x80\\xAF.bin' is not valid UTF-8"},
        {"Links/\xED\xA0\x80.bin", "entry path 'Links/\\xED\\xA0\\x80.bin' is not valid UTF-8"},
        {"Links/a\x01.bin", "entry path 'Links/a\\x01.bin' contains a control character"},
        {"Links/a\xC2\x85.bin", "entry path 'Links/a\\xC2\\x85.bin' contains a control character"},
        {"stories/story_u1a.xml",
         "entry path 'stories/story_u1a.xml' differs only in case from 'Stories/Story_u1a.xml'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::vector<RawEntry> entries = sound_parts();
        entries.insert(entries.begin(), RawEntry{"mimetype", ucf_zip::kIdmlMediaType, false});
        entries.push_back({c.name, "data"});
        const std::string bytes = raw_zip(entries);

        const auto read = ucf_zip::read_archive(bytes, true, nullptr);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.name_notes, std::vector<std::string>{c.problem});
        idml::PackageScene package;
        ASSERT_TRUE(package.load(bytes).ok);
        EXPECT_EQ(notes_starting(package, c.problem),
                  std::vector<std::string>{c.problem +
                                           "; the entry is kept as it is, but no new entry or "
                                           "extracted file may take such a name"});
        const auto saved = package.serialize_checked(nullptr);
        ASSERT_TRUE(saved.ok) << saved.error;
        const auto again = ucf_zip::read_archive(saved.bytes, true, nullptr);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.entries.back().path, c.name);

        // The same name for an entry being created is refused.
        std::vector<ucf_zip::Entry> fresh{mimetype_entry(), entry("Stories/Story_u1a.xml", "x"),
                                          entry(c.name, "data")};
        const auto w = ucf_zip::write_idml_archive(fresh);
        EXPECT_FALSE(w.ok);
        EXPECT_EQ(w.error, "ucf_zip: " + c.problem);
    }
    EXPECT_EQ(ucf_zip::entry_name_creation_problem("Links/caf\xC3\xA9 \xF0\x9F\x98\x80.png"), "");
}

TEST(PackageOpen, FilesThatCannotBePackagesAreRefusedBeforeReading) {
    qv::test::TempDir dir;
    const std::string sound = dir.file("sound.idml");
    ASSERT_TRUE(qv::test::write_file(sound, minimal_package()));
    idml::PackageScene package;
    ASSERT_TRUE(idml::load_package_file(package, sound).ok);

    // 3 GiB, sparse: refused from its size alone, without reading or allocating it.
    const std::string huge = dir.file("huge.idml");
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{3} << 30), 0);
    ::close(fd);
    const long peak = child_peak_mib([&] {
        idml::PackageScene p;
        const auto r = idml::load_package_file(p, huge);
        return !r.ok && r.error.find("is too large to open (3221225472 bytes") != std::string::npos;
    });
    ASSERT_GE(peak, 0) << "the file was not refused for its size";
    EXPECT_LT(peak, 512) << "MiB at peak";

    const std::string fifo = dir.file("pipe.idml");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases{
        {dir.file("missing.idml"),
         "idml: cannot open \"" + dir.file("missing.idml") + "\": No such file or directory"},
        {dir.path(), "idml: cannot open \"" + dir.path() + "\": not a regular file"},
        {fifo, "idml: cannot open \"" + fifo + "\": not a regular file"},
    };
    for (const Case& c : cases) {
        idml::PackageScene p;
        EXPECT_EQ(idml::load_package_file(p, c.path).error, c.message);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QV_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QV_UNDER_SANITIZER 1
#endif
#ifndef QV_UNDER_SANITIZER  // sanitizers reserve more address space than the limit allows
// Under a memory limit, a file that cannot be held is an error, not an escaped exception.
TEST(PackageOpen, RunningOutOfMemoryIsAnError) {
    qv::test::TempDir dir;
    const std::string big = dir.file("big.idml");
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);
    ::close(fd);
    const long peak = child_peak_mib([&] {
        struct rlimit limit{std::uint64_t{512} << 20, std::uint64_t{512} << 20};
        ::setrlimit(RLIMIT_AS, &limit);
        idml::PackageScene p;
        const auto r = idml::load_package_file(p, big);
        return !r.ok && r.error.find("not enough memory to open") != std::string::npos;
    });
    EXPECT_GE(peak, 0) << "the open did not end in a clean out-of-memory error";
}
#endif
