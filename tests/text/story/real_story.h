#pragma once
// One story of one real IDML document opened for an acceptance test: its model, its Story and
// the paragraph ranges of its flattened text blocks in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/story/flat_blocks.h"

namespace qv::test {

struct RealStory {
    std::unique_ptr<idml::PackageScene> package;
    std::unique_ptr<idml::DocModel> model;
    idml::StoryModel story;
    std::vector<idml::PartNodeRef> paragraphs;

    // False when the document is not here; a story it lacks fails the test.
    bool open(const std::string& file, const std::string& self) {
        const std::string dir = real_idml_dir();
        const std::string path = dir + "/" + file;
        if (dir.empty() || !std::filesystem::exists(path)) return false;
        package = std::make_unique<idml::PackageScene>();
        EXPECT_TRUE(package->load(read_file(path)).ok);
        model = std::make_unique<idml::DocModel>(package.get());
        story = model->story_by_self(self);
        EXPECT_NE(story.node(), nullptr) << self;
        if (!story.node()) return true;
        idml::StoryLedger ledger;
        for (const auto& block : idml::proxy::text_detail::flatten_blocks(*story.node(), ledger))
            for (const auto& paragraph : block.paragraphs)
                paragraphs.push_back({story.part, paragraph.paragraph_range});
        return true;
    }
};

}  // namespace qv::test
