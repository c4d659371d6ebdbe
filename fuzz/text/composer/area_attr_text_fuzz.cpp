// Fuzz target for the attribute-text readers of area text (paragraph overrides, tab-stop lists,
// hyphenation exceptions, kinsoku settings, layout grid): whatever the bytes, a reader never
// crashes, a failed read hands back nothing, and what was read writes to a text that reads back
// the same. The bytes go in as they are and, so that the JSON readers see structure rather than
// base64 refusals, once more as the base64 of the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/composer/area_text_attrs.h"
#include "text/composer/area_text_codecs.h"
#include "text/composer/para_override_text.h"
#include "text/composer/tab_stop_text.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void check_para_overrides(const std::string& text) {
    const auto first = svgscene::decode_para_overrides(text);
    require(first.empty() || !first.back().empty());
    // One write and read settles the lossy parts (six decimals, NaN written as 0); from then on
    // the text is stable.
    const auto second = svgscene::decode_para_overrides(svgscene::encode_para_overrides(first));
    const auto third = svgscene::decode_para_overrides(svgscene::encode_para_overrides(second));
    require(third == second);
}

void check_tab_stops(const std::string& text) {
    std::vector<svgscene::AreaTabStop> stops;
    if (!svgscene::parse_tab_stops(text, stops)) {
        require(stops.empty());
        return;
    }
    std::vector<svgscene::AreaTabStop> again;
    require(svgscene::parse_tab_stops(svgscene::format_tab_stops(stops), again));
    require(again == stops);
}

void check_hyphen_exceptions(const std::string& text) {
    const auto map = svgscene::decode_hyphen_exceptions(text);
    if (!map) return;
    const auto again = svgscene::decode_hyphen_exceptions(svgscene::encode_hyphen_exceptions(*map));
    require(map->empty() ? again == nullptr : again && *again == *map);
}

bool same_set(const std::shared_ptr<const svgscene::CodePointSet>& a,
              const std::shared_ptr<const svgscene::CodePointSet>& b) {
    if (!a || !b) return a == b;
    return *a == *b;
}

void check_kinsoku(const std::string& text) {
    svgscene::KinsokuSpec spec;
    if (!svgscene::decode_kinsoku_spec(text, spec)) return;
    require(spec.type >= 0 && spec.type <= 3 && spec.hang_type >= 0 && spec.hang_type <= 2);
    const std::string written = svgscene::encode_kinsoku_spec(spec);
    if (written.empty()) return;
    svgscene::KinsokuSpec again;
    require(svgscene::decode_kinsoku_spec(written, again));
    require(again.type == spec.type && again.hang_type == spec.hang_type &&
            again.bunri_kinshi == spec.bunri_kinshi && again.rensuuji == spec.rensuuji &&
            again.ideographic_space_is_space == spec.ideographic_space_is_space &&
            same_set(again.no_begin, spec.no_begin) && same_set(again.no_end, spec.no_end) &&
            same_set(again.no_separate, spec.no_separate) && same_set(again.hanging, spec.hanging));
}

void check_layout_grid(const std::string& text) {
    svgscene::AreaLayoutGrid grid;
    if (!svgscene::decode_layout_grid(text, grid)) return;
    svgscene::AreaLayoutGrid second;
    require(svgscene::decode_layout_grid(svgscene::encode_layout_grid(grid), second));
    svgscene::AreaLayoutGrid third;
    require(svgscene::decode_layout_grid(svgscene::encode_layout_grid(second), third));
    require(third == second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string encoded = svgscene::base64_encode(text);
    check_para_overrides(text);
    check_para_overrides(encoded);
    check_hyphen_exceptions(text);
    check_hyphen_exceptions(encoded);
    check_tab_stops(text);
    check_kinsoku(text);
    check_layout_grid(text);
    return 0;
}
