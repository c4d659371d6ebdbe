// Placed graphics and links. The item walk keeps its own stack: an edit can insert nesting of
// any depth, which must cost memory, not the call stack.
#include "idml/model/links.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "foundation/ascii_trim.h"
#include "idml/model/doc_model.h"
#include "idml/model/page_numbering.h"
#include "idml/package/reference_text.h"

namespace idml {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Leading blanks, an optional sign, then digits; 0 when there are none. Saturates.
std::int32_t leading_int(const std::string& whole) {
    const std::string_view text = qv::skip_leading_c_space(whole);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{1} << 32);
    if (negative) value = -value;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

bool has_content(const svgscene::Node& contents) {
    for (const svgscene::Node& child : contents.children) {
        std::size_t b = 0, e = 0;
        if (!text_span(child, b, e)) continue;
        for (std::size_t i = b; i < e; ++i)
            if (!is_blank(child.raw[i])) return true;
    }
    return false;
}

LinkEntry entry_for(const PageItemModel& item, const PageItemModel& graphic_handle,
                    const Mat2x3& matrix, const std::vector<LinkPage>& pages,
                    const std::optional<LinkMaster>& master) {
    LinkEntry entry;
    const svgscene::Node* graphic = graphic_handle.node();
    entry.frame_self = item.attr("Self");
    entry.graphic_self = graphic->attr("Self");
    entry.graphic_kind = std::string(svgscene::local_name(graphic->name));
    if (const svgscene::Node* link = find_child(graphic, "Link")) {
        entry.link_self = link->attr("Self");
        entry.uri = link->attr("LinkResourceURI");
        entry.format = link->attr("LinkResourceFormat");
        entry.stored_state = link->attr("StoredState");
        entry.origin = link->attr("QVLinkOrigin");
    }
    if (const svgscene::Node* pdf = find_child(graphic, "PDFAttribute")) {
        const std::string number = pdf->attr("PageNumber");
        if (!number.empty()) entry.page_number = leading_int(number);
        entry.crop = pdf->attr("PDFCrop");
    }
    if (entry.graphic_kind == "ImportedPage") {
        const std::string number = graphic->attr("PageNumber");
        if (!number.empty()) entry.page_number = leading_int(number);
        const std::string crop = graphic->attr("ImportedPageCrop");
        if (!crop.empty()) entry.crop = crop;
    }
    if (const svgscene::Node* contents = find_child(find_child(graphic, "Properties"), "Contents"))
        entry.embedded = has_content(*contents);
    const PathGeometry path = item.path_geometry();
    if (!path.subpaths.empty()) {
        const Rect box = transformed_bounds(matrix, subpaths_bounds(path));
        const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        for (const LinkPage& page : pages) {
            const Rect& r = page.rect;
            if (cx >= r.x && cx <= r.x + r.width && cy >= r.y && cy <= r.y + r.height) {
                entry.page_index = page.index;
                break;
            }
        }
    }
    if (master) {
        entry.on_master = true;
        entry.master_name = master->name;
        entry.page_label = master->prefix.empty() ? master->name : master->prefix;
    }
    return entry;
}

}  // namespace

bool text_span(const svgscene::Node& node, std::size_t& begin, std::size_t& end) {
    if (node.kind == svgscene::NodeKind::text) {
        begin = 0;
        end = node.raw.size();
        return true;
    }
    if (node.kind != svgscene::NodeKind::cdata) return false;
    static const std::string open = "<![CDATA[", close = "]]>";
    const std::string& raw = node.raw;
    begin = raw.compare(0, open.size(), open) == 0 ? open.size() : 0;
    end = raw.size();
    if (raw.size() >= close.size() && raw.compare(raw.size() - close.size(), close.size(), close) == 0 &&
        raw.size() - close.size() >= begin)
        end = raw.size() - close.size();
    return true;
}

