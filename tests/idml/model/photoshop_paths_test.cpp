// Photoshop paths read from hand-built JPEG (split APP13 segments), PSD, PSB and TIFF bytes in
// both byte orders; path records, the clipping path name as image editors store it, choosing a
// path; and truncation at every offset, which never crashes and only ever adds paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/photoshop_paths.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void be16(Bytes& b, std::uint32_t v) { b.push_back((v >> 8) & 0xff), b.push_back(v & 0xff); }
void be32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back((v >> s) & 0xff);
}
void le16(Bytes& b, std::uint32_t v) { b.push_back(v & 0xff), b.push_back((v >> 8) & 0xff); }
void le32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s <= 24; s += 8) b.push_back((v >> s) & 0xff);
}
void text(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }
std::uint32_t fixed(double v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 16777216.0)); }

// A knot record with the same point for both controls and the anchor unless given.
void knot(Bytes& b, std::uint32_t selector, double x, double y, double bx = -1, double by = -1) {
    if (bx < 0) bx = x, by = y;
    be16(b, selector);
    be32(b, fixed(by)), be32(b, fixed(bx));
    be32(b, fixed(y)), be32(b, fixed(x));
    be32(b, fixed(y)), be32(b, fixed(x));
}
void length_record(Bytes& b, std::uint32_t selector, std::uint32_t count) {
    be16(b, selector), be16(b, count);
    b.insert(b.end(), 22, 0);
}
void other_record(Bytes& b, std::uint32_t selector) {
    be16(b, selector);
    b.insert(b.end(), 24, 0);
}

// A closed square path of four knots.
Bytes square_path(double inset = 0.1) {
    Bytes d;
    other_record(d, 6);  // path fill rule
    length_record(d, 0, 4);
    knot(d, 1, inset, inset);
    knot(d, 1, 1 - inset, inset);
    knot(d, 2, 1 - inset, 1 - inset);
    knot(d, 2, inset, 1 - inset);
    return d;
}

void block(Bytes& out, std::uint16_t id, const std::string& name, const Bytes& data) {
    text(out, "8BIM");
    be16(out, id);
    out.push_back(static_cast<std::uint8_t>(name.size()));
    text(out, name);
    if (name.size() % 2 == 0) out.push_back(0);
    be32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2) out.push_back(0);
}

// Resource 2999 as image editors write it: a Pascal string, the flatness (16.16) and the fill
// rule.
Bytes clipping_name(const std::string& name) {
    Bytes d;
    d.push_back(static_cast<std::uint8_t>(name.size()));
    text(d, name);
    be32(d, 0x00010000);
    be16(d, 0);
    return d;
}

// Three paths and the clipping path's name.
Bytes resources() {
    Bytes r;
    block(r, 1005, "", Bytes(16, 0));
    block(r, 2000, "Outline", square_path());
    block(r, 2001, "Inner", square_path(0.3));
    block(r, 2999, "", clipping_name("Inner"));
    block(r, 2002, "Third", square_path(0.2));
    return r;
}

Bytes jpeg(const Bytes& res, std::size_t pieces) {
    Bytes j{0xFF, 0xD8, 0xFF, 0xE0};
    be16(j, 16);
    text(j, "JFIF");
    j.insert(j.end(), 10, 0);
    // A foreign APP13 segment, skipped.
    j.push_back(0xFF), j.push_back(0xED);
    be16(j, 2 + 8);
    text(j, "Adobe_CM");
    const std::size_t part = (res.size() + pieces - 1) / pieces;
    for (std::size_t at = 0; at < res.size(); at += part) {
        const std::size_t n = std::min(part, res.size() - at);
        j.push_back(0xFF), j.push_back(0xED);
        be16(j, static_cast<std::uint32_t>(2 + 14 + n));
        text(j, "Photoshop 3.0");
        j.push_back(0);
        j.insert(j.end(), res.begin() + at, res.begin() + at + n);
    }
    j.push_back(0xFF), j.push_back(0xDA);
    be16(j, 4);
    j.push_back(0), j.push_back(0);
    j.push_back(0xFF), j.push_back(0xD9);
    return j;
}

Bytes psd(const Bytes& res, std::uint32_t version, std::uint32_t colour_bytes) {
    Bytes p;
    text(p, "8BPS");
    be16(p, version);
    p.insert(p.end(), 6, 0);
    be16(p, 3), be32(p, 4), be32(p, 4), be16(p, 8), be16(p, 3);
    be32(p, colour_bytes);
    p.insert(p.end(), colour_bytes, 7);
    be32(p, static_cast<std::uint32_t>(res.size()));
    p.insert(p.end(), res.begin(), res.end());
    be32(p, 0);
    be16(p, 0);
    p.insert(p.end(), 48, 0);
    return p;
}

