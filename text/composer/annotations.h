#pragma once
// Ruby, kenten and warichu as the composer sees them: which annotations count, the font of
// annotation text, the annotated stretches of a range, how ruby and warichu widen the base
// they sit on, and the kenten mark characters. The placement of the marks is done elsewhere.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// One annotated stretch of a range; `starts_new` when the character before it carries another
// annotation or there is none.
struct AnnotSegment {
    std::shared_ptr<const AreaAnnot> annotation;
    std::size_t start = 0;
    std::size_t end = 0;
    bool starts_new = false;
    std::string base_text;
};

// Ruby with text, a kenten mark (kind 11 only with its custom mark), or warichu with lines and
// a size.
[[nodiscard]] bool annotation_has_content(const AreaAnnot& annotation);
[[nodiscard]] bool annotation_has_content(const std::shared_ptr<const AreaAnnot>& annotation);
[[nodiscard]] bool warichu_has_content(const AreaAnnot& annotation);

// The base font without annotation, tate-chu-yoko, automatic tate-chu-yoko and Jidori; `size`
// when positive; family, weight and style when not empty.
[[nodiscard]] AreaFont annotation_font(const AreaFont& base, double size, const std::string& family,
                                       const std::string& weight, const std::string& style);
// The ruby font size, else the base size at the ruby scaling percent (66 when not positive).
[[nodiscard]] double ruby_size(const AreaAnnot& annotation, const AreaFont& base);
// The mark of a built-in kenten kind (1 to 10); empty for any other kind.
[[nodiscard]] std::string kenten_mark(std::int32_t kind);

// The stretches of text[start, end) whose fonts (from the hooks at offset + base) carry one
// annotation object with content. Empty without a font hook or for an empty range.
[[nodiscard]] std::vector<AnnotSegment> annotated_segments(std::string_view text, std::size_t start,
                                                           std::size_t end,
                                                           const AreaStyleHooks* hooks,
                                                           std::uint64_t base);

// What one annotated stretch needs along the line, given its own measured extent `extent`:
// the widest warichu line, or the ruby less its allowed overhang when that is wider than the
// base (then `must_widen`); `overhangs` when the ruby reaches past the base.
[[nodiscard]] double annotated_extent(const AreaAnnot& annotation, const std::string& base_text,
                                      const AreaFont& base_font, const AreaMeasureFn& measure,
                                      double extent, bool* must_widen, bool* overhangs);

}  // namespace svgscene
