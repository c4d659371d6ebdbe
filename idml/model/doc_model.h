#pragma once
// The read model of one opened IDML package: Self lookup, node resolution, part lookups, the
// preference lookup, spreads, pages and the page table, recorded story results and the range-
// context stamps of the story layout. It never writes to the package; it watches package steps
// and the package's counters and drops exactly the per-part caches that a change touched.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "idml/model/link_probe.h"
#include "idml/model/page_item_model.h"
#include "idml/model/part_node_ref.h"
#include "idml/package/package_history.h"
#include "svgscene/core/change.h"
#include "svgscene/core/node.h"

namespace idml {

class PackageScene;
class FontResolver;
class PackageTransaction;
struct KinsokuSetDescription;
namespace proxy {
struct ResolvedTextAttrs;
struct WrapObstacle;
}
struct StoryFrames;

// The model's page table: every document page in document order with its name and number.
struct PageTable {
    bool built = false;
    std::vector<PageItemModel> pages;
    // (part << 32) | low 32 bits of the node id -> position in `pages`.
    std::unordered_map<std::uint64_t, std::int32_t> position;
    std::vector<std::string> names;
    std::vector<std::int32_t> numbers;
};

struct TextFrameCache {
    bool valid = false;
    std::uint64_t layout_generation = 0;
    std::vector<PartNodeRef> frames;
};

struct FramesByStoryCache {
    bool valid = false;
    std::uint64_t layout_generation = 0;
    std::uint64_t revision = 0;
    std::unordered_map<std::string, std::vector<std::size_t>> positions;
};

struct LayoutReportCache {
    bool valid = false;
    std::string head;
    std::string tail;
    std::int32_t page_count = 0;
    std::uint64_t build_count = 0;
};

// Where a page item lies.
struct ItemPage {
    std::int32_t page_index = -1;
    bool on_master = false;
    std::string master_name;
    std::string master_prefix;
};

struct MasterName {
    std::string name;
    std::string prefix;
};
using MasterNames = std::map<std::int32_t, MasterName>;

struct PasteboardPref {
    bool present = false;
    double margin_x = -1;
    double margin_y = -1;
    double minimum_space = 0;
};

// Borrows the package, which must outlive it; registers itself as the package's observer for
// its whole life. No lock: lookups fill caches, so one thread (the document's) uses it, except
// that after warm_caches() and while no step is applied, several threads may read it.
class DocModel : public PackageObserver {
public:
    explicit DocModel(PackageScene* package);
    ~DocModel() override;
    DocModel(const DocModel&) = delete;
    DocModel& operator=(const DocModel&) = delete;

    void on_step(const PackageStep& step, svgscene::Direction direction,
                 const TouchedIds& touched) override;

    // Self and node lookups; empty results ({-1, 0}, null, invalid handle) when nothing fits.
    [[nodiscard]] PartNodeRef find_self(const std::string& self);
    // find_self, with "n" (the null reference) refused at once.
    [[nodiscard]] PartNodeRef find_self_checked(const std::string& self);
    [[nodiscard]] svgscene::Node* node_at(std::int32_t part, std::uint64_t id);
    [[nodiscard]] svgscene::Node* resolve(const PartNodeRef& ref) { return node_at(ref.part, ref.node); }
    [[nodiscard]] PageItemModel item_by_self(const std::string& self);

    // Part roots: the document node of the live scene when there is one, else of the parsed
    // tree. parsed_root and part_root_element refuse parts that are not usable.
    [[nodiscard]] svgscene::Node* root(std::int32_t part);
    [[nodiscard]] svgscene::Node* parsed_root(std::int32_t part);
    [[nodiscard]] svgscene::Node* part_root_element(std::int32_t part);
    [[nodiscard]] std::int32_t graphic_part();
    [[nodiscard]] std::int32_t fonts_part();
    [[nodiscard]] std::int32_t styles_part();
    [[nodiscard]] std::int32_t preferences_part();
    // The first element of that local name anywhere below the preferences root element.
    [[nodiscard]] const svgscene::Node* preference(const std::string& local_name);
    // The part exists, is not removed and is Parsed.
    [[nodiscard]] bool usable_part(std::int32_t part) const;
    [[nodiscard]] std::size_t part_count() const;
    [[nodiscard]] PackageScene* package_scene() const { return package_; }
    // Unique to this model for the life of the process, never reused after it is destroyed:
    // the identity under which per-thread caches keep answers about the document.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }

