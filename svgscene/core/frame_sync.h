#pragma once
// Keeps area-text frames and text wraps in step with the shapes a commit edited: the checks run
// inside Scene::commit and add their edits to the committing transaction, so the frame and the
// text are undone together. The reflow hook is installed once per process by the text editing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

class Scene;
class Transaction;

// (scene, committing transaction, wrap text's node id) -> whether the text was reflowed.
using AreaWrapReflowHook = std::function<bool(Scene&, Transaction&, std::uint64_t)>;

// Replaces the process-wide reflow hook. Installed once at start-up, before documents open.
void install_area_wrap_reflow_hook(AreaWrapReflowHook hook);
// The process-wide hook; empty until installed.
[[nodiscard]] AreaWrapReflowHook& area_wrap_reflow_hook();

struct PendingAttrWrite {
    std::uint64_t node = 0;
    std::string name;
    std::optional<std::string> value;  // absent removes the attribute
};

struct WrapEntry {
    std::uint64_t text = 0;
    std::vector<std::string> targets;  // id values without "#", in order, repeats kept
};

// The reference without a leading "#".
[[nodiscard]] std::string_view strip_hash(std::string_view reference);

// Queues a write of `target` (two decimals) unless the frame's value already lies within 1e-6.
void queue_number_attr(const Node& frame, std::vector<PendingAttrWrite>& pending,
                       std::string_view name, double target);

}  // namespace svgscene
