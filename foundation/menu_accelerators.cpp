#include "foundation/menu_accelerators.h"

#include "foundation/menu_table.h"

namespace qv {

std::unique_ptr<platform::AcceleratorTable> build_accelerator_table(
    platform::AcceleratorTable::Handler handler) {
    std::vector<platform::Accelerator> entries;
    for (const AcceleratorEntry& entry : menu_accelerator_entries())
        entries.push_back({entry.chord.key, entry.chord.ctrl, entry.chord.alt, entry.chord.shift,
                           entry.command});
    return platform::AcceleratorTable::create(entries, std::move(handler));
}

}  // namespace qv
