// The document's Condition and DocumentUser tables and the tests on them.
#include "document_ops/merge_conditions/conditions.h"

#include <cstdio>
#include <optional>

#include "idml/model/doc_model.h"
#include "idml/resources/ui_colours.h"

namespace idml {
namespace {

std::string hex_of(const UiColourRef& ref) {
    if (!ref.resolved) return kUnknownChromeColor;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", ref.red, ref.green, ref.blue);
    return text;
}

template <typename Visit>
void for_each_designmap_child(DocModel& document, const char* name, Visit visit) {
    const svgscene::Node* root = document.designmap_root();
    if (!root) return;
    for (const svgscene::Node& e : root->children)
        if (e.is_element() && svgscene::local_name(e.name) == name) visit(e);
}

}  // namespace

std::vector<ConditionRecord> read_conditions(DocModel& document) {
    std::vector<ConditionRecord> out;
    for_each_designmap_child(document, "Condition", [&](const svgscene::Node& e) {
        ConditionRecord c;
        c.self = e.attr("Self");
        c.name = e.attr("Name");
        c.visible = e.attr("Visible") != "false";
        c.indicator_method = e.attr("IndicatorMethod");
        c.underline_appearance = e.attr("UnderlineIndicatorAppearance");
        c.color = hex_of(read_ui_colour_property(e, "IndicatorColor", std::nullopt));
        out.push_back(std::move(c));
    });
    return out;
}

std::vector<DocumentUserRecord> read_users(DocModel& document) {
    std::vector<DocumentUserRecord> out;
    for_each_designmap_child(document, "DocumentUser", [&](const svgscene::Node& e) {
        out.push_back({e.attr("Self"), hex_of(read_ui_colour_property(e, "UserColor", std::nullopt))});
    });
    return out;
}

std::vector<std::string> split_condition_list(const std::string& value) {
    std::vector<std::string> names;
    std::string current;
    for (const char c : value) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (!current.empty()) names.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty()) names.push_back(std::move(current));
    return names;
}

const ConditionRecord* find_condition(const std::vector<ConditionRecord>& conditions,
                                      const std::string& name) {
    if (name.empty()) return nullptr;
    for (const ConditionRecord& c : conditions)
        if (c.self == name) return &c;
    return nullptr;
}

bool conditions_shown(const std::string& applied, const std::vector<ConditionRecord>& conditions) {
    const std::vector<std::string> names = split_condition_list(applied);
    if (names.empty()) return true;
    for (const std::string& name : names) {
        const ConditionRecord* c = find_condition(conditions, name);
        if (!c || c->visible) return true;
    }
    return false;
}

std::string user_color_hex(const std::vector<DocumentUserRecord>& users, const std::string& self) {
    if (!self.empty())
        for (const DocumentUserRecord& u : users)
            if (u.self == self) return u.color;
    return kUnknownChromeColor;
}

AuthorRecord read_author(const svgscene::Node* element) {
    if (!element) return {};
    return {element->attr("UserName"), element->attr("AppliedDocumentUser")};
}

}  // namespace idml
