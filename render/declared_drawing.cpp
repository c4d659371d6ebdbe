// Drawing that later work brings: text and filters. Until it lands each draws nothing and opens
// no layer.
#include "render/render_context.h"

namespace svgscene {

void Ctx::draw_text_element(const Node&, const Style&, const Mat3&) {}
bool Ctx::apply_filter(const Node&, const Rect&) { return false; }

}  // namespace svgscene
