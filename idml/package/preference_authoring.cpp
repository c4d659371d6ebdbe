// Authoring missing preference elements and parsing detached elements.
#include "idml/package/preference_authoring.h"

#include <utility>
#include <vector>

#include "idml/package/validation/designmap_refs.h"
#include "idml/package/new_document/new_document_preference_defaults.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/xml_node_text.h"
#include "svgscene/core/xml_reader.h"

namespace idml {

namespace {

PreferenceAuthoring failed(PreferenceAuthoring result, std::string message) {
    result.message = std::move(message);
    return result;
}

std::string angled(const std::string& name) { return "<" + name + ">"; }

// Where the new element goes among the preferences element's children: before the first
// element that comes later in the canonical order (and before the whitespace leading to it),
// else after the last element child.
std::size_t insertion_index(const svgscene::Node& preferences, std::int32_t order) {
    const auto& kids = preferences.children;
    std::size_t fallback = kids.size();
    for (std::size_t i = kids.size(); i > 0; --i) {
        if (kids[i - 1].is_element()) {
            fallback = i;
            break;
        }
    }
    if (order < 0 || kids.empty()) return fallback;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i].is_element()) continue;
        const std::int32_t own = preference_order_index(std::string(svgscene::local_name(kids[i].name)));
        if (own >= 0 && own > order) return i > 0 && is_whitespace_text(kids[i - 1]) ? i - 1 : i;
    }
    return fallback;
}

// The whitespace before the first element child, else a line feed and one tab.
std::string separator_of(const svgscene::Node& preferences) {
    const auto& kids = preferences.children;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i].is_element()) continue;
        if (i > 0 && is_whitespace_text(kids[i - 1])) return kids[i - 1].raw;
        break;
    }
    return "\n\t";
}

}  // namespace

svgscene::Node parse_detached_element(const std::string& xml) {
    svgscene::Document doc = svgscene::parse_document(xml);
    svgscene::Node* first = first_element_child(doc.root);
    if (!first) return svgscene::Node{};
    svgscene::Node out = std::move(*first);
    clear_node_ids(out);
    return out;
}

PreferenceAuthoring author_preference(PackageScene& package, PackageTransaction& transaction,
                                      const std::string& name) {
    PreferenceAuthoring result;
    if (name.empty())
        return failed(result, "idml: a document preference was asked for without a name");
    if (!transaction.open || transaction.scene != &package)
        return failed(result, "idml: " + angled(name) + " cannot be created outside an open transaction");
    const std::string missing = "idml: this document has no Resources/Preferences.xml, so " +
                                angled(name) + " cannot be created";
    const int part = package.part_index("Resources/Preferences.xml");
    const PackagePart* record = package.part(part);
    const svgscene::Node* root = record && !record->removed ? package.root(part) : nullptr;
    const svgscene::Node* preferences = root ? first_element_child(*root) : nullptr;
    if (!preferences) return failed(result, missing);
    result.part = part;

    if (const svgscene::Node* found = find_descendant_by_local_name(*preferences, name)) {
        result.present = true;
        result.node = found->nid;
        return result;
    }
    const std::string text = default_preference_xml(name);
    if (text.empty())
        return failed(result, "idml: this build has not measured what InDesign writes into a new "
                              "document for " + angled(name) + ", so it will not invent it");
    svgscene::Node element = parse_detached_element(text);
    if (element.name.empty() || svgscene::local_name(element.name) != name)
        return failed(result, "idml: the default " + angled(name) + " could not be authored");
    if (preferences->self_closing)
        return failed(result, "idml: " + angled(name) +
                                  " cannot be created: this document's preferences carry no children");

    const std::size_t at = insertion_index(*preferences, preference_order_index(name));
    const std::string separator = separator_of(*preferences);
    const std::uint64_t parent = preferences->nid;
    (void)transaction.insert_node(part, parent, at, make_text_node(separator));
    const std::size_t id = transaction.insert_node(part, parent, at + 1, std::move(element));
    if (id == 0) return failed(result, "idml: " + angled(name) + " could not be inserted");
    result.present = true;
    result.authored = true;
    result.node = id;
    return result;
}

}  // namespace idml
