#include "projection/spreads/page_chrome.h"

#include <cmath>
#include <limits>

#include "idml/package/package_scene.h"
#include "projection/spreads/spread_placement.h"

namespace idml::proxy {

namespace {

Rect page_rect(const PageItemModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

bool positive(const Rect& r) { return r.width > 0 && r.height > 0; }

Rect moved(const Rect& r, double dx, double dy) {
    return positive(r) ? Rect{r.x + dx, r.y + dy, r.width, r.height} : r;
}

PageChromeInfo page_record(const PageModel& page, const Mat2x3& spread_matrix, Mat2x3& m) {
    PageChromeInfo rec;
    rec.pageSelf = page.attr("Self");
    m = mat_concat(page.item_transform().matrix, spread_matrix);
    rec.page = transformed_bounds(m, page_rect(page));
    return rec;
}

// Distance from a coordinate to a range along one axis; 0 inside.
double axis_distance(double start, double length, double at) {
    if (at < start) return start - at;
    if (at > start + length) return at - (start + length);
    return 0;
}

const PageChromeInfo* nearest(const std::vector<PageChromeInfo>& list, double x, double y) {
    const PageChromeInfo* best = nullptr;
    double best_d = std::numeric_limits<double>::infinity();
    for (const PageChromeInfo& r : list) {
        const Rect& p = r.page;
        if (x >= p.x && x <= p.x + p.width && y >= p.y && y <= p.y + p.height) return &r;
    }
    for (const PageChromeInfo& r : list) {
        const double dx = axis_distance(r.page.x, r.page.width, x);
        const double dy = axis_distance(r.page.y, r.page.height, y);
        const double d = dx * dx + dy * dy;
        if (!best || d < best_d) {
            best = &r;
            best_d = d;
        }
    }
    return best;
}

}  // namespace

void fill_page_margins(DocModel& model, const PageItemModel& page, const Mat2x3& m, bool facing,
                       bool left_page, PageChromeInfo& record) {
    MarginPreferenceInfo pref = page.margin_preference();
    if (!pref.present) {
        const svgscene::Node* doc_pref = model.preference("MarginPreference");
        if (!doc_pref) return;
        pref = read_margin_preference(*doc_pref);
    }
    double left = pref.left, right = pref.right;
    if (facing && left_page) std::swap(left, right);
    const BoundsAttr b = page.geometric_bounds();
    const Rect box{b.left + left, b.top + pref.top, 0, 0};
    const Rect margin{box.x, box.y, b.right - right - box.x, b.bottom - pref.bottom - box.y};
    record.margin = transformed_bounds(m, margin);
    bool computed = false;
    for (const auto& [start, end] : pref.column_ranges(margin.width, &computed)) {
        record.columnsX.push_back(map_point(m, {margin.x + start, margin.y}).x);
        record.columnsX.push_back(map_point(m, {margin.x + end, margin.y}).x);
    }
    record.uniform_columns = computed;
    record.columnGutter = pref.column_gutter;
    record.has_margins = true;
}

void fill_page_bleed_and_slug(const DocumentPreferences& prefs, bool facing, bool left_page,
                              PageChromeInfo& record) {
    record.verso = facing && left_page;
    record.hasBleed = prefs.has_bleed();
    record.hasSlug = prefs.has_slug();
    record.bleed = prefs.bleed_box(record.page, record.verso);
    record.slug = prefs.slug_box(record.page, record.verso);
    if (prefs.margin_guide.present) {
        record.marginGuideRGB[0] = prefs.margin_guide.r;
        record.marginGuideRGB[1] = prefs.margin_guide.g;
        record.marginGuideRGB[2] = prefs.margin_guide.b;
    }
    if (prefs.column_guide.present) {
        record.columnGuideRGB[0] = prefs.column_guide.r;
        record.columnGuideRGB[1] = prefs.column_guide.g;
        record.columnGuideRGB[2] = prefs.column_guide.b;
    }
}

std::vector<PageChromeInfo> page_chrome_all_spreads(DocModel& model) {
    std::vector<PageChromeInfo> out;
    const bool facing = model.facing_pages();
    const bool rtl = model.right_to_left_binding();
    const DocumentPreferences prefs = read_document_preference(model);
    std::int32_t running = 0;
    const std::vector<SpreadModel> spreads = model.spreads();
    for (std::size_t i = 0; i < spreads.size(); ++i) {
        const SpreadModel& spread = spreads[i];
        const Rect spread_box = spread_pasteboard_bounds(model, spread);
        const Rect pages_box = spread_pages_bounds(spread);
        const Mat2x3 a = spread.item_transform().matrix;
        const std::vector<PageModel> pages = spread.pages();
        for (std::size_t j = 0; j < pages.size(); ++j) {
            Mat2x3 m;
            PageChromeInfo rec = page_record(pages[j], a, m);
            rec.pageName = model.page_name(pages[j]);
            rec.spreadSelf = spread.attr("Self");
            rec.spreadIndex = static_cast<std::int32_t>(i);
            rec.page_index = running++;
            rec.spread = spread_box;
            rec.pages = pages_box;
            const bool left = spread.binding_side_mirrored(static_cast<std::int32_t>(j), rtl) < 0;
            fill_page_margins(model, pages[j], m, facing, left, rec);
            fill_page_bleed_and_slug(prefs, facing, left, rec);
            out.push_back(std::move(rec));
        }
    }
    return out;
}

std::vector<PageChromeInfo> page_chrome_of(DocModel& model, const ProjectOptions& options) {
    if (!options.single_spread_self.empty()) {
        std::vector<PageChromeInfo> out;
        const PageItemModel found = model.item_by_self(options.single_spread_self);
        if (!found.resolves()) return out;
        const SpreadModel spread(found);
        const bool facing = model.facing_pages();
        const DocumentPreferences prefs = read_document_preference(model);
        const Rect pages_box = spread_pages_bounds(spread);
        const Rect spread_box = spread_pasteboard_bounds(model, spread);
        const Mat2x3 a = spread.item_transform().matrix;
        const std::vector<PageModel> pages = spread.pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            Mat2x3 m;
            PageChromeInfo rec = page_record(pages[i], a, m);
            rec.pageName = pages[i].attr("Name");
            rec.spreadSelf = options.single_spread_self;
            rec.page_index = static_cast<std::int32_t>(i);
            rec.spread = spread_box;
            rec.pages = pages_box;
            const bool left = spread.geometric_side(static_cast<std::int32_t>(i)) < 0;
            fill_page_margins(model, pages[i], m, facing, left, rec);
            fill_page_bleed_and_slug(prefs, facing, left, rec);
            out.push_back(std::move(rec));
        }
        return out;
    }
    std::vector<PageChromeInfo> out = page_chrome_all_spreads(model);
    if (!options.grid_mode()) return out;
    const std::vector<SpreadPlacement> placements = spread_placements(model, options);
    for (PageChromeInfo& rec : out) {
        if (rec.spreadIndex < 0 || static_cast<std::size_t>(rec.spreadIndex) >= placements.size())
            continue;
        const SpreadPlacement& p = placements[static_cast<std::size_t>(rec.spreadIndex)];
        rec.spread = p.bounds;
        rec.page = moved(rec.page, p.dx, p.dy);
        rec.margin = moved(rec.margin, p.dx, p.dy);
        rec.bleed = moved(rec.bleed, p.dx, p.dy);
        rec.slug = moved(rec.slug, p.dx, p.dy);
        rec.pages = moved(rec.pages, p.dx, p.dy);
        for (double& x : rec.columnsX) x += p.dx;
    }
    return out;
}

const std::vector<PageChromeInfo>& PageChromeCache::get(DocModel& model,
                                                        const ProjectOptions& options) {
    const std::int32_t cols = options.grid_off ? 0 : options.grid_columns;
    const std::uint64_t rev = model.package_scene() ? model.package_scene()->revision : 0;
    if (valid && revision == rev && master_self == options.single_spread_self && columns == cols)
        return list;
    list = page_chrome_of(model, options);
    valid = true;
    revision = rev;
    master_self = options.single_spread_self;
    columns = cols;
    ++rebuilds;
    return list;
}

bool page_box_at(const std::vector<PageChromeInfo>& list, double x, double y, std::int32_t type,
                 Rect& out) {
    if (type < 1 || type > 4) return false;
    const PageChromeInfo* rec = nearest(list, x, y);
    if (!rec) return false;
    const Rect box = type == 1 ? rec->page : type == 2 ? rec->margin : type == 3 ? rec->spread : rec->bleed;
    if (!positive(box)) return false;
    out = box;
    return true;
}

const PageChromeInfo* page_chrome_at(const std::vector<PageChromeInfo>& list, double x, double y) {
    return nearest(list, x, y);
}

bool align_target_from_keyword(const std::string& keyword, std::int32_t& out) {
    static const char* kWords[] = {"selection", "page", "margins", "spread", "bleed"};
    for (std::int32_t i = 0; i < 5; ++i) {
        if (keyword == kWords[i]) {
            out = i;
            return true;
        }
    }
    return false;
}

namespace {

// The spread (or master spread) holding the page, its position there, and whether found.
struct PagePlace {
    SpreadModel spread;
    std::vector<PageModel> pages;
    std::size_t index = 0;
    std::size_t spread_index = 0;
    bool master = false;
    bool found = false;
};

PagePlace find_page(DocModel& model, const std::string& page_self) {
    PagePlace place;
    auto search = [&](const auto& spreads, bool master) {
        for (std::size_t s = 0; s < spreads.size(); ++s) {
            const std::vector<PageModel> pages = spreads[s].pages();
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (pages[i].attr("Self") != page_self) continue;
                place = {spreads[s], pages, i, s, master, true};
                return true;
            }
        }
        return false;
    };
    if (!search(model.spreads(), false)) search(model.master_spreads(), true);
    return place;
}

std::pair<double, double> grid_offset(DocModel& model, const PagePlace& place,
                                      const ProjectOptions* options) {
    if (place.master || !options || !options->grid_mode()) return {0, 0};
    const SpreadOffsets offsets = spread_offsets(spread_placements(model, *options));
    return place.spread_index < offsets.size() ? offsets[place.spread_index] : std::make_pair(0.0, 0.0);
}

}  // namespace

