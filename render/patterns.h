#pragma once
// Pattern paint servers: a pattern collected along its href chain, its tile recorded by the
// renderer itself and repeated under the pattern transform.

#include <memory>
#include <string>
#include <unordered_map>

#include "gfx/shader.h"
#include "render/render_context.h"

namespace svgscene {

struct PatternDef {
    std::unordered_map<std::string, std::string> attributes;  // local name → value, nearest wins
    const Node* content = nullptr;  // first element on the chain with element children
};

[[nodiscard]] PatternDef collect_pattern(const Ctx& ctx, const Node& pattern);
// Null when the pattern paints nothing, or when it is already being recorded further up (a
// pattern painting with itself, directly or through other paint servers) or the pass's
// instance budget is spent.
[[nodiscard]] std::shared_ptr<const gfx::Shader> pattern_shader(Ctx& ctx, const Node& pattern,
                                                                const Rect& box);

}  // namespace svgscene
