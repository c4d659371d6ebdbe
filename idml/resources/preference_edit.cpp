// Shared steps of the preference edits.
#include "idml/resources/preference_edit.h"

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/resource_xml.h"

namespace idml {

PreferenceElement find_preference(DocModel& model, const std::string& name) {
    PreferenceElement found;
    found.element = model.preference(name);
    if (found.element) found.part = model.preferences_part();
    return found;
}

void set_attr_if_changed(PackageTransaction& transaction, int part, const svgscene::Node& node,
                         const std::string& name, const std::string& value) {
    const svgscene::AttrValue current = node.attr_opt(name);
    if (current.present && current.value == value) return;
    transaction.set_attr(part, node.nid, name, value);
}

std::size_t index_before_followers(const svgscene::Node& owner,
                                   const std::vector<std::string>& followers) {
    for (std::size_t i = 0; i < owner.children.size(); ++i) {
        const svgscene::Node& child = owner.children[i];
        if (!child.is_element()) continue;
        const std::string_view local = svgscene::local_name(child.name);
        for (const std::string& name : followers) {
            if (local == name) return (i > 0 && is_whitespace_text(owner.children[i - 1])) ? i - 1 : i;
        }
    }
    return index_after_last_element(owner);
}

std::uint64_t insert_indented(PackageTransaction& transaction, int part, std::uint64_t parent,
                              std::size_t index, const std::string& indent,
                              svgscene::Node element) {
    (void)transaction.insert_node(part, parent, index, make_text_node(indent));
    return transaction.insert_node(part, parent, index + 1, std::move(element));
}

bool replace_named_child(PackageTransaction& transaction, int part, const svgscene::Node& parent,
                         const std::string& local, svgscene::Node& element) {
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        const svgscene::Node& child = parent.children[i];
        if (!child.is_element() || svgscene::local_name(child.name) != local) continue;
        const std::uint64_t parent_id = parent.nid;
        transaction.remove_node(part, child.nid);
        (void)transaction.insert_node(part, parent_id, i, std::move(element));
        return true;
    }
    return false;
}

PrefEditResult commit_pref_edit(PackageScene& package, PackageTransaction& transaction,
                                const std::string& noop_text) {
    const std::string label = transaction.label;
    PrefEditResult result;
    if (package.commit(transaction)) {
        result.ok = true;
        result.label = label;
        return result;
    }
    if (!package.commit_refusal.empty()) return PrefEditResult::refused(package.commit_refusal);
    // Nothing was recorded: close the transaction without a step.
    if (transaction.open) transaction.rollback();
    result.noop = true;
    result.error = noop_text;
    result.label = label;
    return result;
}

PrefEditResult roll_back_refused(PackageTransaction& transaction, const std::string& text) {
    transaction.rollback();
    return PrefEditResult::refused(text);
}

}  // namespace idml
