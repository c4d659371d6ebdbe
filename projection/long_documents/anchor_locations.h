#pragma once
// Where the anchors of a laid-out document land: the report rows of bookmarks, hyperlinks and
// index page references (page, folio, box in spread coordinates, status), the pages an index
// page reference covers, and the box of a range of story text. Rows are plain values built
// afresh on every call.

#include <cstdint>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "text/layout/story_layout.h"
#include "text/shaping/area_font.h"

namespace idml {

// The first and last page (indexes in the page list) an index page reference covers.
struct IndexMarkerPlacement {
    std::string self;
    std::int32_t first = -1;
    std::int32_t last = -1;
    bool placed = false;
};

}  // namespace idml

namespace idml::proxy {

struct BookmarkLocation {
    std::string id;
    std::string name;
    std::string parent;
    std::int64_t level = 0;
    std::int64_t index = 0;
    std::int64_t children = 0;
    std::string destination;
    std::string destKind;
    std::int32_t page = -1;
    std::string folio;
    double x = 0, y = 0, w = 0, h = 0;
    std::string frame;
    std::string status;  // "ok", "missing", "external", "none" or "overset"
};

struct HyperlinkLocation {
    std::string id;
    std::string name;
    std::string source;
    std::string sourceKind;
    std::string story;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    double x = 0, y = 0, w = 0, h = 0;
    std::int32_t page = -1;
    std::string folio;
    std::string url;
    std::string destination;
    std::int32_t destPage = -1;
    std::string destFolio;
    double dest_x = 0, dest_y = 0, dest_w = 0, dest_h = 0;
    std::string destKind;
    std::string dest;  // the destination's label
    bool visible = true;
    bool hidden = false;
};

struct IndexMarkerLocation {
    std::string id;
    std::int32_t num = 0;
    std::string topic;
    std::string path;
    std::string type;
    std::string story;
    std::uint64_t offset = 0;
    double x = 0, y = 0, w = 0, h = 0;
    std::int32_t page = -1;
    std::string folio;
    std::string endFolio;
    bool orphan = false;
};

// The box in spread coordinates of the story range [start, end) as the layout set it: per
// frame the union of its lines' pieces of the range (measured with `measure`), mapped to the
// frame's spread, united over the frames. `first_frame` receives the index of the first frame
// that contributed, -1 when none.
[[nodiscard]] Rect text_range_box(DocModel& model, const StoryLayout& layout, std::uint64_t start,
                                  std::uint64_t end, const svgscene::AreaMeasureFn& measure,
                                  std::int32_t& first_frame);

}  // namespace idml::proxy
