// Grid element writers. Every insertion keeps the surrounding text and indents like its
// neighbours.
#include "idml/resources/grid_authoring.h"

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

constexpr const char* kGridData = "GridDataInformation";

bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// The patch's string and number fields with their attribute names, in writing order.
struct StringField {
    std::optional<std::string> GridDataPatch::*patch;
    std::string GridDataInfo::*info;
    const char* name;
};
struct NumberField {
    std::optional<double> GridDataPatch::*patch;
    double GridDataInfo::*info;
    const char* name;
};

constexpr StringField kStyle{&GridDataPatch::FontStyle, &GridDataInfo::FontStyle, "FontStyle"};
constexpr NumberField kSizes[] = {
    {&GridDataPatch::PointSize, &GridDataInfo::PointSize, "PointSize"},
    {&GridDataPatch::CharacterAki, &GridDataInfo::CharacterAki, "CharacterAki"},
    {&GridDataPatch::LineAki, &GridDataInfo::LineAki, "LineAki"},
    {&GridDataPatch::HorizontalScale, &GridDataInfo::HorizontalScale, "HorizontalScale"},
    {&GridDataPatch::VerticalScale, &GridDataInfo::VerticalScale, "VerticalScale"},
};
constexpr StringField kAlignments[] = {
    {&GridDataPatch::LineAlignment, &GridDataInfo::LineAlignment, "LineAlignment"},
    {&GridDataPatch::GridAlignment, &GridDataInfo::GridAlignment, "GridAlignment"},
    {&GridDataPatch::CharacterAlignment, &GridDataInfo::CharacterAlignment, "CharacterAlignment"},
};
constexpr StringField kViewFields[] = {
    {&GridDataPatch::GridView, &GridDataInfo::GridView, "GridView"},
    {&GridDataPatch::CharacterCountLocation, &GridDataInfo::CharacterCountLocation,
     "CharacterCountLocation"},
};
constexpr NumberField kCountSize{&GridDataPatch::CharacterCountSize,
                                 &GridDataInfo::CharacterCountSize, "CharacterCountSize"};

// Calls visit(name, text, differs) for every field the patch gives, in writing order.
template <class Visit>
void for_each_given(const GridDataPatch& p, const GridDataInfo& current, Visit visit) {
    const auto string_field = [&](const StringField& f) {
        if (const auto& v = p.*f.patch) visit(f.name, *v, *v != current.*f.info);
    };
    const auto number_field = [&](const NumberField& f) {
        // A NaN on either side counts as a difference.
        if (const auto& v = p.*f.patch) {
            visit(f.name, format_attr_number(*v), !(*v == current.*f.info));
        }
    };
    string_field(kStyle);
    for (const NumberField& f : kSizes) number_field(f);
    for (const StringField& f : kAlignments) string_field(f);
    for (const StringField& f : kViewFields) string_field(f);
    number_field(kCountSize);
}

const std::vector<std::string>& frame_siblings() {
    static const std::vector<std::string> names{
        "TransparencySetting",     "StrokeTransparencySetting", "FillTransparencySetting",
        "ContentTransparencySetting", "TextFramePreference",    "AnchoredObjectSetting",
        "BaselineFrameGridOption", "TextWrapPreference",        "LinkedPageItemOption",
        "ObjectExportOption",      "AnimationSetting",          "TimingSetting",
        "InCopyExportOption"};
    return names;
}

}  // namespace

void write_grid_attrs(PackageTransaction& transaction, int part, std::uint64_t node,
                      const GridDataPatch& patch) {
    if (!transaction.scene) return;
    const svgscene::Node* element = transaction.scene->find_node(part, node);
    if (!element) return;
    // Collected first: setting an attribute may move the element in memory.
    std::vector<std::pair<std::string, std::string>> writes;
    for_each_given(patch, GridDataInfo{}, [&](const char* name, const std::string& text, bool) {
        writes.emplace_back(name, text);
    });
    for (const auto& [name, text] : writes) {
        element = transaction.scene->find_node(part, node);
        if (element) set_attr_if_changed(transaction, part, *element, name, text);
    }
}

std::string applied_font_property_xml(const std::string& font) {
    return "<AppliedFont type=\"string\">" + xml_escape_attr(font) + "</AppliedFont>";
}

std::string grid_element_xml(const std::string& name, const GridDataPatch& p,
                             const GridDataInfo& base, bool with_alignment,
                             const std::string& indent) {
    std::string xml = "<" + name;
    const auto text_of = [&](const StringField& f) { return (p.*f.patch).value_or(base.*f.info); };
    const auto number_of = [&](const NumberField& f) {
        return format_attr_number((p.*f.patch).value_or(base.*f.info));
    };
    xml += xml_attr(kStyle.name, text_of(kStyle));
    for (const NumberField& f : kSizes) xml += xml_attr(f.name, number_of(f));
    if (with_alignment) {
        for (const StringField& f : kAlignments) xml += xml_attr(f.name, text_of(f));
        for (const StringField& f : kViewFields) {
            if (p.*f.patch) xml += xml_attr(f.name, *(p.*f.patch));
        }
        if (p.CharacterCountSize) xml += xml_attr(kCountSize.name, number_of(kCountSize));
    }
    const std::string font = p.AppliedFont.value_or(base.AppliedFont);
    if (font.empty()) return xml + " />";
    return xml + ">" + indent + "\t<Properties>" + indent + "\t\t" +
           applied_font_property_xml(font) + indent + "\t</Properties>" + indent + "</" + name +
           ">";
}

