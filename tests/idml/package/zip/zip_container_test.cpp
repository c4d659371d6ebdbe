#include "idml/package/zip/zip_container.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

using namespace ucf_zip;
using qv::test::zipfx::entry;
using qv::test::zipfx::mimetype_entry;
using qv::test::zipfx::patch_all;
using qv::test::zipfx::put16_at;
using qv::test::zipfx::put32_at;

namespace {

// mimetype + two small deflated entries, written by our own writer.
std::string small_package(const std::string& second_name = "designmap.xml") {
    auto w = write_idml_archive(
        {mimetype_entry(), entry(second_name, "<Document/>"), entry("Stories/Story_u1.xml", "<Story/>")});
    EXPECT_TRUE(w.ok) << w.error;
    return w.bytes;
}

// Offset of the n-th central directory record of an archive written without comments.
std::size_t central_record(const std::string& bytes, int n) {
    std::size_t p = le32_at(bytes, bytes.size() - 22 + 16);
    for (int i = 0; i < n; ++i)
        p += 46 + le16_at(bytes, p + 28) + le16_at(bytes, p + 30) + le16_at(bytes, p + 32);
    return p;
}

}  // namespace

TEST(ZipContainer, WritesAndReadsBack) {
    std::string big(300000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7919) % 251);
    Entry stored_wish = entry("Resources/Fonts.xml", "<Fonts/>");
    stored_wish.compression = Compression::Stored;  // no blob: written Deflated all the same
    const std::vector<Entry> in{mimetype_entry(), entry("empty.txt", ""), entry("big.bin", big),
                                stored_wish};
    auto w = write_idml_archive(in);
    ASSERT_TRUE(w.ok) << w.error;
    auto r = read_archive(w.bytes, true, nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.entries.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(r.entries[i].path, in[i].path);
        EXPECT_EQ(r.entries[i].data, in[i].data);
        EXPECT_EQ(r.entries[i].crc32, entry_crc32(in[i].data));
        EXPECT_EQ(r.entries[i].compression, i == 0 ? Compression::Stored : Compression::Deflate);
        EXPECT_EQ(r.entries[i].dos_date, 0x5821u);
        EXPECT_EQ(r.entries[i].dos_time, 0x0021u);
        EXPECT_GE(r.entries[i].version_needed, 20);
    }
    EXPECT_EQ(r.entries[0].flags, 0x0800);
    EXPECT_EQ(r.entries[1].original_compressed.size(), 2u);  // an empty raw deflate stream

    // A non-zero date with a zero time keeps the zero time.
    Entry dated = entry("a.xml", "x");
    dated.dos_date = 0x5a21;
    dated.dos_time = 0;
    auto w2 = write_idml_archive({mimetype_entry(), dated});
    auto r2 = read_archive(w2.bytes, true, nullptr);
    ASSERT_TRUE(r2.ok);
    EXPECT_EQ(r2.entries[1].dos_date, 0x5a21u);
    EXPECT_EQ(r2.entries[1].dos_time, 0u);

    // A bare end record is an empty archive, with or without the UCF rules.
    const std::string bare = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    EXPECT_TRUE(read_archive(bare, true, nullptr).ok);
    EXPECT_TRUE(read_archive(bare, false, nullptr).entries.empty());
}

TEST(ZipContainer, EndRecordSearchSkipsFalseHitsInTheComment) {
    std::string bytes = small_package();
    // Give the archive a comment holding a fake end record.
    const std::string fake = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    const std::string comment = "note " + fake + " tail";
    put16_at(bytes, bytes.size() - 2, static_cast<std::uint16_t>(comment.size()));
    auto r = read_archive(bytes + comment, true, nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.entries.size(), 3u);
    // When no hit ends exactly at the end, the nearest one is taken (here: the fake, empty one).
    put16_at(bytes, bytes.size() - 2, 3);
    auto r2 = read_archive(bytes + comment, false, nullptr);
    ASSERT_TRUE(r2.ok) << r2.error;
    EXPECT_TRUE(r2.entries.empty());
}

