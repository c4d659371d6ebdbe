// Resolution of paragraphs and runs through a style memo.
#include "text/story/memo_resolution.h"

#include <optional>

#include "text/story/character_attrs.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

PartNodeRef ref_in(const StyleMemo& memo, std::uint64_t node) {
    return node == 0 ? PartNodeRef{} : PartNodeRef{memo.story_part, node};
}

}  // namespace

ResolvedTextAttrs resolve_run_through(StyleMemo& memo, bool use, std::uint64_t paragraph,
                                      std::uint64_t character, const std::string& extra_style,
                                      bool& missed) {
    missed = false;
    RunAttrsKey key;
    if (use) {
        key = {memo.context_key(paragraph), memo.context_key(character), extra_style};
        if (const auto it = memo.run_attrs.find(key); it != memo.run_attrs.end()) return it->second;
    }
    missed = true;
    ResolvedTextAttrs r =
        resolve_text_attrs(*memo.model, memo.text_preferences, ref_in(memo, paragraph),
                           ref_in(memo, character), extra_style, &memo);
    if (use) memo.run_attrs.emplace(std::move(key), r);
    return r;
}

ResolvedParaAttrs resolve_paragraph_through(StyleMemo& memo, bool use, std::uint64_t paragraph,
                                            std::uint64_t character, double size, bool& missed) {
    missed = false;
    std::optional<ParaAttrsKey> key;
    if (use) {
        key.emplace(memo.context_key(paragraph), memo.context_key(character), size);
        if (const auto it = memo.para_attrs.find(*key); it != memo.para_attrs.end())
            return it->second;
    }
    missed = true;
    ResolvedParaAttrs r =
        resolve_para_attrs(*memo.model, ref_in(memo, paragraph), ref_in(memo, character), size);
    if (key) memo.para_attrs.emplace(*key, r);
    return r;
}

ResolvedParaAttrs memo_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                  const PartNodeRef& character, double size) {
    StyleMemo* memo = installed_style_memo_for(model, paragraph.part);
    if (!memo || (character.node != 0 && character.part != paragraph.part))
        return resolve_para_attrs(model, paragraph, character, size);
    bool missed = false;
    return resolve_paragraph_through(*memo, true, paragraph.node, character.node, size, missed);
}

ResolvedTextAttrs memo_text_attrs(DocModel& model, const PartNodeRef& paragraph,
                                  const PartNodeRef& character, const std::string& extra_style) {
    StyleMemo* memo = installed_style_memo_for(model, paragraph.part);
    if (!memo || (character.node != 0 && character.part != paragraph.part)) {
        StyleMemo own;
        own.rebind(&model, paragraph.part);
        own.prime();
        return resolve_text_attrs(model, own.text_preferences, paragraph, character, extra_style,
                                  &own);
    }
    bool missed = false;
    return resolve_run_through(*memo, true, paragraph.node, character.node, extra_style, missed);
}

}  // namespace idml::proxy
