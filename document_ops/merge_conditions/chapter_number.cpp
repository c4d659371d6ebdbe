#include "document_ops/merge_conditions/chapter_number.h"

#include "document_ops/index_toc/int_attr.h"
#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/page_number_format.h"
#include "idml/model/style_model.h"

namespace idml {

std::string chapter_number_text(DocModel& model) {
    const svgscene::Node* preference = model.preference("ChapterNumberPreference");
    if (!preference || preference->attr("ChapterNumberSource") != "UserDefined") return {};
    const std::int32_t number = int_attr(*preference, "ChapterNumber", 1);
    std::string format;
    if (const svgscene::Node* f =
            find_child(find_child(preference, "Properties"), "ChapterNumberFormat"))
        format = element_text(*f);
    // A style the numbering does not know is written in decimal.
    return format_page_number(number, format);
}

}  // namespace idml
