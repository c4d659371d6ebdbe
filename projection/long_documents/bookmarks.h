#pragma once
// The document's bookmarks as plain records: read from the Bookmark elements of designmap.xml
// with their nesting, for the bookmark locations, the Bookmarks palette and its commands.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

class DocModel;

struct Bookmark {
    std::string Self;
    std::string Name;
    std::string Destination;
    std::string parent;  // Self of the enclosing bookmark; empty at the top level
    std::uint64_t level = 0;
    std::uint64_t index = 0;       // among the Bookmark children of the same parent
    std::uint64_t anchor_key = 0;  // node id of the Bookmark element
    std::vector<std::string> children;
};

struct BookmarkList {
    std::vector<Bookmark> bookmarks;  // each before its children, children in document order
    bool truncated = false;           // a bookmark deeper than the nesting limit was dropped

    [[nodiscard]] const Bookmark* find(const std::string& self) const;
    // True when bookmark `a` is `b`'s parent, grandparent and so on.
    [[nodiscard]] bool is_ancestor(const std::string& a, const std::string& b) const;
};

// Bookmarks nest at most this deep; a deeper one is dropped with its subtree.
inline constexpr std::uint64_t kBookmarkDepthLimit = 32;

[[nodiscard]] BookmarkList read_bookmarks(DocModel& model);
// Reads one Bookmark element and, recursively, its Bookmark children into `list`.
void read_bookmark(const svgscene::Node& element, const std::string& parent, std::uint64_t level,
                   std::uint64_t index, BookmarkList& list);

}  // namespace idml