TEST(ZipContainer, ReaderRefusesBrokenAndUnsupportedArchives) {
    const std::string good = small_package();
    const std::size_t eocd = good.size() - 22;
    const std::size_t c0 = central_record(good, 0), c1 = central_record(good, 1);
    const std::size_t l1 = le32_at(good, c1 + 42);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::string message;
    };
    const std::vector<Case> cases{
        {"too small", [](std::string& b) { b.resize(21); },
         "archive too small (21 bytes, need at least 22 for an end-of-central-directory record)"},
        {"no end record", [&](std::string& b) { b[eocd] = 'X'; },
         "not a ZIP archive: no end-of-central-directory signature found"},
        {"multi-disk", [&](std::string& b) { put16_at(b, eocd + 4, 1); },
         "spanned/multi-disk archives are not supported (disk 1, central directory on disk 0, 3 of "
         "3 entries here)"},
        {"zip64 markers", [&](std::string& b) { put32_at(b, eocd + 12, 0xFFFFFFFF); },
         "zip64 archives are not supported: the end-of-central-directory record carries zip64 "
         "markers (entries=3, cd size=4294967295, cd offset=" +
             std::to_string(c0) + ")"},
        {"directory past the end", [&](std::string& b) { put32_at(b, eocd + 16, 0xFFFFFFF0); },
         "central directory out of bounds (offset 4294967280 + size " +
             std::to_string(eocd - c0) + " > archive size " + std::to_string(good.size()) + ")"},
        {"encrypted", [&](std::string& b) { put16_at(b, c1 + 8, 0x0001); },
         "encrypted archives are not supported: entry 'designmap.xml' has the encryption flag set "
         "(flags 0x00000001)"},
        {"patched data", [&](std::string& b) { put16_at(b, c1 + 8, 0x0020); },
         "patched-data entries are not supported: entry 'designmap.xml'"},
        {"masked directory", [&](std::string& b) { put16_at(b, c1 + 8, 0x2000); },
         "masked central directories are not supported: entry 'designmap.xml'"},
        {"zip64 locator", [&](std::string& b) { put32_at(b, eocd - 20, 0x07064b50); },
         "zip64 archives are not supported: a zip64 end-of-central-directory locator is present "
         "before the EOCD record"},
        {"zip64 sentinel", [&](std::string& b) { put32_at(b, c1 + 24, 0xFFFFFFFF); },
         "zip64 archives are not supported: entry 'designmap.xml' uses zip64 sentinel "
         "sizes/offsets (0xFFFFFFFF)"},
        {"method 12", [&](std::string& b) { put16_at(b, c1 + 10, 12); },
         "unsupported compression method 12 for entry 'designmap.xml' (only Stored=0 and "
         "Deflate=8 are supported)"},
        {"version 4.5", [&](std::string& b) { put16_at(b, c1 + 6, 45); },
         "entry 'designmap.xml' needs ZIP version 45 (>= 4.5); only version 2.0 features "
         "(Stored/Deflate, no zip64) are supported"},
        // Offsets near 4 GiB must not wrap around when the bounds are summed.
        {"local header far away", [&](std::string& b) { put32_at(b, c1 + 42, 0xFFFFFFF0); },
         "entry 'designmap.xml': no local file header at offset 4294967280"},
        {"payload past the end", [&](std::string& b) { put32_at(b, c1 + 20, 0xFFFFFFF0); },
         "entry 'designmap.xml': payload runs past the end of the archive"},
        {"local name differs", [&](std::string& b) { b[l1 + 30] = 'D'; },
         "entry 'designmap.xml': local header name 'Designmap.xml' disagrees with the central "
         "directory"},
        {"crc", [&](std::string& b) { put32_at(b, c1 + 16, 0x12345678); },
         "entry 'designmap.xml': CRC-32 mismatch (header 0x12345678, computed " +
             hex32(entry_crc32("<Document/>")) + ")"},
        {"stored sizes differ",
         [&](std::string& b) { put32_at(b, c0 + 24, 44); },
         "entry 'mimetype': Stored entry has compressed size 43 but uncompressed size 44"},
        {"first entry compressed", [&](std::string& b) { put16_at(b, c0 + 10, 8); },
         "not a UCF package: the 'mimetype' entry must be Stored (method 0), found method 8"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        auto r = read_archive(bytes, true, nullptr);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_TRUE(r.entries.empty()) << c.what;
        EXPECT_EQ(r.error, "ucf_zip: " + c.message) << c.what;
    }
}

