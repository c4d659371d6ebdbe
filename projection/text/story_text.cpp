// The text of one text frame in the projection: the decoration groups behind it, one `text`
// element whose attributes let the text editor and the write-back rebuild the frame's story
// text, and one line tspan per composed line. Reads the committed story layouts only.
#include <algorithm>
#include <string>
#include <vector>

#include "idml/resources/gradient_svg.h"
#include "idml/resources/transparency.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/long_documents/special_characters.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/line_content.h"
#include "projection/text/paragraph_decorations.h"
#include "projection/text/story_text_attrs.h"
#include "projection/text/text_styling.h"
#include "text/composer/area_text_attrs.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/list_markers.h"
#include "text/story/paragraph_starts.h"
#include "text/story/text_preferences.h"

namespace idml::proxy {

namespace {

// The id of a frame's text element; master-aware while masters are shown on a page.
std::string text_id(const std::string& frame_self, const std::string& master_page) {
    if (master_page.empty()) return text_element_id(frame_self);
    return "idmlmtext_" + sanitize_id(frame_self) + "_" + sanitize_id(master_page);
}

std::string vertical_alignment_name(const std::string& stored) {
    if (stored == "center" || stored == "bottom" || stored == "justify") return stored;
    return "top";
}

// Special characters become what the reader sees where the frame stands: page numbers,
// the section marker, footnote references, text variables and data-merge fields.
TextResolver frame_text_resolver(ProxyProjector& projector, DocModel& model, const TextFrameModel& frame,
                                 const StoryLayout& story) {
    MarkerContext context;
    context.projector = &projector;
    context.model = &model;
    context.frame = frame;
    context.layout = &story;
    context.page_name = projector.page_name_for_frame(model, frame);
    return [context](const std::string& text, std::uint64_t offset) {
        return resolve_special_characters(context, text, offset);
    };
}

}  // namespace

const ResolvedTextAttrs& frame_base_attrs(const StoryLayout& story, const FrameLayout& frame,
                                          const ResolvedTextAttrs& defaults) {
    if (!frame.lines.empty() && !frame.lines.front().style_runs.empty()) {
        const std::size_t run = frame.lines.front().style_runs.front().run;
        if (run < story.runs.size()) return story.runs[run].attrs;
    }
    if (!story.runs.empty()) return story.runs.front().attrs;
    return defaults;
}

std::string frame_columns_text(const FrameLayout& frame) {
    if (frame.columns.size() < 2) return {};
    std::string out;
    for (std::size_t i = 0; i < frame.columns.size(); ++i) {
        const Rect& r = frame.columns[i];
        if (i) out += ';';
        out += number_text(r.x) + ',' + number_text(r.y) + ',' + number_text(r.width) + ',' + number_text(r.height);
        if (i < frame.cell_flags.size() && frame.cell_flags[i] == 0) out += ",0";
    }
    return out;
}

std::string frame_cell_starts(const StoryLayout& story, const FrameLayout& frame, std::size_t frame_index) {
    if (frame.columns.size() < 2) return {};
    const std::uint64_t raw = frame.text_start;
    const std::uint64_t end = raw + frame.length();
    // The cells are in flow order, so this frame's cells follow one another.
    const auto first = std::find_if(story.cells.begin(), story.cells.end(), [&](const LayoutCell& cell) {
        return cell.frame == static_cast<std::int32_t>(frame_index);
    });
    std::string out;
    std::uint64_t cursor = raw;
    for (auto it = first; it != story.cells.end() && it->frame == static_cast<std::int32_t>(frame_index); ++it) {
        const std::size_t c = static_cast<std::size_t>(it - story.cells.begin());
        if (c >= story.cell_spans.size()) return {};
        const CellSpan& span = story.cell_spans[c];
        std::uint64_t taken = cursor;
        if (span.has_text) {
            taken = span.start;
            cursor = span.end;
        }
        if (taken < raw || taken > end) return {};
        if (!out.empty()) out += ',';
        out += std::to_string(taken - raw);
    }
    return out;
}

std::string story_kinsoku_text(const StoryLayout& story) {
    for (const ResolvedParaAttrs& paragraph : story.paragraphs) {
        const std::string text = svgscene::encode_kinsoku_spec(paragraph.cjk.kinsoku_spec);
        if (!text.empty()) return text;
    }
    return {};
}

std::string frame_replacements(const StoryLayout& story, const FrameLayout& frame) {
    // A footnote reference shows its number in place of its three-byte placeholder.
    static const char* kHex = "0123456789abcdef";
    std::string out;
    const std::uint64_t raw = frame.text_start;
    for (const FootnoteLayout& footnote : story.footnotes) {
        if (footnote.offset < raw || footnote.offset >= raw + frame.length()) continue;
        if (!out.empty()) out += ' ';
        const std::uint64_t start = footnote.offset - raw;
        out += std::to_string(start) + ':' + std::to_string(start + 3) + ':';
        for (const char c : footnote.reference_marker) {
            out += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            out += kHex[static_cast<unsigned char>(c) & 0xF];
        }
    }
    // An inline page item stands in the text as one placeholder the editor shows as nothing.
    static const std::string kInlineItem = "\xEF\xB7\x99";  // U+FDD9
    for (std::size_t at = frame.frame_text.find(kInlineItem); at != std::string::npos;
         at = frame.frame_text.find(kInlineItem, at + kInlineItem.size())) {
        if (!out.empty()) out += ' ';
        out += std::to_string(at) + ':' + std::to_string(at + kInlineItem.size()) + ':';
    }
    return out;
}

std::string unplaced_tables(const StoryLayout& story) {
    std::string out;
    for (const TableLayout& table : story.tables) {
        if (!table.chunks.empty() || table.table_self.empty()) continue;
        if (!out.empty()) out += ' ';
        out += table.table_self;
    }
    return out;
}

std::string frame_anchor_spans(const FrameLayout& frame) {
    struct Record {
        std::uint64_t start;
        std::string text;
    };
    std::vector<Record> records;
    const std::uint64_t raw = frame.text_start;
    const std::uint64_t length = frame.length();
    for (const LayoutLine& line : frame.lines) {
        bool open = false;
        std::uint64_t start = 0, end = 0;
        double width = 0;
        auto close = [&] {
            if (open && start >= raw && start - raw < length) {
                const std::uint64_t s = start - raw;
                const std::uint64_t e = std::min<std::uint64_t>(end > raw ? end - raw : 0, length);
                records.push_back({s, std::to_string(s) + ':' + std::to_string(std::max(e, s)) + ':' +
                                          number_text(width) + ":0"});
            }
            open = false;
        };
        for (const AnnotationItem& item : line.annotations) {
            if (!item.fixed_width) continue;
            if (item.carries_width) {
                close();
                open = true;
                start = item.start;
                end = item.end;
                width = item.width;
            } else if (open) {
                end = std::max(end, item.end);
            }
        }
        close();
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.start < b.start; });
    std::string out;
    for (const Record& r : records) {
        if (!out.empty()) out += ' ';
        out += r.text;
    }
    return out;
}

