#pragma once
// Opening real documents for story layout tests: the shaping measure over the test fonts and
// the package and model of one file of the real-document folder, absent when it is not there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace qv::test {

struct RealLayoutDocuments {
    struct Opened {
        std::unique_ptr<idml::PackageScene> package;
        std::unique_ptr<idml::DocModel> model;
    };

    RealLayoutDocuments() {
        use_test_fontconfig();
        engine = std::make_unique<svgscene::TextEngine>();
        if (engine->is_usable()) measure = svgscene::area_measure_with(engine.get());
    }

    static std::optional<Opened> open(const std::string& file) {
        const std::string dir = real_idml_dir();
        if (dir.empty() || !std::filesystem::exists(dir + "/" + file)) return std::nullopt;
        Opened opened;
        opened.package = std::make_unique<idml::PackageScene>();
        if (!opened.package->load(read_file(dir + "/" + file)).ok) return std::nullopt;
        opened.model = std::make_unique<idml::DocModel>(opened.package.get());
        return opened;
    }

    std::unique_ptr<svgscene::TextEngine> engine;
    svgscene::AreaMeasureFn measure;
};

}  // namespace qv::test
