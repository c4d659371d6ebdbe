#pragma once
// Watches the change sets applied to a scene while the user types, decides whether all of them
// touched only text, and collects the text elements they touched, so that the canvas view can
// refresh just those texts and carry its other caches over. UI thread only.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "svgscene/core/change.h"
#include "svgscene/core/node.h"

namespace svgscene {

class Scene;

// Attribute changes on a text element itself that still count as text-only.
[[nodiscard]] bool is_text_attribute(std::string_view name);

using TextOwnerMemo = std::unordered_map<std::uint64_t, std::uint64_t>;
// The id of the nearest text element among the node and its ancestors; 0 when none.
[[nodiscard]] std::uint64_t text_owner(Scene& scene, TextOwnerMemo& memo, const Node& node);

struct TextDeltaLedger {
    void reset(std::uint64_t start, std::uint64_t open, std::uint64_t open_applied);
    void on_applied(Scene& scene, const ChangeSet& change_set, Direction direction);
    // True when every change of the set is text-only; adds the touched text elements' ids.
    static bool texts_of(Scene& scene, const ChangeSet& change_set,
                         std::unordered_set<std::uint64_t>& out);

    bool armed = false;
    bool text_only = false;
    bool continued_open = false;
    std::uint64_t start_revision = 0;
    std::uint64_t open_serial = 0;
    std::uint64_t open_count = 0;
    std::uint64_t changes = 0;
    std::uint64_t applications = 0;
    std::uint64_t raw_changes = 0;
    std::unordered_set<std::uint64_t> texts;
};

}  // namespace svgscene
