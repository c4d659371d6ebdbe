#pragma once
// The projector: an opened document model written as one proxy SVG text (root sized to the
// pasteboards, the definitions block, one group per layer of every spread, master groups, the
// guides layer) and parsed into a scene. Single-threaded; one projection at a time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "idml/model/doc_model.h"
#include "projection/items/effect_inputs.h"
#include "projection/items/placed_graphic.h"
#include "projection/items/projection_stats.h"
#include "projection/spreads/master_application.h"
#include "projection/spreads/page_chrome.h"
#include "projection/spreads/project_options.h"
#include "projection/spreads/spread_placement.h"
#include "projection/spreads/story_layout_scheduler.h"
#include "svgscene/core/node.h"
#include "text/shaping/area_font.h"

namespace idml {
struct TextPathInfo;
struct TextPreferences;
struct BookmarkList;
struct HyperlinkModel;
struct HyperlinkDestination;
struct IndexModel;
struct IndexMarkerPlacement;
}  // namespace idml

namespace idml::proxy {

struct FrameLayout;
struct StoryLayout;
struct TextPathFit;
struct TablePlacement;
struct TableLayout;
struct LongDocumentTables;
struct TextVariableTable;
struct StoryLayout;
struct TextVariableMark;
struct PageRect;
struct BookmarkLocation;
struct HyperlinkLocation;
struct IndexMarkerLocation;

struct SpreadWindow {
    bool active = false;
    std::int32_t spread_count = 0;
    double pitch = 0;
    double lower = 0;
    double upper = 0;
    std::vector<std::uint8_t> in_window;
    std::int32_t inside = 0;
    std::int32_t outside = 0;
};

[[nodiscard]] SpreadWindow spread_window(DocModel& model, const ProjectOptions& options);
// The spread's ItemTransform followed by its placement offset.
[[nodiscard]] Mat2x3 spread_matrix(const PageItemModel& spread, const SpreadOffsets& offsets,
                                   std::size_t index);

struct TransparencyPreferenceCache {
    bool present = false;
    std::string blending_space = "Default";
    double light_angle = 120;
    double light_altitude = 30;
    bool read = false;
};

class ProxyProjector {
public:
    explicit ProxyProjector(const ProjectOptions& options);
    ~ProxyProjector();
    ProxyProjector(const ProxyProjector&) = delete;
    ProxyProjector& operator=(const ProxyProjector&) = delete;

    [[nodiscard]] std::string project(DocModel& model);
    [[nodiscard]] svgscene::Document project_document(DocModel& model, const svgscene::Node* previous_root);
    [[nodiscard]] std::string project_spread_range(DocModel& model, std::size_t begin, std::size_t end);

    // Spread writers.
    [[nodiscard]] std::string project_spread(DocModel& model, const SpreadModel& spread, std::size_t index);
    [[nodiscard]] std::string project_spread_stub(DocModel& model, const SpreadModel& spread,
                                                  std::size_t index);
    void project_layer_groups(DocModel& model, const std::string& spread_self,
                              const std::vector<PageItemModel>& items, const std::string& transform,
                              std::string& out);
    [[nodiscard]] std::string project_guides_layer(DocModel& model);

    // Master applications of the spread being written.
    void collect_master_applications(DocModel& model, const SpreadModel& spread);
    void collect_single_spread_master_applications(DocModel& model, const SpreadModel& spread);
    void clear_master_applications() { master_applications.clear(); }
    // The master groups of one layer (empty Self: items on no document layer).
    void project_master_groups(DocModel& model, const std::string& layer_self,
                               const PageItemModel* layer, std::string& out);
    [[nodiscard]] bool master_item_on_page(const PageItemModel& item, const Rect& rect);