Bytes tiff(const Bytes& res, bool little, std::uint32_t type = 7) {
    Bytes t;
    auto u16 = [&](std::uint32_t v) { little ? le16(t, v) : be16(t, v); };
    auto u32 = [&](std::uint32_t v) { little ? le32(t, v) : be32(t, v); };
    text(t, little ? "II" : "MM");
    u16(42);
    u32(8);
    u16(2);
    u16(256), u16(4), u32(1), u32(4);  // ImageWidth
    u16(34377), u16(type), u32(static_cast<std::uint32_t>(res.size())), u32(8 + 2 + 24 + 4);
    u32(0);
    t.insert(t.end(), res.begin(), res.end());
    return t;
}

idml::PsdPathSet read(const Bytes& b) { return idml::read_psd_paths(b.data(), b.size()); }

}  // namespace

TEST(PhotoshopPaths, EveryContainerGivesThePathsAndTheClippingName) {
    const Bytes res = resources();
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"jpeg in one segment", jpeg(res, 1)},
        {"jpeg split over three segments", jpeg(res, 3)},
        {"psd with 768 bytes of colour data", psd(res, 1, 768)},
        {"psb", psd(res, 2, 0)},
        {"tiff little-endian", tiff(res, true)},
        {"tiff big-endian", tiff(res, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const idml::PsdPathSet set = read(c.bytes);
        ASSERT_EQ(set.paths.size(), 3u);
        EXPECT_EQ(set.paths[0].name, "Outline");
        EXPECT_EQ(set.paths[0].resource_id, 2000);
        EXPECT_EQ(set.paths[2].name, "Third");
        EXPECT_EQ(set.clipping_path_name, "Inner");
        ASSERT_EQ(set.paths[1].subpaths.size(), 1u);
        const idml::PsdSubpath& sp = set.paths[1].subpaths[0];
        EXPECT_TRUE(sp.closed);
        ASSERT_EQ(sp.knots.size(), 4u);
        EXPECT_NEAR(sp.knots[1].anchor_x, 0.7, 1e-6);
        EXPECT_NEAR(sp.knots[1].anchor_y, 0.3, 1e-6);
    }
    // The named clipping path is found without a requested name.
    const idml::PsdPathChoice choice = idml::psd_path_geometry(read(jpeg(res, 2)), "", false);
    EXPECT_TRUE(choice.found);
    EXPECT_EQ(choice.name, "Inner");
    EXPECT_EQ(choice.index, 1);
}

TEST(PhotoshopPaths, ContainersThatDoNotQualify) {
    const Bytes res = resources();
    // Segments after the start of scan are not looked at.
    Bytes late{0xFF, 0xD8, 0xFF, 0xDA};
    be16(late, 4);
    late.push_back(0), late.push_back(0);
    const Bytes tail = jpeg(res, 1);
    late.insert(late.end(), tail.begin() + 2, tail.end());
    EXPECT_TRUE(read(late).paths.empty());
    EXPECT_TRUE(read(tiff(res, true, 3)).paths.empty());  // SHORT is not the Photoshop tag
    EXPECT_TRUE(read(Bytes{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0}).paths.empty());
    EXPECT_TRUE(idml::read_psd_paths(nullptr, 100).paths.empty());
    // A tag of four bytes or fewer is read from the entry itself.
    Bytes t{'I', 'I', 42, 0};
    le32(t, 8);
    le16(t, 1);
    le16(t, 34377), le16(t, 1), le32(t, 4);
    text(t, "abcd");
    le32(t, 0);
    std::size_t offset = 99, length = 99;
    ASSERT_TRUE(idml::tiff_photoshop_resources(t.data(), t.size(), offset, length));
    EXPECT_EQ(offset, 8u + 2 + 8);
    EXPECT_EQ(length, 4u);
}

TEST(PhotoshopPaths, PathRecords) {
    {
        SCOPED_TRACE("knots without a length record: one implicit subpath");
        Bytes d;
        knot(d, 2, 0, 0), knot(d, 1, 1, 0), knot(d, 1, 1, 1);
        const auto subs = idml::parse_psd_path_records(d.data(), d.size());
        ASSERT_EQ(subs.size(), 1u);
        EXPECT_TRUE(subs[0].closed);
        EXPECT_EQ(subs[0].knots.size(), 3u);
    }
    {
        SCOPED_TRACE("two knots announced, three follow");
        Bytes d;
        length_record(d, 3, 2);
        knot(d, 4, 0, 0), knot(d, 5, 1, 0), knot(d, 1, 1, 1);
        const auto subs = idml::parse_psd_path_records(d.data(), d.size());
        ASSERT_EQ(subs.size(), 2u);
        EXPECT_FALSE(subs[0].closed);
        EXPECT_EQ(subs[0].knots.size(), 2u);
        EXPECT_TRUE(subs[1].closed);
        EXPECT_EQ(subs[1].knots.size(), 1u);
    }
    {
        SCOPED_TRACE("fill rules and clipboard only: no path");
        Bytes d;
        other_record(d, 6), other_record(d, 7), other_record(d, 8);
        Bytes r;
        block(r, 2000, "Empty", d);
        EXPECT_TRUE(idml::parse_image_resource_blocks(r.data(), r.size()).paths.empty());
    }
    {
        SCOPED_TRACE("a corrupt count reserves little and reads what is there");
        Bytes d;
        length_record(d, 0, 65535);
        knot(d, 1, 0.5, 0.5);
        const auto subs = idml::parse_psd_path_records(d.data(), d.size());
        ASSERT_EQ(subs.size(), 1u);
        EXPECT_LE(subs[0].knots.capacity(), 4096u);
    }
    {
        SCOPED_TRACE("a block reaching past the end stops the reading, earlier paths stay");
        Bytes r;
        block(r, 2000, "Kept", square_path());
        Bytes bad;
        block(bad, 2001, "Lost", square_path());
        bad[4 + 2 + 1 + 4 + 1 + 3] = 0xff;  // the data size's low byte
        r.insert(r.end(), bad.begin(), bad.end());
        const auto set = idml::parse_image_resource_blocks(r.data(), r.size());
        ASSERT_EQ(set.paths.size(), 1u);
        EXPECT_EQ(set.paths[0].name, "Kept");
    }
}

