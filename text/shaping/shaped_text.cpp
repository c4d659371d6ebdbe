// Turning captured runs into text-blob runs.
#include "text/shaping/shaped_text.h"

#include <algorithm>

#include "gfx/utf8.h"

namespace svgscene {

void ShapedText::add_to_blob(gfx::TextBlobBuilder& builder, float x, float y,
                             const std::string* text) const {
    for (const CapturingRunHandler::Run& r : runs) {
        const std::size_t n = r.glyphs.size();
        if (n == 0) continue;
        const auto first = std::size_t(std::max(r.first_byte, 0));
        const auto end = std::size_t(std::max(r.end_byte, 0));
        bool with_text = text && r.clusters.size() == n && !(r.bidi_level & 1) && end > first &&
                         end <= text->size() && gfx::valid_utf8(text->data() + first, end - first);
        if (with_text)
            for (std::uint32_t c : r.clusters) with_text = with_text && c >= first && c < end;
        gfx::TextBlobBuilder::RunStorage s =
            with_text ? builder.alloc_run_with_text(r.font, n, end - first)
                      : builder.alloc_run(r.font, n);
        std::copy(r.glyphs.begin(), r.glyphs.end(), s.glyphs);
        for (std::size_t i = 0; i < n; ++i)
            s.positions[i] = {r.positions[i].x + x, r.positions[i].y + y};
        if (with_text) {
            std::copy(text->begin() + std::ptrdiff_t(first), text->begin() + std::ptrdiff_t(end),
                      s.text);
            for (std::size_t i = 0; i < n; ++i) s.clusters[i] = r.clusters[i] - std::uint32_t(first);
        }
    }
}

void ShapedText::add_to_blob_as_one_cluster(gfx::TextBlobBuilder& builder, float x, float y,
                                            const std::string& text) const {
    if (runs.size() != 1 || text.empty()) {
        add_to_blob(builder, x, y, nullptr);
        return;
    }
    const CapturingRunHandler::Run& r = runs.front();
    const std::size_t n = r.glyphs.size();
    if (n == 0) return;
    gfx::TextBlobBuilder::RunStorage s = builder.alloc_run_with_text(r.font, n, text.size());
    std::copy(r.glyphs.begin(), r.glyphs.end(), s.glyphs);
    std::copy(text.begin(), text.end(), s.text);
    for (std::size_t i = 0; i < n; ++i) {
        s.positions[i] = {r.positions[i].x + x, r.positions[i].y + y};
        s.clusters[i] = 0;
    }
}

}  // namespace svgscene
