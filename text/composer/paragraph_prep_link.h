#pragma once
// The link between one area composition and the paragraph preparer that works ahead of it on
// helper threads: what the composer asks of the preparer (a paragraph prepared for it, or the
// right to compose it itself), what it hands back, and the fit interval it narrows.

#include <cstddef>
#include <cstdint>
#include <limits>

#include "text/composer/paragraph_preparer.h"
#include "text/composer/prepared_paragraph.h"

namespace svgscene {

// One composition's link to the preparer. Borrowed pointers outlive the composition.
struct ParaPrepIO {
    // When set, the composition serves the preparer: it breaks the first paragraph only and
    // stores it here.
    PreparedParagraph* result = nullptr;
    ParagraphPreparer* preparer = nullptr;  // consulted before each paragraph; may be null
    bool claim = false;                     // the composer may claim unbegun paragraphs
    std::uint64_t area_start = 0;           // the area text's offset in the story
    std::size_t area_index = 0;
    // The content bottoms between which the composition stays the same: raised by every
    // baseline placed, lowered by the first that overflowed.
    double fit_low = -std::numeric_limits<double>::infinity();
    double fit_high = std::numeric_limits<double>::infinity();
};

// The paragraph held in `io.result`, which the composer claimed and filled, is done.
void finish_paragraph(ParaPrepIO& io);

}  // namespace svgscene
