#pragma once
// The paragraph composer's process-wide slots for the hyphenation and line-break functions.
// Start-up installs them; the composer's threads read them while breaking lines.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace svgscene {

// (word, language) -> byte offsets inside the word where a hyphen may break it.
using AreaHyphenator =
    std::function<std::vector<std::size_t>(const std::string& word, const std::string& language)>;
// (text) -> byte offsets inside the text where a line may break.
using AreaLineBreaker = std::function<std::vector<std::size_t>(const std::string& text)>;

// Each replaces the function installed before (an empty function uninstalls).
void set_area_hyphenator(AreaHyphenator hyphenator);
void set_area_line_breaker(AreaLineBreaker breaker);

// Copies of the installed functions; empty when none is installed. Safe from any thread.
[[nodiscard]] AreaHyphenator area_hyphenator();
[[nodiscard]] AreaLineBreaker area_line_breaker();

}  // namespace svgscene
