#include "projection/text/invisibles.h"

#include <cstdio>

#include "idml/resources/ui_colours.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/text_chrome.h"
#include "projection/text/text_styling.h"
#include "text/layout/story_layout.h"
#include "text/story/text_preferences.h"

namespace idml::proxy {

namespace {

// The line's own size, else the glyph font's.
double glyph_size(const LayoutLine& line, const ResolvedTextAttrs& attrs) {
    return line.size > 0 ? line.size : attrs.point_size;
}

}  // namespace

std::string invisibles_colour() {
    std::uint8_t r = 127, g = 191, b = 229;
    ui_colour_rgb("LightBlue", r, g, b);
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r, g, b);
    return buf;
}

void InvisibleGlyphWriter::write_glyph(double x, double y, double size, const char* glyph) {
    glyphs += indent + "  <text";
    append_svg_attr(glyphs, "class", "ovra-idml-invisible");
    append_svg_attr(glyphs, "x", number_text(x));
    append_svg_attr(glyphs, "y", number_text(y));
    append_svg_attr(glyphs, "font-family", display_family(attrs));
    append_svg_attr(glyphs, "font-size", number_text(size));
    append_svg_attr(glyphs, "fill", colour);
    append_svg_attr(glyphs, "text-anchor", "middle");
    append_svg_attr(glyphs, "data-ovra-screen-only", "1");
    append_svg_attr(glyphs, "data-ovra-locked", "true");
    glyphs += '>';
    glyphs += glyph;
    glyphs += "</text>\n";
    ++projector.stats().invisibles;
}

void ProxyProjector::project_invisibles(const FrameLayout& frame, const StoryLayout& story,
                                        const TextPreferences& preferences, const Mat2x3& matrix,
                                        const std::string& indent, std::string& out) {
    if (!preferences.show_invisibles || frame.lines.empty()) return;
    const ResolvedTextAttrs defaults;
    const ResolvedTextAttrs& attrs = story.runs.empty() ? defaults : story.runs.front().attrs;
    InvisibleGlyphWriter writer{indent, attrs, invisibles_colour(), {}, *this};
    const svgscene::AreaMeasureFn measure = area_measure();
    const std::string& text = story.text;
    const auto at = [&text](std::uint64_t i) { return static_cast<unsigned char>(text[i]); };
    for (const LayoutLine& line : frame.lines) {
        if (line.end < line.start) continue;
        const auto x_at = [&](std::uint64_t offset) {
            return line_offset_x(line, text, story.runs, attrs, measure, offset);
        };
        double w = 0;
        line_offset_x(line, text, story.runs, attrs, measure, line.end, &w);
        const double v = line.start_x(w);
        const double y = line.baseline;
        const double s = glyph_size(line, attrs);
        const std::uint64_t end = std::min<std::uint64_t>(line.end, text.size());
        for (std::uint64_t i = line.start; i < end; ++i) {
            const unsigned char c = at(i);
            if (c == 0xE2 && i + 2 < text.size() && at(i + 1) == 0x80 && at(i + 2) == 0xA8) {
                writer.write_glyph(v + w + 0.3 * s, y, s, "\xC2\xAC");
            } else if (c == ' ' || c == '\t') {
                writer.write_glyph(v + (x_at(i) + x_at(i + 1)) / 2, y, s,
                                   c == ' ' ? "\xC2\xB7" : "\xC2\xBB");
            } else if (c == '\n') {
                writer.write_glyph(v + x_at(i) + 0.3 * s, y, s, "\xC2\xB6");
            } else {
                // The wider spaces: no-break, U+2000 to U+200A and the ideographic space.
                std::uint64_t n = 0;
                if (c == 0xC2 && i + 1 < text.size() && at(i + 1) == 0xA0)
                    n = 2;
                else if (c == 0xE2 && i + 2 < text.size() && at(i + 1) == 0x80 &&
                         at(i + 2) >= 0x80 && at(i + 2) <= 0x8A)
                    n = 3;
                else if (c == 0xE3 && i + 2 < text.size() && at(i + 1) == 0x80 && at(i + 2) == 0x80)
                    n = 3;
                if (n) writer.write_glyph(v + (x_at(i) + x_at(i + n)) / 2, y, s, "\xC2\xB7");
            }
        }
        if (line.end < text.size() && text[line.end] == '\n')
            writer.write_glyph(v + w + 0.3 * s, y, s, "\xC2\xB6");
    }
    const LayoutLine& last = frame.lines.back();
    if (!text.empty() && last.end >= text.size()) {
        double w = 0;
        line_offset_x(last, text, story.runs, attrs, measure, last.end, &w);
        const double s = glyph_size(last, attrs);
        writer.write_glyph(last.start_x(w) + w + 0.35 * s, last.baseline, s, "#");
    }
    if (writer.glyphs.empty()) return;
    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-invisibles");
    append_svg_attr(out, "data-idml-story", story.story_self);
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    append_svg_attr(out, "data-ovra-screen-only", "1");
    append_svg_attr(out, "data-ovra-locked", "true");
    out += ">\n" + writer.glyphs + indent + "</g>\n";
}

}  // namespace idml::proxy
