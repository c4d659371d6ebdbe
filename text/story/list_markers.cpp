#include "text/story/list_markers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include "document_ops/text_resources/list_texts.h"
#include "idml/model/page_item_model.h"
#include "idml/model/style_model.h"
#include "text/story/character_attrs.h"
#include "text/story/font_availability.h"
#include "text/story/story_numbers.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kLevels = 9;

// The numbering state of one numbering list during one build. Counts are 64-bit: a story may
// hold more list items than a 32-bit counter takes only in theory, but the snapshot comparison
// must never wrap.
struct ListCounters {
    std::array<std::int32_t, kLevels> last_number{};
    std::array<bool, kLevels> seen{};
    std::array<std::uint64_t, kLevels> count{};
    std::array<std::array<std::uint64_t, kLevels>, kLevels> snapshot{};
    std::array<std::string, kLevels> level_text;
};

std::int32_t clamp_level(std::int32_t level) { return std::clamp(level, 1, kLevels); }

// last + 1 without overflow: the start number may be the largest 32-bit value.
std::int32_t next_number(std::int32_t last) {
    const std::int64_t next = static_cast<std::int64_t>(last) + 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
}

// Whether an item at one of the compared levels was numbered since `level` was last numbered.
bool restart_due(const ListAttrs& list, const ListCounters& c, std::int32_t level) {
    std::int64_t from = 1;
    std::int64_t to = static_cast<std::int64_t>(level) - 1;
    if (list.RestartPolicy == "AfterSpecificLevel") {
        from = std::max<std::int64_t>(1, list.UpperLevel);
        to = list.UpperLevel;
    } else if (list.RestartPolicy == "RangeOfLevels") {
        from = std::max<std::int64_t>(1, list.LowerLevel);
        to = list.UpperLevel;
    }
    to = std::min<std::int64_t>(to, kLevels);
    const auto& snap = c.snapshot[static_cast<std::size_t>(level - 1)];
    for (std::int64_t i = from; i <= to; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        if (snap[k] != c.count[k]) return true;
    }
    return false;
}

std::int32_t choose_number(const ListAttrs& list, const ListCounters& c, std::int32_t level) {
    const auto l = static_cast<std::size_t>(level - 1);
    if (!list.NumberingContinue || !c.seen[l]) return list.NumberingStartAt;
    if (!list.NumberingApplyRestartPolicy) return next_number(c.last_number[l]);
    return restart_due(list, c, level) ? list.NumberingStartAt : next_number(c.last_number[l]);
}

std::string numbered_text(const ListAttrs& list, ListCounters& c, std::int32_t& number) {
    const std::int32_t level = clamp_level(list.NumberingLevel);
    const auto l = static_cast<std::size_t>(level - 1);
    number = choose_number(list, c, level);
    c.last_number[l] = number;
    c.seen[l] = true;
    c.level_text[l] = idml::format_list_number(number, list.NumberingFormat);
    ++c.count[l];
    c.snapshot[l] = c.count;
    return idml::expand_numbering_expression(list.NumberingExpression, c.level_text, level);
}

std::string bullet_marker_text(const ListAttrs& list, bool& glyph_with_font) {
    std::string bullet = idml::bullet_text(list.BulletCharacterType, list.BulletCharacterValue);
    if (bullet.empty()) {
        glyph_with_font = idml::is_glyph_with_font(list.BulletCharacterType);
        bullet = "\xE2\x80\xA2";
    }
    return bullet + idml::expand_text_after(list.BulletsTextAfter);
}

// The four attributes a bullet or numbering character style gives the marker.
void apply_character_style(DocModel& model, const std::string& self, ResolvedTextAttrs& attrs) {
    if (self.empty() || self.find("[No character style]") != std::string::npos) return;
    const PartNodeRef ref = model.find_self(self);
    if (ref.part < 0) return;
    const StyleModel style(PageItemModel(&model, ref.part, ref.node));
    if (!style.node()) return;
    auto given = [&](const char* name) {
        StyleAttr a = style.effective_attr(name);
        return a.found && !a.value.empty() ? std::optional<std::string>(std::move(a.value))
                                           : std::nullopt;
    };
    if (auto v = given("AppliedFont")) attrs.font_family = *v;
    if (auto v = given("FontStyle")) attrs.font_style = *v;
    if (auto v = given("PointSize")) {
        const double size = number_or(*v, 0);
        if (size > 0) attrs.point_size = size;
    }
    if (auto v = given("FillColor")) {
        attrs.fill_color = *v;
        resolve_fill_paint(model, attrs);
    }
}

}  // namespace

