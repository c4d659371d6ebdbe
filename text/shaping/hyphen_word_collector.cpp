// Turning a collected word into break offsets of the text.
#include "text/shaping/hyphen_word_collector.h"

#include "text/shaping/hyphenator.h"

namespace svgscene {

void HyphenWordCollector::flush() {
    if (!word.empty()) {
        // The right minimum is at least 1, so every position names an existing letter.
        for (const std::size_t p : hyphen_points(dictionary, word)) {
            if (p < offsets.size()) output.push_back(offsets[p]);
        }
    }
    word.clear();
    offsets.clear();
}

}  // namespace svgscene
