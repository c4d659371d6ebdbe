// Re-projection of one story's frame text elements after an edit to its text: the live elements
// located with the indentation the projector gave them, each frame written again from the
// story's layout and parsed, and one replacement per live element; refused for anything but
// ordinary frames on spread layers. Also the least refresh of one story's layout.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "projection/spreads/local_state_guard.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/spreads/text_reuse.h"
#include "svgscene/core/perf_scope.h"
#include "svgscene/core/xml_reader.h"

namespace idml::proxy {

namespace {

struct LocatedTextNode {
    const svgscene::Node* node = nullptr;
    std::uint64_t parent_nid = 0;
    std::size_t index = 0;
    std::string indent;
};

// The indentation the projector writes the children of `element` with, given its own.
std::string child_indent(const svgscene::Node& element, const std::string& indent) {
    if (svgscene::local_name(element.name) != "g") return indent;
    if (element.attr("class") == "ovra-idml-layer") return "    ";
    if (element.attr("data-idml-kind") == "Group" && !indent.empty()) return indent + "  ";
    return indent;
}

// Collects the story's text elements in document order; `failed` marks one that cannot be
// republished alone.
void locate(const svgscene::Node& parent, const std::string& indent, const std::string& story,
            std::vector<LocatedTextNode>& found, std::set<std::string>& selves, bool& failed) {
    for (std::size_t i = 0; i < parent.children.size(); ++i) {
        const svgscene::Node& child = parent.children[i];
        if (!child.is_element()) continue;
        if (svgscene::local_name(child.name) == "text" && child.attr("data-idml-story") == story) {
            const std::string self = child.attr("data-idml-self");
            if (indent.empty() || child.find_attr("data-idml-cell") || self.empty() ||
                child.find_attr("data-idml-master-self") || !selves.insert(self).second)
                failed = true;
            found.push_back({&child, parent.nid, i, indent});
            continue;
        }
        if (!child.children.empty()) locate(child, child_indent(child, indent), story, found, selves, failed);
    }
}

// Puts the committed layout back in place of a candidate, also when an exception passes.
struct LayoutSwap {
    StoryLayout& a;
    StoryLayout& b;
    LayoutSwap(StoryLayout& first, StoryLayout& second) : a(first), b(second) { std::swap(a, b); }
    ~LayoutSwap() { std::swap(a, b); }
    LayoutSwap(const LayoutSwap&) = delete;
    LayoutSwap& operator=(const LayoutSwap&) = delete;
};

}  // namespace

const StoryLayout* ProxyProjector::republishable_layout(DocModel& model, const std::string& story_self) const {
    const StoryLayout* layout = story_layout(story_self);
    if (!layout || !layout->composed) return nullptr;
    const svgscene::ScopedPerf check("idml: story master check");
    std::set<std::int32_t> master_parts;
    for (const MasterSpreadModel& master : model.master_spreads()) master_parts.insert(master.part);
    for (const FrameLayout& frame : layout->frames)
        if (master_parts.count(model.find_self(frame.frame_self).part)) return nullptr;
    return layout;
}

ProxyProjector::StoryRefresh ProxyProjector::refresh_story_layout_reporting(DocModel& model,
                                                                            const std::string& story_self) {
    StoryRefresh refresh;
    if (story_self.empty() || !committed_layouts.count(story_self)) return refresh;
    layout_stamps[story_self] = ++stamp_counter;
    if (!model.story_by_self(story_self).resolves()) return refresh;
    layouts_ensured_ = false;
    ensure_text_layouts(model);
    const auto layout = committed_layouts.find(story_self);
    refresh.ok = layout != committed_layouts.end() && layout->second.composed;
    return refresh;
}

bool ProxyProjector::project_story_text_nodes(DocModel& model, const std::string& story_self,
                                              const svgscene::Node& live_root, std::vector<StoryTextReplacement>& out,
                                              const std::vector<std::string>* frames, bool all_frames,
                                              bool refresh_layout) {
    const svgscene::ScopedPerf trace("idml: project story nodes", story_self.c_str());
    out.clear();
    if (story_self.empty()) return false;
    // The layout refresh counts too: everything this call touches comes back on the way out.
    const LocalStateGuard state(*this);
    std::set<std::string> wanted;
    bool limited = false;
    if (refresh_layout) {
        const StoryRefresh refresh = refresh_story_layout_reporting(model, story_self);
        if (!refresh.ok) return false;
        if (!all_frames && refresh.restyled) {
            wanted.insert(refresh.restyled_frames.begin(), refresh.restyled_frames.end());
            limited = true;
        }
    }
    if (frames) {
        std::set<std::string> named(frames->begin(), frames->end());
        if (limited) {
            std::set<std::string> both;
            for (const std::string& f : wanted)
                if (named.count(f)) both.insert(f);
            wanted = std::move(both);
        } else {
            wanted = std::move(named);
        }
        limited = true;
    }
    const StoryLayout* layout = republishable_layout(model, story_self);
    if (!layout) return false;
    std::vector<LocatedTextNode> located;
    {
        const svgscene::ScopedPerf walk("idml: locate story text nodes");
        std::set<std::string> selves;
        bool failed = false;
        locate(live_root, "", story_self, located, selves, failed);
        if (failed) return false;
    }
    std::map<std::int32_t, SpreadModel> spread_of_part;
    std::map<std::string, const FrameLayout*> frame_of_self;
    {
        const svgscene::ScopedPerf index("idml: story frame index");
        for (const SpreadModel& spread : model.spreads()) spread_of_part.emplace(spread.part, spread);
        for (const FrameLayout& frame : layout->frames)
            if (frame.frame_self.empty() || !frame_of_self.emplace(frame.frame_self, &frame).second) return false;
        for (const LocatedTextNode& l : located)
            if (!frame_of_self.count(l.node->attr("data-idml-self"))) return false;
        if (limited)
            std::erase_if(located, [&](const LocatedTextNode& l) { return !wanted.count(l.node->attr("data-idml-self")); });
    }
    TextReuse reuse;
    for (const LocatedTextNode& l : located) reuse.collect(*l.node);
    std::string text;
    {
        const TextHookScope hook(*this, reuse);
        const svgscene::ScopedPerf emit("idml: emit story text nodes", story_self.c_str());
        for (const LocatedTextNode& l : located) {
            const std::string self = l.node->attr("data-idml-self");
            const PageItemModel frame = model.item_by_self(self);
            const auto spread = spread_of_part.find(frame.part);
            if (!frame.resolves() || spread == spread_of_part.end()) return false;
            current_spread_ = spread->second;
            project_text(model, TextFrameModel(frame), l.indent, text);
        }
    }
    svgscene::Document parsed =
        svgscene::parse_document("<svg xmlns=\"http://www.w3.org/2000/svg\">" + text + "</svg>");
    svgscene::Node* svg = first_svg_child(parsed.root);
    if (!svg) return false;
    std::map<std::string, svgscene::Node*> emitted;
    for (svgscene::Node& child : svg->children) {
        if (!child.is_element()) continue;
        const std::string self = child.attr("data-idml-self");
        if (svgscene::local_name(child.name) != "text" || child.attr("data-idml-story") != story_self ||
            self.empty() || !emitted.emplace(self, &child).second)
            return false;
    }
    if (emitted.size() != located.size()) return false;
    for (const LocatedTextNode& l : located) {
        const auto found = emitted.find(l.node->attr("data-idml-self"));
        if (found == emitted.end()) return false;
        reuse.apply(*found->second);
        out.push_back({l.node->nid, l.parent_nid, l.index, std::move(*found->second)});
    }
    return true;
}

bool ProxyProjector::project_story_text_nodes_for_layout(DocModel& model, const std::string& story_self,
                                                         StoryLayout& candidate, const svgscene::Node& live_root,
                                                         const std::vector<std::string>* frames,
                                                         std::vector<StoryTextReplacement>& out) {
    out.clear();
    if (!layouts_ensured_ || parent_projector) return false;
    const auto committed = committed_layouts.find(story_self);
    if (committed == committed_layouts.end() || !candidate.composed || !candidate.complete) return false;
    const LayoutSwap swap(committed->second, candidate);
    return project_story_text_nodes(model, story_self, live_root, out, frames, true, false);
}

}  // namespace idml::proxy
