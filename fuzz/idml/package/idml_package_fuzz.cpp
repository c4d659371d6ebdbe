// Fuzz target for the whole package path a user takes: open the bytes, edit one attribute of the
// designmap through a transaction, save, and open the saved bytes again. Opening gives a package
// or a clean error; a package that saves must reopen with the edit in place.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

const svgscene::Node* first_element(const svgscene::Node& root) {
    for (const svgscene::Node& child : root.children)
        if (child.is_element()) return &child;
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    idml::PackageScene package;
    const idml::LoadResult opened = package.load(bytes);
    if (!opened.ok) {
        require(opened.error.rfind("idml: ", 0) == 0);
        return 0;
    }
    require(idml::probe_package(bytes).ok);  // probing is the cheap form of the same rules
    const int designmap = package.table.designmap;
    svgscene::Scene* scene = package.live_scene(designmap);
    require(scene != nullptr);
    const svgscene::Node* top = first_element(scene->document.root);
    if (!top) return 0;
    idml::PackageTransaction txn = package.begin("Fuzz edit");
    txn.set_attr(designmap, top->nid, "QvFuzzMark", std::string("edited"));
    require(package.commit(txn));
    const idml::SerializeResult saved = package.serialize();
    if (!saved.ok) return 0;  // e.g. entry names that may not be written
    idml::PackageScene reopened;
    const idml::LoadResult again = reopened.load(saved.bytes);
    require(again.ok);
    const svgscene::Node* root = reopened.root(reopened.table.designmap);
    require(root != nullptr);
    const svgscene::Node* edited = first_element(*root);
    require(edited && edited->attr("QvFuzzMark") == "edited");
    return 0;
}
