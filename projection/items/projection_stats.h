#pragma once
// The counters of one projection run (what was written, skipped and how long text layout took)
// and the report text the command-line render prints from them. Reset at the start of each
// whole-document projection; the writers increment the fields directly on the projecting thread.

#include <cstdint>
#include <map>
#include <string>

namespace idml::proxy {

struct ProjectionStats {
    std::int32_t spreads = 0;
    std::int32_t materialised = 0;
    std::int32_t stubbed = 0;
    std::int32_t guides_stubbed = 0;
    std::int32_t layer_groups = 0;
    std::int32_t items = 0;
    std::int32_t paths = 0;
    std::int32_t groups = 0;
    std::int32_t text_frames = 0;
    std::int32_t eps_texts = 0;
    std::int32_t stories = 0;
    std::int32_t reused = 0;
    double text_layout_ms = 0;
    double slowest_ms = 0;
    std::string slowest_story;
    double master_layers_ms = 0;
    std::int32_t nodes = 0;
    std::int32_t lines = 0;
    std::int32_t run_tspans = 0;
    std::int32_t overset = 0;
    std::int32_t unresolved = 0;
    bool estimate_measure = false;
    std::int32_t gradients = 0;
    std::int32_t empty_geometry = 0;
    std::int32_t guides_own = 0;
    std::int32_t guides_master = 0;
    std::int32_t guides_skipped = 0;
    std::int32_t guides_excluded = 0;
    std::int32_t master_groups = 0;
    std::int32_t inherited = 0;
    std::int32_t cycles = 0;
    std::int32_t overrides_matched = 0;
    std::int32_t overrides_unmatched = 0;
    std::string master_cycle;
    std::int32_t master_items = 0;
    std::int32_t skipped_hidden = 0;
    bool master_only = false;
    std::string master_only_self;
    std::int32_t pages = 0;
    std::int32_t placed_images = 0;
    std::int32_t clips = 0;
    std::int32_t unlinked = 0;
    std::int32_t no_bounds = 0;
    std::int32_t from_preview = 0;
    std::int32_t graphic_clip_paths = 0;
    std::int32_t frame_content_items = 0;
    std::map<std::string, std::int32_t> placed;
    std::int32_t tables = 0;
    std::int32_t cells = 0;
    std::int32_t cell_texts = 0;
    std::int32_t rules = 0;
    std::int32_t unplaced = 0;
    std::int32_t exhausted = 0;
    std::int32_t table_overset = 0;
    std::int32_t nested = 0;
    std::int32_t cells_overset = 0;
    std::int32_t nested_overset_marks = 0;
    std::int32_t stroke_overlays = 0;
    std::int32_t unrealised_stripes = 0;
    std::int32_t arrow_markers = 0;
    std::map<std::string, std::int32_t> skipped;
    std::map<std::string, std::int32_t> kinds;
    std::int32_t orphan_layer_items = 0;
    // Counted by the text chrome and anchored-object writers; not printed.
    std::int32_t notes = 0;
    std::int32_t changes = 0;
    std::int32_t hidden_text_markers = 0;
    std::int32_t conditions = 0;
    std::int32_t anchored_objects = 0;
    std::int32_t invisibles = 0;  // glyphs of hidden characters
    // Counted by the paragraph decoration and column-rule writers; not printed.
    std::int32_t paragraph_rules = 0;
    std::int32_t shading_paths = 0;
    std::int32_t borders = 0;
    std::int32_t column_rules = 0;
    // Counted by the story text writer; not printed.
    std::int32_t drop_cap_tspans = 0;
    std::int32_t glyph_tspans = 0;
    std::int32_t decorated_lines = 0;
    std::int32_t glyph_stat_lines = 0;
    std::int32_t unanchored_objects = 0;  // anchored objects whose anchor is in no composed line

    // The report: counts, timing, then the optional lines. Built in a string of any length.
    [[nodiscard]] std::string summary() const;
};

}  // namespace idml::proxy
