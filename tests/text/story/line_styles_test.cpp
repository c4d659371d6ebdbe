// Line styles with repetition, and the merge of the automatic style layers against a per-byte
// model.
#include "text/story/line_styles.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using idml::proxy::LineStyle;
using idml::proxy::StyleSpan;

std::vector<std::string> styles_by_line(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& lines,
                                        const std::vector<StyleSpan>& spans) {
    std::vector<std::string> out(lines.size());
    for (const StyleSpan& s : spans)
        for (std::size_t j = 0; j < lines.size(); ++j)
            if (lines[j].first == s.start) out[j] = s.character_style;
    return out;
}

TEST(LineStyles, RepetitionAndCounts) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> lines;
    for (std::uint64_t k = 0; k < 7; ++k) lines.push_back({k * 10, k * 10 + 10});
    std::vector<LineStyle> list = {{"A", 2, 0}, {"B", 1, 2}};
    using V = std::vector<std::string>;
    EXPECT_EQ(styles_by_line(lines, idml::proxy::apply_line_styles(lines, list)),
              (V{"A", "A", "B", "A", "A", "B", "A"}));
    list.back().repeat_last = 0;
    EXPECT_EQ(styles_by_line(lines, idml::proxy::apply_line_styles(lines, list)),
              (V{"A", "A", "B", "", "", "", ""}));
    list.back().repeat_last = 3;  // beyond the list: no repetition
    EXPECT_EQ(idml::proxy::apply_line_styles(lines, list).size(), 3u);
    list = {{"A", 0, 0}, {"B", -4, 1}};
    EXPECT_EQ(styles_by_line(lines, idml::proxy::apply_line_styles(lines, list)),
              (V{"A", "B", "B", "B", "B", "B", "B"}));
    lines[1].second = lines[1].first;  // an empty line still takes its place
    list = {{"A", 1, 0}, {"B", 1, 0}, {"C", 1, 0}};
    auto spans = idml::proxy::apply_line_styles(lines, list);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[1].character_style, "C");
    EXPECT_TRUE(idml::proxy::apply_line_styles({}, list).empty());
}

TEST(LineStyles, MergeEqualsAPerByteModel) {
    std::mt19937 rng(7);
    for (int round = 0; round < 500; ++round) {
        const std::uint64_t length = rng() % 40;
        std::vector<std::vector<StyleSpan>> layers(3);
        for (auto& layer : layers) {
            const int count = static_cast<int>(rng() % 5);
            for (int k = 0; k < count; ++k) {
                std::uint64_t a = rng() % 50;
                std::uint64_t b = rng() % 50;
                std::string name = rng() % 6 == 0 ? "" : std::string(1, static_cast<char>('a' + rng() % 3));
                layer.push_back({a, b, name});
            }
        }
        std::vector<idml::proxy::StyleSpanLayer> input = {{&layers[0], 0}, {&layers[1], 1}, {&layers[2], 2}};
        // Per byte: the last span covering it, as (layer, index).
        std::vector<std::pair<int, int>> model(length, {-1, -1});
        for (int l = 0; l < 3; ++l) {
            for (int k = 0; k < static_cast<int>(layers[l].size()); ++k) {
                const StyleSpan& s = layers[l][k];
                if (s.character_style.empty()) continue;
                for (std::uint64_t b = s.start; b < s.end && b < length; ++b) model[b] = {l, k};
            }
        }
        auto runs = idml::proxy::merge_style_spans(length, input);
        std::vector<std::pair<int, int>> got(length, {-1, -1});
        std::uint64_t last_end = 0;
        for (const auto& run : runs) {
            ASSERT_LT(run.start, run.end);
            ASSERT_LE(last_end, run.start);
            last_end = run.end;
            for (std::uint64_t b = run.start; b < run.end; ++b) {
                const auto& spans = layers[static_cast<std::size_t>(run.layer)];
                got[b] = {run.layer, static_cast<int>(
                                         reinterpret_cast<const StyleSpan*>(
                                             reinterpret_cast<const char*>(run.character_style) -
                                             offsetof(StyleSpan, character_style)) -
                                         spans.data())};
            }
        }
        ASSERT_EQ(got, model) << "round " << round;
        // Runs are maximal: neighbours never share a span.
        for (std::size_t k = 1; k < runs.size(); ++k) {
            if (runs[k - 1].end == runs[k].start) {
                EXPECT_NE(runs[k - 1].character_style, runs[k].character_style);
            }
        }
    }
}

}  // namespace
