#include "projection/spreads/proxy_projector.h"

#include <algorithm>
#include <unordered_map>

#include "idml/model/object_style_cascade.h"
#include "idml/resources/swatch_preview.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/guides.h"
#include "projection/spreads/text_reuse.h"
#include "svgscene/core/perf_scope.h"
#include "svgscene/core/xml_reader.h"

namespace idml::proxy {

namespace {

// Clears the projecting flag and the overlap memo on every way out of a projection.
class ProjectingScope {
public:
    ProjectingScope(bool& flag, std::map<std::tuple<std::int32_t, std::uint64_t, double, double,
                                                    double, double>, bool>& memo)
        : flag_(flag), memo_(memo) {
        memo_.clear();
        flag_ = true;
    }
    ~ProjectingScope() {
        flag_ = false;
        memo_.clear();
    }
    ProjectingScope(const ProjectingScope&) = delete;
    ProjectingScope& operator=(const ProjectingScope&) = delete;

private:
    bool& flag_;
    std::map<std::tuple<std::int32_t, std::uint64_t, double, double, double, double>, bool>& memo_;
};

}  // namespace

SpreadWindow spread_window(DocModel& model, const ProjectOptions& options) {
    SpreadWindow w;
    const std::vector<SpreadModel> spreads = model.spreads();
    w.spread_count = static_cast<std::int32_t>(spreads.size());
    w.in_window.assign(spreads.size(), 1);
    w.inside = w.spread_count;
    if (!options.single_spread_self.empty() || options.window_off ||
        !(options.window_top < options.window_bottom) || w.spread_count <= options.window_min_spreads)
        return w;
    const std::vector<SpreadPlacement> placements = spread_placements(model, options);
    if (placements.size() >= 2)
        w.pitch = (placements.back().bounds.y - placements.front().bounds.y) /
                  static_cast<double>(placements.size() - 1);
    else if (placements.size() == 1)
        w.pitch = placements.front().bounds.height;
    if (!(w.pitch > 0)) return w;
    w.active = true;
    w.lower = options.window_top - 1.5 * w.pitch;
    w.upper = options.window_bottom + 1.5 * w.pitch;
    w.inside = w.outside = 0;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Rect& r = placements[i].bounds;
        const bool in = r.y + r.height >= w.lower && r.y <= w.upper;
        w.in_window[i] = in ? 1 : 0;
        (in ? w.inside : w.outside) += 1;
    }
    return w;
}

Mat2x3 spread_matrix(const PageItemModel& spread, const SpreadOffsets& offsets, std::size_t index) {
    Mat2x3 m = spread.item_transform().matrix;
    if (index < offsets.size() && (offsets[index].first != 0 || offsets[index].second != 0)) {
        Mat2x3 t;
        t.tx = offsets[index].first;
        t.ty = offsets[index].second;
        m = mat_concat(m, t);
    }
    return m;
}

ProxyProjector::ProxyProjector(const ProjectOptions& options) : options_(options) {}

ProxyProjector::~ProxyProjector() { cancel_story_tails(); }

void ProxyProjector::cancel_story_tails() {
    // No story tails are run yet: nothing is pending.
}

void ProxyProjector::ensure_previews(DocModel&) {}

void ProxyProjector::reset_projection_caches(DocModel& model) { ensure_previews(model); }

void ProxyProjector::reset_run(DocModel& model) {
    stats_ = ProjectionStats{};
    paint_defs.clear();
    clip_defs.clear();
    filter_defs.clear();
    transparency_cache = TransparencyPreferenceCache{};
    layouts_ensured_ = false;
    frame_stories.clear();
    stubs_.clear();
    reset_projection_caches(model);
}

std::string ProxyProjector::svg_start_tag(const Rect& r) const {
    std::string out = "<svg";
    append_svg_attr(out, "xmlns", "http://www.w3.org/2000/svg");
    append_svg_attr(out, "width", number_text(r.width));
    append_svg_attr(out, "height", number_text(r.height));
    append_svg_attr(out, "viewBox", number_text(r.x) + " " + number_text(r.y) + " " +
                                        number_text(r.width) + " " + number_text(r.height));
    out += ">\n";
    return out;
}

std::string ProxyProjector::document_head(const Rect& r) const {
    std::string out = svg_start_tag(r);
    out += "  <defs id=\"ovra_idml_defs\">\n";
    for (const auto* list : {&paint_defs, &clip_defs, &filter_defs})
        for (const DefEntry& e : *list) out += e.markup;
    out += "  </defs>\n";
    return out;
}