    // One page item at an indent; written by the page-item writers.
    void project_page_item(DocModel& model, const PageItemModel& item, const std::string& indent,
                           std::string& out);
    // The same without the screen-only marking of a nonprinting item.
    void write_page_item(DocModel& model, const PageItemModel& item, const std::string& indent,
                         std::string& out);
    // The placed graphic of a frame, clipped to `outline` (the frame's painted outline).
    void project_placed_graphic(DocModel& model, const FrameGraphicInfo& info, std::int32_t count,
                                const PageItemModel& frame, const std::string& outline,
                                const std::string& indent, std::string& out, bool loose = false);
    // A picture met outside a frame (on a spread or in a group), clipped to its own bounds;
    // false, with nothing written, when the element is not a graphic.
    bool project_loose_graphic(DocModel& model, const PageItemModel& item, const std::string& indent,
                               std::string& out);
    // The text of a text frame: its decoration groups and one `text` element with a line
    // tspan per composed line (projection/text/story_text.cpp). A frame whose story has no
    // layout writes nothing and counts as unresolved.
    void project_text(DocModel& model, const TextFrameModel& frame, const std::string& indent, std::string& out);
    // An EPS text item as one locked `text` element; false, with nothing written, when the
    // item holds no valid EPS text record.
    bool project_eps_text(DocModel& model, const PageItemModel& item, const std::string& indent,
                          std::string& out);
    // The page items inside a frame, clipped to `outline`; nothing without children or outline.
    void project_frame_content(DocModel& model, const PageItemModel& frame, const std::string& outline,
                               const std::string& indent, std::string& out);
    // One edited page item of a spread, written as its spread writer would and parsed: the
    // element nodes at its level and the definitions they use. False (the caller re-projects
    // more widely) for items a local splice cannot render faithfully; the projector's statistics,
    // definition lists and spread and master context are the same afterwards either way.
    struct LocalItemProjection {
        std::vector<svgscene::Node> nodes;
        std::vector<DefEntry> defs;
    };
    bool project_page_item_local(DocModel& model, const std::string& self, const std::string& indent,
                                 LocalItemProjection& result);
    // The same for an item that comes out as one `path` needing no definitions; `node` is
    // untouched on false.
    bool project_page_item_node_local(DocModel& model, const std::string& self, svgscene::Node& node);
    // One spread written exactly as a whole-document projection writes it, freshly parsed: its
    // master and layer groups (`nodes`), the guides layer, the root `svg` attributes and the
    // definitions written for it. False (the caller re-projects the document) whenever a local
    // result could differ: no such spread or two, master-edit, grid or windowed projection, a
    // story layout change reaching beyond the spread. The statistics, definition lists, spread
    // and master context and text hook are put back whatever the outcome.
    struct LocalSpreadProjection {
        std::vector<svgscene::Node> nodes;
        svgscene::Node guides_layer;
        std::vector<svgscene::Attribute> svg_attributes;
        std::vector<DefEntry> defs;
    };
    bool project_spread_local(DocModel& model, const std::string& spread_self,
                              const svgscene::Node* live_root, LocalSpreadProjection& out);
    // The outcome of bringing one story's layout up to date after an edit.
    struct StoryRefresh {
        bool ok = false;
        bool restyled = false;
        std::vector<std::string> restyled_frames;
        bool changes_known = false;
        std::vector<std::string> changed_frames;
    };
    // Lays out again the stories whose layout key moved, this one among them; `ok` when the
    // story then has a composed layout. Which frames changed is not known yet.
    StoryRefresh refresh_story_layout_reporting(DocModel& model, const std::string& story_self);
    bool refresh_story_layout(DocModel& model, const std::string& story_self) {
        return refresh_story_layout_reporting(model, story_self).ok;
    }
    // One story's frame `text` elements written again from its layout and parsed, each to take
    // the place of the live element it names (by id, parent id and index). False (the caller
    // re-projects more widely) unless every live text element of the story is an ordinary frame
    // on a spread layer that the layout holds, and the new projection writes nothing beside them.
    // Unchanged frames carry the live `data-ovra-text` record. The projector's statistics,
    // definition lists, spread and master context and text hook are put back however it ends.
    struct StoryTextReplacement {
        std::uint64_t nid = 0;
        std::uint64_t parent_nid = 0;
        std::size_t index = 0;
        svgscene::Node node;
    };
    bool project_story_text_nodes(DocModel& model, const std::string& story_self, const svgscene::Node& live_root,
                                  std::vector<StoryTextReplacement>& out,
                                  const std::vector<std::string>* frames = nullptr, bool all_frames = true,
                                  bool refresh_layout = false);
    // The same from a candidate layout put in place of the committed one for the call.
    bool project_story_text_nodes_for_layout(DocModel& model, const std::string& story_self, StoryLayout& candidate,
                                             const svgscene::Node& live_root,
                                             const std::vector<std::string>* frames,
                                             std::vector<StoryTextReplacement>& out);
    // A story's frames re-projected while a text session is live on it: the new `text` element
    // of every frame, its table groups (and, with `runs`, its footnote and anchored-object
    // groups) and the clip definitions written again, each keyed by the scene id of the live
    // node it replaces. Where the companions after a frame changed, a run replacement (given
    // `runs`) names the live siblings to remove and the new nodes to put there. False unless the
    // live frames match the re-projection one to one; the projector's statistics, definition
    // lists, spread and master context and text hook are put back however it ends.
    struct StoryLiveNode {
        std::uint64_t nid = 0;
        svgscene::Node node;
    };
    struct StoryLiveRun {
        std::uint64_t parent_nid = 0;
        std::uint64_t anchor_nid = 0;
        std::vector<std::uint64_t> old_nids;
        std::vector<svgscene::Node> nodes;
    };
    bool project_story_live_nodes(DocModel& model, const std::string& story_self, const svgscene::Node& live_root,
                                  std::vector<StoryLiveNode>& out, bool refresh_layout = false,
                                  const std::set<std::string>* frames = nullptr,
                                  std::vector<StoryLiveRun>* runs = nullptr);
    // False when a story of the document holds a cross-reference source or a text variable
    // instance anywhere below its root: their text depends on every story's layout.
    [[nodiscard]] bool opening_preview_supported(DocModel& model);
    // What follows a frame's text (projection/text/), each in the frame's space under `matrix`:
    // the table chunks the frame shows, one group per chunk.
    void project_frame_tables(const FrameLayout& frame, const StoryLayout& story, DocModel& model,
                              const Mat2x3& matrix, const std::string& indent, std::string& out);
    // Chunk `portion` of `table` (0 is the first), nested tables drawn inside their cells.
    void project_table_portion(const TableLayout& table, std::size_t portion, const StoryLayout& story,
                               DocModel& model, const Mat2x3& matrix, const std::string& indent,
                               std::string& out);
    // The frame's footnote areas: separator rules and editable footnote texts.
    void project_footnotes(const FrameLayout& frame, const StoryLayout& story, DocModel& model,
                           const Mat2x3& matrix, const std::string& indent, std::string& out);
    // The anchored objects the layout placed in the frame, each moved to its placed position.
    void project_anchored_objects(const FrameLayout& frame, const StoryLayout& story,
                                  DocModel& model, const Mat2x3& matrix, const std::string& indent,
                                  std::string& out);
    // Condition and tracked-change marks, notes, changes and hidden text over the frame's lines.
    void project_text_chrome(const FrameLayout& frame, const StoryLayout& story, DocModel& model,
                             const Mat2x3& matrix, const std::string& indent, std::string& out);
    // The glyphs of hidden characters when `preferences` show invisibles.
    void project_invisibles(const FrameLayout& frame, const StoryLayout& story,
                            const TextPreferences& preferences, const Mat2x3& matrix,
                            const std::string& indent, std::string& out);
    // Where a table and a cell ended up, from the committed story layouts in story-Self order.
    [[nodiscard]] TablePlacement table_placement(const std::string& table_self) const;
    [[nodiscard]] std::int32_t cell_page_index(DocModel& model, const std::string& cell_self);
    // Type on a path: the item's `text` element with its `textPath`, right after the item's path.
    void project_text_path(DocModel& model, const PageItemModel& item, const TextPathInfo& info,
                           const std::string& indent, std::string& out);
    // The layout of a story shown on a path, kept per story while its key holds; null when the
    // story does not exist or cannot be laid out.
    [[nodiscard]] const StoryLayout* text_path_story_layout(DocModel& model, const std::string& story_self);
    // The fit of the story on the item's path; the zero record when something is missing.
    [[nodiscard]] TextPathFit text_path_fit(DocModel& model, const std::string& item_self);
    // Story layouts (story_layout_scheduler.cpp). ensure_text_layouts lays out every story
    // whose layout key moved, on worker threads, and commits them in story order; once per run.
    void ensure_text_layouts(DocModel& model);
    // The committed, complete layout of a story (a child projector asks its parent first);
    // null when there is none.
    [[nodiscard]] const StoryLayout* story_layout(const std::string& story_self) const;
    // Commits a layout made elsewhere (a caller that composed it, a test) for its story_self,
    // with its frames in the frame-to-story map.
    void set_story_layout(StoryLayout layout);
    // The installed measuring function, or the width estimate when none is installed.
    [[nodiscard]] svgscene::AreaMeasureFn area_measure() const;
    // Installs the measuring function and drops every layout made with the previous one.
    void set_area_measure(svgscene::AreaMeasureFn function);
    // Called with (frames done, frames in all) while stories are laid out; may be called from
    // worker threads. Empty: no report.
    void set_progress_hook(std::function<void(std::uint64_t, std::uint64_t)> hook) {
        progress_hook = std::move(hook);
    }
    // The first placement, in story-Self order, whose anchor id is `self`; null for an empty
    // Self or none. story_of_anchored_object gives the story holding it ("" for none).
    [[nodiscard]] const AnchoredPlacement* anchored_placement(const std::string& self) const;
    [[nodiscard]] std::string story_of_anchored_object(const std::string& self) const;
    // The story of each frame of every committed layout.
    [[nodiscard]] const std::map<std::string, std::string>& frame_story_map() const { return frame_stories; }
    void ensure_previews(DocModel& model);

