#pragma once
// The composer's diagnostic and tuning switches, environment variables each read once per
// process on first use (thread-safe). Every reader of a switch goes through here.

namespace svgscene {

// How a switch reads its variable's value (null when the variable is not set).
[[nodiscard]] bool switch_is_set(const char* value);
[[nodiscard]] bool switch_begins_with(const char* value, char first);

// OVRA_FIT_PIECES not beginning with "0": greedy fit tests may use the piecewise estimate.
[[nodiscard]] bool fit_pieces_enabled();
// OVRA_COMPOSE_PIECEWISE not beginning with "0": paragraphs may be measured piecewise at all.
[[nodiscard]] bool compose_piecewise_enabled();
// OVRA_FIT_VERIFY set (any value): fit answers are checked against exact widths.
[[nodiscard]] bool fit_verify_enabled();
// OVRA_COMPOSE_VERIFY set (any value): piecewise candidate widths are checked.
[[nodiscard]] bool compose_verify_enabled();
// OVRA_PREPARED_VERIFY set (any value): prepared paragraphs are composed again and compared.
[[nodiscard]] bool prepared_verify_enabled();
// OVRA_PARA_MEMO_VERIFY beginning with "1": memoised paragraphs are composed again and compared.
[[nodiscard]] bool para_memo_verify_enabled();
// OVRA_COMPOSE_PROFILE beginning with "1": composition keeps a profile.
[[nodiscard]] bool compose_profile_enabled();
// OVRA_SHAPE_VERIFY set (any value): widths read from shaped stretches are checked.
[[nodiscard]] bool shape_verify_enabled();
// OVRA_DIRECT_SHAPING not beginning with "0": paragraph preparation may shape directly.
[[nodiscard]] bool direct_shaping_enabled();

}  // namespace svgscene
