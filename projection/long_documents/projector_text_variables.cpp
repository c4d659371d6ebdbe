// The projector's text variable table and the document path it shows in file-name variables
// (members of ProxyProjector).
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"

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
