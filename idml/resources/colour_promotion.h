#pragma once
// Plans "Add All Unused Colors": which unnamed colours that the document uses become named
// swatches, under which standard names, and which further unnamed colours merge into each.
// Only reads; the swatch command writes the proposals.

#include <cstdint>
#include <string>
#include <vector>

namespace idml {

class DocModel;
class ReferenceIndex;

struct UnnamedColorProposal {
    std::string self;
    std::string name;
    std::string color;  // display colour #rrggbb
    std::int64_t uses = 0;  // references to the Self, colour-group entries not counted
    std::vector<std::string> also;  // further unnamed colours with the same colour key
};

[[nodiscard]] std::vector<UnnamedColorProposal> propose_unnamed_colors(DocModel& model);
[[nodiscard]] std::vector<UnnamedColorProposal> plan_unnamed_color_promotion(
    DocModel& model, const ReferenceIndex& index);

}  // namespace idml