TEST(ZipContainer, ReaderRefusesOverlappingEntries) {
    // A stored size stretched over the next local header, or over the central directory: how
    // small archives are made to inflate the same bytes many times.
    auto w = write_idml_archive({mimetype_entry(), entry("a.xml", "<a/>"), entry("b.xml", "<b/>")});
    ASSERT_TRUE(w.ok);
    const std::vector<std::pair<int, std::string>> cases{
        {1, "entry 'b.xml' overlaps entry 'a.xml' in the archive"},
        {2, "entry 'b.xml' overlaps the central directory"},
    };
    for (const auto& [index, message] : cases) {
        std::string bytes = w.bytes;
        const std::size_t c = central_record(bytes, index);
        put32_at(bytes, c + 20, le32_at(bytes, c + 20) + 10);
        auto r = read_archive(bytes, true, nullptr);
        EXPECT_EQ(r.error, "ucf_zip: " + message);
    }
}

TEST(ZipContainer, ReaderRefusesUnsafeAndDuplicateNames) {
    // Each name is written as a same-length safe name, then patched in both headers.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a\\b.xml", "entry path 'a\\b.xml' uses '\\'; ZIP paths must use '/'"},
        {"/etc.xml", "entry path '/etc.xml' must be archive-relative"},
        {"../x.xml", "entry path '../x.xml' must be archive-relative"},
        {"a/..", "entry path 'a/..' must be archive-relative"},
        {"./x.xml", "entry path './x.xml' has an empty or '.' segment"},
        {"a//b.xml", "entry path 'a//b.xml' has an empty or '.' segment"},
        {"C:x.xml", "entry path 'C:x.xml' must be archive-relative"},
        {std::string("a\0b.xml", 7), "entry path 'a\\0b.xml' contains a NUL byte"},
        {"Stories/Story_u1.xml", "duplicate entry path 'Stories/Story_u1.xml'"},
    };
    for (const auto& [name, message] : cases) {
        const std::string placeholder(name.size(), 'q');
        auto w = write_idml_archive({mimetype_entry(), entry(placeholder, "<x/>"),
                                     entry("Stories/Story_u1.xml", "<Story/>")});
        ASSERT_TRUE(w.ok);
        std::string bytes = w.bytes;
        patch_all(bytes, placeholder, name);
        auto r = read_archive(bytes, true, nullptr);
        EXPECT_FALSE(r.ok) << message;
        EXPECT_EQ(r.error, "ucf_zip: " + message);
    }
    // A folder entry's trailing slash is fine.
    EXPECT_EQ(entry_name_problem("META-INF/"), "");
}

TEST(ZipContainer, ReaderRefusesZipBombsBeforeInflating) {
    // 4 MiB of zeros deflate to about 4 KiB: a ratio far beyond any real part.
    const std::string zeros(4u << 20, '\0');
    auto w = write_idml_archive({mimetype_entry(), entry("bomb.xml", zeros)});
    ASSERT_TRUE(w.ok);
    auto r = read_archive(w.bytes, true, nullptr);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find("entry 'bomb.xml' would inflate 4194304 bytes from"), std::string::npos)
        << r.error;
    EXPECT_NE(r.error.find("refusing a likely zip bomb"), std::string::npos);

    // A declared size far above what the stream holds is refused by the ratio before any
    // allocation, not by a failed 4 GiB allocation.
    std::string lying = small_package();
    put32_at(lying, central_record(lying, 1) + 24, 0xFFFFFFF0);
    auto r2 = read_archive(lying, true, nullptr);
    ASSERT_FALSE(r2.ok);
    EXPECT_NE(r2.error.find("refusing a likely zip bomb"), std::string::npos) << r2.error;

    // The total over all loaded entries is capped too; only_names keeps the rest out of it.
    std::vector<Entry> many{mimetype_entry()};
    for (int i = 0; i < 4; ++i) many.push_back(entry("p" + std::to_string(i) + ".xml", std::string(1000, 'x')));
    auto w3 = write_idml_archive(many);
    ReadLimits small;
    small.max_total_inflated = 3000;
    auto r3 = read_archive(w3.bytes, true, nullptr, small);
    ASSERT_FALSE(r3.ok);
    EXPECT_EQ(r3.error,
              "ucf_zip: the archive would inflate to 4043 bytes, over the limit of 3000 bytes; "
              "refusing a likely zip bomb");
    const std::vector<std::string> two{"mimetype", "p1.xml"};
    EXPECT_TRUE(read_archive(w3.bytes, true, &two, small).ok);
    // Ratios below the limit pass.
    EXPECT_TRUE(read_archive(w3.bytes, true, nullptr).ok);
}

