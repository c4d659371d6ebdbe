// Feature lists read straight from the GSUB/GPOS bytes: the header's FeatureList offset, the
// record count, then 6-byte records (tag, offset).
#include "text/shaping/feature_tags.h"

#include <algorithm>

#include "gfx/typeface.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

std::uint16_t be16(std::string_view t, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(t[at]) << 8) |
                                      static_cast<std::uint8_t>(t[at + 1]));
}

void append_feature_list(std::string_view table, std::vector<std::string>& out) {
    if (table.size() <= 9) return;
    const std::size_t list = be16(table, 6);
    if (list == 0 || table.size() < list + 2) return;
    const std::size_t count = be16(table, list);
    std::size_t record = list + 2;
    // A count that claims more records than the table holds stops at the last whole record.
    for (std::size_t read = 0; read < count && record + 6 <= table.size(); ++read, record += 6) {
        const std::string_view tag = table.substr(record, 4);
        const bool printable = std::all_of(tag.begin(), tag.end(), [](char c) {
            return static_cast<std::uint8_t>(c) >= 0x20 && static_cast<std::uint8_t>(c) <= 0x7E;
        });
        if (printable) out.emplace_back(tag);
    }
}

constexpr std::uint32_t kGsub = 0x47535542;
constexpr std::uint32_t kGpos = 0x47504F53;

}  // namespace

std::string tag_to_string(std::uint32_t tag) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        if (c == '\0') break;
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> feature_tags_from_tables(std::string_view gsub, std::string_view gpos) {
    std::vector<std::string> tags;
    append_feature_list(gsub, tags);
    append_feature_list(gpos, tags);
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    return tags;
}

std::vector<std::string> TextEngine::font_feature_tags(const std::string& family,
                                                       std::int32_t weight,
                                                       std::int32_t style) const {
    TextFont request;
    if (!family.empty()) request.family = family;
    request.weight = weight;
    request.style = style;
    const gfx::Font font = font_for(request);  // kept: the typeface belongs to it
    const std::shared_ptr<const gfx::Typeface>& typeface = font.typeface();
    if (!typeface) return {};
    return feature_tags_from_tables(typeface->table(kGsub), typeface->table(kGpos));
}

std::vector<std::string> font_feature_tags(const std::string& family, std::int32_t weight,
                                           std::int32_t style) {
    // Its own engine, apart from the shared one; never destroyed, as callers may be on any thread
    // until the process ends.
    static const TextEngine* engine = new TextEngine();
    if (!engine->is_usable()) return {};
    return engine->font_feature_tags(family, weight, style);
}

}  // namespace svgscene
