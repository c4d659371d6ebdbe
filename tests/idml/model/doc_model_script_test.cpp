// Random scripts of commits, undos and redos over a package: after every step each lookup of a
// long-lived model equals that of a model built fresh over the same package, the part edit
// counts of the touched parts moved, and no stamp or count went back.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<const svgscene::Node*> elements_below(const svgscene::Node* top) {
    std::vector<const svgscene::Node*> out;
    if (top) top->for_each_element([&](const svgscene::Node& n) { out.push_back(&n); });
    return out;
}

class Script {
public:
    Script(idml::PackageScene& package, unsigned seed) : package_(package), rng_(seed) {
        model_ = std::make_unique<idml::DocModel>(&package_);
        remember_selfs();
    }

    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const auto invalidations = model_->part_invalidations;
            std::vector<std::uint64_t> stamps;
            for (std::size_t p = 0; p < package_.table.parts.size(); ++p)
                stamps.push_back(model_->layout_stamp(static_cast<int>(p)));
            const std::vector<std::int32_t> parts = step();
            for (const auto& [part, count] : invalidations)
                EXPECT_GE(model_->part_invalidations[part], count) << part;
            for (std::int32_t part : parts)
                EXPECT_GT(model_->part_invalidations[part], invalidations.count(part) ? invalidations.at(part) : 0)
                    << part;
            for (std::size_t p = 0; p < stamps.size(); ++p)
                EXPECT_GE(model_->layout_stamp(static_cast<int>(p)), stamps[p]) << p;
            compare_with_fresh();
            if (::testing::Test::HasFailure()) return;
        }
    }

private:
    idml::PackageScene& package_;
    std::mt19937 rng_;
    std::unique_ptr<idml::DocModel> model_;
    std::set<std::string> selfs_;  // every Self ever seen, removed ones included
    int serial_ = 0;

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

    std::vector<int> usable_parts() {
        std::vector<int> out;
        for (std::size_t p = 0; p < package_.table.parts.size(); ++p)
            if (model_->usable_part(static_cast<int>(p))) out.push_back(static_cast<int>(p));
        return out;
    }

    void remember_selfs() {
        for (int p : usable_parts())
            for (const svgscene::Node* n : elements_below(package_.root(p)))
                if (!n->attr("Self").empty()) selfs_.insert(n->attr("Self"));
    }

    // One random step; the parts the step named (empty when nothing was applied).
    std::vector<std::int32_t> step() {
        const std::size_t kind = pick(10);
        if (kind == 8) return package_.undo() ? package_.history.steps[package_.history.position].parts()
                                              : std::vector<std::int32_t>{};
        if (kind == 9) return package_.redo() ? package_.history.steps[package_.history.position - 1].parts()
                                              : std::vector<std::int32_t>{};
        const std::vector<int> parts = usable_parts();
        const int part = parts[pick(parts.size())];
        // The root element of a part stays: the edits go below it.
        std::vector<const svgscene::Node*> nodes =
            elements_below(svgscene::Node::first_element_child(package_.root(part)));
        if (nodes.size() < 2) return {};
        const std::uint64_t target = nodes[1 + pick(nodes.size() - 1)]->nid;
        const std::uint64_t parent = nodes[pick(nodes.size())]->nid;
        idml::PackageTransaction txn = package_.begin("script");
        switch (kind) {
            case 0:
            case 1: txn.set_attr(part, target, "Name", "n" + std::to_string(++serial_)); break;
            case 2: {
                // A fresh value, or one that some element (maybe in another part) already has.
                auto it = selfs_.begin();
                std::advance(it, static_cast<long>(pick(selfs_.size())));
                const std::string self = pick(2) ? "r" + std::to_string(++serial_) : *it;
                txn.set_attr(part, target, "Self", self);
                selfs_.insert(self);
                break;
            }
            case 3:
            case 4: {
                const std::string self = pick(3) ? "i" + std::to_string(++serial_) : *selfs_.begin();
                auto doc = svgscene::parse_document("<Oval Self=\"" + self + "\"/>");
                (void)txn.insert_node(part, parent, 0, *svgscene::Node::first_element_child(&doc.root));
                selfs_.insert(self);
                break;
            }
            case 5:
            case 6: txn.remove_node(part, target); break;
            default: (void)txn.remove_part(part); break;
        }
        if (!package_.commit(txn)) return {};
        return package_.history.steps[package_.history.position - 1].parts();
    }

    static std::vector<std::pair<int, std::uint64_t>> refs(const std::vector<idml::PageModel>& pages) {
        std::vector<std::pair<int, std::uint64_t>> out;
        for (const auto& p : pages) out.emplace_back(p.part, p.node_id);
        return out;
    }

    void compare_with_fresh() {
        idml::DocModel fresh(&package_);
        for (const std::string& self : selfs_) {
            const idml::PartNodeRef mine = model_->find_self(self);
            ASSERT_EQ(mine, fresh.find_self(self)) << self;
            ASSERT_EQ(model_->resolve(mine), fresh.resolve(mine)) << self;
        }
        ASSERT_EQ(model_->spreads().size(), fresh.spreads().size());
        const auto pages = model_->pages();
        ASSERT_EQ(refs(pages), refs(fresh.pages()));
        for (const auto& page : pages) {
            ASSERT_EQ(model_->page_index(page), fresh.page_index(page));
            ASSERT_EQ(model_->page_name(page), fresh.page_name(page));
        }
        ASSERT_EQ(model_->layers().size(), fresh.layers().size());
    }
};

}  // namespace

TEST(DocModelScript, RandomStepsKeepEveryLookupFresh) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        idml::PackageScene package;
        ASSERT_TRUE(qv::test::modelfx::load(package));
        Script(package, seed).run(60);
        EXPECT_GT(package.history.steps.size(), 20u);  // the script really edited
    }
}

TEST(DocModelScript, RandomStepsOverARealDocument) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real IDML files here";
    idml::PackageScene package;
    ASSERT_TRUE(package
                    .load(qv::test::read_file(
                        dir + "/ElyaConrad__idml__Anuga_2025_Speaker_Template_1080x1350.idml"))
                    .ok);
    Script(package, 7).run(40);
    EXPECT_GT(package.history.steps.size(), 10u);
}