TEST(ZipContainer, InflateNoticesStreamsLongerOrShorterThanDeclared) {
    std::string packed, error, out;
    ASSERT_TRUE(deflate_raw("abcdefgh", packed, error));
    struct Case {
        std::uint64_t declared;
        std::string message;
    };
    const std::vector<Case> cases{
        {8, ""},
        {7, "inflated size 8 does not match the declared uncompressed size 7"},
        {5, "raw deflate stream is corrupt or truncated (zlib code -5, produced 6 of 5 bytes)"},
        {9, "inflated size 8 does not match the declared uncompressed size 9"},
    };
    for (const Case& c : cases) {
        error.clear();
        const bool ok = inflate_raw(packed, c.declared, out, error);
        EXPECT_EQ(ok, c.message.empty()) << c.declared;
        EXPECT_EQ(error, c.message);
        if (ok) {
            EXPECT_EQ(out, "abcdefgh");
        }
    }
    EXPECT_FALSE(inflate_raw(packed.substr(0, packed.size() / 2), 8, out, error));
    EXPECT_NE(error.find("corrupt or truncated"), std::string::npos);
}

TEST(ZipContainer, OnlyNamesLoadsThoseEntriesAndSkipsTheirChecks) {
    std::string bytes = small_package();
    put32_at(bytes, central_record(bytes, 2) + 16, 0xDEADBEEF);  // bad CRC on the story
    const std::vector<std::string> names{"mimetype", "designmap.xml"};
    auto r = read_archive(bytes, true, &names);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[1].data, "<Document/>");
    EXPECT_TRUE(r.entries[2].data.empty());
    EXPECT_TRUE(r.entries[2].original_compressed.empty());
    EXPECT_EQ(r.entries[2].crc32, 0xDEADBEEFu);
    EXPECT_FALSE(read_archive(bytes, true, nullptr).ok);
}

TEST(ZipContainer, WriterRefusesBadEntryLists) {
    Entry bad_blob = entry("a.xml", "x");
    bad_blob.original_compressed = "zz";
    bad_blob.crc32 = 1;
    Entry compressed_mimetype = mimetype_entry();
    compressed_mimetype.compression = Compression::Deflate;
    struct Case {
        std::vector<Entry> entries;
        std::string message;
    };
    const std::vector<Case> cases{
        {{}, "cannot write an empty archive: entry 0 must be 'mimetype'"},
        {std::vector<Entry>(65536, mimetype_entry()),
         "too many entries (65536); the non-zip64 limit is 65535"},
        {{entry("designmap.xml", "x")}, "entry 0 must be 'mimetype', got 'designmap.xml'"},
        {{compressed_mimetype}, "the 'mimetype' entry must be Stored (method 0)"},
        {{mimetype_entry("application/epub+zip")},
         "the 'mimetype' entry payload must be the 43-byte string "
         "'application/vnd.adobe.indesign-idml-package' (got 20 bytes)"},
        {{mimetype_entry(), entry("", "x")}, "an entry has an empty path"},
        {{mimetype_entry(), entry("a\\b", "x")}, "entry path 'a\\b' uses '\\'; ZIP paths must use '/'"},
        {{mimetype_entry(), entry("/a", "x")}, "entry path '/a' must be archive-relative"},
        {{mimetype_entry(), entry("..", "x")}, "entry path '..' must be archive-relative"},
        {{mimetype_entry(), entry("a/..", "x")}, "entry path 'a/..' must be archive-relative"},
        {{mimetype_entry(), entry("a/../b", "x")}, "entry path 'a/../b' must be archive-relative"},
        {{mimetype_entry(), entry("./x", "x")}, "entry path './x' has an empty or '.' segment"},
        {{mimetype_entry(), entry("C:x", "x")}, "entry path 'C:x' must be archive-relative"},
        {{mimetype_entry(), entry(std::string("a\0", 2), "x")},
         "entry path 'a\\0' contains a NUL byte"},
        {{mimetype_entry(), entry("a.xml", "x"), entry("a.xml", "y")},
         "duplicate entry path 'a.xml'"},
        {{mimetype_entry(), bad_blob},
         "entry 'a.xml' supplies original_compressed but its CRC-32 does not match its bytes; "
         "drop the blob when the content changes"},
    };
    for (const Case& c : cases) {
        auto w = write_idml_archive(c.entries);
        EXPECT_FALSE(w.ok) << c.message;
        EXPECT_TRUE(w.bytes.empty());
        EXPECT_EQ(w.error, "ucf_zip: " + c.message);
    }
}