    // The document's long-document tables (projection/long_documents/): each read on first use
    // and kept until the package moves on, then read again, since this projector lives as long
    // as its document.
    [[nodiscard]] const BookmarkList& bookmarks(DocModel& model);
    [[nodiscard]] const HyperlinkModel& hyperlinks(DocModel& model);
    [[nodiscard]] const TextVariableTable& ensure_text_variables(DocModel& model);
    // The text a cross-reference source shows; empty unless the source is a cross-reference
    // source whose format exists.
    [[nodiscard]] std::string cross_reference_text(DocModel& model, const std::string& source_self);
    [[nodiscard]] LongDocumentTables& long_document_tables();
    // Page numbers (projection/long_documents/): the folio of the page a frame is on while a
    // spread or a master page is projected (empty otherwise), and the threaded frame whose
    // pages an unthreaded jump-line frame overlapping it refers to (the frame itself when none).
    [[nodiscard]] std::string page_name_for_frame(DocModel& model, const PageItemModel& frame);
    [[nodiscard]] TextFrameModel threaded_frame_for(DocModel& model, const TextFrameModel& frame);
    // The spread whose items are being projected; an empty handle outside a spread.
    [[nodiscard]] const PageItemModel& current_spread() const { return current_spread_; }
    void set_current_spread(const PageItemModel& spread) { current_spread_ = spread; }
    // The document's file name (with its extension) and folder: its path split at the last
    // "/"; both empty for a document without a path.
    void set_document_path(const std::string& path);
    std::string document_file_name;
    std::string document_folder;

