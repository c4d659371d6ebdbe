#include "svgscene/core/xml_reader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "svgscene/core/xml_escape.h"

namespace svgscene {

namespace {

bool is_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

bool starts_with(std::string_view s, std::size_t pos, std::string_view prefix) {
    return s.size() - pos >= prefix.size() && s.compare(pos, prefix.size(), prefix) == 0;
}

// End of a leaf that closes with `closer` searched from `from`; the end of the text when absent.
std::size_t leaf_end(std::string_view s, std::size_t from, std::string_view closer) {
    std::size_t at = s.find(closer, from);
    return at == std::string_view::npos ? s.size() : at + closer.size();
}

template <class Slots>
void count_other_name_in(Document& doc, Slots& slots, std::string_view local) {
    auto it = slots.find(local);
    if (it != slots.end()) {
        ++doc.other_name_counts[it->second];
        return;
    }
    slots.emplace(std::string(local), doc.other_names.size());
    doc.other_names.emplace_back(local);
    doc.other_name_counts.push_back(1);
}

// Whether lead, name, "=", quote, value, quote (or lead and name alone) are exactly `raw`.
bool rebuilt_from_fields(const Attribute& a, std::string_view raw) {
    const std::size_t head = a.lead.size() + a.name.size();
    if (!a.has_value) return raw.size() == head && raw.compare(0, a.lead.size(), a.lead) == 0 &&
                             raw.compare(a.lead.size(), a.name.size(), a.name) == 0;
    if (a.quote == 0 || raw.size() != head + a.value.size() + 3) return false;
    return raw.compare(0, a.lead.size(), a.lead) == 0 &&
           raw.compare(a.lead.size(), a.name.size(), a.name) == 0 && raw[head] == '=' &&
           raw[head + 1] == a.quote && raw.back() == a.quote &&
           raw.compare(head + 2, a.value.size(), a.value) == 0;
}

// Heap bytes a string of that length takes beyond its object (short strings are kept inline).
std::uint64_t heap_bytes(std::size_t length) { return length > 15 ? length + 1 : 0; }

}  // namespace

void count_other_name(Document& document, std::string_view local) {
    for (std::size_t i = 0; i < document.other_names.size(); ++i) {
        if (document.other_names[i] == local) {
            ++document.other_name_counts[i];
            return;
        }
    }
    document.other_names.emplace_back(local);
    document.other_name_counts.push_back(1);
}

Document parse_document(std::string_view text) { return XmlReader(text).run(); }

Document parse_document(std::string_view text, ParseBudget& budget) {
    return XmlReader(text, &budget).run();
}

XmlReader::XmlReader(std::string_view source, ParseBudget* budget)
    : budget_(budget), source_(source) {}

void XmlReader::charge(std::uint64_t bytes) {
    if (!budget_) return;
    budget_->used += bytes;
    if (budget_->used > budget_->limit) budget_->exceeded = true;
}

Document XmlReader::run() {
    document_.root.nid = next_id_++;
    open_.assign(1, &document_.root);
    staged_.resize(1);
    while (pos_ < source_.size() && !(budget_ && budget_->exceeded)) {
        if (source_[pos_] != '<') {
            const char* lt = static_cast<const char*>(
                std::memchr(source_.data() + pos_ + 1, '<', source_.size() - pos_ - 1));
            read_leaf(NodeKind::text, lt ? lt - source_.data() : source_.size());
            ++document_.texts;
        } else {
            read_markup();
        }
    }
    document_.unclosed += static_cast<std::uint32_t>(open_.size() - 1);
    close_open_from(0);
    return std::move(document_);
}

// Appending only touches the top element's staged children; no other open element lives in
// that vector, so the pointers on the stack stay valid. Nodes are built in place.
Node& XmlReader::append(NodeKind kind) {
    Node& node = staged_[open_.size() - 1].emplace_back();
    node.kind = kind;
    node.nid = next_id_++;
    charge(sizeof(Node));
    return node;
}

void XmlReader::close_open_from(std::size_t level) {
    for (std::size_t k = open_.size(); k-- > level;) {
        std::vector<Node>& staged = staged_[k];
        std::vector<Node>& children = open_[k]->children;
        children.reserve(staged.size());
        std::move(staged.begin(), staged.end(), std::back_inserter(children));
        staged.clear();
    }
    open_.resize(level);
}

void XmlReader::read_leaf(NodeKind kind, std::size_t end) {
    append(kind).raw.assign(source_.substr(pos_, end - pos_));
    charge(heap_bytes(end - pos_));
    pos_ = end;
}

void XmlReader::read_markup() {
    const std::string_view s = source_;
    if (starts_with(s, pos_, "<!--")) {
        read_leaf(NodeKind::comment, leaf_end(s, pos_ + 4, "-->"));
        ++document_.comments;
    } else if (starts_with(s, pos_, "<![CDATA[")) {
        read_leaf(NodeKind::cdata, leaf_end(s, pos_ + 9, "]]>"));
        ++document_.cdata_sections;
    } else if (starts_with(s, pos_, "<?")) {
        read_leaf(NodeKind::instruction, leaf_end(s, pos_ + 2, "?>"));
        ++document_.instructions;
    } else if (starts_with(s, pos_, "<!")) {
        // Brackets keep a DOCTYPE's internal subset, with any ">" inside it, in one node.
        std::size_t depth = 0, i = pos_ + 2, end = s.size();
        for (; i < s.size(); ++i) {
            if (s[i] == '[') ++depth;
            else if (s[i] == ']') depth = depth ? depth - 1 : 0;
            else if (s[i] == '>' && depth == 0) {
                end = i + 1;
                break;
            }
        }
        read_leaf(NodeKind::declaration, end);
        ++document_.declarations;
    } else if (starts_with(s, pos_, "</")) {
        read_end_tag();
    } else {
        read_start_tag();
    }
}

void XmlReader::read_end_tag() {
    const std::string_view s = source_;
    std::size_t end = leaf_end(s, pos_ + 2, ">");
    std::size_t name_begin = pos_ + 2;
    while (name_begin < end && is_space(s[name_begin])) ++name_begin;
    std::size_t name_end = name_begin;
    while (name_end < end && !is_space(s[name_end]) && s[name_end] != '>') ++name_end;
    close_element(s.substr(name_begin, name_end - name_begin), end);
}

void XmlReader::close_element(std::string_view name, std::size_t end) {
    std::string_view tag = source_.substr(pos_, end - pos_);
    std::size_t match = 0;  // 0 is the root, which no end tag closes
    for (std::size_t i = open_.size() - 1; i >= 1 && match == 0; --i) {
        if (open_[i]->name == name) match = i;
    }
    if (match == 0) {
        std::string_view local = local_name(name);
        for (std::size_t i = open_.size() - 1; i >= 1 && match == 0; --i) {
            if (local_name(open_[i]->name) == local) match = i;
        }
    }
    if (match != 0) {
        open_[match]->raw_end_tag.assign(tag);
        charge(heap_bytes(tag.size()));
        close_open_from(match);  // inner elements were closed implicitly
        pos_ = end;
        return;
    }
    read_leaf(NodeKind::stray_end_tag, end);
    ++document_.stray_end_tags;
}

void XmlReader::read_start_tag() {
    const std::string_view s = source_;
    std::size_t name_end = pos_ + 1;
    while (name_end < s.size() && !is_space(s[name_end]) && s[name_end] != '>' &&
           s[name_end] != '/') {
        ++name_end;
    }
    // Find the closing ">", jumping over quoted text.
    std::size_t gt = std::string_view::npos;
    for (std::size_t i = name_end; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            std::size_t partner = s.find(c, i + 1);
            if (partner == std::string_view::npos) break;
            i = partner;
        } else if (c == '>') {
            gt = i;
            break;
        }
    }
    if (gt == std::string_view::npos) {
        // Unterminated: the rest of the text is kept as one text node.
        read_leaf(NodeKind::text, s.size());
        ++document_.texts;
        return;
    }
    Node& node = append(NodeKind::element);
    node.name.assign(s.substr(pos_ + 1, name_end - pos_ - 1));
    node.self_closing = s[gt - 1] == '/';
    node.element_kind = element_kind_of(node.name);
    std::size_t area_end = node.self_closing ? gt - 1 : gt;
    // Room for every attribute at once: an element of many attributes would otherwise move
    // them all several times as the vector grows. An "=" in a value only over-counts.
    if (const std::size_t equals = static_cast<std::size_t>(
            std::count(s.begin() + name_end, s.begin() + gt, '='))) {
        node.attrs.reserve(equals);
    }
    std::size_t after_attrs = parse_attributes(name_end, std::max(area_end, name_end), node.attrs);
    node.tail.assign(s.substr(after_attrs, gt + 1 - after_attrs));
    std::uint64_t cost = heap_bytes(node.name.size()) + heap_bytes(node.tail.size()) +
                         node.attrs.capacity() * sizeof(Attribute);
    for (const Attribute& a : node.attrs)
        cost += heap_bytes(a.lead.size()) + heap_bytes(a.name.size()) +
                heap_bytes(a.value.size()) + heap_bytes(a.raw.size());
    charge(cost);

