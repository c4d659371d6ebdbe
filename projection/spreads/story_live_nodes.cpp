// Re-projection of a story whose text session is live: every frame's `text` element with the
// table, footnote and anchored-object groups that follow it, and the clip definitions written
// again, matched one to one with the live scene and returned as replacements by node id, or as
// run replacements where the companions after a frame changed.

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

bool is_g(const svgscene::Node& n) { return n.is_element() && svgscene::local_name(n.name) == "g"; }

bool is_table_group(const svgscene::Node& n) { return is_g(n) && n.attr("class") == "ovra-idml-table"; }

bool is_aux_group(const svgscene::Node& n, const std::string& story) {
    if (!is_g(n) || n.attr("data-idml-story") != story) return false;
    const std::string cls = n.attr("class");
    return cls == "ovra-idml-footnotes" || cls == "ovra-idml-anchored";
}

// The key of a companion of the story's frame; empty for an element that is none.
std::string companion_key(const svgscene::Node& n, const std::string& story, bool with_aux) {
    if (is_table_group(n) && n.attr("data-idml-story") == story) return n.attr("data-ovra-nid");
    if (with_aux && is_aux_group(n, story)) return "aux:" + n.attr("class");
    return "";
}

struct LiveTextSite {
    const svgscene::Node* node = nullptr;
    std::string indent;
    const svgscene::Node* parent = nullptr;
};

struct LiveFrameGroup {
    std::vector<std::string> keys;
    std::vector<std::uint64_t> nids;
    std::size_t text_index = 0;
    std::size_t last_index = 0;
};

struct EmittedFrameGroup {
    std::string self;
    std::size_t text_index = 0;
    std::size_t last_index = 0;
    std::vector<std::string> keys;
};

struct LiveWalk {
    const std::string& story;
    bool with_aux;
    std::map<std::string, LiveTextSite> texts;
    std::set<std::string> tables;
    std::size_t aux_groups = 0;
    bool failed = false;

    void walk(const svgscene::Node& parent, const std::string& indent) {
        for (const svgscene::Node& child : parent.children) {
            if (!child.is_element()) continue;
            if (with_aux && is_aux_group(child, story)) {
                ++aux_groups;
                continue;
            }
            if (svgscene::local_name(child.name) == "text" && child.attr("data-idml-story") == story &&
                !child.find_attr("data-idml-cell")) {
                const std::string self = child.attr("data-idml-self");
                if (indent.empty() || self.empty() || child.find_attr("data-idml-master-self") ||
                    !texts.emplace(self, LiveTextSite{&child, indent, &parent}).second)
                    failed = true;
                continue;
            }
            if (is_table_group(child) && child.attr("data-idml-story") == story) {
                const std::string id = child.attr("data-ovra-nid");
                if (indent.empty() || id.empty() || child.find_attr("data-idml-master-table") ||
                    !tables.insert(id).second)
                    failed = true;
                continue;
            }
            std::string inner = indent;
            if (is_g(child) && child.attr("class") == "ovra-idml-layer")
                inner = "    ";
            else if (is_g(child) && child.attr("data-idml-kind") == "Group" && !indent.empty())
                inner = indent + "  ";
            walk(child, inner);
        }
    }
};

// Every non-empty `clip-path` in the footnote and anchored-object groups of a run of siblings,
// each group's subtree in document order.
void aux_clip_paths(const std::vector<svgscene::Node>& siblings, std::size_t from, std::size_t to,
                    const std::string& story, std::vector<std::string>& out) {
    for (std::size_t i = from; i <= to && i < siblings.size(); ++i) {
        if (!is_aux_group(siblings[i], story)) continue;
        std::vector<const svgscene::Node*> stack = {&siblings[i]};
        while (!stack.empty()) {
            const svgscene::Node* n = stack.back();
            stack.pop_back();
            if (n->is_element()) {
                const std::string clip = n->attr("clip-path");
                if (!clip.empty()) out.push_back(clip);
            }
            for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
        }
    }
}

}  // namespace