std::string ProxyProjector::project(DocModel& model) {
    // Colours resolve under the options' separation preview on this thread for the whole run;
    // the previous state comes back on every way out.
    SeparationPreviewScope colours({options_.separation_preview, options_.inks_off});
    ProjectingScope scope(projecting_, overlap_memo_);
    reset_run(model);
    page_chrome_ = page_chrome_cache.get(model, options_);
    std::string out;
    if (!options_.single_spread_self.empty()) {
        project_single_spread(model, out);
        return out;
    }
    const std::vector<SpreadPlacement> placements = spread_placements(model, options_);
    spread_offsets_ = spread_offsets(placements);
    Rect bounds = projection_bounds(model, options_);
    std::vector<SpreadModel> spreads = model.spreads();
    if (spread_end != 0) {
        if (spread_end < spreads.size()) spreads.resize(spread_end);
        bool first = true;
        for (const PageChromeInfo& rec : page_chrome_of(model, options_)) {
            if (rec.spreadIndex < 0 || static_cast<std::size_t>(rec.spreadIndex) >= spreads.size()) continue;
            bounds = first ? rec.spread : rect_union(bounds, rec.spread);
            first = false;
        }
    }
    const SpreadWindow window = spread_window(model, options_);
    if (window.active) ensure_text_layouts(model);
    std::string body;
    for (std::size_t i = spread_begin; i < spreads.size(); ++i) {
        if (!window.active || (i < window.in_window.size() && window.in_window[i])) {
            body += project_spread(model, spreads[i], i);
        } else {
            stubs_.insert(spreads[i].attr("Self"));
            body += project_spread_stub(model, spreads[i], i);
        }
    }
    stats_.gradients = static_cast<std::int32_t>(paint_defs.size());
    out = document_head(bounds);
    out += body;
    if (spread_begin == 0) out += project_guides_layer(model);
    out += "</svg>\n";
    return out;
}

void ProxyProjector::project_single_spread(DocModel& model, std::string& out) {
    const PageItemModel found = model.item_by_self(options_.single_spread_self);
    stats_.master_only = true;
    stats_.master_only_self = options_.single_spread_self;
    const Rect bounds = projection_bounds(model, options_);
    std::string groups;
    if (found.resolves()) {
        const SpreadModel spread(found);
        stats_.pages = static_cast<std::int32_t>(spread.pages().size());
        const std::string transform = transform_text(spread.item_transform().matrix);
        const PageItemModel saved = current_spread_;
        current_spread_ = spread;
        collect_single_spread_master_applications(model, spread);
        project_layer_groups(model, spread.attr("Self"), spread.child_items(), transform, groups);
        clear_master_applications();
        current_spread_ = saved;
        ++stats_.spreads;
        ++stats_.materialised;
    }
    stats_.gradients = static_cast<std::int32_t>(paint_defs.size());
    out += document_head(bounds);
    out += groups;
    out += project_guides_layer(model);
    out += "</svg>\n";
}

std::string ProxyProjector::project_spread_range(DocModel& model, std::size_t begin, std::size_t end) {
    ProxyProjector child(options_);
    child.spread_begin = begin;
    child.spread_end = end;
    child.parent_projector = this;
    return child.project(model);
}

svgscene::Document ProxyProjector::project_document(DocModel& model, const svgscene::Node* previous_root) {
    const svgscene::ScopedPerf trace("idml: project document");
    TextReuse reuse;
    if (previous_root) reuse.collect(*previous_root);
    svgscene::Document doc;
    {
        const TextHookScope hook(*this, reuse);
        doc = svgscene::parse_document(project(model));
    }
    reuse.apply(doc.root);
    return doc;
}

std::string ProxyProjector::project_spread(DocModel& model, const SpreadModel& spread, std::size_t index) {
    const std::string self = spread.attr("Self");
    const PageItemModel saved = current_spread_;
    current_spread_ = spread;
    const std::string transform = transform_text(spread_matrix(spread, spread_offsets_, index));
    current_grid_clip_.clear();
    if (options_.grid_mode()) {
        const Rect cell = spread_page_union(spread);
        if (cell.width > 0 && cell.height > 0) {
            current_grid_clip_ = "ovra_grid_clip_" + self;
            clip_defs.push_back({current_grid_clip_, rect_clip_path_markup(current_grid_clip_, cell, "")});
        }
    }
    current_offset_ = index < spread_offsets_.size() ? spread_offsets_[index] : std::make_pair(0.0, 0.0);
    collect_master_applications(model, spread);
    std::string out;
    project_layer_groups(model, self, spread.child_items(), transform, out);
    current_grid_clip_.clear();
    clear_master_applications();
    current_offset_ = {0, 0};
    ++stats_.spreads;
    ++stats_.materialised;
    current_spread_ = saved;
    return out;
}

