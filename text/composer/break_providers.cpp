// The provider slots and the composer's filtered calls into them.
#include "text/composer/break_providers.h"

#include <algorithm>

#include "text/composer/area_text_scan.h"

namespace svgscene {
namespace {

bool complex_script(std::uint32_t c) {
    return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) ||
           (c >= 0x1780 && c <= 0x17FF) || (c >= 0x1950 && c <= 0x19FF) ||
           (c >= 0x1A20 && c <= 0x1AAF) || (c >= 0xA9E0 && c <= 0xA9FF) ||
           (c >= 0xAA60 && c <= 0xAADF);
}

}  // namespace

ProcessSlot<BreakProvider>& hyphenation_provider() {
    static auto* slot = new ProcessSlot<BreakProvider>();  // composer threads may outlive statics
    return *slot;
}

ProcessSlot<BreakProvider>& word_break_provider() {
    static auto* slot = new ProcessSlot<BreakProvider>();
    return *slot;
}

void set_area_hyphenator(BreakProvider provider) {
    hyphenation_provider().install(std::move(provider));
}

void set_area_word_breaker(BreakProvider provider) {
    word_break_provider().install(std::move(provider));
}

std::vector<std::size_t> hyphenation_points(const std::string& word, const std::string& language) {
    std::vector<std::size_t> out;
    const auto provider = hyphenation_provider().get();
    if (!provider || word.empty()) return out;
    for (const std::size_t o : (*provider)(word, language))
        if (o > 0 && o < word.size()) out.push_back(o);
    return out;
}

std::vector<std::size_t> word_break_positions(const std::string& text, const std::string& language) {
    std::vector<std::size_t> out;
    if (text.empty() || !has_complex_script(text, 0, text.size())) return out;
    const auto provider = word_break_provider().get();
    if (!provider) return out;
    for (const std::size_t o : (*provider)(text, language))
        if (o > 0 && o < text.size()) out.push_back(o);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool has_complex_script(const std::string& text, std::size_t from, std::size_t to) {
    const std::size_t end = std::min(to, text.size());
    for (std::size_t at = from; at < end;) {
        // Every complex-script range is a three-byte form, so shorter forms are skipped whole.
        if (static_cast<unsigned char>(text[at]) < 0xE0) {
            ++at;
            continue;
        }
        if (complex_script(decode_utf8(text, at))) return true;
    }
    return false;
}

}  // namespace svgscene
