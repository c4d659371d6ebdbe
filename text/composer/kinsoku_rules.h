#pragma once
// The CJK line-break rules (kinsoku) of the composer: which characters may not begin or end a
// line, which pairs may not be separated, which punctuation may hang, whether a break at an
// offset is allowed, and the short search that moves a refused break by the kinsoku type.
// Pure functions of the text and the paragraph's settings; safe from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/composer/area_types.h"

namespace svgscene {

// Built-in sets apply while the kinsoku settings have no non-empty set of their own; then theirs.
[[nodiscard]] bool kinsoku_no_begin(const KinsokuSpec& spec, std::uint32_t c);
[[nodiscard]] bool kinsoku_no_end(const KinsokuSpec& spec, std::uint32_t c);
[[nodiscard]] bool kinsoku_no_separate(const KinsokuSpec& spec, std::uint32_t a, std::uint32_t b);
// Settings whose only non-empty set is the hanging set use it; with none, the built-in set.
[[nodiscard]] bool kinsoku_hanging(const KinsokuSpec& spec, std::uint32_t c);

// May a line break at byte offset `pos`, the break being searched within [low, high]? The ends
// of the range always may.
[[nodiscard]] bool kinsoku_break_allowed(std::string_view text, std::size_t low, std::size_t pos,
                                         std::size_t high, const KinsokuSpec& spec);
// `pos` when a break is allowed there; else the first allowed offset of at most eight
// characters backward (push out) or forward (push in), in the order of the kinsoku type; none
// when both searches fail or reach an ASCII letter.
[[nodiscard]] std::optional<std::size_t> kinsoku_adjust_break(std::string_view text,
                                                              std::size_t low, std::size_t pos,
                                                              std::size_t high,
                                                              const KinsokuSpec& spec);

// The break a line composer takes for its candidate `candidate` in a line that starts at `low`
// and may end no later than `high`: past a character that may hang (when the hang type allows
// hanging and that stays within `high`), then adjusted; the candidate itself when the adjusted
// offset is not inside (low, high].
[[nodiscard]] std::size_t kinsoku_break_for(std::string_view text, std::size_t low,
                                            std::size_t candidate, std::size_t high,
                                            const KinsokuSpec& spec);

}  // namespace svgscene