bool write_grid_property(PackageScene& package, PackageTransaction& transaction, int part,
                         std::uint64_t node, const std::string& property,
                         const std::string& property_xml, const std::string& indent,
                         std::string* error) {
    const svgscene::Node* element = package.find_node(part, node);
    if (!element) return fail(error, "idml: the grid element is not addressable");
    const std::string children_indent = child_indent(*element, indent);
    const char* unparsable = "idml: the grid property could not be authored";

    if (const svgscene::Node* properties = child_named(*element, "Properties")) {
        svgscene::Node parsed = parse_detached_element(property_xml);
        if (parsed.name.empty()) return fail(error, unparsable);
        if (replace_named_child(transaction, part, *properties, property, parsed)) return true;
        (void)insert_indented(transaction, part, properties->nid,
                              index_after_last_element(*properties),
                              child_indent(*properties, children_indent + "\t"), std::move(parsed));
        return true;
    }
    svgscene::Node properties = parse_detached_element(
        "<Properties>" + children_indent + "\t" + property_xml + children_indent + "</Properties>");
    if (properties.name.empty()) return fail(error, unparsable);
    if (element->self_closing) {
        return fail(error, "idml: this grid element carries no children to write into");
    }
    (void)insert_indented(transaction, part, node, 0, children_indent, std::move(properties));
    return true;
}

bool author_grid_element(PackageScene& package, PackageTransaction& transaction, int part,
                         std::uint64_t owner_id, const GridDataPatch& patch,
                         const std::vector<std::string>& siblings,
                         const std::string& default_indent, bool* changed, std::string* error) {
    if (changed) *changed = false;
    if (!patch.any()) return true;
    const svgscene::Node* owner = package.find_node(part, owner_id);
    if (!owner) return fail(error, "idml: the grid's owner is not addressable");
    const std::string owner_indent = child_indent(*owner, default_indent);

    if (const svgscene::Node* grid = child_named(*owner, kGridData)) {
        const std::uint64_t grid_id = grid->nid;
        const GridDataInfo current = read_grid_element(*grid, true, kGridData);
        bool differs = false;
        for_each_given(patch, current, [&](const char*, const std::string&, bool d) {
            differs = differs || d;
        });
        write_grid_attrs(transaction, part, grid_id, patch);
        if (changed && differs) *changed = true;
        if (patch.AppliedFont && *patch.AppliedFont != current.AppliedFont) {
            if (!write_grid_property(package, transaction, part, grid_id, "AppliedFont",
                                     applied_font_property_xml(*patch.AppliedFont),
                                     owner_indent + "\t", error)) {
                return false;
            }
            if (changed) *changed = true;
        }
        return true;
    }

    svgscene::Node grid = parse_detached_element(
        grid_element_xml(kGridData, patch, GridDataInfo{}, true, owner_indent));
    if (grid.name.empty()) return fail(error, "idml: the grid could not be authored");
    const std::size_t at = index_before_followers(*owner, siblings);
    if (owner->self_closing) {
        return fail(error, "idml: this element carries no children to write a grid into");
    }
    (void)insert_indented(transaction, part, owner_id, at, owner_indent, std::move(grid));
    if (changed) *changed = true;
    return true;
}

bool frame_grid_author(PackageScene& package, PackageTransaction& transaction, int part,
                       std::uint64_t frame, const GridDataPatch& patch, bool* changed,
                       std::string* error) {
    return author_grid_element(package, transaction, part, frame, patch, frame_siblings(),
                               "\n\t\t\t", changed, error);
}

PrefEditResult grid_preference_apply(PackageScene& package, const std::string& element,
                                     bool with_alignment, const GridDataPatch& patch,
                                     const std::string& label, const std::string& default_label) {
    const std::string refusal = validate_grid_patch(patch, !with_alignment);
    if (!refusal.empty()) return PrefEditResult::refused(refusal);
    if (!patch.any()) return PrefEditResult::refused("idml: this grid change asks for nothing");

    PackageTransaction txn = package.begin(label.empty() ? default_label : label);
    const PreferenceAuthoring authored = author_preference(package, txn, element);
    if (!authored.present) return roll_back_refused(txn, authored.message);
    const svgscene::Node* node = package.find_node(authored.part, authored.node);
    if (!node) {
        return roll_back_refused(txn, "idml: <" + element +
                                          "> is not addressable after being created");
    }
    const GridDataInfo current = read_grid_element(*node, with_alignment, element);
    const std::string indent = child_indent(*node, "\n\t\t");
    write_grid_attrs(txn, authored.part, authored.node, patch);
    if (patch.AppliedFont && *patch.AppliedFont != current.AppliedFont) {
        std::string error;
        if (!write_grid_property(package, txn, authored.part, authored.node, "AppliedFont",
                                 applied_font_property_xml(*patch.AppliedFont), indent, &error)) {
            return roll_back_refused(txn, error);
        }
    }
    return commit_pref_edit(package, txn,
                            "idml: this document's <" + element + "> already says exactly this");
}

PrefEditResult layout_grid_apply(PackageScene& package, const GridDataPatch& patch,
                                 const std::string& label) {
    return grid_preference_apply(package, "LayoutGridDataInformation", false, patch, label,
                                 "Layout Grid");
}

}  // namespace idml
