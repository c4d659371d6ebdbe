#pragma once
// Reuse of unchanged story text across re-projections: the `data-ovra-text` attributes of a
// previous scene are collected, the projector's text hook answers "unchanged" for a frame whose
// text is the same (so the writer leaves the long value empty), and the new scene takes the old
// attribute records back after parsing. Used by the whole-document and the one-spread projection.

#include <functional>
#include <map>
#include <string>

#include "svgscene/core/node.h"

namespace idml::proxy {

class ProxyProjector;

// A `text` element of story text as the reuse walkers see it: no table cell, not text on a path.
[[nodiscard]] bool is_reusable_text_element(const svgscene::Node& node);

class TextReuse {
public:
    // Collects the old texts below `root` (the root included); an entry already held is kept.
    void collect(const svgscene::Node& root);
    // Answers whether the frame's text equals the collected one, recording the reuse.
    [[nodiscard]] bool ask(const std::string& self, const std::string& text);
    // Gives every reused text element below `root` its old attribute record back.
    void apply(svgscene::Node& root) const;
    [[nodiscard]] bool reused_any() const { return !reused_.empty(); }

private:
    std::map<std::string, const svgscene::Attribute*> old_;
    std::map<std::string, const svgscene::Attribute*> reused_;
};

// Installs the reuse's `ask` as the projector's text hook and puts the previous hook back on
// every way out, an exception included.
class TextHookScope {
public:
    TextHookScope(ProxyProjector& projector, TextReuse& reuse);
    ~TextHookScope();
    TextHookScope(const TextHookScope&) = delete;
    TextHookScope& operator=(const TextHookScope&) = delete;

private:
    ProxyProjector& projector_;
    std::function<bool(const std::string&, const std::string&)> previous_;
};

}  // namespace idml::proxy
