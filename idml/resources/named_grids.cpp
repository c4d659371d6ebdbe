// Named grids, applying one to a story, and the frame grid font.
#include "idml/resources/named_grids.h"

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/document_languages.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

struct StoryRef {
    int part = -1;
    const svgscene::Node* story = nullptr;
};

// The story with that Self among the stories designmap.xml names, in designmap order.
StoryRef find_story(DocModel& model, const std::string& self) {
    const svgscene::Node* designmap = model.designmap_root();
    if (!designmap || self.empty()) return {};
    for (const svgscene::Node& ref : designmap->children) {
        if (!ref.is_element() || svgscene::local_name(ref.name) != "Story") continue;
        const int index = model.package_scene()->part_index(ref.attr("src"));
        const svgscene::Node* root = model.part_root_element(index);
        if (!root) continue;
        // The part's root is the idPkg:Story wrapper (local name "Story" too); the story is
        // its Story child.
        const svgscene::Node* story = child_named(*root, "Story");
        if (!story && root->name == "Story") story = root;
        if (story && story->attr("Self") == self) return {index, story};
    }
    return {};
}

// A style's own value of a property: the attribute, else the text of the <Properties> child.
std::string own_value(const svgscene::Node& style, const std::string& name) {
    std::string value = style.attr(name);
    if (value.empty()) {
        if (const svgscene::Node* properties = child_named(style, "Properties")) {
            if (const svgscene::Node* p = child_named(*properties, name)) value = direct_text(*p);
        }
    }
    return value;
}

// The style element with that Self in Resources/Styles.xml; null when none.
const svgscene::Node* find_style(DocModel& model, const std::string& self) {
    const svgscene::Node* root = model.part_root_element(model.styles_part());
    if (!root || self.empty()) return nullptr;
    const svgscene::Node* found = nullptr;
    root->for_each_element([&](const svgscene::Node& n) {
        if (!found && n.attr("Self") == self) found = &n;
    });
    return found;
}

// The value a style gives a property, following BasedOn (a bounded walk: chains may loop).
std::string effective_style_value(DocModel& model, const std::string& style_self,
                                  const std::string& name) {
    std::string self = style_self;
    for (int depth = 0; depth < 64 && !self.empty(); ++depth) {
        const svgscene::Node* style = find_style(model, self);
        if (!style) return {};
        const std::string value = own_value(*style, name);
        if (!value.empty()) return value;
        self = own_value(*style, "BasedOn");
    }
    return {};
}

// The range's own font: its FontStyle attribute and the <AppliedFont> inside its <Properties>.
void apply_range(DocModel& model, const svgscene::Node& range, const char* style_attr,
                 std::string& font, std::string& style) {
    const auto take = [](std::string& into, const std::string& value) {
        if (!value.empty()) into = value;
    };
    const std::string applied = range.attr(style_attr);
    take(font, effective_style_value(model, applied, "AppliedFont"));
    take(style, effective_style_value(model, applied, "FontStyle"));
    take(style, range.attr("FontStyle"));
    if (const svgscene::Node* properties = child_named(range, "Properties")) {
        if (const svgscene::Node* f = child_named(*properties, "AppliedFont")) {
            take(font, direct_text(*f));
        }
    }
}

bool has_content_text(const svgscene::Node& range) {
    for (const svgscene::Node& child : range.children) {
        if (child.is_element() && svgscene::local_name(child.name) == "Content" &&
            !direct_text(child).empty()) {
            return true;
        }
    }
    return false;
}

// A grid font style without its "$ID/" prefix; a bare "$ID/" names no style and is kept whole,
// so the caller still sees what the file said.
std::string font_style_name(const std::string& text) {
    return text.size() > 4 && text.rfind("$ID/", 0) == 0 ? text.substr(4) : text;
}

}  // namespace

