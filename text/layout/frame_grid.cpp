#include "text/layout/frame_grid.h"

#include "idml/model/doc_model.h"
#include "idml/model/story_frames.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/resources/named_grids.h"
#include "text/composer/area_text_attrs.h"
#include "text/composer/first_baseline.h"

namespace idml::proxy {

namespace {

// The element's own <GridDataInformation>; not present when the element or the child is missing.
GridDataInfo own_grid_data(const PageItemModel& owner) {
    const svgscene::Node* node = owner.resolves() ? owner.node() : nullptr;
    if (!node) return {};
    return read_grid_child(*node, "GridDataInformation");
}

}  // namespace

FrameGrid frame_grid_for_cell(DocModel& model, const PartNodeRef& frame, const StoryModel& story,
                              const PageItemModel& page) {
    FrameGrid grid;
    const TextFrameModel frame_item(&model, frame.part, frame.node);
    const bool frame_found = frame.part >= 0 && frame_item.resolves();
    const StoryPreferenceInfo preference =
        effective_story_preference(model, story, frame_found ? &frame_item : nullptr);
    grid.vertical = preference.story_orientation == "Vertical";
    const bool grid_story = preference.frame_type == "FrameGridType";

    int source = 0;  // 1 frame, 2 story, 3 named grid, 4-6 document and page defaults
    auto take = [&](GridDataInfo data, const char* name, int index) {
        if (!data.present) return;
        grid.grid_data = std::move(data);
        grid.source = name;
        source = index;
    };
    if (frame_found) take(own_grid_data(frame_item), "TextFrame", 1);
    if (source == 0) take(own_grid_data(story), "Story", 2);
    if (source == 0 && story.resolves()) {
        const std::string reference = applied_named_grid(*story.node());
        if (!reference.empty() && reference != "n") {
            const std::optional<NamedGridInfo> named =
                find_named_grid(named_grids(model), reference);
            if (named && named->grid.present) {
                take(named->grid, "NamedGrid", 3);
                grid.named_grid = named->Self;
            } else {
                grid.refusal = "this story applies the named grid \"" + reference +
                               "\", which no <NamedGrid> in this document answers to";
            }
        }
    }
    if (source == 0) take(read_story_grid_preference(model), "StoryGridDataInformation", 4);
    if (source == 0) take(own_grid_data(page), "Page", 5);
    if (source == 0) take(read_layout_grid_preference(model), "LayoutGridDataInformation", 6);
    if (source == 0) return grid;
    if (!grid_story && source > 3) return grid;

    const GridDataInfo& d = grid.grid_data;
    if (!d.is_usable(grid.vertical)) {
        grid.refusal = "this frame grid's cell is not a positive size (PointSize " +
                       format_number_g(d.PointSize) + ", CharacterAki " +
                       format_number_g(d.CharacterAki) + ", LineAki " +
                       format_number_g(d.LineAki) +
                       ") — the copy composes on its own leading rather than on a lattice that "
                       "divides by zero";
        return grid;
    }
    grid.has_grid = true;
    grid.enabled = 1;
    grid.character_pitch = d.character_pitch(grid.vertical);
    grid.line_pitch = d.line_pitch(grid.vertical);
    grid.character_size = d.cell_along(grid.vertical);
    grid.alignment =
        svgscene::grid_alignment_code(svgscene::parse_grid_align_mode(d.GridAlignment));
    return grid;
}

}  // namespace idml::proxy
