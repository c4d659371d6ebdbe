#pragma once
// Stories and their threads of text frames: the stories designmap.xml names, the backing story,
// the list of every text frame of the document with an index from story to frames, and a strict
// read of a story's thread that names the first fault it meets. Read-only over the model.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"

namespace idml {

struct ThreadReport {
    std::vector<TextFrameModel> frames;     // from the head, in link order; never loops
    std::vector<TextFrameModel> unreached;  // frames of the story the walk missed
    bool clean = false;
    bool broken = false;
    std::string message;  // the first fault; empty when clean
};

// The first child element of that local name; else the node itself when its local name equals
// the name and its name has no prefix; else null.
[[nodiscard]] const svgscene::Node* child_or_self_named(const svgscene::Node* node,
                                                        const std::string& name);

// Appends the item when it is a text frame, then the text frames below it in document order.
// Walks with an explicit stack: inserted subtrees may be arbitrarily deep.
void collect_text_frames(const PageItemModel& item, std::vector<PageItemModel>& out);

// Ids of every element below `node` with that local name, a parent before what it holds.
void collect_descendant_ids(const svgscene::Node& node, const std::string& name,
                            std::vector<std::uint64_t>& out);
[[nodiscard]] std::vector<std::uint64_t> change_ids(const svgscene::Node& node);
[[nodiscard]] std::vector<std::uint64_t> note_ids(const svgscene::Node& node);
[[nodiscard]] std::vector<std::uint64_t> hidden_text_ids(const svgscene::Node& node);
[[nodiscard]] std::vector<std::uint64_t> footnote_ids(const svgscene::Node& node);

}  // namespace idml
