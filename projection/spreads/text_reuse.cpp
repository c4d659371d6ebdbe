#include "projection/spreads/text_reuse.h"

#include <vector>

#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

// Every node of a subtree, parents before children, without recursion.
template <typename NodeT, typename Fn>
void walk(NodeT& root, Fn&& fn) {
    std::vector<NodeT*> stack = {&root};
    while (!stack.empty()) {
        NodeT* node = stack.back();
        stack.pop_back();
        fn(*node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(&*it);
    }
}

}  // namespace

bool is_reusable_text_element(const svgscene::Node& node) {
    return node.is_element() && svgscene::local_name(node.name) == "text" &&
           !node.find_attr("data-idml-cell") && node.attr("data-idml-kind") != "TextPath";
}

void TextReuse::collect(const svgscene::Node& root) {
    walk(root, [&](const svgscene::Node& node) {
        if (!is_reusable_text_element(node)) return;
        const svgscene::Attribute* text = node.find_attr("data-ovra-text");
        if (!text || text->dirty || (text->raw.empty() && !text->as_fields)) return;
        const std::string self = node.attr("data-idml-self");
        if (self.empty()) return;
        old_.emplace(self, text);
    });
}

bool TextReuse::ask(const std::string& self, const std::string& text) {
    const auto found = old_.find(self);
    if (found == old_.end() || found->second->value != text) return false;
    reused_.emplace(self, found->second);
    return true;
}

void TextReuse::apply(svgscene::Node& root) const {
    if (reused_.empty()) return;
    walk(root, [&](svgscene::Node& node) {
        if (!is_reusable_text_element(node)) return;
        const auto found = reused_.find(node.attr("data-idml-self"));
        if (found == reused_.end()) return;
        // The start tag is written from the name, the attributes and the tail, so the copied
        // attribute record (value and source text) is all the element needs.
        for (svgscene::Attribute& a : node.attrs) {
            if (a.name != "data-ovra-text") continue;
            a = *found->second;
            break;
        }
    });
}

TextHookScope::TextHookScope(ProxyProjector& projector, TextReuse& reuse)
    : projector_(projector), previous_(std::move(projector.text_unchanged_hook)) {
    projector_.text_unchanged_hook = [&reuse](const std::string& self, const std::string& text) {
        return reuse.ask(self, text);
    };
}

TextHookScope::~TextHookScope() { projector_.text_unchanged_hook = std::move(previous_); }

}  // namespace idml::proxy
