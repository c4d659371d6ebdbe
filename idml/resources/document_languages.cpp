// Declared Language rows are read fresh on every call, so a row inserted inside the current
// transaction is seen at once.
#include "idml/resources/document_languages.h"

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/validation/designmap_refs.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/preference_edit.h"

namespace idml {
namespace {

constexpr DesignmapKind kLanguageKind = 1;  // right after Properties (0) in the designmap

LanguageInfo row_of(const svgscene::Node& element) {
    LanguageInfo info;
    info.Self = element.attr("Self");
    info.Name = element.attr("Name");
    info.SingleQuotes = element.attr("SingleQuotes");
    info.DoubleQuotes = element.attr("DoubleQuotes");
    info.PrimaryLanguageName = element.attr("PrimaryLanguageName");
    info.SublanguageName = element.attr("SublanguageName");
    info.Id = element.attr("Id");
    info.HyphenationVendor = element.attr("HyphenationVendor");
    info.SpellingVendor = element.attr("SpellingVendor");
    info.node_id = element.nid;
    return info;
}

}  // namespace

const svgscene::Node* DocModel::designmap_root() {
    return part_root_element(package_scene()->table.designmap);
}

std::vector<LanguageInfo> declared_languages(DocModel& model) {
    std::vector<LanguageInfo> rows;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return rows;
    for (const svgscene::Node& child : root->children) {
        if (child.is_element() && svgscene::local_name(child.name) == "Language") {
            rows.push_back(row_of(child));
        }
    }
    return rows;
}

bool language_declared(DocModel& model, const std::string& reference) {
    if (reference.empty()) return false;
    for (const LanguageInfo& row : declared_languages(model)) {
        if (row.Name == reference || row.Self == reference ||
            percent_decode(row.Self) == reference || "Language/" + row.Name == reference) {
            return true;
        }
    }
    return false;
}

std::vector<LanguageInfo> all_languages(DocModel& model) {
    std::vector<LanguageInfo> rows = declared_languages(model);
    const std::size_t declared = rows.size();
    for (const LanguageInfo& builtin : builtin_languages()) {
        bool shadowed = false;
        for (std::size_t i = 0; i < declared && !shadowed; ++i) {
            shadowed = rows[i].Name == builtin.Name;
        }
        if (!shadowed) rows.push_back(builtin);
    }
    return rows;
}

bool DocModel::ensure_language(PackageTransaction& transaction, const std::string& reference,
                               std::string& message) {
    if (reference.empty()) return true;
    if (language_declared(*this, reference)) return true;
    const LanguageInfo* builtin = find_builtin_language(reference);
    if (!builtin) {
        message = "this document declares no <Language> called \"" + reference +
                  "\", and it is not one of InDesign's own languages \u2014 the reference would "
                  "dangle";
        return false;
    }
    if (language_declared(*this, builtin->Name)) return true;
    const svgscene::Node* root = designmap_root();
    if (!root) {
        message = "this package has no editable designmap";
        return false;
    }
    svgscene::Node row = parse_detached_element(language_row_xml(builtin->Name));
    if (row.name.empty()) {
        message = "the <Language> row did not parse back";
        return false;
    }
    const int part = package_scene()->table.designmap;
    const std::uint64_t root_id = root->nid;
    const std::size_t index = designmap_insert_index(*root, kLanguageKind);
    const std::string separator = children_separator(*root);
    if (insert_indented(transaction, part, root_id, index, separator, std::move(row)) == 0) {
        message = "the designmap refused the <Language> row";
        return false;
    }
    return true;
}

std::string document_language_locale(DocModel& model, const std::string& reference) {
    if (reference.empty()) return {};
    const std::string key = language_key(reference);
    std::string primary, sublanguage;
    split_language_name(key, primary, sublanguage);
    bool overridden = false;
    for (const LanguageInfo& row : declared_languages(model)) {
        if (language_key(row.Name) == key || language_key(row.Self) == key) {
            row.primary_and_sub(primary, sublanguage);
            overridden = true;
            break;
        }
    }
    if (!overridden) {
        if (const LanguageInfo* row = find_builtin_language(reference)) {
            row->primary_and_sub(primary, sublanguage);
        }
    }
    return locale_from_language(primary, sublanguage);
}

}  // namespace idml
