#pragma once
// Story u305 of the dimelords example opened for the golden tests of paragraph and run
// resolution: its model and the ranges of its first paragraph and first run.

#include <filesystem>
#include <memory>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/story/flat_blocks.h"

namespace qv::test {

struct RealByline {
    std::unique_ptr<idml::PackageScene> package;
    std::unique_ptr<idml::DocModel> model;
    idml::PartNodeRef paragraph;
    idml::PartNodeRef run;

    // False when the document is not here.
    bool open() {
        const std::string dir = real_idml_dir();
        const std::string path = dir + "/dimelords__idmllib__example.idml";
        if (dir.empty() || !std::filesystem::exists(path)) return false;
        package = std::make_unique<idml::PackageScene>();
        EXPECT_TRUE(package->load(read_file(path)).ok);
        model = std::make_unique<idml::DocModel>(package.get());
        const idml::StoryModel story = model->story_by_self("u305");
        EXPECT_NE(story.node(), nullptr);
        if (!story.node()) return true;
        idml::StoryLedger ledger;
        const auto blocks = idml::proxy::text_detail::flatten_blocks(*story.node(), ledger);
        const auto& first = blocks.at(0).paragraphs.at(0);
        paragraph = {story.part, first.paragraph_range};
        run = {story.part, first.runs.at(0).character_range};
        return true;
    }
};

}  // namespace qv::test
