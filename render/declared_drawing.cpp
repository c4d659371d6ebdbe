// Drawing that later work brings: text. Until it lands it draws nothing.
#include "render/render_context.h"

namespace svgscene {

void Ctx::draw_text_element(const Node&, const Style&, const Mat3&) {}

}  // namespace svgscene
