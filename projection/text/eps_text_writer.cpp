// The projector's writer of EPS text items: one locked `text` element in the record's font,
// size, position, fill and tracking, tied back to its item by data-idml-epstext.

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/style_model.h"
#include "idml/package/new_document/new_document_fonts.h"
#include "idml/resources/item_paint.h"
#include "projection/items/attr_writer.h"
#include "projection/items/item_flags.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/eps_text.h"
#include "svgscene/core/node.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

namespace {

// The text of the last Properties/EPSTextData element of the item.
std::string eps_text_data_of(const svgscene::Node& item) {
    const svgscene::Node* last = nullptr;
    for (const svgscene::Node& properties : item.children) {
        if (!properties.is_element() || svgscene::local_name(properties.name) != "Properties") continue;
        for (const svgscene::Node& data : properties.children)
            if (data.is_element() && svgscene::local_name(data.name) == "EPSTextData") last = &data;
    }
    return last ? idml::element_text(*last) : std::string();
}

}  // namespace

bool ProxyProjector::project_eps_text(DocModel& model, const PageItemModel& item, const std::string& indent,
                                      std::string& out) {
    const svgscene::Node* node = item.node();
    if (node == nullptr) return false;
    const std::string data = eps_text_data_of(*node);
    EpsTextData record;
    if (data.empty() || !parse_eps_text_data(data, record)) return false;

    ResolvedTextAttrs attrs;
    eps_font_from_postscript_name(model, record.font_name, attrs.font_family, attrs.font_style);
    attrs.point_size = std::sqrt(std::fabs(record.a * record.d));
    model.apply_font_resolution(attrs, attrs.font_family, attrs.font_style);
    const svgscene::AreaFont font = attrs.area_font();

    GradientDefinitions gradients;
    const ItemPaint fill = read_item_paint(model, item, false, gradients);
    for (auto& [id, markup] : gradients)
        if (!has_paint_def(id)) paint_defs.push_back({id, std::move(markup)});

    Mat2x3 translation;
    translation.tx = record.translation_x;
    translation.ty = record.translation_y;
    const Mat2x3 matrix = mat_concat(translation, item.item_transform().matrix);

    out += indent + "<text";
    append_svg_attr(out, "class", "ovra-idml-epstext");
    append_svg_attr(out, "data-idml-epstext", item.attr("Self"));
    append_svg_attr(out, "data-ovra-locked", "true");
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    append_svg_attr(out, "x", "0");
    append_svg_attr(out, "y", "0");
    append_svg_attr(out, "font-family", font.family);
    if (!font.weight.empty()) append_svg_attr(out, "font-weight", font.weight);
    if (!font.style.empty()) append_svg_attr(out, "font-style", font.style);
    append_svg_attr(out, "font-size", number_text(attrs.point_size));
    append_svg_attr(out, "fill", fill.paint.empty() ? std::string("#000000") : fill.paint);
    if (!fill.swatch.empty()) append_svg_attr(out, "data-idml-fill", fill.swatch);
    if (std::fabs(record.tracking) > 1e-9) append_svg_attr(out, "letter-spacing", number_text(record.tracking));
    if (!is_visible_attr(item)) append_svg_attr(out, "display", "none");
    append_svg_attr(out, "xml:space", "preserve");
    out += '>';
    out += xml_escape_content(latin1_to_utf8(record.text));
    out += "</text>\n";

    ++stats_.eps_texts;
    ++stats_.kinds["EPSText"];
    return true;
}

}  // namespace idml::proxy
