#include "projection/items/text_path_info.h"

#include <cmath>
#include <cstdlib>

#include "idml/resources/gradient_svg.h"
#include "svgscene/core/number_text.h"

namespace idml::proxy {

namespace {

bool read_number(const svgscene::Node& e, const char* name, double& out) {
    const std::string text = e.attr(name);
    double v = 0;
    if (!svgscene::read_whole_number(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

TextPathInfo read_text_path_info(const PageItemModel& item) {
    TextPathInfo info;
    const svgscene::Node* n = item.node();
    const svgscene::Node* e = nullptr;
    if (n)
        for (const svgscene::Node& child : n->children)
            if (child.is_element() && svgscene::local_name(child.name) == "TextPath") {
                e = &child;
                break;
            }
    if (!e) return info;
    info.present = true;
    info.self = e->attr("Self");
    info.parent_story = e->attr("ParentStory");
    info.path_effect = e->attr("PathEffect");
    info.path_alignment = e->attr("PathAlignment");
    info.text_alignment = e->attr("TextAlignment");
    info.flipped = e->attr("FlipPathEffect") == "Flipped";
    read_number(*e, "PathSpacing", info.path_spacing);
    read_number(*e, "StartBracket", info.start_bracket);
    double end = -1;
    if (read_number(*e, "EndBracket", end) && end >= 0) info.end_bracket = end;
    return info;
}

std::string text_path_id(const std::string& self) { return "idmltph_" + sanitize_id(self); }
std::string text_path_text_id(const std::string& self) { return "idmltp_" + sanitize_id(self); }

}  // namespace idml::proxy
