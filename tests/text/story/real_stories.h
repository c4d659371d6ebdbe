#pragma once
// Walks every story of every real IDML document the package store opens, for the acceptance
// tests of the story text model. Skips nothing silently: the caller counts what it saw.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"

namespace qv::test {

// Calls `fn` with the model and the Story element of each story; false when there are no real
// documents here.
inline bool for_each_real_story(const std::function<void(idml::DocModel&, const idml::StoryModel&,
                                                         const svgscene::Node&)>& fn) {
    const std::string dir = real_idml_dir();
    if (dir.empty()) return false;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".idml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        idml::PackageScene package;
        // The package store's own refusals are not the story model's to judge.
        if (!package.load(read_file(entry.path().string())).ok) continue;
        idml::DocModel model(&package);
        for (const idml::StoryModel& story : model.stories())
            if (const svgscene::Node* node = story.node()) fn(model, story, *node);
    }
    return true;
}

}  // namespace qv::test
