// Self values in use and the counter new ones are drawn from.
#include "idml/package/self_allocator.h"

#include <charconv>
#include <vector>

#include "svgscene/core/node.h"

namespace idml {

void SelfAllocator::reset() {
    in_use_.clear();
    counter_ = 0;
}

void SelfAllocator::add(std::string_view self) {
    if (self.empty()) return;
    in_use_.emplace(self);
    if (self.size() < 2 || self.size() > 16 || self[0] != 'u') return;
    for (char c : self.substr(1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return;
    std::uint64_t value = 0;
    std::from_chars(self.data() + 1, self.data() + self.size(), value, 16);
    if (value > counter_) counter_ = value;
}

void SelfAllocator::index_tree(const svgscene::Node& root) {
    std::vector<const svgscene::Node*> stack{&root};
    while (!stack.empty()) {
        const svgscene::Node* node = stack.back();
        stack.pop_back();
        if (node->is_element()) {
            for (const auto& a : node->attrs)
                if (a.name == "Self" && !a.value.empty()) add(a.value);
        }
        for (const auto& child : node->children) stack.push_back(&child);
    }
}

std::string SelfAllocator::next() {
    for (;;) {
        ++counter_;
        char buf[20];
        buf[0] = 'u';
        auto [end, ec] = std::to_chars(buf + 1, buf + sizeof buf, counter_, 16);
        (void)ec;
        std::string self(buf, end);
        if (in_use_.insert(self).second) return self;
    }
}

}  // namespace idml
