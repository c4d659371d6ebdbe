#include "projection/long_documents/special_characters.h"

#include "idml/model/story_text.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

template <class Marks>
const auto* mark_at(const Marks& marks, std::uint64_t offset) {
    for (const auto& m : marks)
        if (m.offset == offset) return &m;
    return static_cast<const typename Marks::value_type*>(nullptr);
}

// Footnote references, text variables and data-merge fields become their texts; one that the
// layout does not list is dropped.
std::string resolve_listed(const MarkerContext& context, const std::string& text,
                           std::uint64_t offset) {
    const StoryLayout& layout = *context.layout;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const MarkerKind kind = marker_at(text, i, length);
        if (kind != kMarkerFootnote && kind != kMarkerTextVariable && kind != kMarkerDataMerge) {
            const std::size_t n = kind == kMarkerNone ? 1 : length;
            out.append(text, i, n);
            i += n;
            continue;
        }
        const std::uint64_t at = offset + i;
        if (kind == kMarkerFootnote) {
            if (const FootnoteLayout* f = mark_at(layout.footnotes, at)) out += f->reference_marker;
        } else if (kind == kMarkerTextVariable) {
            if (const TextVariableMark* v = mark_at(layout.text_variables, at))
                out += context.projector->text_variable_text(*context.model, context.frame, *v,
                                                             context.layout);
        } else if (const MergeFieldMark* m = mark_at(layout.merge_fields, at)) {
            out += context.projector->data_merge_field_text(m->field);
        }
        i += length;
    }
    return out;
}

bool contains_kind(const std::string& text, MarkerKind wanted) {
    return text.find(marker_placeholder(wanted)) != std::string::npos;
}

}  // namespace

std::string resolve_special_characters(const MarkerContext& context, const std::string& text,
                                       std::uint64_t offset) {
    if (!has_marker(text)) return text;
    const StoryLayout* layout = context.layout;
    const bool listed = layout && context.projector && context.model &&
                        (!layout->footnotes.empty() || !layout->text_variables.empty() ||
                         !layout->merge_fields.empty());
    std::string resolved = listed ? resolve_listed(context, text, offset) : text;
    MarkerContext::Lazy& lazy = *context.lazy;
    if (context.projector && context.model) {
        ProxyProjector& projector = *context.projector;
        DocModel& model = *context.model;
        if (!lazy.next_done && contains_kind(resolved, kMarkerNextPage)) {
            lazy.next = projector.next_page_name(model, context.frame);
            lazy.next_done = true;
        }
        if (!lazy.previous_done && contains_kind(resolved, kMarkerPreviousPage)) {
            lazy.previous = projector.previous_page_name(model, context.frame);
            lazy.previous_done = true;
        }
        if (!lazy.section_done && contains_kind(resolved, kMarkerSection)) {
            const PageModel page = projector.page_of_frame(model, context.frame);
            if (page.resolves())
                if (const PageItemModel section = model.section_of_page(page); section.resolves())
                    lazy.section = section.attr("Marker");
            lazy.section_done = true;
        }
    }
    const std::string current = context.page_name.empty() ? "#" : context.page_name;
    std::string shown = substitute_page_markers(resolved, current,
                                                lazy.next.empty() ? current : lazy.next,
                                                lazy.previous.empty() ? current : lazy.previous,
                                                lazy.section);
    if (context.projector && context.projector->data_merge_preview)
        shown = context.projector->substitute_merge_fields(shown);
    return shown;
}

}  // namespace idml::proxy
