#pragma once
// Handles on elements of an opened document: the model, a part index and a node id, resolved
// again on every read so that a handle stays valid across edits. Page items, pages, spreads,
// master spreads, layers, stories and styles are passed around the program as these values.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/margin_preference.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
struct TextWrapPref;
struct StoryModel;
struct TextFrameModel;
struct ThreadReport;
struct Paragraph;
struct StoryLedger;
struct TextFrameOptions;
struct StyleAttr;
using StyleKind = std::int32_t;

// Kinds of page items by element name; 7 is every other name.
enum ItemKind : std::int32_t {
    kRectangleItem = 0,
    kOvalItem = 1,
    kPolygonItem = 2,
    kGraphicLineItem = 3,
    kTextFrameItem = 4,
    kGroupItem = 5,
    kImageItem = 6,
    kUnknownItem = 7,
};

struct FrameFitting {
    bool present = false;
    bool auto_fit = false;
    double left_crop = 0;
    double top_crop = 0;
    double right_crop = 0;
    double bottom_crop = 0;
    std::string fitting_on_empty_frame;
    std::string fitting_alignment;
};

// Borrows the model (which must outlive it); any thread that may use the model may use it.
// The invalid handle is {null, -1, 0}; every reader gives its empty result when the handle does
// not resolve.
struct PageItemModel {
    DocModel* model = nullptr;
    std::int32_t part = -1;
    std::uint64_t node_id = 0;

    PageItemModel() = default;
    PageItemModel(DocModel* m, std::int32_t p, std::uint64_t n) : model(m), part(p), node_id(n) {}

    // Two handles name the same element when part and node are equal.
    friend bool operator==(const PageItemModel& a, const PageItemModel& b) {
        return a.part == b.part && a.node_id == b.node_id;
    }
    friend bool operator!=(const PageItemModel& a, const PageItemModel& b) { return !(a == b); }

    [[nodiscard]] svgscene::Node* node() const;
    [[nodiscard]] bool resolves() const { return node() != nullptr; }
    [[nodiscard]] std::optional<std::string> attr_opt(const std::string& name) const;
    [[nodiscard]] std::string attr(const std::string& name) const;
    [[nodiscard]] bool has_attr(const std::string& name) const;
    [[nodiscard]] std::string element_name() const;
    [[nodiscard]] std::int32_t kind() const;
    [[nodiscard]] std::string part_path() const;
    [[nodiscard]] std::vector<PageItemModel> child_items() const;
    [[nodiscard]] PageItemModel first_child_item() const;
    [[nodiscard]] std::string base_name() const;
    [[nodiscard]] std::vector<double> color_value() const;

    // A Page written with neither attribute takes the document's page size and its place
    // beside the spine instead (page_geometry.h).
    [[nodiscard]] BoundsAttr geometric_bounds() const;
    [[nodiscard]] MatrixAttr item_transform() const;
    [[nodiscard]] MatrixAttr master_page_transform() const;
    // GeometricBounds through ItemTransform: the bounds in the parent's space.
    [[nodiscard]] Rect spread_bounds() const;
    // GeometricBounds through this ItemTransform, then the other handle's.
    [[nodiscard]] Rect bounds_in(const PageItemModel& other) const;
    // From the item's space to the coordinates in which its spread is placed.
    [[nodiscard]] Mat2x3 transform_to_spread() const;
    [[nodiscard]] Rect graphic_bounds() const;
    [[nodiscard]] PathGeometry path_geometry() const;
    [[nodiscard]] PathGeometry path_geometry_in_parent() const;
    [[nodiscard]] PageItemModel layer() const;
    [[nodiscard]] FrameFitting frame_fitting() const;
    [[nodiscard]] std::set<std::string> overridden_master_items() const;
    [[nodiscard]] std::string override_for(const std::string& master_item_self) const;

    [[nodiscard]] std::string applied_master_attr() const;
    // A layer's colour (defined in idml/resources/ui_colours.cpp): "#rrggbb" when its LayerColor
    // resolves, else empty; the LayerColor name as written, empty for an RGB list or none.
    [[nodiscard]] std::string layer_colour_hex() const;
    [[nodiscard]] std::string layer_colour_name() const;
    // PageNumberStart of a Section, truncated toward zero; absent when missing or not a number.
    [[nodiscard]] std::optional<std::int32_t> page_number_start() const;
    // The page's MarginPreference child; the defaults when there is none.
    [[nodiscard]] MarginPreferenceInfo margin_preference() const;
    // The text wrap in effect for the item, object style applied (text_wrap.cpp).
    [[nodiscard]] TextWrapPref text_wrap_pref() const;

    // Fill and stroke through the object-style cascade (paint_readers.cpp).
    [[nodiscard]] std::string fill_color() const;
    [[nodiscard]] std::string stroke_color() const;
    [[nodiscard]] std::string stroke_type() const;
    [[nodiscard]] std::string stroke_alignment() const;
    [[nodiscard]] std::optional<double> stroke_weight() const;

    // Stories (stories.cpp).
    [[nodiscard]] bool is_xml_story() const;
    [[nodiscard]] PageItemModel resolve_self(const std::string& self) const;

    // Styles (style_model.cpp).
    [[nodiscard]] StyleKind style_kind() const;
    [[nodiscard]] std::string display_name() const;
    [[nodiscard]] std::optional<std::string> applied_font() const;
    [[nodiscard]] std::optional<std::string> font_style() const;
    [[nodiscard]] std::optional<double> point_size() const;

