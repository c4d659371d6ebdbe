#include "projection/long_documents/bookmarks.h"

#include "idml/model/doc_model.h"

namespace idml {

namespace {

bool is_bookmark(const svgscene::Node& node) {
    return node.is_element() && svgscene::local_name(node.name) == "Bookmark";
}

}  // namespace

const Bookmark* BookmarkList::find(const std::string& self) const {
    if (self.empty()) return nullptr;
    for (const Bookmark& b : bookmarks)
        if (b.Self == self) return &b;
    return nullptr;
}

bool BookmarkList::is_ancestor(const std::string& a, const std::string& b) const {
    if (a.empty() || b.empty()) return false;
    const Bookmark* current = find(b);
    if (!current) return false;
    // Bounded: a file may name a cycle of parents through duplicate Selfs.
    for (std::uint64_t step = 0; step < kBookmarkDepthLimit; ++step) {
        if (current->parent == a) return true;
        if (current->parent.empty()) return false;
        current = find(current->parent);
        if (!current) return false;
    }
    return false;
}

void read_bookmark(const svgscene::Node& element, const std::string& parent, std::uint64_t level,
                   std::uint64_t index, BookmarkList& list) {
    if (level >= kBookmarkDepthLimit) {
        list.truncated = true;
        return;
    }
    Bookmark record;
    record.Self = element.attr("Self");
    record.Name = element.attr("Name");
    record.Destination = element.attr("Destination");
    record.parent = parent;
    record.level = level;
    record.index = index;
    record.anchor_key = element.nid;
    const std::size_t position = list.bookmarks.size();
    list.bookmarks.push_back(record);
    const std::string self = record.Self;
    std::uint64_t child_index = 0;
    for (const svgscene::Node& child : element.children) {
        if (!is_bookmark(child)) continue;
        if (level + 1 < kBookmarkDepthLimit)
            list.bookmarks[position].children.push_back(child.attr("Self"));
        read_bookmark(child, self, level + 1, child_index++, list);
    }
}

BookmarkList read_bookmarks(DocModel& model) {
    BookmarkList list;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return list;
    std::uint64_t index = 0;
    for (const svgscene::Node& child : root->children) {
        if (is_bookmark(child)) read_bookmark(child, "", 0, index++, list);
    }
    return list;
}

}  // namespace idml
