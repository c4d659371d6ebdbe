// Collecting the style references of a package.
#include "idml/package/validation/style_reference_index.h"

#include <string_view>

#include "idml/package/element_walk.h"
#include "idml/package/package_scene.h"
#include "idml/package/validation/validation_index.h"

namespace idml {

namespace {

// Views rather than C strings: the tables are compared with every element's names, and a view
// knows its length.
struct StyleAttribute {
    std::string_view name;
    std::int32_t kind;
    std::string_view only_on;  // empty: any element
};

constexpr StyleAttribute kAttributes[] = {
    {"AppliedParagraphStyle", kParagraphStyleKind, {}},
    {"AppliedCharacterStyle", kCharacterStyleKind, {}},
    {"AppliedObjectStyle", kObjectStyleKind, {}},
    {"AppliedTextObjectStyle", kObjectStyleKind, {}},
    {"AppliedGraphicObjectStyle", kObjectStyleKind, {}},
    {"AppliedGridObjectStyle", kObjectStyleKind, {}},
    {"NextStyle", kParagraphStyleKind, "ParagraphStyle"},
    {"TitleStyle", kParagraphStyleKind, "TOCStyle"},
    {"AppliedTableStyle", kTableStyleKind, {}},
    {"AppliedCellStyle", kCellStyleKind, {}},
    {"AppliedTOCStyle", kTocStyleKind, {}},
    {"HeaderRegionCellStyle", kCellStyleKind, "TableStyle"},
    {"FooterRegionCellStyle", kCellStyleKind, "TableStyle"},
    {"BodyRegionCellStyle", kCellStyleKind, "TableStyle"},
    {"LeftColumnRegionCellStyle", kCellStyleKind, "TableStyle"},
    {"RightColumnRegionCellStyle", kCellStyleKind, "TableStyle"},
    {"HeaderColumnCellStyle", kCellStyleKind, "TableStyle"},
};

// Child elements holding a style Self as text; -1: the kind of the enclosing style element.
constexpr StyleAttribute kElementTexts[] = {
    {"BasedOn", -1, {}},
    {"BulletsCharacterStyle", kCharacterStyleKind, {}},
    {"NumberingCharacterStyle", kCharacterStyleKind, {}},
    {"AppliedCharacterStyle", kCharacterStyleKind, {}},
    {"FormatStyle", kParagraphStyleKind, {}},
    {"PageNumberStyle", kCharacterStyleKind, {}},
    {"SeparatorStyle", kCharacterStyleKind, {}},
};

constexpr std::string_view kStyleElements[] = {"ParagraphStyle", "CharacterStyle", "ObjectStyle",
                                               "CellStyle",      "TableStyle",     "TOCStyle"};

std::int32_t style_kind_of_element(std::string_view local) {
    for (std::int32_t k = kParagraphStyleKind; k <= kTocStyleKind; ++k)
        if (local == kStyleElements[k]) return k;
    return -1;
}

// What an element hands down to its children.
struct WalkState {
    std::string owner;
    std::int32_t style_kind = -1;  // of the nearest enclosing style element, itself included
};

void index_part(StyleReferenceIndex& index, std::int32_t part, const std::string& path,
                const svgscene::Node& top) {
    auto record = [&](const svgscene::Node& e, std::string_view element, std::string_view attr,
                      bool element_text, std::int32_t kind, std::string value,
                      const std::string& owner) {
        if (value.empty() || value == "n") return;
        index.by_self[value].push_back(index.references.size());
        index.references.push_back({part, e.nid, path, std::string(element), std::string(attr),
                                    element_text, kind, std::move(value), owner});
    };
    auto visit = [&](const svgscene::Node& e, const WalkState* parent) {
        WalkState state;
        const std::string_view name = svgscene::local_name(e.name);
        const svgscene::Attribute* self = e.find_attr("Self");
        state.owner = self && !self->value.empty() ? self->value
                                                   : (parent ? parent->owner : std::string());
        const std::int32_t own_kind = style_kind_of_element(name);
        state.style_kind = own_kind >= 0 ? own_kind : (parent ? parent->style_kind : -1);
        // Every style attribute's name ends in "Style"; most elements have none, and are not
        // searched for each.
        bool any_style = false;
        for (const svgscene::Attribute& a : e.attrs) {
            const std::string& n = a.name;
            any_style = any_style || (n.size() >= 5 && n.compare(n.size() - 5, 5, "Style") == 0);
        }
        for (const StyleAttribute& row : kAttributes) {
            if (!any_style) break;
            if (!row.only_on.empty() && name != row.only_on) continue;
            if (const svgscene::Attribute* a = e.find_attr(row.name))
                record(e, name, row.name, false, row.kind, a->value, state.owner);
        }
        const svgscene::Attribute* type = e.find_attr("type");
        if (type && type->value == "object") {
            for (const StyleAttribute& row : kElementTexts) {
                if (name != row.name) continue;
                const std::int32_t kind = row.kind >= 0 ? row.kind : state.style_kind;
                if (kind >= 0)
                    record(e, name, name, true, kind, element_value_text(e), state.owner);
                break;
            }
        }
        return state;
    };
    walk_elements<WalkState>(top, visit);
}

}  // namespace

std::string style_element_name(std::int32_t kind) {
    return kind >= 0 && kind <= kTocStyleKind ? std::string(kStyleElements[kind]) : std::string();
}

void StyleReferenceIndex::build(StyleReferenceIndex& index, const PartTable& table) {
    index.references.clear();
    index.by_self.clear();
    index.quarantined.clear();
    for (std::size_t i = 0; i < table.parts.size(); ++i) {
        const PackagePart& p = table.parts[i];
        if (p.removed) continue;
        if (p.state == PartState::Quarantined) index.quarantined.push_back(p.path);
        if (p.state != PartState::Parsed) continue;
        for (const svgscene::Node& top : p.document.root.children)
            if (top.is_element()) index_part(index, static_cast<std::int32_t>(i), p.path, top);
    }
}

void StyleReferenceIndex::build(StyleReferenceIndex& index, const PackageScene& package) {
    build(index, package.table);
}

}  // namespace idml
