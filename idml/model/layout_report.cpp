// The page-layout report: head (up to the current page index) and tail are built once per
// package revision, so a request only concatenates. Anything that does not resolve still gets
// its object, with empty strings, zeros and nulls.
#include "idml/model/layout_report.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/margin_preference.h"
#include "idml/model/page_numbering.h"

namespace idml {
namespace {

const char* flag(bool b) { return b ? "true" : "false"; }

void self_or_null(const PageItemModel& handle, std::string& out) {
    if (handle.resolves())
        json_quoted(handle.attr("Self"), out);
    else
        out += "null";
}

void write_master(const MasterSpreadModel& master, std::string& out) {
    const std::vector<PageModel> pages = master.pages();
    const std::string base = master.attr("BaseName");
    out += "{\"id\":";
    json_quoted(master.attr("Self"), out);
    out += ",\"name\":";
    json_quoted(base.empty() ? master.attr("Name") : base, out);
    out += ",\"prefix\":";
    json_quoted(master.attr("NamePrefix"), out);
    out += ",\"pageCount\":" + std::to_string(pages.empty() ? 1 : pages.size());
    const Rect first = pages.empty() ? Rect{} : pages.front().spread_bounds();
    out += ",\"widthPt\":" + json_number_text(first.width);
    out += ",\"heightPt\":" + json_number_text(first.height);
    out += ",\"pageBasedOn\":[";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i) out += ',';
        self_or_null(pages[i].applied_master(), out);
    }
    out += "],\"basedOn\":";
    self_or_null(master.applied_master(), out);
    out += '}';
}

struct DocumentFlags {
    bool facing = false;
    bool rtl = false;
    bool shuffle = true;
    bool preserve = true;
};

DocumentFlags document_flags(DocModel& model) {
    DocumentFlags f;
    const svgscene::Node* pref = model.preference("DocumentPreference");
    if (!pref) return f;
    f.facing = pref->attr("FacingPages") == "true";
    f.rtl = is_right_to_left(pref->attr("PageBinding"));
    f.shuffle = pref->attr("AllowPageShuffle") != "false";
    f.preserve = pref->attr("PreserveLayoutWhenShuffling") != "false";
    return f;
}

const char* page_side(const SpreadModel& spread, std::size_t position, std::size_t count,
                      const DocumentFlags& flags) {
    if (!flags.facing) return "single";
    if (count < 2 && spread.attr("BindingLocation").empty()) return "single";
    std::int32_t side = spread.binding_side(static_cast<std::int32_t>(position));
    if (flags.rtl) side = -side;
    return side < 0 ? "left" : "right";
}

void write_page(DocModel& model, const SpreadModel& spread, const PageModel& page,
                std::size_t position, std::size_t count, std::int32_t index,
                const SectionModel* section, const DocumentFlags& flags, std::string& out) {
    out += "{\"id\":";
    json_quoted(page.attr("Self"), out);
    out += ",\"index\":" + std::to_string(index);
    out += ",\"name\":";
    json_quoted(model.page_name(page), out);
    const Rect box = page.spread_bounds();
    out += ",\"widthPt\":" + json_number_text(box.width);
    out += ",\"heightPt\":" + json_number_text(box.height);
    const MasterSpreadModel master = page.applied_master();
    out += ",\"masterId\":";
    self_or_null(master, out);
    out += ",\"masterPrefix\":";
    json_quoted(master.resolves() ? master.attr("NamePrefix") : std::string(), out);
    out += ",\"side\":\"";
    out += page_side(spread, position, count, flags);
    out += '"';
    MarginPreferenceInfo margins;
    const svgscene::Node* node = model.node_at(page.part, page.node_id);
    if (const svgscene::Node* mp = find_child(node, "MarginPreference"))
        margins = read_margin_preference(*mp);
    out += ",\"margins\":{\"top\":" + json_number_text(margins.top) +
           ",\"bottom\":" + json_number_text(margins.bottom) +
           ",\"inside\":" + json_number_text(margins.left) +
           ",\"outside\":" + json_number_text(margins.right) + '}';
    out += ",\"columns\":" + std::to_string(std::max(margins.column_count, 1));
    out += ",\"gutterPt\":" + json_number_text(margins.column_gutter);
    out += ",\"sectionStart\":";
    out += flag(section != nullptr);
    out += ",\"sectionName\":";
    json_quoted(section ? section->name : std::string(), out);
    out += ",\"sectionPrefix\":";
    json_quoted(section ? section->section_prefix : std::string(), out);
    out += ",\"sectionMarker\":";
    json_quoted(section ? section->marker : std::string(), out);
    out += ",\"sectionContinuesNumbering\":";
    out += flag(section && section->continue_numbering);
    out += '}';
}

}  // namespace

