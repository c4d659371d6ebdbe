// Resolution of paragraphs and runs through the installed style memo.
#include "text/story/memo_resolution.h"

#include "text/story/character_attrs.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

ResolvedParaAttrs memo_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                  const PartNodeRef& character, double size) {
    StyleMemo* memo = installed_style_memo_for(model, paragraph.part);
    if (!memo) return resolve_para_attrs(model, paragraph, character, size);
    const ParaAttrsKey key(paragraph, character, size);
    if (const auto it = memo->para_attrs.find(key); it != memo->para_attrs.end()) return it->second;
    ResolvedParaAttrs r = resolve_para_attrs(model, paragraph, character, size);
    memo->para_attrs.emplace(key, r);
    return r;
}

ResolvedTextAttrs memo_text_attrs(DocModel& model, const PartNodeRef& paragraph,
                                  const PartNodeRef& character, const std::string& extra_style) {
    StyleMemo* memo = installed_style_memo_for(model, paragraph.part);
    if (!memo) {
        StyleMemo own;
        own.rebind(&model, paragraph.part);
        own.prime();
        return resolve_text_attrs(model, own.text_preferences, paragraph, character, extra_style,
                                  &own);
    }
    RunAttrsKey key{paragraph, character, extra_style};
    if (const auto it = memo->run_attrs.find(key); it != memo->run_attrs.end()) return it->second;
    ResolvedTextAttrs r = resolve_text_attrs(model, memo->text_preferences, paragraph, character,
                                             extra_style, memo);
    memo->run_attrs.emplace(std::move(key), r);
    return r;
}

}  // namespace idml::proxy