TEST(PhotoshopPaths, ClippingPathNameIsAPascalString) {
    const Bytes d = clipping_name("Path 1");
    EXPECT_EQ(idml::parse_clipping_path_name(d.data(), d.size()), "Path 1");
    // Name bytes stay as stored, so they compare equal to the stored path names.
    const Bytes accented = clipping_name("Caf\xe9");
    EXPECT_EQ(idml::parse_clipping_path_name(accented.data(), accented.size()), "Caf\xe9");
    const Bytes short_data{10, 'a', 'b'};
    EXPECT_EQ(idml::parse_clipping_path_name(short_data.data(), short_data.size()), "");
    EXPECT_EQ(idml::parse_clipping_path_name(nullptr, 0), "");
}

TEST(PhotoshopPaths, ChoosingAPath) {
    idml::PsdPathSet set = read(psd(resources(), 1, 0));
    struct Case {
        const char* requested;
        bool first_when_unnamed;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        {"Third", false, true, "Third"},
        {"third", true, false, ""},  // byte-for-byte only
        {"Missing", true, false, ""},
        {"", false, true, "Inner"},  // the clipping path's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        const idml::PsdPathChoice got = idml::psd_path_geometry(set, c.requested, c.first_when_unnamed);
        EXPECT_EQ(got.found, c.found);
        EXPECT_EQ(got.name, c.name);
        if (got.found) {
            ASSERT_EQ(got.geometry.subpaths.size(), 1u);
            EXPECT_FALSE(got.geometry.open[0]);
            EXPECT_EQ(got.geometry.subpaths[0].size(), 4u);
        } else {
            EXPECT_EQ(got.index, -1);
        }
    }
    set.clipping_path_name.clear();
    EXPECT_FALSE(idml::psd_path_geometry(set, "", false).found);
    EXPECT_EQ(idml::psd_path_geometry(set, "", true).name, "Outline");
    // Only single-knot subpaths: nothing to build.
    idml::PsdPathSet lone;
    lone.paths.push_back({"Dot", 2000, {{true, {idml::PsdKnot{}}}}});
    EXPECT_FALSE(idml::psd_path_geometry(lone, "Dot", true).found);

    std::string reason;
    set.clipping_path_name = "Inner";
    EXPECT_EQ(set.choose_path("$ID/", reason)->name, "Inner");
    EXPECT_EQ(set.choose_path("THIRD", reason)->name, "Third");  // letter case ignored here
    EXPECT_EQ(set.choose_path("Nope", reason), nullptr);
    EXPECT_EQ(reason, "the placed image carries no path named \"Nope\" (it has \"Outline\", "
                      "\"Inner\", \"Third\")");
    set.clipping_path_name.clear();
    EXPECT_EQ(set.choose_path("", reason), nullptr);
    EXPECT_EQ(reason, "the wrap names no path (ContourPathName=\"$ID/\") and the image carries 3 "
                      "of them, none of which it clips with");
    EXPECT_EQ(idml::PsdPathSet{}.choose_path("", reason), nullptr);
    EXPECT_EQ(reason, "the placed image carries no Photoshop path at all");
}

TEST(PhotoshopPaths, TruncationAtEveryOffsetOnlyAddsPaths) {
    const Bytes res = resources();
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"jpeg", jpeg(res, 3)},
        {"psd", psd(res, 1, 12)},
        {"psb", psd(res, 2, 0)},
        {"tiff II", tiff(res, true)},
        {"tiff MM", tiff(res, false)},
        {"bare resources", res},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t last = 0;
        for (std::size_t n = 0; n <= c.bytes.size(); ++n) {
            // Exactly n bytes on the heap, so the sanitizers see any read past them.
            const Bytes cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(n));
            const idml::PsdPathSet set = c.bytes == res
                ? idml::parse_image_resource_blocks(cut.data(), cut.size())
                : read(cut);
            EXPECT_GE(set.paths.size(), last) << n;
            last = set.paths.size();
        }
        EXPECT_EQ(last, 3u);
    }
}
