#pragma once
// Draws an SVG document with the renderer and with rsvg-convert (a test-only reference) and
// measures how far the two images lie apart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gfx/image_decoder.h"
#include "tests/render/render_fixture.h"
#include "tests/support/temp_dir.h"

namespace render_test {

struct Diff {
    double mean = 0;       // mean absolute channel difference
    double far_share = 0;  // share of pixels with a channel more than 48 apart
};

inline bool reference_available() {
    return std::system("rsvg-convert --version >/dev/null 2>&1") == 0;
}

// Both drawn on white at size × size; false (with a test failure) when the reference fails.
inline bool diff_with_reference(const std::string& svg, const std::string& name, int size,
                                qv::test::TempDir& dir, Diff& d) {
    std::string file = dir.file(name + ".svg");
    std::string png = dir.file(name + ".png");
    EXPECT_TRUE(qv::test::write_file(file, svg));
    std::string command = "rsvg-convert -b white -o '" + png + "' '" + file + "'";
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << name << ": rsvg-convert failed";
        return false;
    }
    std::string bytes = qv::test::read_file(png);
    auto decoder = gfx::open_image_decoder(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size());
    if (!decoder) {
        ADD_FAILURE() << name;
        return false;
    }
    gfx::RgbaImage reference;
    std::string error;
    if (!decoder->decode_rgba(0, 0, &reference, &error) ||
        reference.width != static_cast<std::uint32_t>(size)) {
        ADD_FAILURE() << name << ": " << error;
        return false;
    }
    auto ours = render_svg(svg, size, size);
    if (!ours.cairo_ok) return false;
    int far = 0;
    d = Diff{};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            auto p = rgba(ours.surface->pixel(x, y));
            const std::uint8_t* q = &reference.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            int worst = 0;
            for (int k = 0; k < 3; ++k) {
                int diff = std::abs((k == 0 ? p.r : k == 1 ? p.g : p.b) - q[k]);
                d.mean += diff;
                worst = std::max(worst, diff);
            }
            far += worst > 48;
        }
    }
    d.mean /= size * size * 3.0;
    d.far_share = static_cast<double>(far) / (size * size);
    return true;
}

}  // namespace render_test
