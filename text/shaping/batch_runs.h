#pragma once
// Run iterators over a joined text made of pieces: one inner iterator per piece, so that no run
// crosses a piece boundary and a batch handler can give every run to one piece.

#include <cstddef>
#include <memory>
#include <vector>

#include "gfx/shaper.h"

namespace svgscene {

template <typename Interface>
class BatchRuns : public Interface {
public:
    // `starts` (outlives this): start offset of each piece in the joined text.
    BatchRuns(std::vector<std::unique_ptr<Interface>> inner, const std::vector<std::size_t>* starts)
        : inner_(std::move(inner)), starts_(starts) {}

    void consume() override {
        if (inner_.empty()) return;
        if (index_ < 0) {
            index_ = 0;
        } else if (inner_[std::size_t(index_)]->at_end() &&
                   std::size_t(index_) + 1 < inner_.size()) {
            ++index_;
        }
        Interface& cur = *inner_[std::size_t(index_)];
        cur.consume();
        end_ = cur.end_of_current_run() + (*starts_)[std::size_t(index_)];
    }
    std::size_t end_of_current_run() const override { return end_; }
    bool at_end() const override {
        return index_ >= 0 && std::size_t(index_) + 1 == inner_.size() &&
               inner_[std::size_t(index_)]->at_end();
    }

protected:
    const Interface& current() const { return *inner_[std::size_t(index_ < 0 ? 0 : index_)]; }

private:
    std::vector<std::unique_ptr<Interface>> inner_;
    const std::vector<std::size_t>* starts_;
    long index_ = -1;
    std::size_t end_ = 0;
};

class BatchFontRuns final : public BatchRuns<gfx::FontRunIterator> {
public:
    using BatchRuns::BatchRuns;
    const gfx::Font& current_font() const override { return current().current_font(); }
};

class BatchScriptRuns final : public BatchRuns<gfx::ScriptRunIterator> {
public:
    using BatchRuns::BatchRuns;
    std::uint32_t current_script() const override { return current().current_script(); }
};

}  // namespace svgscene