    // Page lookups of projected text (projection/long_documents/): the page a frame is on while
    // a spread or master page is projected, the page names met along its thread, and the page
    // under an item in the whole document; empty handles and texts when there is none.
    [[nodiscard]] PageModel page_of_frame(DocModel& model, const PageItemModel& frame);
    [[nodiscard]] std::string next_page_name(DocModel& model, const PageItemModel& frame);
    [[nodiscard]] std::string previous_page_name(DocModel& model, const PageItemModel& frame);
    [[nodiscard]] std::string page_name_at(DocModel& model, const PageItemModel& item);
    // Data merge: a field's text ("<<Name>>" without preview, the record's value with it) and
    // every known "<<Name>>" of a text replaced by it (preview only).
    bool data_merge_preview = false;
    std::vector<std::pair<std::string, std::string>> data_merge_record;  // (field, value)
    [[nodiscard]] std::string data_merge_field_text(const std::string& name) const;
    [[nodiscard]] std::string substitute_merge_fields(const std::string& text) const;
    // The value a text-variable instance shows in `frame`; `layout` (may be null) is its story's.
    [[nodiscard]] std::string text_variable_text(DocModel& model, const PageItemModel& frame,
                                                 const TextVariableMark& instance,
                                                 const StoryLayout* layout);
    // The value of the instance at a story offset where its frame lies; empty when none.
    [[nodiscard]] std::string text_variable_text_at(DocModel& model, const std::string& story_self,
                                                    std::uint64_t offset);
    [[nodiscard]] std::string running_header_for(DocModel& model, const PageModel& page,
                                                 const std::string& style_name, bool paragraph_mode,
                                                 bool last_on_page, bool& resolved);

