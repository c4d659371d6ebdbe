#pragma once
// The placed graphic a frame holds (image, PDF page, EPS and the like) as the projection reads it:
// link, embedded contents, bounds, PDF page and crop, clipping path. Also the media type of
// embedded contents by their first bytes, their data URI, the frame clip id, and the rewrite that
// marks items inside a frame as nested.

#include <cstddef>
#include <optional>
#include <string>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

struct FrameGraphicInfo {
    bool has_graphic = false;
    std::string content_kind;
    std::string content_self;
    std::string link_self;
    std::string link_uri;
    std::string link_format;
    Mat2x3 item_transform;
    bool has_bounds = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t pdf_page = 0;
    std::string pdf_crop;
    bool has_clipping_path = false;
    PathGeometry clipping_path;
    std::string clipping_type;
    std::string applied_path_name;
    std::string stored_state;
    std::string embedded_contents;
};

// "Image", "PDF", "EPS", "ImportedPage", "PICT", "WMF" and "SVG".
[[nodiscard]] bool is_graphic_tag(std::string_view name);
// The first child element with that local name; null when none (or for a null node).
[[nodiscard]] const svgscene::Node* child_by_tag(const svgscene::Node* node, std::string_view name);
// The first graphic child of a frame; `count` (when given) gets the number of graphic children.
[[nodiscard]] FrameGraphicInfo read_frame_graphic(const PageItemModel& frame, std::int32_t* count = nullptr);
// One graphic element read as a frame's graphic is (no graphic for any other element).
[[nodiscard]] FrameGraphicInfo read_graphic_element(const svgscene::Node& element);
// A page number of at least 1 that fits an int; none for anything else (not a number, not
// finite, below 1, or too large).
[[nodiscard]] std::optional<std::int32_t> read_page_number(const std::string& text);
// The media type of base64 contents by their first bytes; none when unknown.
[[nodiscard]] std::optional<std::string> sniff_media_type(const std::string& base64);
// "data:" + media type + ";base64," + contents; empty without contents.
[[nodiscard]] std::string embedded_data_uri(const FrameGraphicInfo& info);
// "idmlgfxclip_" + sanitised frame Self.
[[nodiscard]] std::string graphic_clip_id(const std::string& frame_self);
// Every ` data-idml-self="` from `from` on becomes ` data-idml-nested-self="`, in one pass.
void mark_nested_self(std::string& text, std::size_t from);

}  // namespace idml::proxy
