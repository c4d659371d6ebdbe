#include "svgscene/geometry/svg_source_prepare.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "svgscene/geometry/svg_source_css.h"

namespace svgscene {

namespace {

constexpr std::size_t npos = std::string::npos;

bool is_quote(char ch) { return ch == '"' || ch == '\''; }

// Offset just after the ">" that ends a declaration read from `pos` with the bracket-depth rule,
// or the end of the text. Sets `has_subset` when a "[" was seen.
std::size_t declaration_end(const std::string& text, std::size_t pos, bool* has_subset) {
    int depth = 0;
    for (; pos < text.size(); ++pos) {
        const char ch = text[pos];
        if (ch == '[') {
            ++depth;
            if (has_subset) *has_subset = true;
        } else if (ch == ']') {
            if (depth > 0) --depth;
        } else if (ch == '>' && depth == 0) {
            return pos + 1;
        }
    }
    return text.size();
}

std::map<std::string, std::string, std::less<>> read_entities(const std::string& decl) {
    std::map<std::string, std::string, std::less<>> table;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = decl.find("<!ENTITY", from);
        if (at == npos) break;
        from = at + 8;
        std::size_t p = at + 8;
        while (p < decl.size() && is_source_space(decl[p])) ++p;
        const std::size_t name_begin = p;
        while (p < decl.size() && !is_source_space(decl[p])) ++p;
        std::string name = decl.substr(name_begin, p - name_begin);
        while (p < decl.size() && is_source_space(decl[p])) ++p;
        if (p >= decl.size() || !is_quote(decl[p])) continue;
        const char quote = decl[p];
        const std::size_t close = decl.find(quote, p + 1);
        const std::size_t value_end = close == npos ? decl.size() : close;
        table[std::move(name)] = decl.substr(p + 1, value_end - p - 1);
    }
    return table;
}

void expand_entities(PreparedSvgSource& result, const std::map<std::string, std::string, std::less<>>& table) {
    const std::string& in = result.text;
    std::string out;
    out.reserve(in.size());
    std::size_t pos = 0;
    bool capped = false;
    while (pos < in.size()) {
        const std::size_t amp = in.find('&', pos);
        if (amp == npos) break;
        out.append(in, pos, amp - pos);
        pos = amp;
        // Only the 40 bytes after "&" can hold the ";": looking further would make a text full
        // of "&" quadratic.
        const std::size_t semi = std::string_view(in).substr(amp + 1, 40).find(';');
        if (!capped && semi != npos) {
            auto it = table.find(std::string_view(in).substr(amp + 1, semi));
            if (it != table.end()) {
                // Values are not rescanned, so growth is linear in the number of references;
                // still, many references to a large value could exhaust memory.
                if (out.size() + it->second.size() > kMaxEntityExpandedBytes) {
                    capped = true;
                    result.warnings.push_back(
                        "entity expansion stopped: expanded text would exceed " +
                        std::to_string(kMaxEntityExpandedBytes) +
                        " bytes; remaining references left as written");
                } else {
                    out += it->second;
                    ++result.entities_expanded;
                    pos = amp + semi + 2;
                    continue;
                }
            }
        }
        out += '&';
        ++pos;
    }
    out.append(in, pos, npos);
    result.text = std::move(out);
}

// Step 1: a document type declaration with an internal subset is cut out and its entities
// expanded; one without a subset stays.
void apply_doctype(PreparedSvgSource& result) {
    const std::size_t at = result.text.find("<!DOCTYPE");
    if (at == npos || at + 9 >= result.text.size()) return;
    bool has_subset = false;
    const std::size_t end = declaration_end(result.text, at + 9, &has_subset);
    if (!has_subset) return;
    const auto table = read_entities(result.text.substr(at, end - at));
    result.text.erase(at, end - at);
    if (!table.empty()) expand_entities(result, table);
    result.doctype_removed = true;
    result.changed = true;
}

struct Winner {
    std::string value;
    std::int32_t weight = 0;
    std::int32_t rule = 0;
};

// Step 4 for one element: appends its attribute edits and the class removal.
// Selectors bucketed by the most selective thing they require (id, else first class, else type),
// so an element only looks at rules that can match it. Every valid selector has one such key.
struct RuleIndex {
    const std::vector<CssRule>* rules = nullptr;
    std::unordered_map<std::string, std::vector<std::size_t>> by_id, by_class, by_type;

