#include "svgscene/index/text_delta.h"

#include <string>
#include <vector>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/core/scene.h"
#include "svgscene/index/selection_index_caches.h"

namespace svgscene {

namespace {

// Beyond this many operations since reset the ledger stops vouching for text-only changes.
constexpr std::uint64_t kMaxRawChanges = 200000;

}  // namespace

bool is_text_attribute(std::string_view name) {
    static const std::unordered_set<std::string_view> kNames = {
        "data-ovra-text",         "data-ovra-para",         "data-ovra-charstyles",
        "data-ovra-raw-offset",   "data-ovra-charoverride", "data-ovra-runsizes",
        "data-ovra-cell-starts",  "data-ovra-para-return",  "data-ovra-para-continued",
        "data-ovra-replacements", "data-ovra-space-runs",   "font-family",
        "font-size",              "font-style",             "font-weight"};
    return kNames.count(name) != 0;
}

std::uint64_t text_owner(Scene& scene, TextOwnerMemo& memo, const Node& start) {
    std::vector<std::uint64_t> path;
    std::uint64_t owner = 0;
    const Node* node = &start;
    while (true) {
        if (node == &scene.document.root) break;
        if (node->nid != 0) {
            auto it = memo.find(node->nid);
            if (it != memo.end()) {
                owner = it->second;
                break;
            }
            path.push_back(node->nid);
        }
        if (node->is_element() && is_text_element(*node)) {
            owner = node->nid;
            break;
        }
        Node* parent = nullptr;
        std::size_t index = 0;
        if (node->nid == 0 || !scene.locate(node->nid, parent, index) || !parent) break;
        node = parent;
    }
    for (std::uint64_t id : path) memo[id] = owner;
    return owner;
}

void TextDeltaLedger::reset(std::uint64_t start, std::uint64_t open, std::uint64_t open_applied) {
    armed = true;
    text_only = true;
    continued_open = false;
    start_revision = start;
    open_serial = open;
    open_count = open_applied;
    changes = applications = raw_changes = 0;
    texts.clear();
}

void TextDeltaLedger::on_applied(Scene& scene, const ChangeSet& change_set, Direction direction) {
    ++applications;
    if (!armed || !text_only || direction != Direction::commit) {
        text_only = false;
        return;
    }
    std::uint64_t n = change_set.applied_count;
    if (open_serial != 0 && open_serial == change_set.serial) {
        if (n < open_count) {
            text_only = false;
            return;
        }
        n -= open_count;
        continued_open = true;
    }
    changes += n;
    raw_changes += change_set.applied_count;
    if (raw_changes > kMaxRawChanges) {
        text_only = false;
        return;
    }
    if (!texts_of(scene, change_set, texts)) text_only = false;
}

bool TextDeltaLedger::texts_of(Scene& scene, const ChangeSet& change_set,
                               std::unordered_set<std::uint64_t>& out) {
    bool ok = true;
    TextOwnerMemo memo;
    auto check = [&](std::uint64_t id) -> std::uint64_t {
        if (!ok || id == 0) return 0;
        Node* node = scene.find_node(id);
        if (!node) return 0;  // deleted by a later change of the set: not a failure
        const std::uint64_t owner = text_owner(scene, memo, *node);
        if (owner == 0) ok = false;
        else out.insert(owner);
        return owner;
    };
    const bool described = change_set.for_each_delta([&](const ChangeDelta& d) {
        switch (d.kind) {
            case 0:
            case 1: {
                const std::uint64_t owner = check(d.node);
                if (ok && owner != 0 && owner == d.node) {
                    if (d.kind == 0 && !is_text_attribute(d.name)) ok = false;
                    for (const std::string& name : d.names) {
                        if (d.kind == 1 && !is_text_attribute(name)) ok = false;
                    }
                }
                break;
            }
            case 2:
                check(d.node);
                check(d.new_parent);
                break;
            case 3:
                check(d.old_parent);
                break;
            case 4:
                check(d.node);
                check(d.old_parent);
                check(d.new_parent);
                break;
            default:
                ok = false;
        }
    });
    return ok && described;
}

void ViewSceneCaches::advance_after_text_delta(SelectionIndex& index, Scene& scene,
                                               const std::vector<std::uint64_t>& text_ids,
                                               std::uint64_t g) {
    if (index_valid && index_scene == &scene && g == index_generation + 1) {
        bool all = true;
        for (std::uint64_t id : text_ids) {
            const Node* node = scene.find_node(id);
            if (!node || !node->is_element() || node->element_kind != ElementKind::text ||
                !index.refresh_text(*node)) {
                all = false;
                break;
            }
        }
        if (all) index_generation = g;
    }
    if (guides_layer.valid && guides_layer.scene == &scene && g == guides_layer.generation + 1)
        guides_layer.generation = g;
    if (guide_thresholds.tag != 0 && g == guide_thresholds.generation + 1)
        guide_thresholds.generation = g;
    if (frame_edges.valid && frame_edges.scene == &scene && !frame_edges.text_frames_in_text &&
        g == frame_edges.generation + 1)
        frame_edges.generation = g;
    if (empty_frames.valid && empty_frames.scene == &scene && !empty_frames.frames_in_text &&
        g == empty_frames.generation + 1)
        empty_frames.generation = g;
}

}  // namespace svgscene
