// Pages of the real documents rendered by the built quorvel against the golden images kept in
// tests/app/goldens/ (scripts/regen-goldens.sh writes them again on purpose). Pixman picks its
// SIMD paths by CPU, so a few levels per channel are allowed everywhere and a little more on a
// tiny share of pixels (anti-aliased edges).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/image_decoder.h"
#include "gfx/image_encoder.h"
#include "tests/app/quorvel_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLevels = 6;                  // per channel, on every pixel
constexpr double kShareBeyondLevels = 0.002;  // of the page's pixels

struct GoldenPage {
    std::string document;
    int page = 0;
    std::string golden() const {
        return document.substr(0, document.size() - 5) + ".p" + std::to_string(page) + ".png";
    }
};

std::vector<GoldenPage> golden_pages() {
    std::vector<GoldenPage> out;
    std::ifstream list(std::string(QV_GOLDEN_DIR) + "/pages.txt");
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        GoldenPage g;
        if (row >> g.document >> g.page) out.push_back(g);
    }
    return out;
}

bool decode(const std::string& bytes, gfx::RgbaImage& out, std::string& error) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::unique_ptr<gfx::ImageDecoder> decoder = gfx::open_image_decoder(data, bytes.size());
    if (!decoder) {
        error = "not an image";
        return false;
    }
    return decoder->decode_rgba(0, 0, &out, &error);
}

bool write_png(const std::string& path, const gfx::RgbaImage& image) {
    std::vector<std::uint8_t> png;
    if (!gfx::encode_png(image.pixels.data(), image.width, image.height, &png)) return false;
    return qv::test::write_file(path, std::string(png.begin(), png.end()));
}

struct Difference {
    std::uint64_t beyond = 0;  // pixels with a channel more than kLevels away
    int largest = 0;
    gfx::RgbaImage image;      // white where equal, redder the further apart
};

Difference compare(const gfx::RgbaImage& actual, const gfx::RgbaImage& golden) {
    Difference d;
    d.image.width = actual.width;
    d.image.height = actual.height;
    d.image.pixels.assign(actual.pixels.size(), 255);
    for (std::size_t i = 0; i + 3 < actual.pixels.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 4; ++k)
            most = std::max(most, std::abs(int(actual.pixels[i + k]) - int(golden.pixels[i + k])));
        d.largest = std::max(d.largest, most);
        if (most > kLevels) ++d.beyond;
        const auto fade = std::uint8_t(255 - std::min(255, most * 8));
        d.image.pixels[i + 1] = fade;
        d.image.pixels[i + 2] = fade;
    }
    return d;
}

TEST(GoldenPages, RenderAsKept) {
    const std::string real = qv::test::real_idml_dir();
    if (real.empty()) GTEST_SKIP() << "no real fixtures";
    const std::vector<GoldenPage> pages = golden_pages();
    ASSERT_FALSE(pages.empty()) << "no list at " << QV_GOLDEN_DIR << "/pages.txt";
    qv::test::TempDir dir;
    // Outside the scoped folder: the test main keeps the run's temporary folder when a test
    // fails, so the pages named in a failure can be looked at.
    const char* tmp = std::getenv("TMPDIR");
    const std::string kept = std::string(tmp && *tmp ? tmp : "/tmp") + "/golden-pages";
    ::mkdir(kept.c_str(), 0700);
    for (const GoldenPage& g : pages) {
        SCOPED_TRACE(g.golden());
        const std::string actual_path = kept + "/" + g.golden();
        const qv::test::QuorvelOutcome r =
            qv::test::run_quorvel({"--render", real + "/" + g.document, "--page",
                                   std::to_string(g.page), "--size", "540", "--out", actual_path},
                                  dir);
        ASSERT_EQ(r.code, 0) << r.err;
        gfx::RgbaImage actual, golden;
        std::string error;
        ASSERT_TRUE(decode(qv::test::slurp(actual_path), actual, error)) << error;
        const std::string golden_path = std::string(QV_GOLDEN_DIR) + "/" + g.golden();
        if (!decode(qv::test::slurp(golden_path), golden, error)) {
            ADD_FAILURE() << "no golden image at " << golden_path << " (" << error
                          << "); scripts/regen-goldens.sh writes it. This run's page: "
                          << actual_path;
            continue;
        }
        if (actual.width != golden.width || actual.height != golden.height) {
            ADD_FAILURE() << "the page is " << actual.width << " x " << actual.height
                          << ", its golden " << golden.width << " x " << golden.height
                          << "; this run's page: " << actual_path;
            continue;
        }
        const Difference d = compare(actual, golden);
        const auto allowed = std::uint64_t(kShareBeyondLevels * double(actual.width) *
                                           double(actual.height));
        if (d.beyond > allowed) {
            const std::string diff_path = kept + "/" + g.golden() + ".diff.png";
            const bool wrote = write_png(diff_path, d.image);
            ADD_FAILURE() << d.beyond << " pixels differ from the golden by more than " << kLevels
                          << " levels (at most " << allowed << " may; the largest difference is "
                          << d.largest << "). This run's page: " << actual_path
                          << "; difference image: " << (wrote ? diff_path : "not written");
        }
    }
}

}  // namespace
