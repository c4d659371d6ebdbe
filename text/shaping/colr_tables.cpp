// COLR version 0 layers and CPAL colours, read with bounds checks on every access.
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "gfx/typeface.h"
#include "text/shaping/text_outlines.h"

namespace svgscene {
namespace {

std::uint32_t be16(const std::uint8_t* p) { return std::uint32_t(p[0]) << 8 | p[1]; }
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

ColrTables colr_tables_for(const gfx::Typeface* typeface) {
    if (!typeface) return {};
    // Renderer threads may outline text at once: the map has its own lock.
    static std::mutex lock;
    static auto* tables = new std::unordered_map<std::uint32_t, ColrTables>();
    std::lock_guard<std::mutex> guard(lock);
    auto it = tables->find(typeface->unique_id());
    if (it != tables->end()) return it->second;
    ColrTables t;
    t.colr = typeface->table(gfx::tag4('C', 'O', 'L', 'R'));
    if (!t.colr.empty()) {
        t.has_colr = true;
        t.cpal = typeface->table(gfx::tag4('C', 'P', 'A', 'L'));
    }
    return tables->emplace(typeface->unique_id(), std::move(t)).first->second;
}

bool cpal_color(const std::uint8_t* cpal, std::size_t len, std::uint32_t entry, std::string* fill,
                std::string* opacity) {
    if (!cpal || len < 12) return false;
    const std::uint32_t entries = be16(cpal + 2), palettes = be16(cpal + 4);
    const std::uint32_t records = be16(cpal + 6), records_offset = be32(cpal + 8);
    if (palettes == 0 || entry >= entries || len < 14) return false;
    const std::uint64_t index = std::uint64_t(entry) + be16(cpal + 12);
    if (index >= records) return false;
    const std::uint64_t at = std::uint64_t(records_offset) + 4 * index;
    if (at + 4 > len) return false;
    const std::uint8_t* c = cpal + at;  // blue, green, red, alpha
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c[2], c[1], c[0]);
    if (fill) *fill = text;
    if (opacity) {
        opacity->clear();
        if (c[3] != 255) {
            std::snprintf(text, sizeof text, "%.3g", c[3] / 255.0);
            *opacity = text;
        }
    }
    return true;
}

std::vector<ColrLayer> colr_layers(const std::uint8_t* colr, std::size_t len,
                                   const std::uint8_t* cpal, std::size_t cpal_length,
                                   std::uint16_t glyph) {
    std::vector<ColrLayer> out;
    if (!colr || len < 14) return out;
    const std::uint32_t bases = be16(colr + 2), bases_offset = be32(colr + 4);
    const std::uint32_t layers_offset = be32(colr + 8), layers = be16(colr + 12);
    if (std::uint64_t(bases_offset) + 6ull * bases > len ||
        std::uint64_t(layers_offset) + 4ull * layers > len)
        return out;
    std::uint32_t lo = 0, hi = bases;
    const std::uint8_t* found = nullptr;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        const std::uint8_t* rec = colr + bases_offset + 6ull * mid;
        const std::uint32_t id = be16(rec);
        if (id == glyph) {
            found = rec;
            break;
        }
        if (id < glyph) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (!found) return out;
    const std::uint32_t first = be16(found + 2), count = be16(found + 4);
    if (count == 0 || first + count > layers) return out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* rec = colr + layers_offset + 4ull * (first + i);
        ColrLayer layer;
        layer.glyph = std::uint16_t(be16(rec));
        const std::uint32_t entry = be16(rec + 2);
        layer.text_colour = entry == 0xFFFF ||
                            !cpal_color(cpal, cpal_length, entry, &layer.fill, &layer.opacity);
        if (layer.text_colour) {
            layer.fill.clear();
            layer.opacity.clear();
        }
        out.push_back(std::move(layer));
    }
    return out;
}

}  // namespace svgscene
