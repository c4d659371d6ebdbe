#pragma once
// The font of an area-text run as the paragraph composer and the story text model describe it,
// and the function objects through which they measure it: widths, font metrics, prefetching and
// shaped segments whose sub-ranges are measured without shaping again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace svgscene {

// Ruby, emphasis marks or warichu of a run; made by the story text model, only carried here.
struct AreaAnnot;

struct AreaFont {
    std::string family = "sans-serif";
    double size = 16.0;
    std::string weight;           // CSS weight text
    std::string style;            // "italic", "oblique" or empty
    std::string letter_spacing;   // CSS length text
    std::string word_spacing;     // CSS length text
    std::string variation_settings;
    std::string stretch;
    double horizontal_scale = 1.0;
    bool kerning = true;
    bool optical_kerning = false;
    bool no_break = false;
    double kern_value = 0;  // thousandths of an em, once before the run
    std::string feature_settings;
    bool rotate_single_byte = false;
    double character_rotation = 0;
    bool tate_chu_yoko = false;
    double tate_chu_yoko_x_offset = 0;
    double tate_chu_yoko_y_offset = 0;
    std::int32_t jidori = 0;
    std::shared_ptr<const AreaAnnot> annotation;
    std::int32_t auto_tcy_digits = 0;
    bool auto_tcy_roman = false;
    bool font_substituted = false;
    std::int32_t case_transform = 0;  // 0 none, 1 upper, 2 lower
    bool small_caps = false;
    double small_caps_scale = 0;  // percent; not positive: 70
};

struct AreaFontMetrics {
    double ascent = 0;   // positive above the baseline
    double descent = 0;  // positive below
    double cap_height = 0;
    double x_height = 0;
    bool no_metrics = false;
};

// One string of a prefetch batch; nothing is owned.
struct AreaMeasurePiece {
    const char* text = nullptr;
    std::size_t length = 0;
    const AreaFont* font = nullptr;
};

// A shaped word or segment whose byte ranges can be measured by summing glyph advances.
class AreaShapedText {
public:
    virtual ~AreaShapedText() = default;
    // The width of bytes [first, end); false when the segment cannot measure that range exactly
    // and the caller must shape it.
    virtual bool range_width(std::size_t first, std::size_t end, double* width) const = 0;
};

using AreaMeasureFn = std::function<double(const std::string&, const AreaFont&)>;
using AreaSegmentFn = std::function<std::shared_ptr<const AreaShapedText>(
    const char*, std::size_t, const AreaFont&, bool*)>;

// The callable inside a width function: calling it measures; a holder reaches the segment
// function through std::function::target<AreaShapingMeasure>().
struct AreaShapingMeasure {
    AreaMeasureFn width;
    AreaSegmentFn segment;
    double operator()(const std::string& text, const AreaFont& font) const {
        return width ? width(text, font) : 0.0;
    }
};

}  // namespace svgscene
