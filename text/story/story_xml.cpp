#include "text/story/story_xml.h"

#include "foundation/ascii_trim.h"
#include "idml/model/story_text.h"
#include "idml/model/style_model.h"
#include "text/story/opentype_features.h"

namespace idml::proxy {

const svgscene::Node* child_by_tag(const svgscene::Node* element, const std::string& tag) {
    if (!element) return nullptr;
    for (const svgscene::Node& c : element->children)
        if (c.is_element() && svgscene::local_name(c.name) == tag) return &c;
    return nullptr;
}

const svgscene::Node* paragraph_property(DocModel& model, const PartNodeRef& paragraph,
                                         const std::string& name) {
    const svgscene::Node* element = model.resolve(paragraph);
    if (element) {
        if (const svgscene::Node* own = child_by_tag(child_by_tag(element, "Properties"), name))
            return own;
        const std::string style = element->attr("AppliedParagraphStyle");
        if (!style.empty()) {
            const PageItemModel handle(&model, paragraph.part, paragraph.node);
            const StyleModel s(handle.resolve_self(style));
            if (s.node()) {
                for (const StyleModel& member : s.based_on_chain()) {
                    if (const svgscene::Node* hit =
                            child_by_tag(child_by_tag(member.node(), "Properties"), name))
                        return hit;
                }
            }
        }
    }
    return child_by_tag(child_by_tag(model.preference("TextDefault"), "Properties"), name);
}

bool has_local_formatting(const svgscene::Node* element) {
    if (!element) return false;
    for (const svgscene::Attribute& a : element->attrs) {
        const std::string name(svgscene::local_name(a.name));
        if (name == "PageNumberType" || name == "GotoNextX" || name == "GoToNextX" ||
            name == "ParagraphBreakType" || name == "AppliedConditions" ||
            idml::is_applied_style_attr(name))
            continue;
        return true;
    }
    const svgscene::Node* props = child_by_tag(element, "Properties");
    return props && svgscene::Node::first_element_child(props) != nullptr;
}

std::string element_text(const svgscene::Node& element) { return idml::element_text(element); }

std::string font_reference_or_empty(const std::string& font) {
    std::string t = qv::trim_ascii_whitespace(font);
    if (t == "$ID/" || t == "Nothing" || t == "$ID/Nothing") return {};
    return t;
}

std::string utf8_of(std::uint32_t cp) { return idml::utf8_of(cp); }

std::string first_line_trimmed(const std::string& text) {
    // Blank lines before the value (a pretty-printed element) do not make it empty.
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    const std::size_t end = text.find_first_of("\r\n", begin);
    return qv::trim_ascii_whitespace(std::string_view(text).substr(begin, end - begin));
}

bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

void append_feature_on(std::vector<FeatureSetting>& list, const char* tag) {
    list.push_back({tag, 1});
}

void append_feature_off(std::vector<FeatureSetting>& list, const char* tag) {
    list.push_back({tag, 0});
}

}  // namespace idml::proxy
