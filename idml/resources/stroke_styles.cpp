// Stroke styles of the document and the built-in patterns.
#include "idml/resources/stroke_styles.h"

#include "idml/model/doc_model.h"

namespace idml {

namespace {

constexpr BuiltinStrokeKind kStriped = BuiltinStrokeKind::striped;
constexpr BuiltinStrokeKind kDotted = BuiltinStrokeKind::dotted;
constexpr BuiltinStrokeKind kDashed = BuiltinStrokeKind::dashed;

const BuiltinStrokeStyle kBuiltins[] = {
    {"StrokeStyle/$ID/Triple_Stroke", kStriped, 6,
     {0, 100.0 / 6, 250.0 / 6, 350.0 / 6, 500.0 / 6, 100}},
    {"StrokeStyle/$ID/ThickThinThick", kStriped, 6,
     {0, 200.0 / 7, 300.0 / 7, 400.0 / 7, 500.0 / 7, 100}},
    {"StrokeStyle/$ID/ThinThickThin", kStriped, 6,
     {0, 100.0 / 7, 250.0 / 7, 450.0 / 7, 600.0 / 7, 100}},
    {"StrokeStyle/$ID/ThickThick", kStriped, 4, {0, 100.0 / 3, 200.0 / 3, 100, 0, 0}},
    {"StrokeStyle/$ID/ThickThin", kStriped, 4, {0, 50, 250.0 / 3, 100, 0, 0}},
    {"StrokeStyle/$ID/ThinThick", kStriped, 4, {0, 50.0 / 3, 50, 100, 0, 0}},
    {"StrokeStyle/$ID/ThinThin", kStriped, 4, {0, 50.0 / 3, 250.0 / 3, 100, 0, 0}},
    {"StrokeStyle/$ID/Japanese Dots", kDotted, 1, {2, 0, 0, 0, 0, 0}},
    {"StrokeStyle/$ID/Canned Dotted", kDotted, 1, {3, 0, 0, 0, 0, 0}},
    {"StrokeStyle/$ID/Canned Dashed 3x2", kDashed, 2, {3, 2, 0, 0, 0, 0}},
    {"StrokeStyle/$ID/Canned Dashed 4x4", kDashed, 2, {4, 4, 0, 0, 0, 0}},
    {"StrokeStyle/$ID/Dashed", kDashed, 2, {1, 1, 0, 0, 0, 0}},
};

std::string display_name(std::string name) {
    if (name.size() >= 4 && name.compare(0, 4, "$ID/") == 0) name.erase(0, 4);
    if (name == "Triple_Stroke") name = "Triple";
    return name;
}

}  // namespace

const BuiltinStrokeStyle* builtin_stroke_style(const std::string& self) {
    for (const BuiltinStrokeStyle& row : kBuiltins) {
        if (self == row.self) return &row;
    }
    return nullptr;
}

std::vector<StrokeStyleInfo> list_stroke_styles(DocModel& model) {
    std::vector<StrokeStyleInfo> out;
    const std::int32_t part = model.graphic_part();
    const svgscene::Node* root = part < 0 ? nullptr : model.part_root_element(part);
    if (root == nullptr) return out;
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element()) continue;
        const std::string kind(svgscene::local_name(c.name));
        if (kind != "StrokeStyle" && kind != "DashedStrokeStyle" && kind != "DottedStrokeStyle" &&
            kind != "StripedStrokeStyle") {
            continue;
        }
        StrokeStyleInfo info;
        info.self = c.attr("Self");
        info.name = display_name(c.attr("Name"));
        info.kind = kind;
        info.drawn = kind != "StrokeStyle" || info.self == "StrokeStyle/$ID/Solid" ||
                     builtin_stroke_style(info.self) != nullptr;
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace idml
