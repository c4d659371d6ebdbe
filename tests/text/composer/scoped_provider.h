#pragma once
// Installs a break provider for one test and puts back what was installed before, so tests
// that run in one process do not see each other's providers.

#include "text/composer/break_providers.h"

namespace svgscene {

class ScopedProvider {
public:
    ScopedProvider(ProcessSlot<BreakProvider>& slot, BreakProvider fn)
        : slot_(slot), saved_(slot.get()) {
        slot_.install(std::move(fn));
    }
    ~ScopedProvider() { slot_.install(saved_ ? *saved_ : BreakProvider{}); }
    ScopedProvider(const ScopedProvider&) = delete;
    ScopedProvider& operator=(const ScopedProvider&) = delete;

private:
    ProcessSlot<BreakProvider>& slot_;
    const BreakProvider* saved_;
};

}  // namespace svgscene
