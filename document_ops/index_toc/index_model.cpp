#include "document_ops/index_toc/index_model.h"

#include "document_ops/index_toc/int_attr.h"
#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/style_model.h"

namespace idml {

namespace {

constexpr const char* kPageRefNames[] = {"",
                                         "CurrentPage",
                                         "ToNextStyleChange",
                                         "ToNextUseOfStyle",
                                         "ToEndOfStory",
                                         "ToEndOfDocument",
                                         "ToEndOfSection",
                                         "ForNextNParagraphs",
                                         "ForNextNPages",
                                         "SuppressPageNumbers"};

constexpr std::size_t kNoTopic = std::size_t(-1);

bool named(const svgscene::Node& n, std::string_view name) {
    return n.is_element() && svgscene::local_name(n.name) == name;
}

// Topics are addressed by position (appending may move the table), and read with a stack of
// their own rather than by recursion, so that hostile nesting cannot exhaust the call stack.
void read_topics(const svgscene::Node& index, IndexModel& model) {
    struct Pending {
        const svgscene::Node* element;
        std::size_t parent;
        std::int32_t level;
    };
    std::vector<Pending> stack;
    auto push_children = [&](const svgscene::Node& element, std::size_t parent, std::int32_t level) {
        for (auto c = element.children.rbegin(); c != element.children.rend(); ++c)
            if (named(*c, "Topic")) stack.push_back({&*c, parent, level});
    };
    push_children(index, kNoTopic, 1);
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        const std::size_t t = model.topics.size();
        IndexTopic topic;
        topic.self = p.element->attr("Self");
        topic.name = p.element->attr("Name");
        topic.sort_order = p.element->attr("SortOrder");
        topic.level = p.level;
        topic.parent = p.parent;
        model.topics.push_back(std::move(topic));
        if (p.parent != kNoTopic) model.topics[p.parent].children.push_back(t);
        push_children(*p.element, t, p.level + 1);
    }
}

IndexPageReference read_page_reference(const svgscene::Node& element) {
    IndexPageReference r;
    r.self = element.attr("Self");
    r.referenced_topic = element.attr("ReferencedTopic");
    const svgscene::AttrValue type = element.attr_opt("PageReferenceType");
    r.type_name = type.present ? type.value : "CurrentPage";
    r.type = page_ref_type_from_name(r.type_name);
    r.id = int_attr(element, "Id", 0);
    if (const svgscene::Node* limit =
            find_child(find_child(&element, "Properties"), "PageReferenceLimit"))
        r.limit = int_text(element_text(*limit), 0);
    return r;
}

// Page references are not looked for inside another page reference.
void collect_page_references(const svgscene::Node& story, std::int32_t part,
                             const std::string& story_self, IndexModel& model) {
    std::vector<const svgscene::Node*> stack;
    for (auto c = story.children.rbegin(); c != story.children.rend(); ++c) stack.push_back(&*c);
    while (!stack.empty()) {
        const svgscene::Node& element = *stack.back();
        stack.pop_back();
        if (!element.is_element()) continue;
        if (named(element, "PageReference")) {
            IndexPageReference r = read_page_reference(element);
            r.story = story_self;
            r.node = element.nid;
            r.part = part;
            model.page_references.push_back(std::move(r));
            continue;
        }
        for (auto c = element.children.rbegin(); c != element.children.rend(); ++c)
            stack.push_back(&*c);
    }
}

}  // namespace

PageRefType page_ref_type_from_name(const std::string& name) {
    for (std::int32_t i = 1; i <= kSuppressPageNumbers; ++i)
        if (name == kPageRefNames[i]) return static_cast<PageRefType>(i);
    return kPageRefNone;
}

const char* page_ref_type_name(PageRefType type) {
    return type >= kCurrentPage && type <= kSuppressPageNumbers ? kPageRefNames[type] : "";
}

const IndexTopic* IndexModel::find_topic(const std::string& self) const {
    if (self.empty()) return nullptr;
    for (const IndexTopic& t : topics)
        if (t.self == self) return &t;
    return nullptr;
}

std::string IndexModel::topic_path(const IndexTopic& topic) const {
    std::vector<const IndexTopic*> chain{&topic};
    // A parent always stands before its child, so the walk ends.
    for (std::size_t p = topic.parent; p != kNoTopic && p < topics.size(); p = topics[p].parent)
        chain.push_back(&topics[p]);
    std::string path;
    for (auto t = chain.rbegin(); t != chain.rend(); ++t) {
        if (!path.empty()) path += "\xE2\x80\xBA";
        path += (*t)->name;
    }
    return path;
}

IndexModel read_index_model(DocModel& model, bool with_page_references) {
    IndexModel out;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return out;
    for (const svgscene::Node& child : root->children)
        if (named(child, "Index")) read_topics(child, out);
    if (!with_page_references) return out;
    for (const StoryModel& story : model.stories()) {
        const svgscene::Node* element = story.node();
        if (!element) continue;
        ++out.stories_scanned;
        collect_page_references(*element, story.part, element->attr("Self"), out);
    }
    return out;
}

}  // namespace idml
