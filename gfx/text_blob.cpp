// Building text blobs run by run.
#include "gfx/text_blob.h"

namespace gfx {

TextBlobBuilder::RunStorage TextBlobBuilder::alloc_run(const Font& font, std::size_t count) {
    runs_.push_back({font, std::vector<std::uint16_t>(count), std::vector<GlyphPoint>(count), {},
                     {}});
    TextBlobRun& r = runs_.back();
    return {r.glyphs.data(), r.positions.data(), nullptr, nullptr};
}

TextBlobBuilder::RunStorage TextBlobBuilder::alloc_run_with_text(const Font& font,
                                                                std::size_t count,
                                                                std::size_t text_bytes) {
    RunStorage s = alloc_run(font, count);
    TextBlobRun& r = runs_.back();
    r.text.assign(text_bytes, '\0');
    r.clusters.assign(count, 0);
    s.text = r.text.data();
    s.clusters = r.clusters.data();
    return s;
}

std::shared_ptr<const TextBlob> TextBlobBuilder::make() {
    if (runs_.empty()) return nullptr;
    auto blob = std::make_shared<TextBlob>();
    blob->runs = std::move(runs_);
    runs_.clear();
    return blob;
}

}  // namespace gfx
