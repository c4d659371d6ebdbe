#pragma once
// What every preference edit of IDML resources shares: finding a preference element, setting an
// attribute only when its text changes, and turning a commit into a PrefEditResult.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/resources/pref_edit_result.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
class PackageScene;
class PackageTransaction;

// A preference element: the part index of Resources/Preferences.xml and the element (null when
// absent). The pointer is valid until the next edit of that part.
struct PreferenceElement {
    int part = -1;
    const svgscene::Node* element = nullptr;
};

// The preference element `name` (DocModel::preference), as the current transaction sees it;
// element null when the part or the element is missing.
[[nodiscard]] PreferenceElement find_preference(DocModel& model, const std::string& name);

// Sets the attribute through the transaction unless it already has exactly that text.
void set_attr_if_changed(PackageTransaction& transaction, int part, const svgscene::Node& node,
                         const std::string& name, const std::string& value);

// Where a new child goes that must precede the children named in `followers`: the index of the
// first such child (one back when whitespace text precedes it, so the new child takes that
// whitespace's place), else just after the last element child.
[[nodiscard]] std::size_t index_before_followers(const svgscene::Node& owner,
                                                 const std::vector<std::string>& followers);

// Inserts a text node holding `indent` at `index` under `parent` and `element` right after it;
// answers the new element's id (0 when refused).
std::uint64_t insert_indented(PackageTransaction& transaction, int part, std::uint64_t parent,
                              std::size_t index, const std::string& indent,
                              svgscene::Node element);

// Replaces the parent's first element child of that local name by `element`, at the same index
// (the whitespace around it stays); false, with `element` untouched, when there is none.
bool replace_named_child(PackageTransaction& transaction, int part, const svgscene::Node& parent,
                         const std::string& local, svgscene::Node& element);

// Commits: ok with the label when a step was stored; when nothing changed, a no-op with the
// label and `noop_text`; a refusal of the store passes on its text.
[[nodiscard]] PrefEditResult commit_pref_edit(PackageScene& package,
                                              PackageTransaction& transaction,
                                              const std::string& noop_text);

// Rolls the transaction back and refuses with the text.
[[nodiscard]] PrefEditResult roll_back_refused(PackageTransaction& transaction,
                                               const std::string& text);

}  // namespace idml
