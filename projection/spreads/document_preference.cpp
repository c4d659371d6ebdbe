#include "projection/spreads/document_preference.h"

#include <algorithm>

#include "idml/resources/ui_colours.h"

namespace idml {

namespace {

struct Offsets {
    double top, bottom, inside, outside;
};

Offsets effective(double top, double bottom, double inside, double outside, bool uniform) {
    if (uniform) bottom = inside = outside = top;
    return {std::max(0.0, top), std::max(0.0, bottom), std::max(0.0, inside), std::max(0.0, outside)};
}

bool any(const Offsets& o) { return o.top > 0 || o.bottom > 0 || o.inside > 0 || o.outside > 0; }

Rect grown(const Rect& page, const Offsets& o, bool verso) {
    if (!any(o)) return page;
    const double left = verso ? o.outside : o.inside;
    const double right = verso ? o.inside : o.outside;
    return {page.x - left, page.y - o.top, page.width + left + right, page.height + o.top + o.bottom};
}

double number_attr(const svgscene::Node& node, const char* name) {
    double v = 0;
    return parse_number(node.attr(name), v) ? v : 0;
}

GuideColor guide_color(const svgscene::Node& node, const char* name) {
    GuideColor out;
    const UiColourRef c = read_ui_colour_property(node, name, std::nullopt);
    if (c.present && c.resolved) out = {true, c.red, c.green, c.blue};
    return out;
}

}  // namespace

bool DocumentPreferences::has_bleed() const {
    return any(effective(bleed_top, bleed_bottom, bleed_inside, bleed_outside, bleed_uniform));
}

bool DocumentPreferences::has_slug() const {
    return any(effective(slug_top, slug_bottom, slug_inside, slug_outside, slug_uniform));
}

Rect DocumentPreferences::bleed_box(const Rect& page, bool verso) const {
    return grown(page, effective(bleed_top, bleed_bottom, bleed_inside, bleed_outside, bleed_uniform),
                 verso);
}

Rect DocumentPreferences::slug_box(const Rect& page, bool verso) const {
    return grown(page, effective(slug_top, slug_bottom, slug_inside, slug_outside, slug_uniform), verso);
}

DocumentPreferences read_document_preference(DocModel& model) {
    DocumentPreferences out;
    const svgscene::Node* node = model.preference("DocumentPreference");
    if (!node) return out;
    out.present = true;
    out.bleed_top = number_attr(*node, "DocumentBleedTopOffset");
    out.bleed_bottom = number_attr(*node, "DocumentBleedBottomOffset");
    out.bleed_inside = number_attr(*node, "DocumentBleedInsideOrLeftOffset");
    out.bleed_outside = number_attr(*node, "DocumentBleedOutsideOrRightOffset");
    out.bleed_uniform = node->attr("DocumentBleedUniformSize") == "true";
    out.slug_top = number_attr(*node, "SlugTopOffset");
    out.slug_bottom = number_attr(*node, "SlugBottomOffset");
    out.slug_inside = number_attr(*node, "SlugInsideOrLeftOffset");
    out.slug_outside = number_attr(*node, "SlugRightOrOutsideOffset");
    out.slug_uniform = node->attr("DocumentSlugUniformSize") == "true";
    const svgscene::AttrValue intent = node->attr_opt("Intent");
    if (intent.present && !intent.value.empty()) out.intent = intent.value;
    out.margin_guide = guide_color(*node, "MarginGuideColor");
    out.column_guide = guide_color(*node, "ColumnGuideColor");
    return out;
}

}  // namespace idml
