// Feature lists read straight from the GSUB/GPOS bytes: the header's FeatureList offset, the
// record count, then 6-byte records (tag, offset).
#include "text/shaping/feature_tags.h"

#include <algorithm>

#include "gfx/font_files.h"
#include "gfx/font_table.h"

namespace svgscene {
namespace {

std::uint16_t be16(const std::vector<std::uint8_t>& t, std::size_t at) {
    return static_cast<std::uint16_t>((t[at] << 8) | t[at + 1]);
}

void append_feature_list(const std::vector<std::uint8_t>& table, std::vector<std::string>& out) {
    if (table.size() <= 9) return;
    const std::size_t list = be16(table, 6);
    if (list == 0 || table.size() < list + 2) return;
    const std::size_t count = be16(table, list);
    std::size_t record = list + 2;
    // A count that claims more records than the table holds stops at the last whole record.
    for (std::size_t read = 0; read < count && record + 6 <= table.size(); ++read, record += 6) {
        const bool printable = std::all_of(table.begin() + static_cast<std::ptrdiff_t>(record),
                                           table.begin() + static_cast<std::ptrdiff_t>(record + 4),
                                           [](std::uint8_t b) { return b >= 0x20 && b <= 0x7E; });
        if (printable) out.emplace_back(table.begin() + static_cast<std::ptrdiff_t>(record),
                                        table.begin() + static_cast<std::ptrdiff_t>(record + 4));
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

std::vector<std::string> feature_tags_from_tables(const std::vector<std::uint8_t>& gsub,
                                                  const std::vector<std::uint8_t>& gpos) {
    std::vector<std::string> tags;
    append_feature_list(gsub, tags);
    append_feature_list(gpos, tags);
    std::sort(tags.begin(), tags.end());
    tags.erase(std::unique(tags.begin(), tags.end()), tags.end());
    return tags;
}

std::vector<std::string> font_feature_tags(const std::string& family, int weight, int style) {
    const auto manager = ovrafonts::process_font_mgr();
    if (!manager) return {};
    const ovrafonts::FontStyle font_style{weight, style == 1 || style == 2};
    std::shared_ptr<ovrafonts::Typeface> face =
        manager->match_family_style(family.empty() ? "Sans" : family, font_style);
    if (!face) face = manager->default_typeface(font_style);
    if (!face) return {};
    return feature_tags_from_tables(gfx::copy_font_table(face->file, face->index, kGsub),
                                    gfx::copy_font_table(face->file, face->index, kGpos));
}

}  // namespace svgscene
