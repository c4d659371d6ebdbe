// The text of a cross-reference source from the projector's hyperlink model (a member of
// ProxyProjector).
#include "projection/long_documents/cross_reference_text.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

std::string ProxyProjector::cross_reference_text(DocModel& model, const std::string& source_self) {
    const HyperlinkModel& links = hyperlinks(model);
    const HyperlinkSource* source = links.source(source_self);
    if (!source || source->kind != 3) return {};
    const CrossReferenceFormat* format = links.format(source->AppliedFormat);
    if (!format) return {};
    CrossReferenceContext context;
    context.file_name = document_file_name;
    const Hyperlink* link = links.hyperlink_for_source(source->Self);
    if (const HyperlinkDestination* destination = link ? links.destination(link->Destination) : nullptr) {
        context.destination_name = destination->Name;
        context.page_name = destination_page_name(model, *destination);
        if (destination->kind == 4 || destination->kind == 5)
            if (const StoryLayout* layout = story_layout(destination->story))
                for (const StoryMarker& anchor : layout->markers)
                    if (anchor.node == destination->anchor_key) {
                        fill_paragraph_context(*layout, anchor.start, context);
                        break;
                    }
    }
    return cross_reference_format_text(*format, context);
}

}  // namespace idml::proxy