    // Where the anchors of the document land (projection/long_documents/).
    [[nodiscard]] const std::vector<PageRect>& ensure_page_rects(DocModel& model);
    [[nodiscard]] std::vector<BookmarkLocation> bookmark_locations(DocModel& model);
    [[nodiscard]] std::vector<HyperlinkLocation> hyperlink_locations(DocModel& model);
    [[nodiscard]] PageModel destination_page(DocModel& model, const HyperlinkDestination& destination);
    [[nodiscard]] std::string destination_page_name(DocModel& model,
                                                    const HyperlinkDestination& destination);
    // The index's page references and the pages they cover.
    [[nodiscard]] const IndexModel& index_model(DocModel& model);
    [[nodiscard]] std::vector<IndexMarkerPlacement> index_marker_placements(DocModel& model);
    [[nodiscard]] std::vector<IndexMarkerLocation> index_marker_locations(DocModel& model);

    [[nodiscard]] const ProjectOptions& options() const { return options_; }
    [[nodiscard]] const ProjectionStats& stats() const { return stats_; }
    // The counters, for the text writers that are not members.
    [[nodiscard]] ProjectionStats& stats() { return stats_; }
    [[nodiscard]] const std::set<std::string>& stub_set() const { return stubs_; }
    [[nodiscard]] const SpreadOffsets& offsets() const { return spread_offsets_; }
    [[nodiscard]] const std::vector<PageChromeInfo>& page_chrome() const { return page_chrome_; }

    std::vector<DefEntry> paint_defs;
    std::vector<DefEntry> clip_defs;
    std::vector<DefEntry> filter_defs;
    std::vector<MasterApplicationEntry> master_applications;
    std::string master_context_page;
    // How an item's effects are written; the effect readers unless replaced.
    ItemEffects effects = item_effects;
    std::function<bool(const std::string&, const std::string&)> text_unchanged_hook;
    std::size_t spread_begin = 0;
    std::size_t spread_end = 0;
    ProxyProjector* parent_projector = nullptr;

