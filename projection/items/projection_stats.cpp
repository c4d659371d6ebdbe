#include "projection/items/projection_stats.h"

#include <charconv>
#include <cmath>

namespace idml::proxy {

namespace {

// "%.0f" without the locale; a non-finite duration keeps printf's words.
std::string ms_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
}

// Appends "name=value" pairs, the first without a leading blank.
class Line {
public:
    explicit Line(std::string& out) : out_(out) {}
    Line& operator()(const char* name, std::int32_t value) {
        return (*this)(name, std::to_string(value));
    }
    Line& operator()(const char* name, const std::string& value) {
        if (!first_) out_ += ' ';
        first_ = false;
        out_ += name;
        out_ += '=';
        out_ += value;
        return *this;
    }

private:
    std::string& out_;
    bool first_ = true;
};

void append_map(std::string& out, const char* label, const std::map<std::string, std::int32_t>& m) {
    for (const auto& [key, count] : m)
        out += std::string("\n  ") + label + " " + key + " = " + std::to_string(count);
}

}  // namespace

std::string ProjectionStats::summary() const {
    std::int32_t skipped_total = 0;
    for (const auto& entry : skipped) skipped_total += entry.second;
    std::string out;
    Line{out}("spreads", spreads)("layer_groups", layer_groups)("items", items)("paths", paths)(
        "groups", groups)("text_frames", text_frames)("gradients", gradients)(
        "empty_geometry", empty_geometry)("orphan_layer_items", orphan_layer_items)(
        "skipped", skipped_total);
    out += "\n  masters ";
    Line{out}("groups", master_groups)("items", master_items)("skipped_hidden", skipped_hidden)(
        "inherited", inherited)("cycles", cycles);
    out += "\n  guides ";
    Line{out}("own", guides_own)("master", guides_master)("skipped", guides_skipped);
    out += "\n  text ";
    Line{out}("stories", stories)("nodes", nodes)("lines", lines)("run_tspans", run_tspans)(
        "overset", overset)("unresolved", unresolved)(
        "measure", std::string(estimate_measure ? "ESTIMATE" : "shaped"));
    out += "\n  placed ";
    Line{out}("images", placed_images)("clips", clips)("unlinked", unlinked)(
        "no_bounds", no_bounds)("from_preview", from_preview);
    out += "\n  frame content ";
    Line{out}("items", frame_content_items);
    out += "\n  ";
    Line{out}("tables", tables)("cells", cells)("cell_texts", cell_texts)("rules", rules)(
        "unplaced", unplaced)("exhausted", exhausted)("overset", table_overset)("nested", nested)(
        "cells_overset", cells_overset)("nested_overset_marks", nested_overset_marks);
    // The slowest story's Self comes from the file: it is appended whole, never cut.
    out += "\n  time text_layout=" + ms_text(text_layout_ms) + "ms (laid_out=" +
           std::to_string(static_cast<std::int64_t>(stories) - reused) + " reused=" + std::to_string(reused) +
           " slowest=" + ms_text(slowest_ms) + "ms " +
           (slowest_story.empty() ? std::string("-") : slowest_story) +
           ") master_layers=" + ms_text(master_layers_ms) + "ms";
    if (stubbed >= 1)
        out += "\n  WINDOWED materialised=" + std::to_string(materialised) +
               " stubbed=" + std::to_string(stubbed) +
               " guides_stubbed=" + std::to_string(guides_stubbed);
    if (!master_cycle.empty())
        out += "\n  MASTER CYCLE (chain cut at the repeat): " + master_cycle;
    if (master_only)
        out += "\n  MASTER-ONLY self=" + (master_only_self.empty() ? "(none)" : master_only_self) +
               " pages=" + std::to_string(pages);
    append_map(out, "kind", kinds);
    append_map(out, "placed", placed);
    append_map(out, "skipped", skipped);
    return out;
}

}  // namespace idml::proxy
