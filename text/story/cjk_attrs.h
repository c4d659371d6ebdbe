#pragma once
// Resolving the Japanese-composition settings of story text from the attribute cascade: the
// ruby, kenten, warichu and tate-chu-yoko attributes of a run with the annotation the composer
// draws, the kinsoku, mojikumi and grid settings of a paragraph with the composer's kinsoku
// rules, and the key=value pairs of a paragraph's CJK text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/story/cjk_list_attrs.h"

namespace idml {

struct KinsokuSetDescription;

// A mojikumi set as the composer needs it. Until the document's mojikumi tables are read every
// set is reported unknown with a zero value, so the composer's built-in spacing applies.
struct MojikumiSetDescription {
    bool known = false;
    std::string report;
    std::uint8_t value[8] = {};
};

[[nodiscard]] MojikumiSetDescription resolve_mojikumi_set(DocModel& model,
                                                          const std::string& name);

}  // namespace idml

namespace idml::proxy {

// A character range with part -1 stands for none.
[[nodiscard]] AnnotAttrs resolve_annot_attrs(DocModel& model, const PartNodeRef& paragraph,
                                             const PartNodeRef& character);
[[nodiscard]] CjkParaAttrs resolve_cjk_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                  const PartNodeRef& character);

// The code point a custom kenten text names under the "Unicode" set: "0x", "0X", "U+" or "u+"
// and hexadecimal digits, else decimal digits; the whole text, 1 to 0x10FFFF. 0 when it names
// none.
[[nodiscard]] std::uint32_t kenten_code_point(const std::string& text);

// The four shared code-point lists of a kinsoku set (only the lists are filled), reused on this
// thread while the same document asks for the same set key again.
[[nodiscard]] svgscene::KinsokuSpec kinsoku_lists_cached(std::uint64_t model_serial,
                                                         const KinsokuSetDescription& set);

// Validates the text as a paragraph CJK text and splits it into trimmed (key, value) pairs.
[[nodiscard]] bool cjk_para_pairs(const std::string& text,
                                  std::vector<std::pair<std::string, std::string>>& pairs,
                                  std::string& failure);

// Appends the ";"-separated "key=value" pieces of a text, each side trimmed; empty pieces are
// skipped.
void split_key_value_pairs(const std::string& text,
                           std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace idml::proxy
