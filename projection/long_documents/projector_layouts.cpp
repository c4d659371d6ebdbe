// The projector's laid-out stories and its text measure (members of ProxyProjector).
#include "projection/spreads/proxy_projector.h"
#include "text/layout/story_layout.h"
#include "text/story/width_estimate.h"

namespace idml::proxy {

const StoryLayout* ProxyProjector::story_layout(const std::string& story_self) const {
    if (parent_projector)
        if (const StoryLayout* layout = parent_projector->story_layout(story_self)) return layout;
    const auto found = story_layouts_.find(story_self);
    return found == story_layouts_.end() ? nullptr : found->second.get();
}

void ProxyProjector::set_story_layout(StoryLayout layout) {
    std::string self = layout.story_self;
    story_layouts_[self] = std::make_shared<const StoryLayout>(std::move(layout));
}

svgscene::AreaMeasureFn ProxyProjector::area_measure() const {
    return area_measure_ ? area_measure_ : estimate_area_measure();
}

void ProxyProjector::set_area_measure(svgscene::AreaMeasureFn measure) {
    area_measure_ = std::move(measure);
    story_layouts_.clear();
}

}  // namespace idml::proxy
