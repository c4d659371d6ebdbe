// Designmap reference grouping, insertion points and lookups.
#include "idml/package/validation/designmap_refs.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace idml {

namespace {

constexpr std::array<std::pair<std::string_view, DesignmapKind>, 42> kKinds{{
    {"Properties", 0},
    {"Language", 1},
    {"Graphic", 2},
    {"Fonts", 3},
    {"KinsokuTable", 4},
    {"MojikumiTable", 4},
    {"MojikumiUiPreference", 4},
    {"Styles", 5},
    {"NumberingList", 6},
    {"NamedGrid", 7},
    {"MotionPreset", 8},
    {"Condition", 9},
    {"ConditionSet", 9},
    {"Preferences", 10},
    {"LinkedStoryOption", 10},
    {"LinkedPageItemOption", 10},
    {"TaggedPDFPreference", 10},
    {"MetadataPacketPreference", 10},
    {"WatermarkPreference", 10},
    {"ConditionalTextPreference", 10},
    {"EndnoteOption", 10},
    {"TextFrameFootnoteOptionsObject", 10},
    {"AdjustLayoutPreference", 10},
    {"HTMLFXLExportPreference", 10},
    {"PublishExportPreference", 10},
    {"TextVariable", 11},
    {"Tags", 12},
    {"Layer", 13},
    {"MasterSpread", 14},
    {"Spread", 15},
    {"Section", 16},
    {"DocumentUser", 17},
    {"CrossReferenceFormat", 18},
    {"Index", 19},
    {"BackingStory", 20},
    {"Story", 21},
    {"Hyperlink", 24},
    {"Mapping", 25},
    {"Bookmark", 26},
    {"DataMergeImagePlaceholder", 27},
    {"HyphenationException", 27},
    {"PreflightProfile", 27},
}};

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string children_separator(const svgscene::Node& parent) {
    const auto& kids = parent.children;
    for (std::size_t i = 0; i + 1 < kids.size(); ++i) {
        const svgscene::Node& a = kids[i];
        if (a.kind == svgscene::NodeKind::text && a.raw.find('\n') != std::string::npos &&
            kids[i + 1].is_element())
            return a.raw;
    }
    return "\n\t";
}

DesignmapKind designmap_kind_of(const std::string& name) {
    const std::string_view local = svgscene::local_name(name);
    for (const auto& [n, kind] : kKinds)
        if (n == local) return kind;
    if (local.size() >= 9 && local.substr(0, 9) == "Hyperlink") {
        if (ends_with(local, "Destination")) return 22;
        if (ends_with(local, "Source")) return 23;
    }
    return 27;
}

std::size_t designmap_insert_index(const svgscene::Node& root, DesignmapKind kind) {
    const auto& kids = root.children;
    std::size_t first_element = kids.size();
    bool any = false;
    std::size_t after = 0;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i].is_element()) continue;
        if (first_element == kids.size()) first_element = i;
        if (designmap_kind_of(kids[i].name) <= kind) {
            any = true;
            after = i + 1;
        }
    }
    return any ? after : first_element;
}

DesignmapReference designmap_reference_for_path(const std::string& path) {
    if (path.rfind("MasterSpreads/", 0) == 0) return {true, 14, "MasterSpread"};
    if (path.rfind("Spreads/", 0) == 0) return {true, 15, "Spread"};
    if (path.rfind("Stories/", 0) == 0) return {true, 21, "Story"};
    return {};
}

int find_designmap_reference(const svgscene::Node& root, const std::string& element,
                             const std::string& src) {
    for (std::size_t i = 0; i < root.children.size(); ++i) {
        const svgscene::Node& child = root.children[i];
        if (!child.is_element() || svgscene::local_name(child.name) != element) continue;
        const svgscene::Attribute* a = child.find_attr("src");
        if (a && a->has_value && a->value == src) return static_cast<int>(i);
    }
    return -1;
}

std::string idpkg_prefix(const svgscene::Node& root) {
    for (const svgscene::Attribute& a : root.attrs) {
        if (!a.has_value || a.value != kPackagingNamespace) continue;
        if (a.name.rfind("xmlns:", 0) == 0) return a.name.substr(6);
        if (a.name == "xmlns") return {};
    }
    return "idPkg";
}

const svgscene::Node* find_descendant_by_local_name(const svgscene::Node& node,
                                                    const std::string& name) {
    // Pre-order without recursion: children pushed in reverse so the first is taken first.
    std::vector<const svgscene::Node*> stack;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
        if (it->is_element()) stack.push_back(&*it);
    while (!stack.empty()) {
        const svgscene::Node* n = stack.back();
        stack.pop_back();
        if (svgscene::local_name(n->name) == name) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            if (it->is_element()) stack.push_back(&*it);
    }
    return nullptr;
}

}  // namespace idml