bool ProxyProjector::project_story_live_nodes(DocModel& model, const std::string& story_self,
                                              const svgscene::Node& live_root, std::vector<StoryLiveNode>& out,
                                              bool refresh_layout, const std::set<std::string>* frames,
                                              std::vector<StoryLiveRun>* runs) {
    if (runs) runs->clear();
    const svgscene::ScopedPerf trace("idml: project story live nodes", story_self.c_str());
    out.clear();
    if (story_self.empty() || !options_.single_spread_self.empty()) return false;
    // From here on everything the call counts, defines or installs is put back on the way out.
    const LocalStateGuard state(*this);
    if (refresh_layout && !refresh_story_layout_reporting(model, story_self).ok) return false;
    const StoryLayout* layout = republishable_layout(model, story_self);
    if (!layout) return false;
    const bool with_aux = runs != nullptr;
    LiveWalk live{story_self, with_aux, {}, {}, 0, false};
    {
        const svgscene::ScopedPerf locate("idml: locate story live nodes");
        live.walk(live_root, "");
        if (live.failed || live.texts.empty()) return false;
    }
    std::map<std::int32_t, SpreadModel> spread_of_part;
    for (const SpreadModel& spread : model.spreads()) spread_of_part.emplace(spread.part, spread);
    std::set<std::string> layout_frames;
    for (const FrameLayout& frame : layout->frames)
        if (frame.frame_self.empty() || !layout_frames.insert(frame.frame_self).second) return false;
    for (const auto& site : live.texts)
        if (!layout_frames.count(site.first)) return false;

    // Every frame's text is written in full: an empty reuse answers "changed" for all of them.
    TextReuse no_reuse;
    std::string text;
    {
        const TextHookScope hook(*this, no_reuse);
        const svgscene::ScopedPerf emit("idml: emit story live nodes");
        for (const auto& [self, site] : live.texts) {
            if (frames && !frames->count(self)) continue;
            const PageItemModel frame = model.item_by_self(self);
            const auto spread = spread_of_part.find(frame.part);
            if (!frame.resolves() || spread == spread_of_part.end()) return false;
            current_spread_ = spread->second;
            project_text(model, TextFrameModel(frame), site.indent, text);
        }
    }
    if (!paint_defs.empty() || !filter_defs.empty()) return false;
    std::vector<std::pair<std::string, std::uint64_t>> clip_pairs;
    if (!clip_defs.empty()) {
        std::map<std::string, std::uint64_t> live_clips;
        live_root.for_each_element([&](const svgscene::Node& n) {
            if (svgscene::local_name(n.name) == "clipPath") live_clips.emplace(n.attr("id"), n.nid);
        });
        for (const DefEntry& def : clip_defs) {
            const auto found = live_clips.find(def.id);
            if (found == live_clips.end()) return false;
            clip_pairs.emplace_back(def.id, found->second);
        }
    }
    svgscene::Document parsed =
        svgscene::parse_document("<svg xmlns=\"http://www.w3.org/2000/svg\">" + text + "</svg>");
    svgscene::Node* svg = first_svg_child(parsed.root);
    if (!svg) return false;

    std::map<std::string, LiveFrameGroup> live_groups;
    std::size_t aux_next_to_frames = 0;
    std::size_t live_keys = 0;
    for (const auto& [self, site] : live.texts) {
        LiveFrameGroup group;
        const auto& siblings = site.parent->children;
        std::size_t at = siblings.size();
        for (std::size_t i = 0; i < siblings.size(); ++i)
            if (&siblings[i] == site.node) at = i;
        if (at == siblings.size()) return false;
        group.text_index = group.last_index = at;
        for (std::size_t i = at + 1; i < siblings.size(); ++i) {
            if (!siblings[i].is_element()) continue;
            const std::string key = companion_key(siblings[i], story_self, with_aux);
            if (key.empty()) break;
            if (key.rfind("aux:", 0) == 0) ++aux_next_to_frames;
            group.keys.push_back(key);
            group.nids.push_back(siblings[i].nid);
            group.last_index = i;
        }
        live_keys += group.keys.size();
        live_groups.emplace(self, std::move(group));
    }

    std::vector<EmittedFrameGroup> emitted;
    std::set<std::string> emitted_selves;
    std::set<std::string> emitted_tables;
    for (std::size_t i = 0; i < svg->children.size(); ++i) {
        const svgscene::Node& child = svg->children[i];
        if (!child.is_element()) continue;
        const std::string self = child.attr("data-idml-self");
        if (svgscene::local_name(child.name) == "text" && !self.empty()) {
            if (!live.texts.count(self) || !emitted_selves.insert(self).second) return false;
            emitted.push_back({self, i, i, {}});
            continue;
        }
        const bool table = is_table_group(child);
        if (!table && !(with_aux && is_aux_group(child, story_self))) return false;
        const std::string key = table ? child.attr("data-ovra-nid") : "aux:" + child.attr("class");
        if (key.empty() || emitted.empty()) return false;
        if (table && !emitted_tables.insert(key).second) return false;
        EmittedFrameGroup& group = emitted.back();
        for (const std::string& k : group.keys)
            if (k == key) return false;
        group.keys.push_back(key);
        group.last_index = i;
    }

    if (frames) {
        std::size_t wanted = 0;
        for (const auto& site : live.texts) wanted += frames->count(site.first);
        if (emitted.size() != wanted) return false;
    } else if (emitted.size() != live.texts.size() || live_keys != live.tables.size() + live.aux_groups ||
               aux_next_to_frames != live.aux_groups) {
        return false;
    }

    for (EmittedFrameGroup& group : emitted) {
        const LiveTextSite& site = live.texts.at(group.self);
        const LiveFrameGroup& old = live_groups.at(group.self);
        if (layout->footnote_count != 0 || layout->anchored_count != 0) {
            std::vector<std::string> old_clips, new_clips;
            aux_clip_paths(site.parent->children, old.text_index + 1, old.last_index, story_self, old_clips);
            aux_clip_paths(svg->children, group.text_index + 1, group.last_index, story_self, new_clips);
            if (old_clips != new_clips) return false;
        }
        out.push_back({site.node->nid, std::move(svg->children[group.text_index])});
        if (group.keys == old.keys) {
            std::size_t position = 0;
            for (std::size_t i = group.text_index + 1; i <= group.last_index; ++i)
                if (svg->children[i].is_element()) out.push_back({old.nids[position++], std::move(svg->children[i])});
            continue;
        }
        if (!runs) return false;
        StoryLiveRun run;
        run.parent_nid = site.parent->nid;
        run.anchor_nid = site.node->nid;
        for (std::size_t i = old.text_index + 1; i <= old.last_index; ++i)
            run.old_nids.push_back(site.parent->children[i].nid);
        for (std::size_t i = group.text_index + 1; i <= group.last_index; ++i)
            run.nodes.push_back(std::move(svg->children[i]));
        runs->push_back(std::move(run));
    }

    if (!clip_pairs.empty()) {
        std::string markup;
        for (const DefEntry& def : clip_defs) markup += def.markup;
        svgscene::Document defs =
            svgscene::parse_document("<svg xmlns=\"http://www.w3.org/2000/svg\">" + markup + "</svg>");
        svgscene::Node* root = first_svg_child(defs.root);
        if (!root) return false;
        std::size_t position = 0;
        for (svgscene::Node& child : root->children) {
            if (!child.is_element()) continue;
            if (svgscene::local_name(child.name) != "clipPath" || position >= clip_pairs.size() ||
                child.attr("id") != clip_pairs[position].first)
                return false;
            out.push_back({clip_pairs[position++].second, std::move(child)});
        }
        if (position != clip_pairs.size()) return false;
    }
    return true;
}

}  // namespace idml::proxy
