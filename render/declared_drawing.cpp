// Drawing that later work brings: images, use instances, text, markers, filters and the frame
// placeholders. Until it lands each draws nothing and opens no layer.
#include "render/render_context.h"

namespace svgscene {

void Ctx::draw_image(const Node&, const Style&, const Mat3&) {}
void Ctx::draw_use(const Node&, const Style&, const Mat3&, int) {}
void Ctx::draw_text_element(const Node&, const Style&, const Mat3&) {}
void Ctx::draw_markers(const Style&, const Path&) {}
bool Ctx::apply_filter(const Node&, const Rect&) { return false; }
void Ctx::draw_frame_outline_box(const Node&) {
    if (stats) ++stats->groups;
}
void Ctx::draw_frame_placeholder(const Node&) {
    if (stats) ++stats->groups;
}

}  // namespace svgscene