std::string nearest_page_in_spread(DocModel& model, const std::string& page_self, bool horizontal,
                                   double coordinate, const ProjectOptions* options) {
    const PagePlace place = find_page(model, page_self);
    if (!place.found) return {};
    const auto [dx, dy] = grid_offset(model, place, options);
    std::string best;
    double best_d = std::numeric_limits<double>::infinity();
    for (const PageModel& page : place.pages) {
        Rect box = page.bounds_in(place.spread);
        if (positive(box)) box = {box.x + dx, box.y + dy, box.width, box.height};
        const double d = horizontal ? axis_distance(box.x, box.width, coordinate)
                                    : axis_distance(box.y, box.height, coordinate);
        if (best.empty() || d < best_d) {
            best = page.attr("Self");
            best_d = d;
            if (d == 0) break;
        }
    }
    return best;
}

bool page_origin(DocModel& model, const std::string& page_self, PathCoord& out,
                 std::string* spread_self, std::int32_t* index, const ProjectOptions* options) {
    const PagePlace place = find_page(model, page_self);
    if (!place.found) return false;
    const PageModel& page = place.pages[place.index];
    const BoundsAttr b = page.geometric_bounds();
    const Mat2x3 m = mat_concat(page.item_transform().matrix, place.spread.item_transform().matrix);
    out = map_point(m, {b.left, b.top});
    const auto [dx, dy] = grid_offset(model, place, options);
    out.x += dx;
    out.y += dy;
    if (spread_self) *spread_self = place.spread.attr("Self");
    if (index) *index = static_cast<std::int32_t>(place.index);
    return true;
}

std::vector<std::string> override_list_tokens(const PageItemModel& item) {
    std::vector<std::string> out;
    std::string token;
    for (char c : item.attr("OverrideList")) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!token.empty()) out.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) out.push_back(std::move(token));
    return out;
}

}  // namespace idml::proxy
