#include "text/story/attr_cascade.h"

#include "foundation/ascii_trim.h"
#include "idml/model/style_model.h"
#include "text/story/builtin_text_defaults.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

ElementAttr read_element_attr(const svgscene::Node* element, const std::string& name) {
    if (!element) return {};
    // A bare attribute name without "=" carries no value: the Properties child decides.
    if (const svgscene::Attribute* a = element->find_attr(name); a && a->has_value)
        return {true, a->value};
    const svgscene::Node* child = child_by_tag(child_by_tag(element, "Properties"), name);
    if (!child) return {};
    const std::string text = element_text(*child);
    if (child->attr_exact("type") == "object") return {true, first_line_trimmed(text)};
    return {true, qv::trim_ascii_whitespace(text)};
}

namespace {

struct Pass {
    std::vector<CascadeHit>& hits;
    const std::vector<std::string>& names;
    std::size_t left;
};

void ask_element(Pass& p, const svgscene::Node* element, std::int32_t source, const char* name) {
    if (!element || p.left == 0) return;
    for (std::size_t i = 0; i < p.names.size(); ++i) {
        if (p.hits[i].found) continue;
        ElementAttr a = read_element_attr(element, p.names[i]);
        if (!a.found) continue;
        p.hits[i] = {true, std::move(a.value), source, name};
        if (--p.left == 0) return;
    }
}

// The style whose Self is `self`, then its Based On chain, nearest first.
void ask_style(Pass& p, DocModel& model, const std::string& self, std::int32_t source) {
    if (self.empty() || p.left == 0) return;
    const PartNodeRef ref = model.find_self(self);
    if (ref.part < 0) return;
    const StyleModel style(PageItemModel(&model, ref.part, ref.node));
    if (!style.node()) return;
    for (std::size_t i = 0; i < p.names.size(); ++i) {
        if (p.hits[i].found) continue;
        StyleAttr a = style.effective_attr(p.names[i]);
        if (!a.found) continue;
        p.hits[i] = {true, std::move(a.value), source, std::move(a.source)};
        if (--p.left == 0) return;
    }
}

const svgscene::Node* element_of(DocModel& model, const PartNodeRef& ref) {
    if (ref.part < 0 || ref.node == 0) return nullptr;
    return model.resolve(ref);
}

}  // namespace

std::vector<CascadeHit> resolve_attrs(DocModel& model, const PartNodeRef& paragraph,
                                      const PartNodeRef& character,
                                      const std::vector<std::string>& names,
                                      const std::string& extra_style) {
    std::vector<CascadeHit> hits(names.size());
    if (names.empty()) return hits;
    Pass p{hits, names, names.size()};
    const svgscene::Node* ch = element_of(model, character);
    const svgscene::Node* para = element_of(model, paragraph);
    if (ch) {
        ask_element(p, ch, kSourceCharacterRange, "CharacterStyleRange");
        ask_style(p, model, ch->attr("AppliedCharacterStyle"), kSourceCharacterStyle);
    }
    ask_style(p, model, extra_style, kSourceExtraStyle);
    if (para) {
        ask_element(p, para, kSourceParagraphRange, "ParagraphStyleRange");
        ask_style(p, model, para->attr("AppliedParagraphStyle"), kSourceParagraphStyle);
    }
    if (p.left > 0)
        ask_element(p, model.preference("TextDefault"), kSourceTextDefault, "TextDefault");
    for (std::size_t i = 0; p.left > 0 && i < names.size(); ++i) {
        if (hits[i].found) continue;
        if (const std::string* d = builtin_text_default(names[i])) {
            hits[i] = {true, *d, kSourceBuiltIn, "Appendix C"};
            --p.left;
        }
    }
    return hits;
}

CascadeHit resolve_attr(DocModel& model, const PartNodeRef& paragraph, const PartNodeRef& character,
                        const std::string& name) {
    return std::move(resolve_attrs(model, paragraph, character, {name}).front());
}

std::string cascade_text_or(const CascadeHit& hit, const std::string& fallback) {
    if (!hit.found || hit.value.empty()) return fallback;
    std::string t = qv::trim_ascii_whitespace(hit.value);
    return t;
}

double cascade_number_or(const CascadeHit& hit, double fallback) {
    return hit.found ? number_or(hit.value, fallback) : fallback;
}

bool cascade_bool_or(const CascadeHit& hit, bool fallback) {
    if (!hit.found) return fallback;
    return qv::trim_ascii_whitespace(hit.value) == "true";
}

}  // namespace idml::proxy
