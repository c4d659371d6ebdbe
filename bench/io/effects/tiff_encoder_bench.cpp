// TIFF encoding speed in bytes of RGBA per second: our LZW encoder against libtiff writing the
// same pixels with LZW compression (to a file in the temporary folder), on a page-like image
// (flat areas, gradients and noise).
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "io/effects/tiff_encoder.h"

namespace {

constexpr int kWidth = 1240, kHeight = 1754;  // A4 at 150 dpi

const std::vector<std::uint8_t>& page_pixels() {
    static const std::vector<std::uint8_t> px = [] {
        std::vector<std::uint8_t> p(std::size_t(kWidth) * kHeight * 4, 255);
        std::mt19937 rng(7);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* q = &p[(std::size_t(y) * kWidth + x) * 4];
                if (y > 200 && y < 600) q[0] = std::uint8_t(x * 255 / kWidth), q[1] = std::uint8_t(y);
                if (y > 900 && y < 1300 && x > 100 && x < 1100) q[2] = std::uint8_t(rng());
            }
        return p;
    }();
    return px;
}

void BM_TiffOurs(benchmark::State& state) {
    const auto& px = page_pixels();
    for (auto _ : state) {
        std::string out;
        benchmark::DoNotOptimize(svgexport::encode_tiff(px.data(), kWidth, kHeight, kWidth * 4, 150, out, nullptr));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(px.size()));
}

void BM_TiffLibtiffLzw(benchmark::State& state) {
    const auto& px = page_pixels();
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/qv_tiff_bench.tif";
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8192 / (kWidth * 4) > 0 ? 8192 / (kWidth * 4) : 1);
        for (int y = 0; y < kHeight; ++y)
            TIFFWriteScanline(tif, const_cast<std::uint8_t*>(&px[std::size_t(y) * kWidth * 4]), y, 0);
        TIFFClose(tif);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(px.size()));
}

BENCHMARK(BM_TiffOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiffLibtiffLzw)->Unit(benchmark::kMillisecond);

}  // namespace
