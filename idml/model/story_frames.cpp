// Story frames in reading order with their column areas, and the story preference in effect.

#include "idml/model/story_frames.h"

#include <algorithm>
#include <set>

#include "idml/model/object_style_cascade.h"
#include "idml/package/reference_text.h"

namespace idml {

namespace {

void apply_story_preference(const svgscene::Node* p, StoryPreferenceInfo& info) {
    if (!p) return;
    if (const svgscene::Attribute* a = p->find_attr("OpticalMarginAlignment"))
        info.optical_margin_alignment = a->value == "true";
    double size = 0;
    if (const svgscene::Attribute* a = p->find_attr("OpticalMarginSize");
        a && parse_number(a->value, size))
        info.optical_margin_size = size;
    if (const svgscene::Attribute* a = p->find_attr("FrameType")) info.frame_type = a->value;
    if (const svgscene::Attribute* a = p->find_attr("StoryOrientation"))
        info.story_orientation = a->value;
    if (const svgscene::Attribute* a = p->find_attr("StoryDirection"))
        info.story_direction = a->value;
}

}  // namespace

StoryPreferenceInfo read_story_preference(const StoryModel& story) {
    StoryPreferenceInfo info;
    apply_story_preference(find_child(story.node(), "StoryPreference"), info);
    return info;
}

StoryPreferenceInfo effective_story_preference(DocModel& model, const StoryModel& story,
                                               const TextFrameModel* frame) {
    StoryPreferenceInfo info;
    apply_story_preference(model.preference("StoryPreference"), info);
    if (frame && frame->resolves()) {
        const EffectiveElement merged = effective_item_element(model, *frame, "StoryPreference", "");
        apply_story_preference(node_or_null(merged), info);
    }
    apply_story_preference(find_child(story.node(), "StoryPreference"), info);
    return info;
}

std::size_t index_of_self(const std::vector<TextFrameModel>& frames, const std::string& self) {
    if (self.empty() || is_null_ref(self)) return frames.size();
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].attr("Self") == self) return i;
    return frames.size();
}

void StoryFrames::continue_chain(Chains& work, std::size_t k) {
    while (k < work.unreached.size() && !work.visited[k]) {
        work.visited[k] = true;
        frames.push_back(work.unreached[k]);
        k = index_of_self(work.unreached, work.unreached[k].attr("NextTextFrame"));
    }
}

StoryFrames StoryFrames::of_story(const StoryModel& story) {
    StoryFrames out;
    if (!story.resolves()) return out;
    out.self = story.attr("Self");
    ThreadReport report = story.read_thread();
    const TextFrameModel* first = report.frames.empty() ? nullptr : &report.frames.front();
    const StoryPreferenceInfo pref = story.model ? effective_story_preference(*story.model, story, first)
                                                 : read_story_preference(story);
    out.vertical = pref.story_orientation == "Vertical";
    const bool right_to_left = pref.story_direction == "RightToLeftDirection";
    out.left_to_right = !right_to_left;
    out.reversed_columns = !out.vertical && right_to_left;
    out.frames = std::move(report.frames);
    out.thread_clean = report.clean;
    out.thread_broken = report.broken;
    out.thread_message = report.message;

    if (!report.unreached.empty()) {
        Chains work{std::move(report.unreached), {}};
        work.visited.assign(work.unreached.size(), false);
        if (!out.frames.empty()) {
            out.continue_chain(work, index_of_self(work.unreached,
                                                   out.frames.back().attr("NextTextFrame")));
        } else {
            std::set<std::string> targets;
            for (const TextFrameModel& f : work.unreached) {
                const std::size_t j = index_of_self(work.unreached, f.attr("NextTextFrame"));
                if (j < work.unreached.size()) targets.insert(work.unreached[j].attr("Self"));
            }
            for (std::size_t k = 0; k < work.unreached.size(); ++k)
                if (!work.visited[k] && !targets.count(work.unreached[k].attr("Self")))
                    out.continue_chain(work, k);
            for (std::size_t k = 0; k < work.unreached.size(); ++k)
                if (!work.visited[k]) out.continue_chain(work, k);
        }
    }

    for (std::size_t i = 0; i < out.frames.size(); ++i) {
        const TextFrameModel& frame = out.frames[i];
        const Rect r = frame.path_bounds();
        const TextFrameOptions options = frame.frame_options();
        if (options.vertical_balance_columns) out.balanced_columns = true;
        if (!(r.width > 0 || r.height > 0)) continue;
        const Mat2x3 to_spread = frame.transform_to_spread();
        std::vector<Rect> cols = options.columns(r, out.vertical);
        if (out.reversed_columns) std::reverse(cols.begin(), cols.end());
        for (std::size_t j = 0; j < cols.size(); ++j)
            out.areas.push_back({{frame.part, frame.node_id}, static_cast<std::int32_t>(i),
                                 static_cast<std::int32_t>(j), cols[j], to_spread,
                                 transformed_bounds(to_spread, cols[j])});
    }
    return out;
}

Rect PageItemModel::path_bounds() const { return subpaths_bounds(path_geometry()); }

}  // namespace idml
