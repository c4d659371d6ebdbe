#include "projection/long_documents/text_variable_text.h"

#include "document_ops/merge_conditions/chapter_number.h"
#include "projection/long_documents/last_page.h"

namespace idml::proxy {

std::string text_variable_value(DocModel& model, const TextVariableTable& table,
                                const std::string& associated_variable,
                                const std::string& result_text, const TextVariablePlace& place,
                                const StoryLayoutLookup& layouts) {
    const TextVariableDefinition* d = table.find(associated_variable);
    if (!d) return result_text;
    TextVariableContext context;
    context.file_name = place.file_name;
    context.folder = place.folder;
    context.creation_time = table.times.created;
    context.modification_time = table.times.modified;
    switch (d->type) {
        case kChapterNumberVariable: context.chapter_number = chapter_number_text(model); break;
        case kLastPageNumberVariable:
            context.last_page_name = last_page_name(model, d->Scope, place.page);
            break;
        case kMatchCharacterStyleVariable:
        case kMatchParagraphStyleVariable: {
            const RunningHeaderQuery query{d->style_name, d->type == kMatchParagraphStyleVariable,
                                           d->SearchStrategy == "LastOnPage"};
            context.running_header_text = running_header_on_page(
                model, place.page, place.spread, query, layouts, context.running_header);
            break;
        }
        case kXrefPageNumberVariable: context.xref_page_name = place.xref_page_name; break;
        default: break;
    }
    return text_variable_format(*d, context, result_text);
}

}  // namespace idml::proxy