    // Story-layout state: read by the text writers and the write-back, written only by the
    // thread that projects.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress_hook;
    svgscene::AreaMeasureFn measure;
    std::map<std::string, StoryLayout> committed_layouts;
    std::map<std::string, std::uint64_t> layout_keys;
    std::map<std::string, std::uint64_t> context_keys;
    std::map<std::string, std::shared_ptr<StyleMemo>> style_memos;
    std::map<std::string, std::shared_ptr<svgscene::AreaParaMemo>> para_memos;
    bool para_memo_enabled = story_para_memo_enabled();
    std::map<std::string, std::uint64_t> layout_stamps;
    std::uint64_t stamp_counter = 0;
    std::map<std::string, StoryThreadEntry> thread_geometry;
    std::map<std::string, std::string> frame_stories;
    // Layouts of stories shown on paths, with the key each was made with.
    struct TextPathLayout {
        std::uint64_t key = 0;
        std::shared_ptr<const StoryLayout> layout;
    };
    std::map<std::string, TextPathLayout> text_path_layouts;
    // How one story is laid out: the layout driver, unless a test puts a stand-in here.
    StoryLayoutPass story_layout_pass = driver_layout_pass();
    TransparencyPreferenceCache transparency_cache;
    PageChromeCache page_chrome_cache;

private:
    ProjectOptions options_;
    ProjectionStats stats_;
    std::set<std::string> stubs_;
    SpreadOffsets spread_offsets_;
    std::vector<PageChromeInfo> page_chrome_;
    PageItemModel current_spread_;
    std::pair<double, double> current_offset_{0, 0};
    std::string current_grid_clip_;
    bool projecting_ = false;
    bool layouts_ensured_ = false;
    // The Selfs ensure_text_layouts lays out alone while one spread is projected by itself;
    // empty outside that mode, or when some focus story holds cross-references or links.
    [[nodiscard]] std::set<std::string> focus_stories(DocModel& model);
    std::map<std::tuple<std::int32_t, std::uint64_t, double, double, double, double>, bool> overlap_memo_;
    // Made by the first long-document lookup; shared_ptr, so that this header needs only the name.
    std::shared_ptr<LongDocumentTables> long_document_tables_;

    struct LocalStateGuard;
    // The story layouts that are laid out, as the running headers look them up.
    [[nodiscard]] std::function<const StoryLayout*(const std::string&)> laid_out_stories() const;
    void locate_text_bookmark(DocModel& model, const HyperlinkDestination& destination,
                              const std::vector<PageRect>& table,
                              const svgscene::AreaMeasureFn& measure, BookmarkLocation& row);
    [[nodiscard]] std::string thread_page_name(DocModel& model, const PageItemModel& frame,
                                               bool forwards);
    void reset_run(DocModel& model);
    void reset_projection_caches(DocModel& model);
    void project_single_spread(DocModel& model, std::string& out);
    void cancel_story_tails();
    // The root start tag alone, and followed by the definitions block.
    [[nodiscard]] std::string svg_start_tag(const Rect& r) const;
    [[nodiscard]] std::string document_head(const Rect& r) const;
    // The story's composed layout when none of its frames lies on a master spread; else null.
    [[nodiscard]] const StoryLayout* republishable_layout(DocModel& model, const std::string& story_self) const;
    // Lays out the stories whose key moved; false when a changed layout has a frame outside
    // `part` or a story that had a layout has none now.
    [[nodiscard]] bool layouts_stay_in_part(DocModel& model, std::int32_t part);
    [[nodiscard]] bool has_clip_def(const std::string& id) const;
    [[nodiscard]] bool has_paint_def(const std::string& id) const;
    // Adds a clip path of one outline unless a definition has that id; true when added.
    bool add_path_clip(const std::string& id, const std::string& d);
    // The self, kind and node-id attributes of an item (master forms in a master context).
    [[nodiscard]] std::string item_self_attrs(const std::string& self, const std::string& kind_name) const;
};

}  // namespace idml::proxy
