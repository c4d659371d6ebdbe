#pragma once
// The canvas view's index of a scene: every node's world matrix and links, the data-ovra-nid
// texts, the text elements with their boxes and subtrees, graphic frames and selectable shapes.
// Built by SelectionIndexWalker in resumable steps; single texts are re-indexed in place after
// a text-only change. UI thread only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace svgscene {

class Scene;

struct SelectionIndex {
    struct Entry {
        Mat3 world;
        std::uint64_t link1 = 0;
        std::uint64_t link2 = 0;
        std::uint64_t link3 = 0;
        std::uint64_t colour_owner = 0;  // nearest enclosing g with a non-empty data-ovra-color
        std::uint64_t link4 = 0;
    };
    struct TextSubtree {
        std::vector<std::uint64_t> ids;  // every node below the text element
        std::vector<std::pair<std::string, std::uint64_t>> nid_texts;
    };
    // One empty graphic frame, as the frame chrome needs it.
    struct EmptyFrame {
        std::uint64_t node_id = 0;
        Mat3 world;
        std::uint64_t colour_owner = 0;
        bool in_text = false;
    };

    // False as soon as one id has no entry while the scene still holds that node.
    [[nodiscard]] bool covers(Scene& scene, const std::vector<std::uint64_t>& ids) const;
    // Re-indexes the subtree of one text element; false when the text has no entry or record.
    bool refresh_text(const Node& text);
    // Indexes the node and everything below it into the record of `text_id`, with that text's
    // colour owner. Iterative.
    void index_subtree(const Node& node, const Mat3& parent_world, std::uint64_t text_id,
                       std::uint64_t colour_owner);
    // Empties every member.
    void clear();

    std::unordered_map<std::uint64_t, Entry> entries;
    std::unordered_map<std::string, std::uint64_t> ids_by_nid_text;
    std::vector<std::uint64_t> texts;
    std::vector<std::uint64_t> orphan_area_frames;
    std::vector<Rect> text_boxes;
    std::vector<std::uint64_t> filled_graphic_frames;
    std::vector<std::uint64_t> empty_graphic_frames;
    std::vector<std::uint64_t> selectable_shapes;
    std::unordered_map<std::uint64_t, TextSubtree> text_subtrees;
};

// The text's own bounds grown by 4 and mapped by the entry's matrix; empty when the entry's
// link 4 is set, the bounds are unknown, the matrix is degenerate or the result not finite.
[[nodiscard]] Rect text_box_of(const Node& text, const SelectionIndex::Entry& entry);

// The resumable whole-tree walk that fills a SelectionIndex: a tree phase (entries, nid texts,
// texts and their subtrees, graphic frames, selectable shapes), a linking phase the canvas text
// code extends (area frames, threads, text on a path) and a text-box phase. Borrows the index
// and the tree; the tree must not change while a walk is in progress.
class SelectionIndexWalker {
public:
    enum class Phase { tree, links, text_boxes, done };

    virtual ~SelectionIndexWalker() = default;

    // Empties the index and readies the walk over the tree below `root`.
    void bind(SelectionIndex& index, const Node& root);
    // Runs at most `count` units of work (at least one); true once the build is complete.
    bool step(std::size_t count);

    [[nodiscard]] Phase phase() const { return phase_; }
    [[nodiscard]] const Node* node_of(std::uint64_t id) const;

protected:
    // One unit of the linking phase; answers false when the phase is over. The base pairs
    // nothing.
    virtual bool link_step() { return false; }

    struct Frame {
        const Node* node;
        std::size_t next;
        Mat3 world;
        std::uint64_t colour_owner;
        std::size_t text_depth;  // size of text_chain_ while below this node
        bool rendering;            // not inside defs, clip paths and the like
    };

    void visit(const Node& node, const Frame* parent);
    void pop();

    SelectionIndex* index_ = nullptr;
    const Node* root_ = nullptr;
    Phase phase_ = Phase::done;
    std::vector<Frame> stack_;
    std::vector<std::uint64_t> text_chain_;  // enclosing text elements of the current node
    std::unordered_map<std::uint64_t, const Node*> nodes_;
    std::vector<const Node*> elements_;  // visited elements, for later phases
    std::size_t box_next_ = 0;
};

}  // namespace svgscene
