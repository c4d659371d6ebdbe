// Stories, the text-frame list with its story index, and the strict thread read.

#include "idml/model/stories.h"

#include <set>

#include "idml/package/element_walk.h"
#include "idml/package/package_scene.h"
#include "idml/package/reference_text.h"

namespace idml {

namespace {

bool named(const svgscene::Node& n, const std::string& name) {
    return n.is_element() && svgscene::local_name(n.name) == name;
}

bool same_element(const PageItemModel& a, const PageItemModel& b) {
    return a.part == b.part && a.node_id == b.node_id;
}

}  // namespace

const svgscene::Node* child_or_self_named(const svgscene::Node* node, const std::string& name) {
    if (!node) return nullptr;
    for (const svgscene::Node& child : node->children)
        if (named(child, name)) return &child;
    if (named(*node, name) && node->name.find(':') == std::string::npos) return node;
    return nullptr;
}

bool PageItemModel::is_xml_story() const { return element_name() == "XmlStory"; }

PageItemModel PageItemModel::resolve_self(const std::string& self) const {
    if (!model) return {};
    const PartNodeRef ref = model->find_self(self);
    if (ref.part < 0) return {};
    return {model, ref.part, ref.node};
}

std::vector<StoryModel> DocModel::stories() {
    std::vector<StoryModel> out;
    for (const PageItemModel& h : designmap_spreads("Story")) out.emplace_back(h);
    return out;
}

StoryModel DocModel::story_by_self(const std::string& self) {
    const PartNodeRef ref = find_self_checked(self);
    const svgscene::Node* n = resolve(ref);
    if (!n || !(named(*n, "Story") || named(*n, "XmlStory"))) return {};
    return StoryModel(PageItemModel(this, ref.part, ref.node));
}

StoryModel DocModel::backing_story() {
    std::string path = "XML/BackingStory.xml";
    const std::int32_t designmap = package_->table.designmap;
    if (const svgscene::Node* document = part_root_element(designmap)) {
        for (const svgscene::Node& child : document->children) {
            if (!named(child, "BackingStory")) continue;
            const svgscene::Attribute* src = child.find_attr("src");
            if (src && !src->value.empty()) path = src->value;
            break;
        }
    }
    const std::int32_t part = package_->part_index(path);
    const svgscene::Node* story = child_or_self_named(part_root_element(part), "XmlStory");
    if (!story) return {};
    return StoryModel(PageItemModel(this, part, story->nid));
}

void collect_text_frames(const PageItemModel& item, std::vector<PageItemModel>& out) {
    const svgscene::Node* top = item.node();
    if (!top) return;
    // The state handed down is "this element is a page item": only page items nest frames, so
    // the walk passes through a frame's own children (a path, a preference) without a match.
    walk_elements<bool>(*top, [&](const svgscene::Node& n, const bool* parent_is_item) {
        const std::string local(svgscene::local_name(n.name));
        const bool is_item =
            parent_is_item == nullptr || (*parent_is_item && is_page_item_element(local));
        if (is_item && item_kind_of(local) == kTextFrameItem)
            out.emplace_back(item.model, item.part, n.nid);
        return is_item;
    });
}

void DocModel::ensure_text_frame_list() {
    sync();
    if (text_frame_cache.valid && text_frame_cache.layout_generation == layout_generation) return;
    std::vector<PageItemModel> found;
    for (const SpreadModel& spread : spreads())
        for (const PageItemModel& item : spread.child_items()) collect_text_frames(item, found);
    for (const MasterSpreadModel& spread : master_spreads())
        for (const PageItemModel& item : spread.child_items()) collect_text_frames(item, found);
    text_frame_cache.frames.clear();
    for (const PageItemModel& h : found) text_frame_cache.frames.push_back({h.part, h.node_id});
    text_frame_cache.valid = true;
    text_frame_cache.layout_generation = layout_generation;
    frames_by_story_cache.valid = false;
}

void DocModel::ensure_story_frame_index() {
    ensure_text_frame_list();
    FramesByStoryCache& index = frames_by_story_cache;
    if (index.valid && index.layout_generation == layout_generation &&
        index.revision == seen_revision)
        return;
    index.positions.clear();
    for (std::size_t i = 0; i < text_frame_cache.frames.size(); ++i) {
        const svgscene::Node* n = resolve(text_frame_cache.frames[i]);
        index.positions[n ? n->attr("ParentStory") : std::string()].push_back(i);
    }
    index.valid = true;
    index.layout_generation = layout_generation;
    index.revision = seen_revision;
}

std::vector<TextFrameModel> DocModel::text_frames() {
    ensure_text_frame_list();
    std::vector<TextFrameModel> out;
    for (const PartNodeRef& ref : text_frame_cache.frames)
        out.emplace_back(PageItemModel(this, ref.part, ref.node));
    return out;
}

std::vector<TextFrameModel> StoryModel::indexed_frames() const {
    std::vector<TextFrameModel> out;
    if (!model) return out;
    const std::string self = attr("Self");
    if (self.empty()) return out;
    model->ensure_story_frame_index();
    const auto& positions = model->frames_by_story_cache.positions;
    auto found = positions.find(self);
    if (found == positions.end()) return out;
    for (std::size_t i : found->second) {
        const PartNodeRef& ref = model->text_frame_cache.frames[i];
        out.emplace_back(PageItemModel(model, ref.part, ref.node));
    }
    return out;
}

ThreadReport StoryModel::read_thread() const {
    ThreadReport report;
    const std::vector<TextFrameModel> candidates = indexed_frames();
    if (candidates.empty()) {
        report.clean = true;
        return report;
    }
    const std::string story = attr("Self");
    std::vector<TextFrameModel> heads;
    for (const TextFrameModel& f : candidates) {
        const std::string previous = f.attr("PreviousTextFrame");
        if (previous.empty() || is_null_ref(previous)) heads.push_back(f);
    }
    if (heads.empty()) {
        report.unreached = candidates;
        report.broken = true;
        report.message = "no frame of story '" + story +
                         "' claims to be the head (every frame has a PreviousTextFrame)";
        return report;
    }
    if (heads.size() > 1)
        report.message = std::to_string(heads.size()) + " frames of story '" + story +
                         "' claim to be the head of the thread";
    auto fault = [&report](std::string text) {
        if (report.message.empty()) report.message = std::move(text);
    };
    std::set<std::string> seen;
    TextFrameModel current = heads.front();
    for (;;) {
        report.frames.push_back(current);
        const std::string self = current.attr("Self");
        if (!self.empty()) seen.insert(self);
        const std::string next_self = current.attr("NextTextFrame");
        if (next_self.empty() || is_null_ref(next_self)) break;
        const PartNodeRef ref = model->find_self_checked(next_self);
        const TextFrameModel next(PageItemModel(model, ref.part, ref.node));
        if (ref.part < 0 || next.kind() != kTextFrameItem) {
            fault("NextTextFrame='" + next_self + "' on frame '" + self +
                  "' does not resolve to a text frame");
            break;
        }
        const std::string next_id = next.attr("Self");
        const std::string next_story = next.attr("ParentStory");
        if (next_story != story) {
            fault("frame '" + next_id + "' is linked from '" + self + "' but belongs to story '" +
                  next_story + "'");
            break;
        }
        const std::string back = next.attr("PreviousTextFrame");
        if (back != self) {
            fault("frame '" + self + "' links forward to '" + next_id +
                  "', whose PreviousTextFrame is '" + back +
                  "' \xE2\x80\x94 the thread is not symmetric");
            break;
        }
        if (seen.count(next_id)) {
            fault("the thread of story '" + story + "' loops back to frame '" + next_id + "'");
            break;
        }
        current = next;
    }
    for (const TextFrameModel& c : candidates) {
        bool reached = false;
        for (const TextFrameModel& f : report.frames) reached = reached || same_element(c, f);
        if (!reached) report.unreached.push_back(c);
    }
    if (!report.unreached.empty())
        fault(std::to_string(report.unreached.size()) + " frame(s) of story '" + story +
              "' are not reachable from the head");
    report.clean = report.message.empty();
    report.broken = !report.clean;
    return report;
}

std::vector<TextFrameModel> StoryModel::frames(bool* broken) const {
    ThreadReport report = read_thread();
    if (broken) *broken = report.broken;
    return std::move(report.frames);
}

namespace {

std::optional<TextFrameModel> linked_frame(const TextFrameModel& frame, const char* attribute) {
    if (!frame.model) return std::nullopt;
    const PartNodeRef ref = frame.model->find_self_checked(frame.attr(attribute));
    if (ref.part < 0) return std::nullopt;
    TextFrameModel linked(PageItemModel(frame.model, ref.part, ref.node));
    if (linked.kind() != kTextFrameItem) return std::nullopt;
    return linked;
}

}  // namespace

std::optional<TextFrameModel> TextFrameModel::next_frame() const {
    return linked_frame(*this, "NextTextFrame");
}

std::optional<TextFrameModel> TextFrameModel::previous_frame() const {
    return linked_frame(*this, "PreviousTextFrame");
}

std::optional<StoryModel> TextFrameModel::parent_story() const {
    if (!model) return std::nullopt;
    StoryModel story = model->story_by_self(attr("ParentStory"));
    if (!story.resolves()) return std::nullopt;
    return story;
}

void collect_descendant_ids(const svgscene::Node& node, const std::string& name,
                            std::vector<std::uint64_t>& out) {
    walk_elements<bool>(node, [&](const svgscene::Node& n, const bool* parent) {
        if (parent && named(n, name)) out.push_back(n.nid);
        return true;
    });
}

namespace {
std::vector<std::uint64_t> ids_named(const svgscene::Node& node, const char* name) {
    std::vector<std::uint64_t> out;
    collect_descendant_ids(node, name, out);
    return out;
}
}  // namespace

std::vector<std::uint64_t> change_ids(const svgscene::Node& node) { return ids_named(node, "Change"); }
std::vector<std::uint64_t> note_ids(const svgscene::Node& node) { return ids_named(node, "Note"); }
std::vector<std::uint64_t> hidden_text_ids(const svgscene::Node& node) {
    return ids_named(node, "HiddenText");
}
std::vector<std::uint64_t> footnote_ids(const svgscene::Node& node) {
    return ids_named(node, "Footnote");
}

}  // namespace idml
