// The style memo, the thread's memo slots and the scope that installs a memo.
#include "text/story/style_memo.h"

#include "text/story/composite_fonts.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

namespace {

thread_local StyleMemo* t_installed = nullptr;
thread_local StyleMemo* t_designated = nullptr;

}  // namespace

void StyleMemo::rebind(DocModel* to_model, std::int32_t to_story_part) {
    model = to_model;
    model_serial = to_model ? to_model->serial() : 0;
    story_part = to_story_part;
    primed = false;
    text_preferences = TextPreferences{};
    font_plans.clear();
    node_keys.clear();
    signature_keys.clear();
    run_attrs.clear();
    para_attrs.clear();
    plans_by_family.clear();
    grep_checks.clear();
    frame_options.reset();
    frame_stories.reset();
    frame_bounds.reset();
}

void StyleMemo::prime() {
    if (primed || !model) return;
    text_preferences = read_text_preference(*model);
    font_plans = idml::proxy::composite_font_plans(*model);
    primed = true;
}

std::uint64_t StyleMemo::context_key(std::uint64_t node) {
    if (node == 0 || !model) return 0;
    if (const auto it = node_keys.find(node); it != node_keys.end()) return it->second;
    const svgscene::Node* element = model->resolve({story_part, node});
    if (!element) return 0;
    // Built from each attribute's current text: an edited attribute keeps its source bytes
    // beside its new value, and a key from those bytes would answer the old formatting.
    std::string signature = "<" + element->name;
    for (const svgscene::Attribute& attribute : element->attrs) attribute.write_xml(signature);
    signature += ">";
    if (const svgscene::Node* properties = child_by_tag(element, "Properties"))
        properties->write_xml(signature);
    const auto known = signature_keys.emplace(std::move(signature), signature_keys.size() + 1);
    node_keys.emplace(node, known.first->second);
    return known.first->second;
}

StyleMemo* installed_style_memo() { return t_installed; }

StyleMemo* installed_style_memo_for(DocModel& model, std::int32_t story_part) {
    StyleMemo* memo = t_installed;
    if (!memo || !memo->bound_to(&model, story_part)) return nullptr;
    memo->prime();
    return memo;
}

StyleMemo* designated_style_memo() { return t_designated; }

DesignatedMemoSwap::DesignatedMemoSwap(StyleMemo* memo) : previous_(t_designated) {
    t_designated = memo;
}

DesignatedMemoSwap::~DesignatedMemoSwap() { t_designated = previous_; }

StyleMemo* swap_style_memo(StyleMemo* memo) {
    StyleMemo* previous = t_designated;
    t_designated = memo;
    return previous;
}

void restore_style_memo(StyleMemo* previous) { t_designated = previous; }

std::shared_ptr<StyleMemo> make_style_memo() { return std::make_shared<StyleMemo>(); }

StyleMemoScope::StyleMemoScope(DocModel& model, std::int32_t story_part) {
    if (t_installed) return;
    StyleMemo* memo = t_designated;
    if (!memo) {
        own_ = std::make_unique<StyleMemo>();
        memo = own_.get();
    }
    if (memo->bound_to(&model, story_part)) memo->node_keys.clear();
    else memo->rebind(&model, story_part);
    t_installed = memo;
    installed_ = true;
}

StyleMemoScope::~StyleMemoScope() {
    if (installed_) t_installed = nullptr;
}

}  // namespace idml::proxy