std::string frame_run_sizes(const FrameLayout& frame) {
    const std::uint64_t raw = frame.text_start;
    std::string out;
    for (const LayoutLine& line : frame.lines) {
        if (line.start < line.end || line.drop_cap_size > 0 || !(line.size > 0)) continue;
        if (line.start < raw || line.start > raw + frame.length()) continue;
        if (!out.empty()) out += ' ';
        out += std::to_string(line.start - raw) + ':' + number_text(line.size);
    }
    return out;
}

std::string frame_space_runs(const StoryLayout& story, const FrameLayout& frame, const ResolvedTextAttrs& base) {
    if (story.runs.empty() || story.run_starts.empty()) return {};
    const std::uint64_t raw = frame.text_start;
    const std::uint64_t end = raw + frame.length();
    const auto upper = std::upper_bound(story.run_starts.begin(), story.run_starts.end(), raw);
    std::size_t r = upper == story.run_starts.begin() ? 0 : static_cast<std::size_t>(upper - story.run_starts.begin()) - 1;
    static const char* kSpace = " \t\n\r";
    std::string out;
    for (; r < story.runs.size() && r < story.run_starts.size() && story.run_starts[r] < end; ++r) {
        const StoryRun& run = story.runs[r];
        const std::string& text = run.text;
        const std::size_t lead = std::min(text.find_first_not_of(kSpace), text.size());
        const bool all_space = lead == text.size();
        const std::size_t last = text.find_last_not_of(kSpace);
        const std::size_t trail = all_space ? text.size() : last + 1;
        if (lead > 0 && r > 0 && !run.attrs.same_appearance(story.runs[r - 1].attrs))
            append_space_run(out, story.run_starts[r], 0, lead, raw, frame.length(), run.attrs, base);
        if (!all_space && trail < text.size() && r + 1 < story.runs.size() &&
            !run.attrs.same_appearance(story.runs[r + 1].attrs))
            append_space_run(out, story.run_starts[r], trail, text.size(), raw, frame.length(), run.attrs, base);
    }
    return out;
}

