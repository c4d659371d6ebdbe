#pragma once
// Placed graphics as the document model sees them: every graphic of the document with what its
// Link element says and the page it sits on, the lighter walk that collects only the Self
// values of graphics inside given items, and the readers of a graphic's embedded contents.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml {

class DocModel;

struct LinkEntry {
    std::string frame_self;
    std::string graphic_self;
    std::string link_self;
    std::string uri;
    std::string format;
    std::string stored_state;
    std::string origin;
    std::int32_t page_number = 0;
    std::string crop;
    bool embedded = false;
    std::string graphic_kind;
    std::int32_t page_index = -1;
    std::string page_label;
    bool on_master = false;
    std::string master_name;
};

struct LinkRef {
    std::string frame_self;  // empty when the graphic itself was named
    std::string graphic_self;
    std::string link_self;
};

// A page of a spread: its running index in the document and its rectangle in spread space.
struct LinkPage {
    std::int32_t index = -1;
    Rect rect;
};

// Name and NamePrefix of the master spread a walk runs in.
struct LinkMaster {
    std::string name;
    std::string prefix;
};

[[nodiscard]] std::vector<LinkEntry> collect_links(DocModel& model);
// Appends the entries of the item and everything nested in it, in document order, without
// recursion (nesting inserted by edits is not depth-checked).
void collect_item_links(const PageItemModel& item, const Mat2x3& parent,
                        const std::vector<LinkPage>& pages, std::vector<LinkEntry>& out,
                        const std::optional<LinkMaster>& master);
[[nodiscard]] std::vector<LinkRef> link_refs_of(DocModel& model,
                                                const std::vector<std::string>& selfs);
void collect_link_refs(const PageItemModel& item, std::set<std::string>& seen,
                       std::vector<LinkRef>& out, int depth);

// The embedded data of an element (base64 text) without its blanks.
[[nodiscard]] std::string element_base64_text(const svgscene::Node& element);
// The content span of a text or CDATA node in its raw text; false for other nodes.
bool text_span(const svgscene::Node& node, std::size_t& begin, std::size_t& end);

}  // namespace idml
