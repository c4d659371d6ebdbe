#pragma once
// A chain of nested elements far deeper than loading allows, for the walks that must not
// recurse: `depth` elements named `name`, the innermost holding one element named `leaf`.
#include <string>

#include "svgscene/core/node.h"

namespace qv::test {

struct DeepChain {
    svgscene::Node top;
    svgscene::Node* leaf = nullptr;  // valid while `top` is neither moved nor changed
};

inline DeepChain deep_chain(const std::string& name, int depth, const std::string& leaf) {
    DeepChain chain;
    chain.top.name = name;
    svgscene::Node* at = &chain.top;
    for (int i = 1; i < depth; ++i) {
        at->children.emplace_back();
        at = &at->children.back();
        at->name = name;
    }
    at->children.emplace_back();
    chain.leaf = &at->children.back();
    chain.leaf->name = leaf;
    return chain;
}

}  // namespace qv::test
