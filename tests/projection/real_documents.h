#pragma once
// The walk of the real IDML documents that the projection's acceptance tests share: each file
// that the package store opens, with its name (as a trace) and a model over it.

#include <gtest/gtest.h>

#include <filesystem>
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

}  // namespace qv::test
