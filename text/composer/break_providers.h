#pragma once
// The two process-wide break providers of the composer, the hyphenation provider (pattern
// hyphenation) and the word-break provider (word segmentation for scripts written without
// spaces), and how the composer asks them. The text engine installs them at start-up.

#include <cstddef>
#include <string>
#include <vector>
#include <functional>

#include "text/composer/process_slot.h"

namespace svgscene {

// (word or text as UTF-8, language tag) -> byte offsets into that text.
using BreakProvider =
    std::function<std::vector<std::size_t>(const std::string& text, const std::string& language)>;

[[nodiscard]] ProcessSlot<BreakProvider>& hyphenation_provider();
[[nodiscard]] ProcessSlot<BreakProvider>& word_break_provider();

// Each replaces the provider installed before (an empty function uninstalls).
void set_area_hyphenator(BreakProvider provider);
void set_area_word_breaker(BreakProvider provider);

// The provider's offsets strictly inside the word, in its order; empty without a provider or
// for an empty word.
[[nodiscard]] std::vector<std::size_t> hyphenation_points(const std::string& word,
                                                          const std::string& language);
// The provider's offsets strictly inside the text, ascending and unique; the provider is asked
// only when the text holds a character of a script written without spaces.
[[nodiscard]] std::vector<std::size_t> word_break_positions(const std::string& text,
                                                            const std::string& language);
// Some character of text[from, min(to, length)) belongs to Thai, Lao, Myanmar, Khmer, Tai Le,
// New Tai Lue, Tai Tham or Tai Viet.
[[nodiscard]] bool has_complex_script(const std::string& text, std::size_t from, std::size_t to);

}  // namespace svgscene
