#include "idml/model/object_style_cascade.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/object_style_categories.h"
#include "idml/package/reference_text.h"
#include "idml/package/xml_text.h"
#include "svgscene/core/xml_escape.h"

namespace idml {

namespace {

struct DefaultRow {
    const char* name;
    const char* value;
};

// The last word of the cascade: what a page item has when nothing in the document says.
constexpr std::array<DefaultRow, 30> kBuiltInDefaults = {{
    {"AppliedGraphicObjectStyle", "ObjectStyle/$ID/[Normal Graphics Frame]"},
    {"AppliedTextObjectStyle", "ObjectStyle/$ID/[Normal Text Frame]"},
    {"AppliedGridObjectStyle", "ObjectStyle/$ID/[Normal Grid]"},
    {"FillColor", "Swatch/None"},
    {"FillTint", "-1"},
    {"StrokeWeight", "1"},
    {"MiterLimit", "4"},
    {"EndCap", "ButtEndCap"},
    {"EndJoin", "MiterEndJoin"},
    {"StrokeType", "StrokeStyle/$ID/Solid"},
    {"LeftLineEnd", "None"},
    {"RightLineEnd", "None"},
    {"StrokeColor", "Swatch/None"},
    {"StrokeTint", "-1"},
    {"TopLeftCornerOption", "None"},
    {"TopRightCornerOption", "None"},
    {"BottomLeftCornerOption", "None"},
    {"BottomRightCornerOption", "None"},
    {"TopLeftCornerRadius", "12"},
    {"TopRightCornerRadius", "12"},
    {"BottomLeftCornerRadius", "12"},
    {"BottomRightCornerRadius", "12"},
    {"GradientFillAngle", "0"},
    {"GradientStrokeAngle", "0"},
    {"GapColor", "Swatch/None"},
    {"GapTint", "-1"},
    {"StrokeAlignment", "CenterAlignment"},
    {"Nonprinting", "false"},
    {"BlendMode", "Normal"},
    {"Opacity", "100"},
}};

const char* const kPageItemDefault = "PageItemDefault";
const char* const kBuiltInName = "Appendix C";

std::string local(const std::string& name) { return std::string(svgscene::local_name(name)); }

const svgscene::Node* resolve_self(DocModel& model, const std::string& self) {
    return model.resolve(model.find_self_checked(self));
}

void set_merged_attr(svgscene::Node& element, const std::string& name, const std::string& value) {
    for (svgscene::Attribute& a : element.attrs) {
        if (svgscene::local_name(a.name) != name) continue;
        a.value = value;
        a.has_value = true;
        a.quote = '"';
        a.raw = " " + name + "=\"" + svgscene::escape_attribute_value(value, '"') + "\"";
        a.dirty = true;
        return;
    }
    svgscene::Attribute a;
    a.lead = " ";
    a.name = name;
    a.has_value = true;
    a.quote = '"';
    a.value = value;
    a.raw = " " + name + "=\"" + svgscene::escape_attribute_value(value, '"') + "\"";
    a.dirty = true;
    element.attrs.push_back(std::move(a));
}

void note_source(EffectiveElement& into, const std::string& name, const std::string& value,
                 std::int32_t source, const std::string& source_name) {
    for (AttrSource& s : into.sources) {
        if (s.name == name) {
            s.value = value;
            s.source = source;
            s.source_name = source_name;
            return;
        }
    }
    into.sources.push_back({name, value, source, source_name});
}

}  // namespace

std::optional<std::string> appendix_c_default(const std::string& name) {
    for (const DefaultRow& row : kBuiltInDefaults) {
        if (name == row.name) return std::string(row.value);
    }
    return std::nullopt;
}

const svgscene::Node* first_child_named(const svgscene::Node* node, const std::string& name) {
    return find_child(node, name);
}

const svgscene::Node* node_or_null(const EffectiveElement& merged) {
    return merged.present ? &merged.element : nullptr;
}

std::string effective_object_style(DocModel& model, const PageItemModel& item) {
    const std::string applied = item.attr("AppliedObjectStyle");
    if (!applied.empty()) return applied;
    std::string name = "AppliedGraphicObjectStyle";
    if (const svgscene::Node* n = item.node();
        n && svgscene::local_name(n->name) == "TextFrame") {
        const svgscene::Node* story = first_child_named(n, "StoryPreference");
        name = story && story->attr("FrameType") == "GridFrameType" ? "AppliedGridObjectStyle"
                                                                      : "AppliedTextObjectStyle";
    }
    if (std::optional<std::string> document = model.page_item_default(name)) return *document;
    return appendix_c_default(name).value_or(std::string());
}

std::string based_on_self(const svgscene::Node& style) {
    const svgscene::Node* based_on = first_child_named(first_child_named(&style, "Properties"),
                                                       "BasedOn");
    if (!based_on) return {};
    std::string raw;
    for (const svgscene::Node& child : based_on->children) {
        if (child.kind == svgscene::NodeKind::text) raw += child.raw;
    }
    const std::string text = first_line_trimmed(xml_unescape(raw));
    if (text.empty()) return {};
    if (based_on->attr("type") == "object") return text;
    return local(style.name) + "/" + text;
}

std::vector<std::string> object_style_chain(DocModel& model, const std::string& style) {
    std::vector<std::string> chain;
    std::set<std::string> seen;
    std::string current = style;
    while (!current.empty() && !is_null_ref(current) && seen.count(current) == 0) {
        const svgscene::Node* element = resolve_self(model, current);
        if (!element) break;
        seen.insert(current);
        chain.push_back(current);
        current = based_on_self(*element);
    }
    return chain;
}

ResolvedAttr style_chain_attr(DocModel& model, const std::string& style, const std::string& name) {
    const ObjectStyleCategory category = attr_category(name);
    for (const std::string& self : object_style_chain(model, style)) {
        const svgscene::Node* element = resolve_self(model, self);
        if (!element) break;
        if (category != 0 && category_state(*element, category) == 1) continue;
        if (const svgscene::Attribute* a = element->find_attr(name))
            return {true, a->value, kSourceObjectStyle, self};
    }
    return {};
}

ResolvedAttr resolve_item_attr(DocModel& model, const PageItemModel& item, const std::string& name) {
    if (std::optional<std::string> own = item.attr_opt(name))
        return {true, *own, kSourceItem, item.attr("Self")};
    const std::string applied = item.attr("AppliedObjectStyle");
    if (!applied.empty()) {
        ResolvedAttr from_style = style_chain_attr(model, applied, name);
        if (from_style.found) return from_style;
    }
    if (std::optional<std::string> document = model.page_item_default(name))
        return {true, *document, kSourcePageItemDefault, kPageItemDefault};
    if (std::optional<std::string> built_in = appendix_c_default(name))
        return {true, *built_in, kSourceBuiltIn, kBuiltInName};
    return {};
}

const svgscene::Node* child_for_key(const svgscene::Node* node, const std::string& element,
                                    const std::string& key) {
    const ExportKeyPairs& pairs = export_map_keys(element);
    if (pairs.empty()) return first_child_named(node, element);
    const std::pair<std::string, std::string>* chosen = nullptr;
    if (key.empty()) {
        chosen = &pairs.front();
    } else {
        for (const auto& pair : pairs) {
            if (pair.second == key) {
                chosen = &pair;
                break;
            }
        }
    }
    if (!chosen) return first_child_named(node, element);
    if (!node) return nullptr;
    for (const svgscene::Node& child : node->children) {
        if (child.is_element() && svgscene::local_name(child.name) == element &&
            child.attr(chosen->first) == chosen->second)
            return &child;
    }
    return nullptr;
}

void merge_element_layer(const svgscene::Node& layer, const std::string& element, bool gated,
                         const svgscene::Node* gate, std::int32_t source,
                         const std::string& source_name, EffectiveElement& into) {
    auto pass = [&](const std::string& attribute) {
        if (!gated || !gate) return true;
        const ObjectStyleCategory category = element_attr_category(element, attribute);
        return category == 0 || category_state(*gate, category) == 2;
    };
    const bool children_pass = pass("");
    std::vector<std::pair<std::string, std::string>> given;  // passing attributes, local names
    for (const svgscene::Attribute& a : layer.attrs) {
        if (!a.has_value) continue;
        const std::string name = local(a.name);
        if (pass(name)) given.emplace_back(name, a.value);
    }
    const svgscene::Node* first_element = svgscene::Node::first_element_child(&layer);
    if (given.empty() && !(first_element && children_pass)) return;

    if (!into.present) {
        into.present = true;
        into.element = svgscene::Node{};
        into.element.kind = svgscene::NodeKind::element;
        into.element.name = element;
    }
    for (const auto& [name, value] : given) {
        set_merged_attr(into.element, name, value);
        note_source(into, name, value, source, source_name);
    }
    const svgscene::Node* layer_properties = first_child_named(&layer, "Properties");
    if (children_pass) {
        for (const svgscene::Node& child : layer.children) {
            if (!child.is_element()) continue;
            const std::string_view name = svgscene::local_name(child.name);
            bool replaced = false;
            for (svgscene::Node& mine : into.element.children) {
                if (mine.is_element() && svgscene::local_name(mine.name) == name) {
                    mine = child;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) into.element.children.push_back(child);
        }
    }
    auto gives = [&](std::string_view name) {
        for (const auto& entry : given) {
            if (entry.first == name) return true;
        }
        return false;
    };
    if (!(layer_properties && children_pass)) {
        // An attribute of this layer outweighs the same property given earlier as an element.
        for (svgscene::Node& properties : into.element.children) {
            if (!properties.is_element() || svgscene::local_name(properties.name) != "Properties")
                continue;
            auto& kids = properties.children;
            for (std::size_t i = kids.size(); i-- > 0;) {
                if (kids[i].is_element() && gives(svgscene::local_name(kids[i].name)))
                    kids.erase(kids.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    } else {
        // This layer's Properties element outweighs the same property given earlier as an
        // attribute, unless this layer gives the attribute too.
        auto& attrs = into.element.attrs;
        for (std::size_t i = attrs.size(); i-- > 0;) {
            const std::string_view name = svgscene::local_name(attrs[i].name);
            if (gives(name)) continue;
            if (first_child_named(layer_properties, std::string(name)))
                attrs.erase(attrs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    into.source = source;
    into.source_name = source_name;
}

namespace {

void merge_style_chain(DocModel& model, const std::string& style, const std::string& element,
                       const std::string& key, EffectiveElement& into) {
    const std::vector<std::string> chain = object_style_chain(model, style);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const svgscene::Node* s = resolve_self(model, *it);
        if (!s || svgscene::local_name(s->name) != "ObjectStyle") continue;
        if (const svgscene::Node* child = child_for_key(s, element, key))
            merge_element_layer(*child, element, true, s, kSourceObjectStyle, *it, into);
    }
}

}  // namespace

EffectiveElement effective_item_element(DocModel& model, const PageItemModel& item,
                                        const std::string& element, const std::string& key) {
    EffectiveElement merged;
    const svgscene::Node* n = item.node();
    if (!n) return merged;
    // Copied: merging reads the model, which may drop the node index the item was found in.
    const std::string item_self = n->attr("Self");
    const std::string style = effective_object_style(model, item);
    if (!style.empty()) merge_style_chain(model, style, element, key, merged);
    n = item.node();
    if (const svgscene::Node* own = n ? child_for_key(n, element, key) : nullptr)
        merge_element_layer(*own, element, false, nullptr, kSourceItem, item_self, merged);
    return merged;
}

EffectiveElement effective_style_element(DocModel& model, const std::string& style,
                                         const std::string& element, const std::string& key) {
    EffectiveElement merged;
    merge_style_chain(model, style, element, key, merged);
    return merged;
}

EffectiveElement effective_family_element(DocModel& model, const std::string& family,
                                          const std::string& style, const std::string& element,
                                          const std::string& key) {
    EffectiveElement merged;
    const std::vector<std::string> chain = object_style_chain(model, style);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const svgscene::Node* s = resolve_self(model, *it);
        if (!s || svgscene::local_name(s->name) != family) continue;
        if (const svgscene::Node* child = child_for_key(s, element, key))
            merge_element_layer(*child, element, false, nullptr, kSourceFamilyStyle, *it, merged);
    }
    return merged;
}

}  // namespace idml
