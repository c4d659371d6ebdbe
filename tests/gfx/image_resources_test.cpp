// The shared Photoshop image-resource walk: name and data padding, the walk's end on foreign
// bytes, and truncation at every offset (never past the end, only whole blocks handed out).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image_resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put_block(Bytes& out, std::uint16_t id, const std::string& name, const Bytes& data) {
    for (char c : std::string("8BIM")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(id >> 8), out.push_back(id & 0xff);
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    if (name.size() % 2 == 0) out.push_back(0);
    const std::uint32_t n = static_cast<std::uint32_t>(data.size());
    for (int s = 24; s >= 0; s -= 8) out.push_back((n >> s) & 0xff);
    out.insert(out.end(), data.begin(), data.end());
    if (n % 2) out.push_back(0);
}

struct Seen {
    std::uint32_t id;
    std::string name;
    std::size_t size;
};

std::vector<Seen> walk(const Bytes& bytes, std::size_t length) {
    std::vector<Seen> seen;
    gfx::walk_image_resources(bytes.data(), length, [&](const gfx::ImageResourceBlock& b) {
        seen.push_back({b.id, std::string(reinterpret_cast<const char*>(b.name), b.name_size),
                        b.data_size});
        return true;
    });
    return seen;
}

}  // namespace

TEST(ImageResources, PaddedNamesAndDataAreSteppedOver) {
    Bytes bytes;
    put_block(bytes, 1005, "", Bytes(16, 1));    // empty name: one pad byte
    put_block(bytes, 2000, "Path 1", Bytes(3, 2));  // even name, odd data: both padded
    put_block(bytes, 2001, "odd", Bytes(4, 3));  // odd name: no pad
    const std::vector<Seen> seen = walk(bytes, bytes.size());
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].id, 1005u);
    EXPECT_EQ(seen[1].name, "Path 1");
    EXPECT_EQ(seen[1].size, 3u);
    EXPECT_EQ(seen[2].id, 2001u);
    EXPECT_EQ(seen[2].name, "odd");
}

TEST(ImageResources, StopsAtForeignBytesAndWhenTheVisitorSaysSo) {
    Bytes bytes;
    put_block(bytes, 1, "a", Bytes(2, 0));
    for (char c : std::string("XXXXxxxxxxxxxxxx")) bytes.push_back(static_cast<std::uint8_t>(c));
    put_block(bytes, 2, "b", Bytes(2, 0));
    EXPECT_EQ(walk(bytes, bytes.size()).size(), 1u);
    Bytes two;
    put_block(two, 1, "a", {});
    put_block(two, 2, "b", {});
    int calls = 0;
    gfx::walk_image_resources(two.data(), two.size(), [&](const gfx::ImageResourceBlock&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1);
    gfx::walk_image_resources(nullptr, 100, [&](const gfx::ImageResourceBlock&) {
        ADD_FAILURE() << "a null buffer has no blocks";
        return true;
    });
}

TEST(ImageResources, TruncationAtEveryOffsetHandsOutOnlyWholeBlocks) {
    Bytes bytes;
    put_block(bytes, 1, "first", Bytes(7, 1));
    put_block(bytes, 2, "", Bytes(30, 2));
    put_block(bytes, 3, "xy", Bytes(1, 3));
    // A data size near 4 GiB must end the walk, not wrap an offset.
    Bytes hostile = bytes;
    put_block(hostile, 4, "", {});
    hostile[hostile.size() - 4] = 0xff, hostile[hostile.size() - 3] = 0xff;
    hostile[hostile.size() - 2] = 0xff, hostile[hostile.size() - 1] = 0xf0;
    EXPECT_EQ(walk(hostile, hostile.size()).size(), 3u);
    std::size_t last = 0;
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        // A copy of exactly n bytes, so a read past the end is caught by the sanitizers.
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        const std::size_t count = walk(cut, cut.size()).size();
        EXPECT_GE(count, last) << n;
        last = count;
    }
    EXPECT_EQ(last, 3u);
}