TEST(ZipContainer, WriterRefusesOffsetsPastTheLimitInsteadOfCuttingThem) {
    const std::vector<Entry> entries{mimetype_entry(), entry("a.bin", std::string(5000, 'a')),
                                     entry("b.xml", "<b/>")};
    auto full = write_idml_archive(entries);
    ASSERT_TRUE(full.ok);
    for (std::uint64_t limit : {std::uint64_t{60}, std::uint64_t{200}}) {
        WriteLimits limits;
        limits.max_offset = limit;
        auto w = write_archive(entries, kIdmlMediaType, limits);
        EXPECT_FALSE(w.ok) << limit;
        EXPECT_TRUE(w.bytes.empty());
        EXPECT_NE(w.error.find("zip64 is not supported"), std::string::npos) << w.error;
    }
    WriteLimits roomy;
    roomy.max_offset = full.bytes.size() - 22;
    EXPECT_TRUE(write_archive(entries, kIdmlMediaType, roomy).ok);
}

TEST(ZipContainer, WriteBackKeepsStoredBytesOfOtherProducers) {
    qv::test::TempDir dir;
    ASSERT_TRUE(qv::test::zipfx::make_fixtures(dir.path()));
    bool saw_infozip = false;
    for (const char* name : {"stream.idml", "infozip.idml"}) {
        const std::string original = qv::test::read_file(dir.file(name));
        if (original.empty()) continue;  // no zip command on this machine
        saw_infozip |= std::string(name) == "infozip.idml";
        auto r = read_archive(original, true, nullptr);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        // The fixtures carry what they are here for: data descriptors, extra fields.
        const Entry& story = r.entries.back();
        const bool stream = std::string(name) == "stream.idml";
        EXPECT_EQ((story.flags & 0x0008) != 0, stream);
        EXPECT_EQ(story.local_extra.empty(), stream);
        auto w = write_idml_archive(r.entries);
        ASSERT_TRUE(w.ok) << name << ": " << w.error;
        auto again = read_archive(w.bytes, true, nullptr);
        ASSERT_TRUE(again.ok) << again.error;
        ASSERT_EQ(again.entries.size(), r.entries.size());
        for (std::size_t i = 1; i < r.entries.size(); ++i) {
            const Entry& a = r.entries[i];
            const Entry& b = again.entries[i];
            SCOPED_TRACE(std::string(name) + " " + a.path);
            EXPECT_EQ(b.original_compressed, a.original_compressed);
            EXPECT_EQ(b.data, a.data);
            EXPECT_EQ(b.compression, a.compression);
            EXPECT_EQ(b.crc32, a.crc32);
            EXPECT_EQ(b.dos_date, a.dos_date);
            EXPECT_EQ(b.dos_time, a.dos_time);
            EXPECT_EQ(b.flags, a.flags & ~0x0008);
            EXPECT_EQ(b.local_extra, a.local_extra);
            EXPECT_EQ(b.central_extra, a.central_extra);
            EXPECT_EQ(b.version_made_by, a.version_made_by);
            EXPECT_EQ(b.version_needed, a.version_needed);
            EXPECT_EQ(b.internal_attributes, a.internal_attributes);
            EXPECT_EQ(b.external_attributes, a.external_attributes);
        }
        const std::string out = dir.file(std::string("rewritten-") + name);
        ASSERT_TRUE(qv::test::write_file(out, w.bytes));
        EXPECT_EQ(std::system(("unzip -tqq '" + out + "' >/dev/null 2>&1").c_str()), 0) << name;
    }
    if (!saw_infozip) GTEST_SKIP() << "the zip command is not installed";
}

TEST(ZipContainer, PythonDuplicateNamesAreRefusedAtRead) {
    qv::test::TempDir dir;
    ASSERT_TRUE(qv::test::zipfx::make_fixtures(dir.path()));
    auto r = read_archive(qv::test::read_file(dir.file("duplicate.zip")), true, nullptr);
    EXPECT_EQ(r.error, "ucf_zip: duplicate entry path 'designmap.xml'");
}