void ovra_json_append_escaped(const std::string& text, std::string& out) {
    for (const char ch : text) {
        switch (ch) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += static_cast<unsigned char>(ch) < 0x20 ? ' ' : ch; break;
        }
    }
}

void json_quoted(const std::string& text, std::string& out) {
    out += '"';
    ovra_json_append_escaped(text, out);
    out += '"';
}

std::string json_number_text(double value) {
    if (!std::isfinite(value)) return "0";
    // Room for the 309 integer digits of the largest double, the point and six decimals.
    char buffer[352];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0";
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text.empty() ? "0" : text;
}

void DocModel::build_layout_report() {
    sync();
    if (report_cache.valid) return;
    ++report_cache.build_count;
    std::string head = "{\"masters\":[";
    bool first = true;
    for (const MasterSpreadModel& master : master_spreads()) {
        if (!first) head += ',';
        first = false;
        write_master(master, head);
    }
    const DocumentFlags flags = document_flags(*this);
    build_page_table();
    const std::vector<SectionModel> sections = section_records(*this, page_table.pages);
    std::vector<const SectionModel*> slots(page_table.pages.size(), nullptr);
    for (const SectionModel& section : sections)
        if (section.start_page >= 0 && static_cast<std::size_t>(section.start_page) < slots.size())
            slots[section.start_page] = &section;
    head += "],\"spreads\":[";
    std::int32_t running = 0;
    first = true;
    for (const SpreadModel& spread : spreads()) {
        if (!first) head += ',';
        first = false;
        head += "{\"id\":";
        json_quoted(spread.attr("Self"), head);
        head += ",\"allowPageShuffle\":";
        head += flag(spread.attr("AllowPageShuffle") != "false");
        head += ",\"pages\":[";
        const std::vector<PageModel> pages = spread.pages();
        for (std::size_t i = 0; i < pages.size(); ++i, ++running) {
            if (i) head += ',';
            const SectionModel* section =
                static_cast<std::size_t>(running) < slots.size() ? slots[running] : nullptr;
            write_page(*this, spread, pages[i], i, pages.size(), running, section, flags, head);
        }
        head += "]}";
    }
    head += "],\"currentPageIndex\":";
    std::string tail = ",\"editingMasterId\":null";
    tail += std::string(",\"facingPages\":") + flag(flags.facing);
    tail += std::string(",\"rightToLeftBinding\":") + flag(flags.rtl);
    tail += std::string(",\"documentAllowPageShuffle\":") + flag(flags.shuffle);
    tail += std::string(",\"preserveLayoutWhenShuffling\":") + flag(flags.preserve);
    tail += '}';
    report_cache.head = std::move(head);
    report_cache.tail = std::move(tail);
    report_cache.page_count = running;
    report_cache.valid = true;
}

std::string DocModel::layout_snapshot_json(std::int32_t current_page_index) {
    build_layout_report();
    std::int32_t index = std::max(current_page_index, 0);
    if (report_cache.page_count > 0) index = std::min(index, report_cache.page_count - 1);
    return report_cache.head + std::to_string(index) + report_cache.tail;
}

}  // namespace idml