    // The box of the item's own path; all zero without a path (story_frames.cpp).
    [[nodiscard]] Rect path_bounds() const;
};

struct MasterSpreadModel;
struct PageModel;

struct SpreadModel : PageItemModel {
    using PageItemModel::PageItemModel;
    SpreadModel() = default;
    explicit SpreadModel(const PageItemModel& h) : PageItemModel(h) {}

    // The Page children in document order (also of a master spread).
    [[nodiscard]] std::vector<PageModel> pages() const;
    // -1 left of the spine, +1 right of it, 0 neither or unknown.
    [[nodiscard]] std::int32_t geometric_side(std::int32_t page_index) const;
    [[nodiscard]] std::int32_t page_side(std::int32_t page_index) const;
    [[nodiscard]] std::int32_t binding_side(std::int32_t page_index) const;
    [[nodiscard]] std::int32_t binding_side_mirrored(std::int32_t page_index, bool mirror) const;
    // The master of the first page that names one, else the spread's own AppliedMaster.
    [[nodiscard]] MasterSpreadModel applied_master() const;
};

struct MasterSpreadModel : SpreadModel {
    using SpreadModel::SpreadModel;
    MasterSpreadModel() = default;
    explicit MasterSpreadModel(const PageItemModel& h) : SpreadModel(h) {}

    [[nodiscard]] PageModel page_for_side(std::int32_t side, std::int32_t page_index,
                                          bool match) const;
    [[nodiscard]] PageModel page_for(const SpreadModel& document_spread, std::int32_t page_index,
                                     bool match) const;
    [[nodiscard]] PageModel page_for_binding(const SpreadModel& document_spread,
                                             std::int32_t page_index, bool match) const;
};

struct PageModel : PageItemModel {
    using PageItemModel::PageItemModel;
    PageModel() = default;
    explicit PageModel(const PageItemModel& h) : PageItemModel(h) {}

    // The master spread its AppliedMaster names (a spread handle works too).
    [[nodiscard]] MasterSpreadModel applied_master() const;
};

struct StoryModel : PageItemModel {
    using PageItemModel::PageItemModel;
    StoryModel() = default;
    explicit StoryModel(const PageItemModel& h) : PageItemModel(h) {}

    // Threads (stories.cpp).
    [[nodiscard]] std::vector<TextFrameModel> indexed_frames() const;
    [[nodiscard]] ThreadReport read_thread() const;
    [[nodiscard]] std::vector<TextFrameModel> frames(bool* broken = nullptr) const;

    // Flattened text (paragraphs.cpp).
    [[nodiscard]] std::vector<Paragraph> paragraphs(StoryLedger* ledger = nullptr) const;
    [[nodiscard]] std::uint64_t character_count() const;
};

struct TextFrameModel : PageItemModel {
    using PageItemModel::PageItemModel;
    TextFrameModel() = default;
    explicit TextFrameModel(const PageItemModel& h) : PageItemModel(h) {}

    [[nodiscard]] std::optional<TextFrameModel> next_frame() const;
    [[nodiscard]] std::optional<TextFrameModel> previous_frame() const;
    [[nodiscard]] std::optional<StoryModel> parent_story() const;
    // Own TextFramePreference over its object style's (text_frame_options.cpp).
    [[nodiscard]] TextFrameOptions frame_options() const;
};

struct StyleModel : PageItemModel {
    using PageItemModel::PageItemModel;
    StyleModel() = default;
    explicit StyleModel(const PageItemModel& h) : PageItemModel(h) {}

    // The style model (style_model.cpp).
    [[nodiscard]] std::string based_on() const;
    [[nodiscard]] std::vector<StyleModel> compute_based_on_chain() const;
    [[nodiscard]] std::vector<StyleModel> based_on_chain() const;
    [[nodiscard]] std::optional<std::string> own_attr(const std::string& name) const;
    [[nodiscard]] StyleAttr effective_attr(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> effective_attr_opt(const std::string& name) const;
    [[nodiscard]] static StyleModel find_by_name(DocModel* model, StyleKind kind,
                                                 const std::string& name);
};

[[nodiscard]] std::int32_t item_kind_of(const std::string& element_name);
[[nodiscard]] std::string item_kind_name(std::int32_t kind);
[[nodiscard]] bool is_page_item_element(const std::string& element_name);
[[nodiscard]] bool is_placed_graphic_name(const std::string& element_name);

using TokenPairs = std::vector<std::pair<std::string, std::string>>;
// Tokens cut at spaces, tabs, line feeds and carriage returns, paired in order; an odd last
// token is paired with the empty string.
[[nodiscard]] TokenPairs parse_token_pairs(const std::string& text);
// The pairs written back as OverrideList text.
[[nodiscard]] std::string join_token_pairs(const TokenPairs& pairs);
// The handle's OverrideList as pairs.
[[nodiscard]] TokenPairs override_pairs(const PageItemModel& item);

// The element nodes from `start` (when an element) down to the node of `id`, both ends
// included; false, with `out` empty, when the node is not below `start`.
bool element_path_to(const svgscene::Node& start, std::uint64_t id,
                     std::vector<const svgscene::Node*>& out);

}  // namespace idml