    explicit RuleIndex(const std::vector<CssRule>& all) : rules(&all) {
        for (std::size_t r = 0; r < all.size(); ++r) {
            for (const CssSelector& s : all[r].selectors) {
                auto& bucket = !s.id.empty()        ? by_id[s.id]
                               : !s.classes.empty() ? by_class[s.classes.front()]
                                                    : by_type[s.type];
                if (bucket.empty() || bucket.back() != r) bucket.push_back(r);
            }
        }
    }

    // Indices of rules that may match, ascending (rule order is rule-number order).
    void candidates(const std::string& id, const std::unordered_set<std::string>& classes,
                    std::string_view type, std::vector<std::size_t>& out) const {
        out.clear();
        auto add = [&](const auto& map, const std::string& key) {
            auto it = map.find(key);
            if (it != map.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        };
        if (!id.empty()) add(by_id, id);
        for (const std::string& c : classes) add(by_class, c);
        add(by_type, std::string(type));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
};

void style_element(const ScannedElement& el, const RuleIndex& index, const std::string& text,
                   std::vector<SourceEdit>& edits, PreparedSvgSource& result) {
    const std::vector<CssRule>& rules = *index.rules;
    std::string id;
    std::unordered_set<std::string> classes;
    std::unordered_set<std::string> inline_props;
    std::unordered_map<std::string, const ScannedAttribute*> by_name;
    const ScannedAttribute* class_attr = nullptr;
    for (const ScannedAttribute& a : el.attrs) {
        by_name.emplace(a.name, &a);
        if (a.name == "id") {
            id = a.value;
        } else if (a.name == "class") {
            class_attr = &a;
            std::size_t p = 0;
            while (p < a.value.size()) {
                while (p < a.value.size() && is_source_space(a.value[p])) ++p;
                const std::size_t b = p;
                while (p < a.value.size() && !is_source_space(a.value[p])) ++p;
                if (p > b) classes.insert(a.value.substr(b, p - b));
            }
        } else if (a.name == "style") {
            for (const CssDeclaration& d : parse_css_declarations(a.value))
                inline_props.insert(d.property);
        }
    }
    if (rules.empty() && classes.empty() && id.empty()) return;

    const std::string_view local = local_name(el.name);
    std::unordered_map<std::string, Winner> winners;
    std::vector<std::size_t> candidates;
    index.candidates(id, classes, local, candidates);
    for (std::size_t r : candidates) {
        const CssRule& rule = rules[r];
        std::int32_t weight = -1;
        for (const CssSelector& s : rule.selectors) {
            if (!s.type.empty() && s.type != local) continue;
            if (!s.id.empty() && s.id != id) continue;
            if (!std::all_of(s.classes.begin(), s.classes.end(),
                             [&](const std::string& c) { return classes.count(c) != 0; }))
                continue;
            weight = std::max(weight, s.specificity);
        }
        if (weight < 0) continue;
        for (const CssDeclaration& d : rule.declarations) {
            auto [it, fresh] = winners.try_emplace(d.property);
            Winner& w = it->second;
            if (!fresh && (w.weight > weight || (w.weight == weight && w.rule > rule.number)))
                continue;
            w = Winner{d.value, weight, rule.number};
        }
    }
    int set_here = 0;
    for (const auto& [prop, w] : winners) {
        if (inline_props.count(prop)) continue;
        const std::string escaped = escape_attr_value(w.value);
        auto it = by_name.find(prop);
        if (it == by_name.end()) {
            edits.push_back({el.insert_at, el.insert_at, " " + prop + "=\"" + escaped + "\""});
            ++set_here;
        } else if (it->second->quoted && it->second->value != escaped) {
            edits.push_back({it->second->value_start, it->second->value_end, escaped});
            ++set_here;
        }
    }
    result.attributes_set += set_here;
    if (set_here > 0) ++result.elements_styled;
    if (class_attr) {
        std::size_t start = class_attr->start;
        if (start > 0 && is_source_space(text[start - 1])) --start;
        edits.push_back({start, class_attr->end, {}});
        ++result.classes_removed;
    }
}

}  // namespace

std::vector<ScannedAttribute> scan_start_tag_attrs(const std::string& text, std::size_t begin,
                                                   std::size_t end) {
    std::vector<ScannedAttribute> attrs;
    std::size_t p = begin;
    auto space_at = [&](std::size_t i) { return i < end && is_source_space(text[i]); };
    while (p < end) {
        while (p < end && (is_source_space(text[p]) || text[p] == '/')) ++p;
        if (p >= end) break;
        const std::size_t name_begin = p;
        while (p < end && !is_source_space(text[p]) && text[p] != '=' && text[p] != '/' &&
               text[p] != '>')
            ++p;
        if (p == name_begin) {
            ++p;  // a stray "=" or ">"
            continue;
        }
        ScannedAttribute a;
        a.name = text.substr(name_begin, p - name_begin);
        a.start = name_begin;
        a.end = p;
        std::size_t q = p;
        while (space_at(q)) ++q;
        if (q < end && text[q] == '=') {
            ++q;
            while (space_at(q)) ++q;
            if (q < end && is_quote(text[q])) {
                const char quote = text[q];
                a.quoted = true;
                a.value_start = q + 1;
                std::size_t close = text.find(quote, q + 1);
                if (close == npos || close >= end) close = end;
                a.value_end = close;
                a.end = close < end ? close + 1 : end;
            } else {
                a.value_start = q;
                std::size_t v = q;
                while (v < end && !is_source_space(text[v]) && text[v] != '>') ++v;
                a.value_end = v;
                a.end = v;
            }
            a.value = text.substr(a.value_start, a.value_end - a.value_start);
            p = a.end;
        } else {
            a.value_start = a.value_end = p;
        }
        attrs.push_back(std::move(a));
    }
    return attrs;
}

void scan_elements(const std::string& text, std::vector<ScannedElement>& elements,
                   std::vector<StyleBlock>& styles) {
    std::size_t pos = 0;
    const std::size_t n = text.size();
    auto skip_past = [&](const char* marker, std::size_t from, std::size_t len) {
        const std::size_t at = text.find(marker, from);
        return at == npos ? npos : at + len;
    };
    while (pos < n) {
        if (text[pos] != '<') {
            ++pos;
            continue;
        }
        if (text.compare(pos, 4, "<!--") == 0) {
            pos = skip_past("-->", pos + 4, 3);
        } else if (text.compare(pos, 9, "<![CDATA[") == 0) {
            pos = skip_past("]]>", pos + 9, 3);
        } else if (text.compare(pos, 2, "<?") == 0) {
            pos = skip_past("?>", pos + 2, 2);
        } else if (text.compare(pos, 2, "<!") == 0) {
            pos = declaration_end(text, pos + 2, nullptr);
        } else if (text.compare(pos, 2, "</") == 0) {
            pos = skip_past(">", pos + 2, 1);
        } else {
            std::size_t name_end = pos + 1;
            while (name_end < n && !is_source_space(text[name_end]) && text[name_end] != '>' &&
                   text[name_end] != '/')
                ++name_end;
            if (name_end >= n) return;
            std::size_t close = name_end;
            char quote = 0;
            for (; close < n; ++close) {
                const char ch = text[close];
                if (quote) {
                    if (ch == quote) quote = 0;
                } else if (is_quote(ch)) {
                    quote = ch;
                } else if (ch == '>') {
                    break;
                }
            }
            if (close >= n) return;
            ScannedElement el;
            el.name = text.substr(pos + 1, name_end - pos - 1);
            el.open = pos;
            el.after = close + 1;
            const bool self_closing = text[close - 1] == '/';
            el.insert_at = self_closing ? close - 1 : close;
            el.attrs = scan_start_tag_attrs(text, name_end, std::max(name_end, el.insert_at));
            const bool is_style = local_name(el.name) == "style" && !self_closing;
            elements.push_back(std::move(el));
            pos = close + 1;
            if (!is_style) continue;
            StyleBlock block;
            block.start = elements.back().open;
            const std::size_t end_tag = text.find("</style", pos);
            if (end_tag == npos) {
                block.end = n;
            } else {
                block.sheet = text.substr(pos, end_tag - pos);
                const std::size_t gt = text.find('>', end_tag);
                block.end = gt == npos ? n : gt + 1;
            }
            const std::size_t cdata = block.sheet.find("<![CDATA[");
            if (cdata != npos) {
                const std::size_t body = cdata + 9;
                const std::size_t cend = block.sheet.find("]]>", body);
                block.sheet = block.sheet.substr(body, (cend == npos ? block.sheet.size() : cend) -
                                                           body);
            }
            pos = block.end;
            styles.push_back(std::move(block));
        }
        if (pos == npos) return;
    }
}

std::string escape_attr_value(std::string_view value) {
    if (value.find_first_of("&<\"'") == std::string_view::npos) return std::string(value);
    std::string out;
    out.reserve(value.size() + 16);
    for (char ch : value) {
        switch (ch) {
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '\'': out += "&apos;"; break;
            case '<': out += "&lt;"; break;
            default: out += ch; break;
        }
    }
    return out;
}

std::size_t apply_source_edits(std::string& text, std::vector<SourceEdit> edits) {
    std::stable_sort(edits.begin(), edits.end(),
                     [](const SourceEdit& x, const SourceEdit& y) { return x.start > y.start; });
    // Rebuild once from the back instead of erasing in place, which would be quadratic.
    std::string out;
    out.reserve(text.size());
    std::size_t tail = text.size();
    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // kept ranges, back to front
    std::vector<const std::string*> inserts;
    std::size_t applied = 0;
    for (const SourceEdit& e : edits) {
        const std::size_t end = std::min(e.end, tail);
        const std::size_t start = std::min(e.start, end);
        pieces.emplace_back(end, tail);
        inserts.push_back(&e.replacement);
        tail = start;
        ++applied;
    }
    out.append(text, 0, tail);
    for (std::size_t i = pieces.size(); i-- > 0;) {
        out += *inserts[i];
        out.append(text, pieces[i].first, pieces[i].second - pieces[i].first);
    }
    text = std::move(out);
    return applied;
}

PreparedSvgSource prepare_svg_source(const std::string& source) {
    PreparedSvgSource result;
    result.text = source;
    apply_doctype(result);

    std::vector<ScannedElement> elements;
    std::vector<StyleBlock> styles;
    scan_elements(result.text, elements, styles);
    if (styles.empty()) return result;

    std::vector<CssRule> rules;
    std::int32_t next_rule = 0;
    for (const StyleBlock& block : styles) parse_style_sheet(block.sheet, next_rule, rules, result);

    const RuleIndex index(rules);
    std::vector<SourceEdit> edits;
    for (const ScannedElement& el : elements) {
        if (local_name(el.name) == "style") continue;
        style_element(el, index, result.text, edits, result);
    }
    for (const StyleBlock& block : styles) edits.push_back({block.start, block.end, {}});
    if (apply_source_edits(result.text, std::move(edits)) > 0) result.changed = true;
    return result;
}

}  // namespace svgscene
