// Reading the document's text preferences.
#include "text/story/style_memo.h"

#include "text/story/story_numbers.h"

namespace idml {

TextPreferences read_text_preference(DocModel& model) {
    TextPreferences p;
    const svgscene::Node* e = model.preference("TextPreference");
    if (!e) return p;
    const auto read = [&](const char* name, double& member) {
        if (const svgscene::AttrValue v = e->attr_opt(name); v.present)
            member = proxy::number_or(v.value, member);
    };
    read("SuperscriptSize", p.superscript_size);
    read("SuperscriptPosition", p.superscript_position);
    read("SubscriptSize", p.subscript_size);
    read("SubscriptPosition", p.subscript_position);
    read("SmallCap", p.small_cap);
    return p;
}

}  // namespace idml