    // The description of a kinsoku set by name through a per-thread one-entry cache (defined
    // with the story text model, text/story/kinsoku_set_cache.cpp).
    [[nodiscard]] KinsokuSetDescription kinsoku_set_cached(const std::string& name);

    // The kind of a stroke style reference (0 solid, 1 dashed or dotted, 2 striped, 3 another
    // named style) with its dash or stripe numbers in `pattern` (defined with the story text
    // model, text/story/decoration_paints.cpp).
    [[nodiscard]] std::int32_t stroke_style_kind(const std::string& reference,
                                                 std::vector<double>& pattern);
    // Applies the font resolver's answer for (family, style) to a run's attributes: a
    // substitute face, or the missing mark. Nothing changes while the document has no resolver
    // (defined with the story text model, text/story/font_availability.cpp).
    void apply_font_resolution(proxy::ResolvedTextAttrs& attrs, const std::string& family,
                               const std::string& style);

    // The text-wrap obstacles of each of those spread or master spread parts, in stacking
    // order; `beneath_only` is the document's ZOrderTextWrap preference, under which layers rank
    // the orders (defined with the story layout, text/layout/spread_wrap_obstacles.cpp).
    [[nodiscard]] std::map<std::int32_t, std::vector<proxy::WrapObstacle>> spread_wrap_obstacles(
        const std::set<std::int32_t>& spread_parts, bool beneath_only);
    // A 64-bit fingerprint of everything about a story's frame chain that moves its text: the
    // frames' layout XML, the column cells, the thread state and the wrap obstacles of the
    // spreads it touches; paint changes leave it alone (text/story/story_chain_digest.cpp).
    [[nodiscard]] std::uint64_t story_chain_digest(const StoryFrames& chain);

    // What the last story layout found.
    [[nodiscard]] bool story_overset(const std::string& story_self) const;
    [[nodiscard]] std::uint64_t story_overset_bytes(const std::string& story_self) const;
    [[nodiscard]] bool has_story_layout(const std::string& story_self) const;
    void record_story_overset(const std::string& story_self, bool overset, std::uint64_t bytes);

    // Cache upkeep (doc_model_upkeep.cpp).
    void sync();
    void invalidate_part(std::int32_t part);
    void refresh_self_index();
    void index_part_selfs(std::int32_t part);
    void unindex_part_selfs(std::int32_t part);
    // 0 while the model is behind the package or a transaction is open.
    [[nodiscard]] std::uint64_t layout_stamp(std::int32_t part) const;
    // Builds every lazily built cache, so that readers on other threads only read.
    void warm_caches();

    // The document's languages (defined in idml/resources/document_languages.cpp): the Document
    // root element of designmap.xml (null when that part is not usable), and declaring a
    // language inside the caller's transaction (false with the reason in `message`).
    [[nodiscard]] const svgscene::Node* designmap_root();
    bool ensure_language(PackageTransaction& transaction, const std::string& reference,
                         std::string& message);

    // Spreads, pages and layers in designmap order (spreads_pages.cpp).
    [[nodiscard]] std::vector<SpreadModel> spreads();
    [[nodiscard]] std::vector<MasterSpreadModel> master_spreads();
    [[nodiscard]] std::vector<PageItemModel> layers();
    [[nodiscard]] std::vector<PageModel> pages();
    void build_page_table();
    // Every placed graphic of the spreads and master spreads, in part order (placed_graphics.cpp).
    [[nodiscard]] PlacedGraphicList collect_pages();
    [[nodiscard]] std::int32_t page_index(const PageItemModel& page);
    [[nodiscard]] std::string page_name(const PageItemModel& page);

