#pragma once
// The document's hyphenation exceptions: the words whose break points the user fixed or whose
// hyphenation the user forbade, read once from the designmap and shared by every story layout,
// and the part of them that one projected frame shows.

#include <memory>
#include <string>

#include "text/composer/area_types.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct StoryLayout;
struct FrameText;

// Word (ASCII capitals lowered, no "~") to the byte counts after which it may break; an empty
// list forbids hyphenating the word. Shared, never changed after it is read.
using HyphenExceptions = svgscene::HyphenExceptionMap;

// Null when the document lists no exception.
[[nodiscard]] std::shared_ptr<const HyphenExceptions> read_hyphen_exceptions(DocModel& model);

// The exceptions of the words one frame shows, in word order; empty when none applies.
[[nodiscard]] HyphenExceptions frame_hyphen_exception_map(const StoryLayout& layout,
                                                          const FrameText& frame);
// Those exceptions as the frame's "data-ovra-hyphen-exc" text; empty when none applies.
[[nodiscard]] std::string frame_hyphen_exceptions(const StoryLayout& layout,
                                                  const FrameText& frame);

}  // namespace idml::proxy
