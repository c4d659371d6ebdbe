// Decoding a large JPEG at full size and at a small longest side: the DCT scaling should make
// the small decode several times cheaper. And a large PNG decoded to a small longest side row by
// row (or, interlaced, band by band), scaled as the rows arrive.
#include <benchmark/benchmark.h>
#include <png.h>

#include "foundation/image_codec.h"

namespace {

const std::vector<std::uint8_t>& large_jpeg() {
    static const std::vector<std::uint8_t> bytes = [] {
        ovraqv::DecodedImage img;
        img.width = 4000, img.height = 3000;
        img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
        for (std::size_t i = 0; i < img.pixels.size(); ++i)
            img.pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 11));
        std::vector<std::uint8_t> out;
        (void)qv::encode_image(&img, "image/jpeg", 0.85, &out);
        return out;
    }();
    return bytes;
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& bytes = large_jpeg();
    for (auto _ : state) {
        ovraqv::DecodedImage out;
        benchmark::DoNotOptimize(
            qv::decode_image(bytes.data(), bytes.size(), static_cast<int>(state.range(0)), &out));
    }
}
BENCHMARK(BM_DecodeJpeg)->Arg(0)->Arg(1000)->Arg(256)->Unit(benchmark::kMillisecond);

void append_png(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// An 8000 x 8000 RGB gradient PNG, written row by row so that it is never held whole.
std::vector<std::uint8_t> large_png(bool interlaced) {
    constexpr std::uint32_t side = 8000;
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, append_png, nullptr);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    std::vector<std::uint8_t> row(side * 3);
    for (int p = 0; p < passes; ++p)
        for (std::uint32_t y = 0; y < side; ++y) {
            for (std::uint32_t x = 0; x < side; ++x) {
                row[x * 3] = static_cast<std::uint8_t>(x >> 5);
                row[x * 3 + 1] = static_cast<std::uint8_t>(y >> 5);
                row[x * 3 + 2] = static_cast<std::uint8_t>((x + y) >> 6);
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// range(0): interlaced (0 or 1); range(1): the longest side asked for.
void BM_DecodeLargePngScaled(benchmark::State& state) {
    static const std::vector<std::uint8_t> plain = large_png(false);
    static const std::vector<std::uint8_t> interlaced = large_png(true);
    const auto& bytes = state.range(0) ? interlaced : plain;
    for (auto _ : state) {
        ovraqv::DecodedImage out;
        benchmark::DoNotOptimize(
            qv::decode_image(bytes.data(), bytes.size(), static_cast<int>(state.range(1)), &out));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t{8000} * 8000);  // source pixels
}
BENCHMARK(BM_DecodeLargePngScaled)
    ->Args({0, 1024})
    ->Args({0, 256})
    ->Args({1, 1024})
    ->Unit(benchmark::kMillisecond);

}  // namespace
