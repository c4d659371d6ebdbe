// The projector's text variable table, the document path it shows in file-name variables, the
// value of an instance where it stands, running headers and data-merge fields (members of
// ProxyProjector).
#include "document_ops/merge_conditions/merge_fields.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/long_documents/text_variable_text.h"
#include "projection/spreads/proxy_projector.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

const TextVariableDefinition* TextVariableTable::find(const std::string& self) const {
    if (self.empty()) return nullptr;
    for (const TextVariableDefinition& d : definitions)
        if (d.Self == self) return &d;
    return nullptr;
}

const TextVariableTable& ProxyProjector::ensure_text_variables(DocModel& model) {
    return long_document_tables().text_variables.get(model, [](DocModel& m) {
        TextVariableTable table;
        table.definitions = read_text_variables(m);
        table.times = document_times(m);
        return table;
    });
}

void ProxyProjector::set_document_path(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        document_folder.clear();
        document_file_name = path;
    } else {
        document_folder = path.substr(0, slash);
        document_file_name = path.substr(slash + 1);
    }
}

}  // namespace idml::proxy

namespace idml::proxy {

namespace {

// The page name of the destination of the cross-reference whose source spans `offset`.
std::string xref_page_name(ProxyProjector& projector, DocModel& model, const StoryLayout& layout,
                           std::uint64_t offset) {
    for (const StoryMarker& m : layout.markers) {
        if (m.kind != 0 || m.element != "CrossReferenceSource" || offset < m.start ||
            offset >= m.end)
            continue;
        const HyperlinkModel& links = projector.hyperlinks(model);
        const Hyperlink* link = links.hyperlink_for_source(m.self);
        const HyperlinkDestination* destination = link ? links.destination(link->Destination) : nullptr;
        return destination ? projector.destination_page_name(model, *destination) : std::string{};
    }
    return {};
}

}  // namespace

StoryLayoutLookup ProxyProjector::laid_out_stories() const {
    return [this](const std::string& self) -> const StoryLayout* {
        const StoryLayout* layout = story_layout(self);
        return layout && layout->composed ? layout : nullptr;
    };
}

std::string ProxyProjector::text_variable_text(DocModel& model, const PageItemModel& frame,
                                               const TextVariableMark& instance,
                                               const StoryLayout* layout) {
    const TextVariableTable& table = ensure_text_variables(model);
    if (!table.find(instance.associated_variable)) return instance.result_text;
    TextVariablePlace place;
    place.page = page_of_frame(model, frame);
    place.spread = current_spread_;
    place.file_name = document_file_name;
    place.folder = document_folder;
    if (layout) place.xref_page_name = xref_page_name(*this, model, *layout, instance.offset);
    return text_variable_value(model, table, instance.associated_variable, instance.result_text,
                               place, laid_out_stories());
}

std::string ProxyProjector::text_variable_text_at(DocModel& model, const std::string& story_self,
                                                  std::uint64_t offset) {
    const StoryLayout* layout = story_layout(story_self);
    if (!layout || !layout->composed) return {};
    const TextVariableMark* instance = nullptr;
    for (const TextVariableMark& v : layout->text_variables)
        if (v.offset == offset) {
            instance = &v;
            break;
        }
    const FrameLayout* frame = nullptr;
    for (const FrameLayout& f : layout->frames)
        if (f.text_start <= offset && offset < f.text_start + f.length()) {
            frame = &f;
            break;
        }
    if (!instance || !frame) return {};
    const PartNodeRef ref = model.find_self_checked(frame->frame_self);
    if (!model.resolve(ref)) return {};
    const PageItemModel frame_item(&model, ref.part, ref.node);
    // The value is computed as the frame's own spread would show it, then the projection's
    // place is put back.
    const PageItemModel saved_spread = current_spread_;
    const std::string saved_master = master_context_page;
    current_spread_ = {};
    for (const SpreadModel& spread : model.spreads())
        if (spread.part == frame_item.part && spread.resolves()) {
            current_spread_ = spread;
            break;
        }
    master_context_page.clear();
    std::string text = text_variable_text(model, frame_item, *instance, layout);
    current_spread_ = saved_spread;
    master_context_page = saved_master;
    return text;
}

std::string ProxyProjector::running_header_for(DocModel& model, const PageModel& page,
                                               const std::string& style_name, bool paragraph_mode,
                                               bool last_on_page, bool& resolved) {
    const RunningHeaderQuery query{style_name, paragraph_mode, last_on_page};
    return running_header_on_page(model, page, current_spread_, query, laid_out_stories(), resolved);
}

std::string ProxyProjector::data_merge_field_text(const std::string& name) const {
    if (!data_merge_preview) return "<<" + name + ">>";
    for (const auto& [field, value] : data_merge_record)
        if (field == name || (field.size() == name.size() + 1 && field[0] == '@' &&
                              field.compare(1, std::string::npos, name) == 0))
            return value;
    return {};
}

std::string ProxyProjector::substitute_merge_fields(const std::string& text) const {
    if (!data_merge_preview || data_merge_record.empty() || text.size() <= 4 ||
        text.find("<<") == std::string::npos)
        return text;
    std::vector<std::string> names;
    for (const auto& field : data_merge_record)
        names.push_back(!field.first.empty() && field.first[0] == '@' ? field.first.substr(1)
                                                                      : field.first);
    const std::vector<MergeFieldOccurrence> found = find_merge_fields(text, names);
    if (found.empty()) return text;
    std::string out;
    std::size_t at = 0;
    for (const MergeFieldOccurrence& o : found) {
        out.append(text, at, o.position - at);
        out += data_merge_field_text(o.name);
        at = o.position + o.length;
    }
    out.append(text, at, std::string::npos);
    return out;
}

}  // namespace idml::proxy
