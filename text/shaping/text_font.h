#pragma once
// The font request of one text run and the measured form of a string: what every caller of the
// text engine passes in and gets back (renderer, composer, canvas text editing).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace svgscene {

struct TextFont {
    std::string family = "Sans";  // as the request writes it; may be a CSS list or generic name
    double size = 24.0;
    std::int32_t weight = 400;
    std::int32_t style = 0;  // 0 upright, 1 italic, 2 oblique
    double letter_spacing = 0;
    double word_spacing = 0;
    bool kerning = true;
    bool optical_kerning = false;
    double leading_offset = 0;
    std::int32_t width_class = 5;
    double stretch = 100.0;
    std::vector<std::pair<std::uint32_t, float>> variations;     // axis tag, value
    std::vector<std::pair<std::uint32_t, std::uint32_t>> features;  // feature tag, value
    double horizontal_scale = 1.0;
    double vertical_scale = 1.0;

    // Equal for shaping: word spacing, optical kerning, leading offset and features are not
    // compared; a NaN makes fonts unequal (node_font.cpp).
    [[nodiscard]] bool equals(const TextFont& other) const;
};

// One grapheme of a measured string; for right-to-left text x_start may exceed x_end.
struct MeasuredCluster {
    std::size_t start = 0;
    std::size_t end = 0;  // exclusive
    double x_start = 0;
    double x_end = 0;
};

struct MeasuredText {
    std::vector<MeasuredCluster> clusters;  // only with detail
    double width = 0;
    // The rest only with detail.
    double ascent = 0;   // negative above the baseline, times the vertical scale
    double descent = 0;  // positive, times the vertical scale
    double cap_height = 0;
    double x_height = 0;
    double left_bearing = 0;
    double right_bearing = 0;

    // The first cluster's start, then every cluster's end ({0} without clusters), and each
    // cluster's x extent (text_session_metrics.cpp).
    [[nodiscard]] std::vector<std::size_t> cluster_boundaries() const;
    [[nodiscard]] std::vector<double> cluster_advances() const;
};

}  // namespace svgscene