std::string element_base64_text(const svgscene::Node& element) {
    std::string out;
    for (const svgscene::Node& child : element.children) {
        std::size_t b = 0, e = 0;
        if (!text_span(child, b, e)) continue;
        for (std::size_t i = b; i < e; ++i)
            if (!is_blank(child.raw[i])) out.push_back(child.raw[i]);
    }
    return out;
}

void collect_item_links(const PageItemModel& item, const Mat2x3& parent,
                        const std::vector<LinkPage>& pages, std::vector<LinkEntry>& out,
                        const std::optional<LinkMaster>& master) {
    std::vector<std::pair<PageItemModel, Mat2x3>> stack{{item, parent}};
    while (!stack.empty()) {
        auto [current, outer] = std::move(stack.back());
        stack.pop_back();
        const svgscene::Node* n = current.node();
        if (!n) continue;
        const Mat2x3 matrix = mat_concat(read_matrix_attr(*n, "ItemTransform").matrix, outer);
        const PageItemModel graphic = current.first_child_item();
        if (graphic.resolves()) out.push_back(entry_for(current, graphic, matrix, pages, master));
        const std::vector<PageItemModel> children = current.child_items();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(*it, matrix);
    }
}

std::vector<LinkEntry> collect_links(DocModel& model) {
    std::vector<LinkEntry> out;
    std::int32_t running = 0;
    for (const SpreadModel& spread : model.spreads()) {
        std::vector<LinkPage> pages;
        for (const PageModel& page : spread.pages()) pages.push_back({running++, page.spread_bounds()});
        for (const PageItemModel& child : spread.child_items())
            collect_item_links(child, Mat2x3{}, pages, out, std::nullopt);
    }
    const std::size_t spread_entries = out.size();
    for (const MasterSpreadModel& master : model.master_spreads()) {
        const LinkMaster names{master.attr("Name"), master.attr("NamePrefix")};
        for (const PageItemModel& child : master.child_items())
            collect_item_links(child, Mat2x3{}, {}, out, names);
    }
    const std::vector<PageFolio> folios = document_page_numbers(model);
    for (std::size_t i = 0; i < spread_entries; ++i) {
        LinkEntry& entry = out[i];
        if (entry.page_index < 0) {
            entry.page_label = "PB";
        } else if (static_cast<std::size_t>(entry.page_index) < folios.size() &&
                   !folios[entry.page_index].folio.empty()) {
            entry.page_label = folios[entry.page_index].folio;
        } else {
            entry.page_label = std::to_string(entry.page_index + 1);
        }
    }
    return out;
}

void collect_link_refs(const PageItemModel& item, std::set<std::string>& seen,
                       std::vector<LinkRef>& out, int depth) {
    const svgscene::Node* n = item.node();
    if (!n || depth > 64) return;
    auto add = [&](LinkRef ref) {
        if (seen.insert(ref.graphic_self).second) out.push_back(std::move(ref));
    };
    auto link_self_of = [](const svgscene::Node* graphic) {
        const svgscene::Node* link = find_child(graphic, "Link");
        return link ? link->attr("Self") : std::string();
    };
    if (is_placed_graphic_name(std::string(svgscene::local_name(n->name)))) {
        add({"", n->attr("Self"), link_self_of(n)});
        return;
    }
    const PageItemModel graphic = item.first_child_item();
    if (const svgscene::Node* g = graphic.node())
        add({n->attr("Self"), g->attr("Self"), link_self_of(g)});
    for (const PageItemModel& child : item.child_items())
        collect_link_refs(child, seen, out, depth + 1);
}

std::vector<LinkRef> link_refs_of(DocModel& model, const std::vector<std::string>& selfs) {
    std::vector<LinkRef> out;
    std::set<std::string> taken, seen;
    for (const std::string& self : selfs) {
        if (self.empty() || is_null_ref(self) || !taken.insert(self).second) continue;
        const PartNodeRef place = model.find_self(self);
        collect_link_refs(PageItemModel(&model, place.part, place.node), seen, out, 0);
    }
    return out;
}

}  // namespace idml