bool operator==(const ListMarker& a, const ListMarker& b) {
    return a.text == b.text && a.has_tab == b.has_tab && a.alignment == b.alignment &&
           a.number == b.number && a.glyph_with_font == b.glyph_with_font &&
           a.attrs.same_run_attrs(b.attrs);
}

bool same_marker(const std::shared_ptr<const ListMarker>& a,
                 const std::shared_ptr<const ListMarker>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

bool is_bullet_list(const std::string& list_type) { return list_type == "BulletList"; }
bool is_numbered_list(const std::string& list_type) { return list_type == "NumberedList"; }

std::string marker_alignment_code(const std::string& alignment) {
    if (alignment == "CenterAlign") return "c";
    if (alignment == "RightAlign") return "r";
    return "l";
}

ResolvedTextAttrs marker_attrs(DocModel& model, const ResolvedTextAttrs& base,
                               const ListAttrs& list) {
    ResolvedTextAttrs attrs = base;
    attrs.substitute_family.clear();
    attrs.substitute_style.clear();
    attrs.font_substituted = false;
    attrs.font_missing = false;
    const bool bullet = is_bullet_list(list.BulletsAndNumberingListType);
    apply_character_style(model, bullet ? list.BulletsCharacterStyle : list.NumberingCharacterStyle,
                          attrs);
    if (bullet) {
        if (!list.BulletsFont.empty()) attrs.font_family = list.BulletsFont;
        if (!list.BulletsFontStyle.empty()) attrs.font_style = list.BulletsFontStyle;
    }
    note_font_status(model, attrs);
    return attrs;
}

void build_list_markers(DocModel& model, std::vector<ResolvedParaAttrs>& paragraphs,
                        const std::vector<StoryRun>& runs, const svgscene::AreaMeasure& width) {
    const bool any_list = std::any_of(paragraphs.begin(), paragraphs.end(), [](const auto& p) {
        return is_bullet_list(p.list.BulletsAndNumberingListType) ||
               is_numbered_list(p.list.BulletsAndNumberingListType);
    });
    if (!any_list) return;

    std::vector<const ResolvedTextAttrs*> base(paragraphs.size(), nullptr);
    for (const StoryRun& run : runs) {
        if (run.paragraph < base.size() && !base[run.paragraph]) base[run.paragraph] = &run.attrs;
    }
    const ResolvedTextAttrs no_run;
    std::map<std::string, ListCounters> lists;

    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        ResolvedParaAttrs& para = paragraphs[i];
        const ListAttrs& list = para.list;
        const bool bullet = is_bullet_list(list.BulletsAndNumberingListType);
        if ((!bullet && !is_numbered_list(list.BulletsAndNumberingListType)) ||
            para.continues_after_table)
            continue;
        ListMarker marker;
        marker.attrs = marker_attrs(model, base[i] ? *base[i] : no_run, list);
        std::string text;
        if (bullet) {
            text = bullet_marker_text(list, marker.glyph_with_font);
            marker.alignment = marker_alignment_code(list.BulletsAlignment);
        } else {
            text = numbered_text(list, lists[list.AppliedNumberingList], marker.number);
            marker.alignment = marker_alignment_code(list.NumberingAlignment);
        }
        marker.has_tab = text.find('\t') != std::string::npos;
        std::erase(text, '\t');
        marker.text = std::move(text);
        if (marker.text.empty() && !marker.has_tab) continue;
        para.marker_width = width ? width(marker.text, marker.attrs.area_font()) : 0;
        para.list_marker = std::make_shared<const ListMarker>(std::move(marker));
    }
}

}  // namespace idml::proxy
