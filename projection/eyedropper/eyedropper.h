#pragma once
// The projection side of the eyedropper: the placed picture and the position inside it under the
// pointer, the CMYK separation a sampled pixel stands for in a print document, and the fill,
// stroke, transparency, character and paragraph attributes it carries to the selection. Every
// refusal is a reason text; nothing here changes a document.

#include <cstdint>
#include <string>
#include <vector>

#include "projection/eyedropper/scene_lookups.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct PlacedPixelProbe {
    bool ok = false;
    std::string reason;
    std::string link;  // with the PDF page, crop and box fragment
    std::string content_self;
    std::uint64_t image_node_id = 0;
    double u = 0, v = 0;  // 0..1 across the picture's own box
};

struct PixelCmyk {
    bool converted = false;
    double c = 0, m = 0, y = 0, k = 0;
    std::string colour;
    std::string profile;
    double distance = 0;
    bool in_gamut = true;
    std::string reason;
};

struct EyedropperOptions {
    bool fill = true;
    bool stroke = true;
    bool character = true;
    bool paragraph = true;
    bool object = true;
    bool transparency = true;
};

using SampledAttr = AttrSample;

struct EyedropperSample {
    bool ok = false;
    std::string reason;
    std::vector<SampledAttr> object_attributes;
    std::vector<SampledAttr> text_attributes;
    std::string paragraph_text;
};

// `point` is in scene (root) coordinates.
[[nodiscard]] PlacedPixelProbe placed_pixel_probe(const svgscene::Node& root, const svgscene::Node& node,
                                                  svgscene::Point point);
[[nodiscard]] PixelCmyk pixel_cmyk(DocModel& model, const std::string& pixel);
[[nodiscard]] EyedropperSample eyedropper_pixel_sample(const std::string& colour, const EyedropperOptions& options);
// `text` is the item's story text element, or null.
[[nodiscard]] EyedropperSample eyedropper_attribute_sample(const svgscene::Node& item, const svgscene::Node* text,
                                                           const EyedropperOptions& options);

}  // namespace idml::proxy
