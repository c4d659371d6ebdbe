// Type on a path in the projection: the story laid along an item's outline as one `text`
// element whose `textPath` references the item's path, with the options the scene needs to
// place the glyphs and the overset the fit leaves; and the cache of path-story layouts.

#include <cmath>
#include <cstdlib>

#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"
#include "idml/package/new_document/new_document_fonts.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/master_application.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/line_helpers.h"
#include "projection/text/text_path.h"
#include "projection/text/text_styling.h"
#include "text/layout/story_layout_driver.h"
#include "text/story/story_chain_digest.h"
#include "svgscene/core/number_text.h"

namespace idml::proxy {

namespace {

const char* mapped(const std::string& value, std::initializer_list<std::pair<const char*, const char*>> table) {
    for (const auto& [from, to] : table)
        if (value == from) return to;
    return nullptr;
}

std::string without_breaks(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

double stroke_weight(DocModel& model, const PageItemModel& item) {
    const std::string text = resolve_item_attr(model, item, "StrokeWeight").value;
    // A leading number, as the stroke weight is read elsewhere; never under the user's locale.
    double v = 0;
    return svgscene::read_leading_number(text, v) > 0 && std::isfinite(v) ? v : 0;
}

}  // namespace

const StoryLayout* ProxyProjector::text_path_story_layout(DocModel& model, const std::string& story_self) {
    if (story_self.empty()) return nullptr;
    const StoryModel story = model.story_by_self(story_self);
    if (!story.resolves()) return nullptr;
    const std::uint64_t key = story_cache_key(story_layout_key_primary(model, story), !measure);
    if (const auto it = text_path_layouts.find(story_self);
        it != text_path_layouts.end() && it->second.key == key)
        return it->second.layout.get();
    auto layout = std::make_shared<StoryLayout>(layout_story(model, story, area_measure(), true, nullptr));
    // A story shown only on paths has no frame, so the pass stops after resolving its text and
    // runs, short of `composed`: that is all a path needs, and refusing it would never draw
    // such a story.
    const bool text_only = layout->cells.empty() && !layout->run_starts.empty();
    if (!layout->composed && !text_only) {
        text_path_layouts.erase(story_self);
        return nullptr;
    }
    text_path_layouts[story_self] = {key, layout};
    return layout.get();
}

TextPathFit ProxyProjector::text_path_fit(DocModel& model, const std::string& item_self) {
    const PageItemModel item = model.item_by_self(item_self);
    if (!item.resolves()) return {};
    const TextPathInfo info = read_text_path_info(item);
    if (!info.present) return {};
    const StoryLayout* layout = text_path_story_layout(model, info.parent_story);
    if (!layout) return {};
    return fit_text_on_path(item, info, *layout, area_measure());
}

void ProxyProjector::project_text_path(DocModel& model, const PageItemModel& item,
                                       const TextPathInfo& info, const std::string& indent,
                                       std::string& out) {
    const StoryLayout* layout = text_path_story_layout(model, info.parent_story);
    if (!layout) return;
    const ResolvedTextAttrs defaults;
    const ResolvedTextAttrs& base = layout->runs.empty() ? defaults : layout->runs.front().attrs;
    const std::string self = item.attr("Self");
    const bool in_master = !master_context_page.empty();

    std::string tag = indent + "<text";
    append_svg_attr(tag, in_master ? "data-idml-master-self" : "data-idml-self", self);
    append_svg_attr(tag, "data-idml-kind", "TextPath");
    append_svg_attr(tag, "data-idml-story", layout->story_self);
    if (!info.self.empty()) append_svg_attr(tag, "data-idml-text-path", info.self);
    append_svg_attr(tag, "data-ovra-nid", in_master ? master_aux_id(self, master_context_page) + ":textpath"
                                                    : "idmlaux:textpath:" + self);
    append_svg_attr(tag, "id", in_master ? master_text_path_id(self, master_context_page) : text_path_text_id(self));
    append_svg_attr(tag, "font-family", display_family(base));
    if (base.font_substituted) append_svg_attr(tag, "data-ovra-fontsub", "1");
    append_svg_attr(tag, "font-size", number_text(base.effective_size()));
    append_svg_attr(tag, "fill", base.fill_paint);
    append_text_presentation_attrs(tag, base, false);
    append_svg_attr(tag, "xml:space", "preserve");
    if (!info.path_effect.empty()) append_svg_attr(tag, "data-idml-path-effect", info.path_effect);
    if (item.attr("Visible") == "false") append_svg_attr(tag, "display", "none");
    if (item.attr("Locked") == "true") append_svg_attr(tag, "data-ovra-locked", "true");

    // Only text the canvas can map back byte for byte is offered for editing.
    std::string joined;
    bool substituted = false;
    for (const StoryRun& run : layout->runs) {
        joined += strip_soft_hyphens(without_breaks(run.text));
        substituted = substituted || substitute_digits(run.text, run.attrs.digits_type) != run.text;
    }
    if (!substituted && joined == layout->text && !in_master) {
        append_svg_text_attr(tag, "data-ovra-text", joined);
        append_svg_attr(tag, "data-ovra-raw-offset", "0");
    }
    const TextPathFit fit = fit_text_on_path(item, info, *layout, area_measure());
    if (fit.overset) append_svg_attr(tag, "data-idml-overset", "true");
    if (!in_master) {
        const StoryModel story = model.story_by_self(layout->story_self);
        if (story.resolves() && story.indexed_frames().empty())
            model.record_story_overset(layout->story_self, fit.overset, fit.overset_bytes);
    }

    tag += "><textPath";
    append_svg_attr(tag, "xlink:href", "#" + (in_master ? master_text_path_host_id(self, master_context_page)
                                                        : text_path_id(self)));
    if (info.start_bracket != 0) append_svg_attr(tag, "startOffset", number_text(info.start_bracket));
    if (info.end_bracket >= 0) append_svg_attr(tag, "data-ovra-tp-end", number_text(info.end_bracket));
    const TextPathDirection dir = text_path_direction(item, info.flipped);
    append_svg_attr(tag, "data-ovra-tp-dir", dir.reversed ? "back" : "fwd");
    if (dir.closed) append_svg_attr(tag, "data-ovra-tp-wrap", "1");
    const std::string justification = layout->paragraphs.empty() ? std::string() : layout->paragraphs[0].justification;
    if (const char* v = mapped(justification, {{"CenterAlign", "center"}, {"CenterJustified", "center"},
                                               {"RightAlign", "right"}, {"RightJustified", "right"}}))
        append_svg_attr(tag, "data-ovra-tp-justify", v);
    if (const char* v = mapped(info.text_alignment, {{"AscenderTextAlignment", "ascender"},
                                                     {"DescenderTextAlignment", "descender"},
                                                     {"CenterTextAlignment", "center"}}))
        append_svg_attr(tag, "data-ovra-tp-align", v);
    if (const char* v = mapped(info.path_effect, {{"SkewPathEffect", "skew"}, {"RibbonPathEffect", "ribbon"},
                                                  {"StairStepPathEffect", "stairstep"},
                                                  {"GravityPathEffect", "gravity"}}))
        append_svg_attr(tag, "data-ovra-tp-effect", v);
    if (info.flipped && info.path_effect == "StairStepPathEffect") append_svg_attr(tag, "data-ovra-tp-flipped", "1");
    if (info.path_spacing != 0)
        append_svg_attr(tag, "letter-spacing",
                        number_text(base.tracking / 1000 * base.effective_size() + info.path_spacing) + "px");
    if (info.path_alignment == "TopPathAlignment" || info.path_alignment == "BottomPathAlignment") {
        const double weight = stroke_weight(model, item);
        if (weight > 0)
            append_svg_attr(tag, "baseline-shift",
                            number_text(info.path_alignment == "BottomPathAlignment" ? -weight / 2 : weight / 2) + "px");
    }
    append_svg_attr(tag, "xml:space", "preserve");
    tag += '>';

    for (const StoryRun& run : layout->runs) {
        std::string text = without_breaks(run.text);
        if (text.empty()) continue;
        text = strip_soft_hyphens(text);
        if (text.empty()) continue;
        text = substitute_digits(text, run.attrs.digits_type);
        if (run.attrs.same_appearance(base) && !has_kerning_value(run.attrs)) {
            tag += xml_escape_content(text);
            continue;
        }
        tag += run_tspan_head(run.attrs, base);
        append_svg_attr(tag, "xml:space", "preserve");
        tag += '>' + xml_escape_content(text) + "</tspan>";
        ++stats_.run_tspans;
    }
    out += tag + "</textPath></text>\n";
    ++stats_.nodes;
}

}  // namespace idml::proxy
