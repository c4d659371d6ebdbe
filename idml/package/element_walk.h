#pragma once
// A pre-order walk over the elements of a tree that hands each element the state its parent
// passed down, without recursion, so hostile nesting depth costs memory, not the stack. Used by
// the validation index and the style reference index.

#include <cstddef>
#include <utility>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

// Calls `visit(element, parent_state)` for `top` (parent_state null) and every element below
// it in document order; what `visit` returns is the state handed to that element's children.
template <typename State, typename Visit>
void walk_elements(const svgscene::Node& top, Visit&& visit) {
    struct Frame {
        const svgscene::Node* node;
        std::size_t next_child;
        State state;
    };
    std::vector<Frame> stack;
    stack.push_back({&top, 0, visit(top, static_cast<const State*>(nullptr))});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const auto& children = frame.node->children;
        while (frame.next_child < children.size() && !children[frame.next_child].is_element())
            ++frame.next_child;
        if (frame.next_child == children.size()) {
            stack.pop_back();
            continue;
        }
        const svgscene::Node& child = children[frame.next_child++];
        State state = visit(child, &frame.state);  // before the push may move the frame
        stack.push_back({&child, 0, std::move(state)});
    }
}

}  // namespace idml
