// Archives built to exhaust memory: junk after a deflate stream, many entries just under the
// ratio floor, and declared sizes far above what a stream holds. Each is refused cleanly, and the
// memory it costs follows what the archive holds, not what it declares.
#include "idml/package/zip/zip_container.h"

#include <gtest/gtest.h>

#include "tests/idml/package/zip/zip_test_util.h"

using namespace ucf_zip;
using qv::test::zipfx::child_peak_mib;
using qv::test::zipfx::entry;
using qv::test::zipfx::mimetype_entry;
using qv::test::zipfx::padded_entry;
using qv::test::zipfx::put32_at;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Offset of the central record of the last entry of an archive written by our writer.
std::size_t last_central_record(const std::string& bytes, std::size_t entries) {
    std::size_t p = le32_at(bytes, bytes.size() - 22 + 16);
    for (std::size_t i = 0; i + 1 < entries; ++i)
        p += 46 + le16_at(bytes, p + 28) + le16_at(bytes, p + 30) + le16_at(bytes, p + 32);
    return p;
}

}  // namespace

// Bytes after the end of the stream count toward the stored size but are never read: the ratio
// is taken against what the stream used, while inflating.
TEST(ZipHostile, JunkAfterTheStreamDoesNotBuyALargerRatio) {
    const std::string zeros(8u << 20, '\0');  // deflates to about 8 KiB
    Entry padded = padded_entry("Stories/Story_u1.xml", zeros, 12000);
    ASSERT_LT(padded.data.size(), 500 * padded.original_compressed.size());  // passes the stored ratio
    auto w = write_idml_archive({mimetype_entry(), padded});
    ASSERT_TRUE(w.ok) << w.error;
    auto r = read_archive(w.bytes, true, nullptr);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.error, "entry 'Stories/Story_u1.xml': inflates to more than"))
        << r.error;
    EXPECT_TRUE(contains(r.error, "compressed bytes it used (more than 500 times)")) << r.error;
    EXPECT_TRUE(r.entries.empty());

    // The same junk behind a stream of ordinary ratio is harmless.
    std::string text;
    for (int i = 0; i < 60000; ++i) text += std::to_string(i * 7919 % 10007) + ",";
    auto fine = write_idml_archive({mimetype_entry(), padded_entry("a.xml", text, 12000)});
    auto r2 = read_archive(fine.bytes, true, nullptr);
    ASSERT_TRUE(r2.ok) << r2.error;
    EXPECT_EQ(r2.entries[1].data, text);
}

// Entries under the per-entry floor are never checked alone; together they are.
TEST(ZipHostile, ManySmallEntriesAreRatioCheckedTogether) {
    std::vector<Entry> entries{mimetype_entry()};
    for (int i = 0; i < 8; ++i)
        entries.push_back(entry("Spreads/Spread_u" + std::to_string(i) + ".xml",
                                std::string((1u << 20) - 1, ' ')));
    auto w = write_idml_archive(entries);
    ASSERT_TRUE(w.ok) << w.error;
    auto r = read_archive(w.bytes, true, nullptr);
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(contains(r.error, "the archive's entries inflate to 8388643 bytes from"))
        << r.error;
    EXPECT_TRUE(contains(r.error, "stored compressed bytes (more than 500 times)")) << r.error;

    // Padding every small entry with junk gets past the stored sizes, not past what was used.
    std::vector<Entry> padded{mimetype_entry()};
    for (int i = 0; i < 8; ++i)
        padded.push_back(padded_entry("Spreads/Spread_u" + std::to_string(i) + ".xml",
                                      std::string((1u << 20) - 1, ' '), 3000));
    auto w2 = write_idml_archive(padded);
    ASSERT_TRUE(w2.ok) << w2.error;
    auto r2 = read_archive(w2.bytes, true, nullptr);
    ASSERT_FALSE(r2.ok);
    EXPECT_TRUE(contains(r2.error, "used compressed bytes (more than 500 times)")) << r2.error;
}

// A declared size near 2 GiB over a stream of a few bytes (padded to pass the stored ratio) is refused
// without ever holding 2 GiB: the output buffer grows with what the stream yields.
TEST(ZipHostile, DeclaredSizesAreABoundNotAnAllocation) {
    Entry tiny = padded_entry("Stories/Story_u1.xml", "x", (4u << 20) + 400000);
    auto w = write_idml_archive({mimetype_entry(), tiny});
    ASSERT_TRUE(w.ok) << w.error;
    std::string bytes = w.bytes;
    put32_at(bytes, last_central_record(bytes, 2) + 24, 0x7FF00000u);
    const long peak = child_peak_mib([&] {
        auto r = read_archive(bytes, true, nullptr);
        return !r.ok && contains(r.error, "inflated size 1 does not match the declared "
                                          "uncompressed size 2146435072");
    });
    ASSERT_GE(peak, 0) << "the read did not refuse the entry as expected";
    EXPECT_LT(peak, 512) << "MiB at peak";

    // inflate_raw alone: a large declared size costs only what the stream yields.
    std::string stream, error, out;
    ASSERT_TRUE(deflate_raw("abc", stream, error));
    const long alone = child_peak_mib([&] {
        return !inflate_raw(stream, std::uint64_t{3} << 30, out, error) &&
               contains(error, "inflated size 3 does not match");
    });
    ASSERT_GE(alone, 0);
    EXPECT_LT(alone, 512) << "MiB at peak";
}
