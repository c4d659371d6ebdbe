// Fuzz target for the text form of the style lists: whatever the bytes, the parsers never crash
// and never hand back part of a list; a parsed list formats to a text that parses to it again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "text/story/style_list_text.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<idml::proxy::GrepStyle> grep;
    std::vector<idml::proxy::LineStyle> line;
    std::vector<idml::proxy::NestedStyle> nested;
    if (idml::proxy::parse_grep_styles_text(text, grep)) {
        std::vector<idml::proxy::GrepStyle> again;
        require(idml::proxy::parse_grep_styles_text(idml::proxy::format_grep_styles_text(grep), again));
        require(again == grep);
    } else {
        require(grep.empty());
    }
    if (!idml::proxy::parse_line_styles_text(text, line)) require(line.empty());
    if (!idml::proxy::parse_nested_styles_text(text, nested)) require(nested.empty());
    return 0;
}
