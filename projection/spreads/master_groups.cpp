// The master items shown on each page of the spread being written: the applications of its
// pages (collected before its layer groups) and one clipped group per page, level and layer.

#include <chrono>
#include <set>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

bool is_identity(const Mat2x3& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

std::string level_clip_markup(const MasterLevel& level, const Rect& r) {
    return rect_clip_path_markup(level.clip_id, r,
                                 is_identity(level.clip_matrix) ? std::string() : svg_matrix_text(level.clip_matrix));
}

}  // namespace

std::string rect_clip_path_markup(const std::string& id, const Rect& r, const std::string& transform) {
    std::string markup = "    <clipPath";
    append_svg_attr(markup, "id", id);
    append_svg_attr(markup, "clipPathUnits", "userSpaceOnUse");
    markup += ">\n      <rect";
    append_svg_attr(markup, "x", number_text(r.x));
    append_svg_attr(markup, "y", number_text(r.y));
    append_svg_attr(markup, "width", number_text(r.width));
    append_svg_attr(markup, "height", number_text(r.height));
    if (!transform.empty()) append_svg_attr(markup, "transform", transform);
    markup += "/>\n    </clipPath>\n";
    return markup;
}

bool shows_master_items(const PageItemModel& spread) { return spread.attr("ShowMasterItems") != "false"; }

void ProxyProjector::collect_master_applications(DocModel& model, const SpreadModel& spread) {
    clear_master_applications();
    const bool shows = shows_master_items(spread);
    const bool facing = model.facing_pages();
    const std::vector<PageModel> pages = spread.pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        MasterApplication app = master_application_for_page(spread, pages[i], static_cast<std::int32_t>(i), facing);
        if (!app.ok) continue;
        if (!shows) {
            ++stats_.skipped_hidden;
            continue;
        }
        if (!app.cycle.empty()) {
            ++stats_.cycles;
            if (stats_.master_cycle.empty()) stats_.master_cycle = app.cycle;
        }
        app.page_rect = master_clip_rect(pages, pages[i]);
        MasterApplicationEntry entry;
        entry.page_label = model.page_name(pages[i]);
        const std::set<std::string> own = pages[i].overridden_master_items();
        entry.overridden = own;
        for (const MasterLevel& level : app.levels) {
            if (level.master_page.empty()) continue;
            const PageItemModel master_page = model.item_by_self(level.master_page);
            if (!master_page.resolves()) continue;
            for (const std::string& self : master_page.overridden_master_items()) entry.overridden.insert(self);
        }
        std::set<std::string> matched;
        for (const MasterLevel& level : app.levels) {
            const PageItemModel master = model.item_by_self(level.master);
            for (const PageItemModel& item : master.child_items())
                if (own.count(item.attr("Self"))) matched.insert(item.attr("Self"));
        }
        const auto pairs = static_cast<std::int32_t>(override_pairs(pages[i]).size());
        const auto found = static_cast<std::int32_t>(matched.size());
        stats_.overrides_matched += found;
        stats_.overrides_unmatched += pairs - found;
        entry.application = std::move(app);
        master_applications.push_back(std::move(entry));
    }
}

void ProxyProjector::collect_single_spread_master_applications(DocModel& model, const SpreadModel& spread) {
    // A master spread edited alone shows the masters it is based on beneath its own items.
    collect_master_applications(model, spread);
}

void ProxyProjector::project_master_groups(DocModel& model, const std::string& layer_self,
                                          const PageItemModel* layer, std::string& out) {
    if (master_applications.empty()) return;
    const auto started = std::chrono::steady_clock::now();
    std::set<std::string> layer_selfs;
    if (!layer)
        for (const PageItemModel& l : model.layers()) layer_selfs.insert(l.attr("Self"));
    // An item overridden on one page stays out wherever the same master lands at the same place.
    std::set<std::string> drawn;
    for (const MasterApplicationEntry& entry : master_applications)
        for (const MasterLevel& level : entry.application.levels)
            for (const std::string& self : entry.overridden) drawn.insert(matrix_key_text(self, level.item_matrix));
    const std::string saved_context = master_context_page;
    for (const MasterApplicationEntry& entry : master_applications) {
        const MasterApplication& app = entry.application;
        for (const MasterLevel& level : app.levels) {
            const PageItemModel master = model.item_by_self(level.master);
            Rect page_area;
            if (master.resolves() && !level.master_page.empty())
                for (const PageModel& page : SpreadModel(master).pages())
                    if (page.attr("Self") == level.master_page) page_area = page.spread_bounds();
            master_context_page = app.page;
            std::string buffer;
            for (const PageItemModel& item : master.child_items()) {
                const std::string self = item.attr("Self");
                if (entry.overridden.count(self)) continue;
                if (!master_item_on_page(item, page_area)) continue;
                const std::string item_layer = item.attr("ItemLayer");
                if (layer ? item_layer != layer_self : layer_selfs.count(item_layer) > 0) continue;
                if (!drawn.insert(matrix_key_text(self, level.item_matrix)).second) continue;
                project_page_item(model, item, "    ", buffer);
            }
            master_context_page = saved_context;
            if (!layer && buffer.empty()) continue;
            if (!has_clip_def(level.clip_id)) clip_defs.push_back({level.clip_id, level_clip_markup(level, app.page_rect)});
            Mat2x3 matrix = level.item_matrix;
            if (current_offset_.first != 0 || current_offset_.second != 0) {
                Mat2x3 offset;
                offset.tx = current_offset_.first;
                offset.ty = current_offset_.second;
                matrix = mat_concat(matrix, offset);
            }
            out += "  <g";
            append_svg_attr(out, "class", "ovra-idml-master");
            append_svg_attr(out, "data-idml-spread", app.spread);
            append_svg_attr(out, "data-idml-page", app.page);
            append_svg_attr(out, "data-idml-master", level.master);
            if (!level.master_page.empty()) append_svg_attr(out, "data-idml-master-page", level.master_page);
            append_svg_attr(out, "data-idml-layer", layer ? layer_self : std::string());
            append_svg_attr(out, "data-ovra-layer-name", layer ? layer->attr("Name") : std::string());
            if (level.depth > 0) append_svg_attr(out, "data-idml-master-depth", std::to_string(level.depth));
            if (layer && layer->attr("Visible") == "false") append_svg_attr(out, "display", "none");
            append_svg_attr(out, "data-ovra-locked", "true");
            append_svg_attr(out, "transform", transform_text(matrix));
            append_svg_attr(out, "clip-path", "url(#" + level.clip_id + ")");
            out += ">\n";
            out += buffer;
            out += "  </g>\n";
            ++stats_.master_groups;
            if (level.depth > 0) ++stats_.inherited;
        }
    }
    stats_.master_layers_ms +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace idml::proxy
