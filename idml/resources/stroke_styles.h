#pragma once
// The document's stroke styles with whether the program draws each, and the table of built-in
// dashed, dotted and striped stroke styles that the stroke projection looks up by Self.

#include <string>
#include <vector>

namespace idml {

class DocModel;

struct StrokeStyleInfo {
    std::string self;
    std::string name;  // for display: without a leading "$ID/"; Triple_Stroke shows as Triple
    std::string kind;  // StrokeStyle, DashedStrokeStyle, DottedStrokeStyle or StripedStrokeStyle
    bool drawn = false;
};

enum class BuiltinStrokeKind : int { dashed = 0, dotted = 1, striped = 2 };

// Dashed and dotted values are lengths in stroke weights; striped values are stripe edges across
// the stroke in percent of its weight, taken in pairs.
struct BuiltinStrokeStyle {
    const char* self;
    BuiltinStrokeKind kind;
    int count;
    double values[6];
};

// The built-in row for exactly that Self; null when none (the solid style has none).
[[nodiscard]] const BuiltinStrokeStyle* builtin_stroke_style(const std::string& self);
[[nodiscard]] std::vector<StrokeStyleInfo> list_stroke_styles(DocModel& model);

}  // namespace idml