    ++document_.elements;
    if (node.element_kind == ElementKind::other) {
        ++document_.other_elements;
        count_other_name_in(document_, other_name_slots_, local_name(node.name));
    } else {
        ++document_.known_elements;
    }
    if (!node.self_closing) {
        open_.push_back(&node);
        if (staged_.size() < open_.size()) staged_.resize(open_.size());
    }
    pos_ = gt + 1;
}

std::size_t XmlReader::parse_attributes(std::size_t begin, std::size_t end,
                                        std::vector<Attribute>& out) {
    const std::string_view s = source_;
    std::size_t pos = begin;
    std::size_t last = begin;  // just after the last recorded attribute
    while (true) {
        std::size_t lead_begin = pos;
        while (pos < end && is_space(s[pos])) ++pos;
        if (pos >= end) break;
        if (s[pos] == '/') {
            ++pos;
            continue;
        }
        std::size_t name_begin = pos;
        while (pos < end && !is_space(s[pos]) && s[pos] != '=' && s[pos] != '/' && s[pos] != '>') {
            ++pos;
        }
        if (pos == name_begin) {  // an "=" or ">" without a name
            ++pos;
            continue;
        }
        Attribute& a = out.emplace_back();
        a.lead.assign(s.substr(lead_begin, name_begin - lead_begin));
        a.name.assign(s.substr(name_begin, pos - name_begin));
        std::size_t look = pos;
        while (look < end && is_space(s[look])) ++look;
        if (look < end && s[look] == '=') {
            a.has_value = true;
            pos = look + 1;
            while (pos < end && is_space(s[pos])) ++pos;
            if (pos < end && (s[pos] == '"' || s[pos] == '\'')) {
                a.quote = s[pos];
                std::size_t close = s.find(a.quote, pos + 1);
                if (close == std::string_view::npos || close >= end) {
                    a.value = decode_attribute_value(s.substr(pos + 1, end - pos - 1));
                    pos = end;
                } else {
                    a.value = decode_attribute_value(s.substr(pos + 1, close - pos - 1));
                    pos = close + 1;
                }
            } else {
                std::size_t v = pos;
                while (pos < end && !is_space(s[pos]) && s[pos] != '>') ++pos;
                a.value = decode_attribute_value(s.substr(v, pos - v));
            }
        }
        // The raw text starts where the previous attribute ended, so that a stray "/" or an
        // unnamed "=" skipped before this attribute is still written back when it is clean.
        // Text that the fields give back exactly is not kept twice.
        const std::string_view raw = s.substr(last, pos - last);
        if (rebuilt_from_fields(a, raw)) a.as_fields = true;
        else a.raw.assign(raw);
        last = pos;
    }
    return last;
}

}  // namespace svgscene