bool frame_uses_supersub(const StoryLayout& story, const FrameLayout& frame, const ResolvedTextAttrs& base) {
    // Each run and marker is handed over once, however many lines show it.
    std::vector<bool> seen(story.runs.size(), false);
    std::vector<ResolvedTextAttrs> runs;
    std::vector<ResolvedTextAttrs> markers;
    const ListMarker* last_marker = nullptr;
    for (const LayoutLine& line : frame.lines) {
        for (const RunRange& seg : line.style_runs) {
            if (seg.run >= story.runs.size() || seen[seg.run]) continue;
            seen[seg.run] = true;
            runs.push_back(story.runs[seg.run].attrs);
        }
        if (line.list_marker && line.list_marker.get() != last_marker) {
            last_marker = line.list_marker.get();
            markers.push_back(line.list_marker->attrs);
        }
    }
    return needs_glyph_markup(base, runs, markers);
}

void ProxyProjector::project_text(DocModel& model, const TextFrameModel& frame, const std::string& indent,
                                  std::string& out) {
    ensure_text_layouts(model);
    const std::string self = frame.attr("Self");
    const auto owner = frame_stories.find(self);
    const StoryLayout* story = owner == frame_stories.end() ? nullptr : story_layout(owner->second);
    const std::size_t index = story ? story->frame_index(self) : 0;
    if (!story || index >= story->frames.size()) {
        ++stats_.unresolved;
        return;
    }
    const FrameLayout& layout = story->frames[index];
    static const ResolvedTextAttrs kDefaults;
    const ResolvedTextAttrs& base = frame_base_attrs(*story, layout, kDefaults);
    const Mat2x3 transform = frame.item_transform().matrix;
    project_paragraph_decorations(*this, *story, layout, index, transform, indent, out);
    project_column_rules(*this, layout, transform, indent, out);

    const std::string& page = master_context_page;
    const bool master = !page.empty();
    const std::uint64_t raw = layout.text_start;
    const FrameText frame_text{raw, layout.frame_text, {}};
    std::string tag = indent + "<text";
    append_svg_attr(tag, master ? "data-idml-master-self" : "data-idml-self", self);
    append_svg_attr(tag, "data-idml-kind", "TextFrame");
    append_svg_attr(tag, "data-idml-story", story->story_self);
    append_svg_attr(tag, "data-ovra-nid", master ? "idmlaux:master:" + self + "@" + page + ":text" : "idmlaux:text:" + self);
    append_svg_attr(tag, "id", text_id(self, page));
    append_svg_attr(tag, "transform", svg_matrix_text(transform));
    append_svg_attr(tag, "x", number_text(layout.content.x));
    append_svg_attr(tag, "y", number_text(layout.content.y));
    append_svg_attr(tag, "data-ovra-area", number_text(layout.content.width) + "," + number_text(layout.content.height));
    const auto optional = [&tag](const char* name, const std::string& value) {
        if (!value.empty()) append_svg_attr(tag, name, value);
    };
    optional("data-ovra-columns", frame_columns_text(layout));
    optional("data-ovra-cell-starts", frame_cell_starts(*story, layout, index));
    optional("data-ovra-wrapex", frame_wrap_exclusions(*story, index));
    append_svg_attr(tag, "data-ovra-inset", "0");
    append_svg_attr(tag, "data-ovra-valign", vertical_alignment_name(layout.vertical_justification));
    append_first_baseline_attrs(tag, layout.first_baseline, layout.first_baseline_min);
    if (layout.baseline_grid.enabled)
        append_svg_attr(tag, "data-ovra-bgrid",
                        number_text(layout.baseline_grid.origin) + " " + number_text(layout.baseline_grid.increment));
    if (layout.vertical_threshold != 0)
        append_svg_attr(tag, "data-ovra-vjustify-limit", number_text(layout.vertical_threshold));
    optional("data-ovra-vertical", story_vertical_flavour(*story));
    append_svg_attr(tag, "data-ovra-tabs", "36");
    optional("data-ovra-kinsoku", story_kinsoku_text(*story));
    optional("data-ovra-cjkgrid", frame_layout_grid_text(*story, index));
    append_svg_attr(tag, "data-ovra-align",
                    story->paragraphs.empty() ? std::string("l") : justification_code(story->paragraphs.front().justification));
    append_svg_attr(tag, "data-ovra-leading", "auto");
    optional("data-ovra-para", frame_para_overrides(*story, frame_text, false));
    optional("data-ovra-para-return", frame_para_overrides(*story, frame_text, true));
    optional("data-ovra-hyphen-exc", frame_hyphen_exceptions(*story, frame_text));
    optional("data-ovra-replacements", frame_replacements(*story, layout));
    optional("data-ovra-anchors", frame_anchor_spans(layout));
    optional("data-ovra-blocks", frame_blocks_text(*story, layout));
    optional("data-ovra-runsizes", frame_run_sizes(layout));
    optional("data-ovra-space-runs", frame_space_runs(*story, layout, base));
    append_svg_attr(tag, "font-family", base.substitute_family.empty() ? base.font_family : base.substitute_family);
    if (base.font_substituted) append_svg_attr(tag, "data-ovra-fontsub", "1");
    append_svg_attr(tag, "font-size", number_text(base.effective_size()));
    append_svg_attr(tag, "fill", base.fill_paint);
    append_text_presentation_attrs(tag, base, frame_uses_supersub(*story, layout, base));
    append_svg_attr(tag, "xml:space", "preserve");
    // A re-projection of the document restores an unchanged text from the previous scene.
    const bool reuse = !master && text_unchanged_hook && text_unchanged_hook(self, layout.frame_text);
    append_svg_text_attr(tag, "data-ovra-text", reuse ? std::string() : layout.frame_text);
    append_svg_attr(tag, "data-ovra-raw-offset", std::to_string(raw));
    if (raw > 0 && raw <= story->text.size() && story->text[raw - 1] != '\n')
        append_svg_attr(tag, "data-ovra-para-continued", "1");
    if (!layout.next_self.empty()) append_svg_attr(tag, "data-ovra-thread-next", "#" + text_id(layout.next_self, page));
    if (!layout.previous_self.empty()) append_svg_attr(tag, "data-idml-thread-prev", layout.previous_self);
    if (layout.shows_overset) append_svg_attr(tag, "data-idml-overset", "true");
    if (layout.is_last) optional("data-idml-overset-tables", unplaced_tables(*story));
    if (frame.attr("Visible") == "false") append_svg_attr(tag, "display", "none");
    if (frame.attr("Locked") == "true") append_svg_attr(tag, "data-ovra-locked", "true");
    const TransparencyAttrs transparency = build_transparency_attrs(model, frame);
    const std::string& mode = transparency.content.blend_mode.empty() || transparency.content.blend_mode == "Normal"
                                  ? transparency.object.blend_mode
                                  : transparency.content.blend_mode;
    optional("mix-blend-mode", css_blend_mode(mode));
    const double opacity = std::max(0.0, std::min(100.0, transparency.content.opacity) *
                                             std::min(100.0, transparency.object.opacity) / 10000);
    if (opacity < 1) append_svg_attr(tag, "opacity", number_text(opacity));
    out += tag;
    out += '>';

    const LineSource source{story->text, story->runs, base, raw, frame_text_resolver(*this, model, frame, *story), area_measure()};
    for (const LayoutLine& line : layout.lines) out += line_tspan(line, source, stats_);
    out += "</text>\n";
    ++stats_.nodes;

    // What follows the text, in the frame's space.
    project_frame_tables(layout, *story, model, transform, indent, out);
    project_footnotes(layout, *story, model, transform, indent, out);
    if (index == 0) stats_.unanchored_objects += static_cast<std::int32_t>(story->anchors_unplaced);
    project_anchored_objects(layout, *story, model, transform, indent, out);
    project_text_chrome(layout, *story, model, transform, indent, out);
    TextPreferences preferences = read_text_preference(model);
    if (options_.show_invisibles >= 0) preferences.show_invisibles = options_.show_invisibles > 0;
    project_invisibles(layout, *story, preferences, transform, indent, out);
}

}  // namespace idml::proxy