    // Document preferences (document_preferences.cpp).
    [[nodiscard]] bool facing_pages();
    [[nodiscard]] bool right_to_left_binding();
    [[nodiscard]] PasteboardPref pasteboard_preference();
    [[nodiscard]] std::optional<std::string> page_item_default(const std::string& name);

    // The page-layout report (layout_report.cpp): built once per package revision, handed out
    // with the current page's index spliced in.
    void build_layout_report();
    [[nodiscard]] std::string layout_snapshot_json(std::int32_t current_page_index);

    // Sections and spread areas (document_settings.cpp).
    [[nodiscard]] std::vector<PageItemModel> sections();
    [[nodiscard]] PageItemModel section_of_page(const PageItemModel& page);
    [[nodiscard]] Rect spread_page_area(const PageItemModel& spread);
    [[nodiscard]] Rect spread_pasteboard(const PageItemModel& spread);

    // Stories, the backing story and text frames (stories.cpp).
    [[nodiscard]] std::vector<StoryModel> stories();
    [[nodiscard]] StoryModel story_by_self(const std::string& self);
    [[nodiscard]] StoryModel backing_story();
    [[nodiscard]] std::vector<TextFrameModel> text_frames();
    void ensure_text_frame_list();
    void ensure_story_frame_index();

    // The cache fields, public for the readers of other subsystems that maintain their own
    // share of them (text frames, the layout report) and for tests.
    std::uint64_t seen_revision = 0;
    std::uint64_t seen_tree_generation = 0;
    std::map<std::int32_t, std::uint64_t> seen_part_generations;
    std::map<std::int32_t, std::unordered_map<std::string, std::uint64_t>> part_selfs;
    std::unordered_map<std::string, SelfPlaces> self_index;
    std::vector<std::uint8_t> part_indexed;
    bool self_index_dirty = true;
    std::size_t indexed_part_count = 0;
    TextFrameCache text_frame_cache;
    FramesByStoryCache frames_by_story_cache;
    std::vector<std::unique_ptr<std::unordered_map<std::uint64_t, svgscene::Node*>>> node_index;
    std::map<std::int32_t, std::uint64_t> part_invalidations;
    std::uint64_t layout_generation = 0;
    std::map<std::int32_t, std::uint64_t> part_context_stamps;
    std::uint64_t base_context_stamp = 0;
    std::uint64_t floor_context_stamp = 0;
    std::uint64_t step_revision = 0;
    PageTable page_table;
    LayoutReportCache report_cache;
    std::map<std::string, bool> overset_by_story;
    std::map<std::string, std::uint64_t> overset_bytes_by_story;
    const FontResolver* font_resolver = nullptr;

private:
    PackageScene* package_;
    std::uint64_t serial_ = 0;

    void build_part_selfs(std::int32_t part);
    void build_node_index(std::int32_t part);
    [[nodiscard]] bool step_keeps_range_contexts(std::int32_t part,
                                                 const svgscene::ChangeSet& changes);
    std::vector<PageItemModel> designmap_spreads(const char* tag);
};

// A fresh stamp from the one process-wide counter; every stamp is unique and later ones larger.
[[nodiscard]] std::uint64_t draw_context_stamp();

// The first child element whose whole tag equals `tag`, else the node itself when its local
// name equals `tag` and its tag has no prefix, else null.
[[nodiscard]] const svgscene::Node* first_child_or_self_named(const svgscene::Node* node,
                                                              const std::string& tag);

[[nodiscard]] bool is_right_to_left(const std::string& text);

[[nodiscard]] MasterNames master_names_by_part(DocModel& model);
[[nodiscard]] std::string master_name_of(const MasterNames& names, std::int32_t part);
[[nodiscard]] std::string master_prefix_of(const MasterNames& names, std::int32_t part);
[[nodiscard]] ItemPage item_page(DocModel& model, const PageItemModel& item);
void item_page_with(ItemPage& out, DocModel& model, const PageItemModel& item,
                    const MasterNames& masters);

}  // namespace idml
