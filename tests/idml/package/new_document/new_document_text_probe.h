#pragma once
// Small readers of generated part texts for the new-document tests: the start tag of an
// element, one attribute value, all values of an attribute, and occurrence counts.

#include <string>
#include <utility>
#include <vector>

namespace qv::test {

// The start tag of the first element beginning with `prefix` (e.g. "<Page ") at or after
// `from`, without its closing ">" or "/>"; empty when there is none.
inline std::string start_tag(const std::string& text, const std::string& prefix,
                             std::size_t from = 0) {
    const auto at = text.find(prefix, from);
    if (at == std::string::npos) return {};
    std::string tag = text.substr(at, text.find('>', at) - at);
    if (!tag.empty() && tag.back() == '/') tag.pop_back();
    return tag;
}

// The attributes of a start tag, in order, values as written.
inline std::vector<std::pair<std::string, std::string>> attributes_of(const std::string& tag) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = tag.find(' ');
    while (i != std::string::npos && i < tag.size()) {
        const auto eq = tag.find("=\"", i);
        if (eq == std::string::npos) break;
        const auto close = tag.find('"', eq + 2);
        out.emplace_back(tag.substr(i + 1, eq - i - 1), tag.substr(eq + 2, close - eq - 2));
        i = close + 1;
    }
    return out;
}

// One attribute value of a start tag, "<absent>" when the tag lacks it.
inline std::string attr(const std::string& tag, const std::string& name) {
    for (const auto& [n, v] : attributes_of(tag)) {
        if (n == name) return v;
    }
    return "<absent>";
}

// The value of `name` on every start tag beginning with `prefix`, in order.
inline std::vector<std::string> all_attr(const std::string& text, const std::string& prefix,
                                         const std::string& name) {
    std::vector<std::string> values;
    for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        values.push_back(attr(start_tag(text, prefix, at), name));
    }
    return values;
}

inline std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace qv::test