std::vector<NamedGridInfo> named_grids(DocModel& model) {
    std::vector<NamedGridInfo> grids;
    const svgscene::Node* root = model.designmap_root();
    if (!root) return grids;
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "NamedGrid") continue;
        grids.push_back({child.attr("Self"), child.attr("Name"),
                         read_grid_child(child, "GridDataInformation")});
    }
    return grids;
}

std::optional<NamedGridInfo> find_named_grid(const std::vector<NamedGridInfo>& grids,
                                             const std::string& reference) {
    if (reference.empty() || reference == "n") return std::nullopt;
    for (const NamedGridInfo& g : grids) {
        if (g.Self == reference) return g;
    }
    for (const NamedGridInfo& g : grids) {
        if (g.Name == reference) return g;
    }
    return std::nullopt;
}

std::string applied_named_grid(const svgscene::Node& story) {
    return story.attr("AppliedNamedGrid");
}

PrefEditResult named_grid_apply(PackageScene& package, const std::string& story_self,
                                const std::string& reference, const std::string& label) {
    DocModel model(&package);
    std::string value = reference.empty() ? "n" : reference;
    if (value != "n") {
        const auto grid = find_named_grid(named_grids(model), value);
        if (!grid) {
            return PrefEditResult::refused("idml: no <NamedGrid> in this document answers to \"" +
                                           reference +
                                           "\" \u2014 refused rather than pointed at nothing");
        }
        value = grid->Self;
    }
    const StoryRef story = find_story(model, story_self);
    if (!story.story) {
        return PrefEditResult::refused("idml: no <Story> named " + story_self +
                                       " in this document");
    }
    const std::uint64_t story_id = story.story->nid;
    PackageTransaction txn = package.begin(label.empty() ? "Apply Named Grid" : label);
    const svgscene::Node* node = package.find_node(story.part, story_id);
    if (node) set_attr_if_changed(txn, story.part, *node, "AppliedNamedGrid", value);
    return commit_pref_edit(package, txn, "idml: this story already uses that named grid");
}

GridFontChoice frame_grid_font(DocModel& model, const svgscene::Node& frame) {
    const GridDataInfo own = read_grid_child(frame, "GridDataInformation");
    if (own.present && !own.AppliedFont.empty()) {
        return {own.AppliedFont, font_style_name(own.FontStyle), "TextFrame"};
    }
    const StoryRef story = find_story(model, frame.attr("ParentStory"));
    if (story.story) {
        const svgscene::Node* paragraph = nullptr;
        const svgscene::Node* character = nullptr;
        const svgscene::Node* first_paragraph = nullptr;
        const svgscene::Node* first_character_paragraph = nullptr;
        const svgscene::Node* first_character = nullptr;
        for (const svgscene::Node& p : story.story->children) {
            if (!p.is_element() || svgscene::local_name(p.name) != "ParagraphStyleRange") continue;
            if (!first_paragraph) first_paragraph = &p;
            for (const svgscene::Node& c : p.children) {
                if (!c.is_element() || svgscene::local_name(c.name) != "CharacterStyleRange") {
                    continue;
                }
                if (!first_character) first_character = &c, first_character_paragraph = &p;
                if (has_content_text(c)) {
                    character = &c, paragraph = &p;
                    break;
                }
            }
            if (character) break;
        }
        if (!character) character = first_character, paragraph = first_character_paragraph;
        if (!paragraph) paragraph = first_paragraph;
        std::string font, style;
        if (paragraph) apply_range(model, *paragraph, "AppliedParagraphStyle", font, style);
        if (character) apply_range(model, *character, "AppliedCharacterStyle", font, style);
        if (!font.empty()) return {font, font_style_name(style), "Story"};
    }
    const GridDataInfo story_grid = read_story_grid_preference(model);
    if (story_grid.present && !story_grid.AppliedFont.empty()) {
        return {story_grid.AppliedFont, font_style_name(story_grid.FontStyle),
                "StoryGridDataInformation"};
    }
    return {};
}

}  // namespace idml