std::string ProxyProjector::project_spread_stub(DocModel& model, const SpreadModel& spread,
                                                std::size_t index) {
    const std::string self = spread.attr("Self");
    const std::string transform = transform_text(spread_matrix(spread, spread_offsets_, index));
    std::string out;
    for (const PageItemModel& layer : model.layers()) {
        out += open_layer_group(self, layer, transform, true, "");
        out += "  </g>\n";
        ++stats_.layer_groups;
    }
    ++stats_.spreads;
    ++stats_.stubbed;
    return out;
}

void ProxyProjector::project_layer_groups(DocModel& model, const std::string& spread_self,
                                          const std::vector<PageItemModel>& items,
                                          const std::string& transform, std::string& out) {
    const std::vector<PageItemModel> layers = model.layers();
    std::set<std::string> layer_selfs;
    for (const PageItemModel& layer : layers) layer_selfs.insert(layer.attr("Self"));
    for (const PageItemModel& layer : layers) {
        const std::string layer_self = layer.attr("Self");
        project_master_groups(model, layer_self, &layer, out);
        std::string buffer;
        for (const PageItemModel& item : items)
            if (item.attr("ItemLayer") == layer_self) project_page_item(model, item, "    ", buffer);
        out += open_layer_group(spread_self, layer, transform, false, current_grid_clip_);
        out += buffer;
        out += "  </g>\n";
        ++stats_.layer_groups;
    }
    project_master_groups(model, "", nullptr, out);
    std::string buffer;
    std::int32_t orphans = 0;
    for (const PageItemModel& item : items) {
        if (layer_selfs.count(item.attr("ItemLayer"))) continue;
        ++orphans;
        project_page_item(model, item, "    ", buffer);
    }
    if (orphans == 0) return;
    stats_.orphan_layer_items += orphans;
    out += "  <g";
    append_svg_attr(out, "class", "ovra-idml-layer");
    append_svg_attr(out, "data-idml-spread", spread_self);
    append_svg_attr(out, "data-idml-layer", "");
    append_svg_attr(out, "data-ovra-layer-name", "");
    append_svg_attr(out, "transform", transform);
    if (!current_grid_clip_.empty()) append_svg_attr(out, "clip-path", "url(#" + current_grid_clip_ + ")");
    out += ">\n";
    out += buffer;
    out += "  </g>\n";
    ++stats_.layer_groups;
}

bool ProxyProjector::master_item_on_page(const PageItemModel& item, const Rect& rect) {
    if (!projecting_) return master_item_overlaps(item, rect);
    const auto key = std::make_tuple(item.part, item.node_id, rect.x, rect.y, rect.width, rect.height);
    const auto found = overlap_memo_.find(key);
    if (found != overlap_memo_.end()) return found->second;
    const bool answer = master_item_overlaps(item, rect);
    overlap_memo_.emplace(key, answer);
    return answer;
}

std::string ProxyProjector::project_guides_layer(DocModel& model) {
    const Rect r = projection_bounds(model, options_);
    std::string out = "  <g";
    append_svg_attr(out, "id", "ovra_guides_layer");
    append_svg_attr(out, "data-ovra-locked", "true");
    append_svg_attr(out, "data-ovra-guides-layer", "1");
    append_svg_attr(out, "style", "pointer-events:none");
    append_svg_attr(out, "display", "inline");
    out += ">\n";
    std::vector<PageModel> pages;
    if (!options_.single_spread_self.empty()) {
        const PageItemModel found = model.item_by_self(options_.single_spread_self);
        if (found.resolves()) pages = SpreadModel(found).pages();
    } else {
        for (const SpreadModel& spread : model.spreads())
            for (const PageModel& page : spread.pages()) pages.push_back(page);
    }
    for (const PageModel& page : pages)
        stats_.guides_skipped += static_cast<std::int32_t>(guide_element_count(page) - page_guides(page).size());
    for (const GuideRecord& g : collect_guides(model, options_)) {
        if (stubs_.count(g.spread)) {
            ++stats_.guides_stubbed;
        } else if (g.layer_hides) {
            ++stats_.guides_excluded;
        } else {
            out += guide_line(g, r, "    ");
            ++(g.master_page.empty() ? stats_.guides_own : stats_.guides_master);
        }
    }
    out += "  </g>\n";
    return out;
}

}  // namespace idml::proxy
