// Unnamed colour promotion proposals.
#include "idml/resources/colour_promotion.h"

#include <set>
#include <unordered_map>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_list.h"
#include "idml/resources/swatch_match.h"
#include "idml/resources/swatch_match_references.h"
#include "idml/resources/swatch_writers.h"

namespace idml {

namespace {

std::int64_t uses_of(const ReferenceIndex& index, const std::string& self) {
    std::int64_t uses = 0;
    for (const SelfReference& r : index.references_to(self)) {
        if (r.element != "ColorGroupSwatch") ++uses;
    }
    return uses;
}

// The name, or the first free "name N" for N from 2 to 999; empty when all are taken.
std::string free_name(const std::string& name, const std::set<std::string>& in_use) {
    if (in_use.count(name) == 0) return name;
    for (int n = 2; n <= 999; ++n) {
        std::string candidate = name + " " + std::to_string(n);
        if (in_use.count(candidate) == 0) return candidate;
    }
    return {};
}

}  // namespace

std::vector<UnnamedColorProposal> propose_unnamed_colors(DocModel& model) {
    ReferenceIndex index;
    if (model.package_scene() != nullptr) index.rebuild(*model.package_scene());
    return plan_unnamed_color_promotion(model, index);
}

std::vector<UnnamedColorProposal> plan_unnamed_color_promotion(DocModel& model,
                                                               const ReferenceIndex& index) {
    std::vector<UnnamedColorProposal> out;
    const std::int32_t part = model.graphic_part();
    const svgscene::Node* root = part < 0 ? nullptr : model.part_root_element(part);
    if (root == nullptr) return out;
    std::set<std::string> names;
    std::set<std::string> named_keys;
    struct Candidate {
        std::string self;
        std::string key;
        std::string space;
        std::string value;
    };
    std::vector<Candidate> candidates;
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element()) continue;
        const std::string_view kind = svgscene::local_name(c.name);
        if (!is_swatch_kind(kind)) continue;
        const std::string name = c.attr("Name");
        if (!name.empty() && name.rfind("$ID/", 0) != 0) {
            names.insert(name);
            if (kind == "Color" && c.attr("Visible") != "false") named_keys.insert(color_key(c));
        }
        if (kind == "Color" && name == "$ID/" && !c.attr("Self").empty()) {
            candidates.push_back({c.attr("Self"), color_key(c), c.attr("Space"),
                                  c.attr("ColorValue")});
        }
    }
    std::unordered_map<std::string, std::size_t> proposal_of_key;
    for (const Candidate& c : candidates) {
        const std::int64_t uses = uses_of(index, c.self);
        if (uses == 0 || named_keys.count(c.key) != 0) continue;
        const auto earlier = proposal_of_key.find(c.key);
        if (earlier != proposal_of_key.end()) {
            out[earlier->second].also.push_back(c.self);
            continue;
        }
        std::vector<double> values;
        (void)parse_number_list(c.value, values);
        const std::string name = free_name(color_value_name(c.space, values), names);
        if (name.empty()) continue;
        names.insert(name);
        UnnamedColorProposal p;
        p.self = c.self;
        p.name = name;
        bool none = false;
        (void)swatch_rgb(model, c.self, 1, p.color, none);
        p.uses = uses;
        proposal_of_key.emplace(c.key, out.size());
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace idml
