#pragma once
// A table read from a document and kept until the document changes: the projector's
// long-document tables (bookmarks, hyperlinks and what follows from them) live as long as the
// document, so each is keyed to the package's state and read again once a step moved it.

#include <cstdint>
#include <utility>

#include "idml/model/doc_model.h"

namespace idml::proxy {

// Which document, and how far its package had got, when a table was read.
struct DocumentStateKey {
    std::uint64_t model_serial = 0;
    std::uint64_t revision = 0;             // moves with every committed, undone or redone step
    std::uint64_t structure_generation = 0;  // moves with whole-part changes

    friend bool operator==(const DocumentStateKey&, const DocumentStateKey&) = default;
};

[[nodiscard]] DocumentStateKey document_state_key(const DocModel& model);

// One kept table: `get` reads it on first use and whenever the document's state moved since.
template <class Table>
struct KeptTable {
    bool valid = false;
    DocumentStateKey key;
    Table table;
    std::uint64_t reads = 0;

    template <class Read>
    const Table& get(DocModel& model, Read&& read) {
        const DocumentStateKey now = document_state_key(model);
        if (!valid || !(key == now)) {
            table = std::forward<Read>(read)(model);
            key = now;
            valid = true;
            ++reads;
        }
        return table;
    }
};

}  // namespace idml::proxy
