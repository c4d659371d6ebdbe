#include "text/story/hyphen_exceptions.h"

#include <cstdint>
#include <limits>

#include "idml/model/doc_model.h"
#include "text/composer/area_text_attrs.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

namespace {

using Position = HyphenExceptions::mapped_type::value_type;

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Calls `fn` with every blank-separated word of `text`.
template <typename Fn>
void for_each_word(const std::string& text, Fn&& fn) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        while (i < n && is_blank(text[i])) ++i;
        const std::size_t start = i;
        while (i < n && !is_blank(text[i])) ++i;
        if (i > start) fn(text.substr(start, i - start));
    }
}

// The word without its tildes, capitals lowered, and the byte counts the tildes stand after. A
// tilde before the first letter, or right after another tilde, records nothing new.
void split_exception_word(const std::string& word, std::string& key,
                          std::vector<Position>& positions) {
    key.clear();
    positions.clear();
    for (char c : word) {
        if (c == '~') {
            if (!key.empty() &&
                (positions.empty() || static_cast<std::size_t>(positions.back()) != key.size()))
                positions.push_back(static_cast<Position>(key.size()));
            continue;
        }
        key.push_back(lower_ascii(c));
    }
}

}  // namespace

std::shared_ptr<const HyphenExceptions> read_hyphen_exceptions(DocModel& model) {
    const svgscene::Node* root = model.designmap_root();
    if (!root) return nullptr;
    auto map = std::make_shared<HyphenExceptions>();
    std::string key;
    std::vector<Position> positions;
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "HyphenationException")
            continue;
        for (const bool added : {true, false}) {
            const svgscene::AttrValue value =
                child.attr_opt(added ? "AddedExceptions" : "RemovedExceptions");
            if (!value.present || value.value.empty()) continue;
            for_each_word(value.value, [&](const std::string& word) {
                split_exception_word(word, key, positions);
                if (key.empty()) return;
                // A later list (or element) replaces what an earlier one said of the word.
                (*map)[key] = added ? positions : std::vector<Position>{};
            });
        }
    }
    if (map->empty()) return nullptr;
    return map;
}

HyphenExceptions frame_hyphen_exception_map(const StoryLayout& layout, const FrameText& frame) {
    HyphenExceptions found;
    if (!layout.hyphen_exceptions || layout.hyphen_exceptions->empty()) return found;
    std::string lowered;
    for_each_word(frame.text, [&](const std::string& word) {
        lowered = word;
        for (char& c : lowered) c = lower_ascii(c);
        const auto hit = layout.hyphen_exceptions->find(lowered);
        if (hit != layout.hyphen_exceptions->end()) found[hit->first] = hit->second;
    });
    return found;
}

std::string frame_hyphen_exceptions(const StoryLayout& layout, const FrameText& frame) {
    return svgscene::encode_hyphen_exceptions(frame_hyphen_exception_map(layout, frame));
}

}  // namespace idml::proxy
