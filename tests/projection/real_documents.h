#pragma once
// The real IDML documents as the projection's acceptance tests open them: the walk over each
// file that the package store opens, with its name (as a trace) and a model over it, and one
// named document with its model.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

// Calls fn(name, model) for every ".idml" file of `dir` that opens; returns how many did.
template <class Fn>
std::size_t for_each_real_document(const std::string& dir, Fn&& fn) {
    std::size_t opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".idml") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        idml::PackageScene package;
        if (!package.load(read_file(entry.path().string())).ok) continue;
        ++opened;
        idml::DocModel model(&package);
        fn(name, package, model);
    }
    return opened;
}

// A real document opened with its model; the model keeps a pointer to the package.
struct OpenedDocument {
    idml::PackageScene package;
    std::unique_ptr<idml::DocModel> model;
};

// The named file of the real documents, or null when the folder or the file is absent or the
// package does not open.
inline std::unique_ptr<OpenedDocument> open_real_document(const std::string& name) {
    const std::string dir = real_idml_dir();
    if (dir.empty()) return nullptr;
    const std::string path = dir + "/" + name;
    if (!std::filesystem::exists(path)) return nullptr;
    auto opened = std::make_unique<OpenedDocument>();
    if (!opened->package.load(read_file(path)).ok) return nullptr;
    opened->model = std::make_unique<idml::DocModel>(&opened->package);
    return opened;
}

}  // namespace qv::test
