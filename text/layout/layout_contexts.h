#pragma once
// The per-thread contexts through which a caller hands a story layout pass its document memo,
// its previous layout, its reuse gate, a restyle hand-off and its tail job. Each is a
// thread-local slot set by a scope guard that restores the previous value when it ends, so
// nested layout calls on one thread see their own context and threads share nothing.

#include <cstdint>
#include <map>
#include <memory>

#include "text/layout/story_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct StoryThreadGeometry;
struct RestyleScratch;
struct StoryTailJob;

// Per-document state of the layout that lives as long as the outermost scope for a document:
// the text-wrap obstacles and preferences read once and shared by the passes inside it.
struct DocumentMemo {
    std::uint64_t serial = 0;  // the document model's serial
    std::map<std::uint64_t, std::shared_ptr<void>> entries;
};

// Entering with the document whose map is current keeps that map; another document installs a
// fresh map, which leaving frees.
class DocumentMemoScope {
public:
    explicit DocumentMemoScope(const DocModel& model);
    ~DocumentMemoScope();
    DocumentMemoScope(const DocumentMemoScope&) = delete;
    DocumentMemoScope& operator=(const DocumentMemoScope&) = delete;

private:
    const DocModel* previous_model_;
    DocumentMemo* previous_memo_;
    std::unique_ptr<DocumentMemo> own_;
};
// The current map when it belongs to `model`; null otherwise.
[[nodiscard]] DocumentMemo* current_document_memo(const DocModel& model);

struct ResumeContext {
    const StoryLayout* previous = nullptr;
    const StoryThreadGeometry* geometry = nullptr;  // kept only with a previous layout
    StoryLayout* in_place = nullptr;  // kept only when it is the previous layout itself
    bool allow_reuse = false;         // a previous layout and the caller's flag
    bool allow_in_place = false;      // an in-place target and the caller's flag
};

class ResumeScope {
public:
    ResumeScope(const StoryLayout* previous, const StoryThreadGeometry* geometry,
                StoryLayout* in_place, bool allow_reuse, bool allow_in_place);
    ~ResumeScope();
    ResumeScope(const ResumeScope&) = delete;
    ResumeScope& operator=(const ResumeScope&) = delete;

private:
    ResumeContext previous_;
};
[[nodiscard]] const ResumeContext& current_resume_context();

// Set when the previous layout was made at the document's current revision.
class ReuseGateScope {
public:
    explicit ReuseGateScope(bool open);
    ~ReuseGateScope();
    ReuseGateScope(const ReuseGateScope&) = delete;
    ReuseGateScope& operator=(const ReuseGateScope&) = delete;

private:
    bool previous_;
};
[[nodiscard]] bool reuse_gate_open();

// A slot that a restyle attempt fills with its scratch for the pass to take over.
class RestyleHandoffScope {
public:
    RestyleHandoffScope();
    ~RestyleHandoffScope();
    RestyleHandoffScope(const RestyleHandoffScope&) = delete;
    RestyleHandoffScope& operator=(const RestyleHandoffScope&) = delete;

    [[nodiscard]] std::shared_ptr<RestyleScratch>& slot() { return slot_; }

private:
    std::shared_ptr<RestyleScratch> slot_;
    RestyleHandoffScope* previous_;
};
// The innermost hand-off slot; null outside every scope.
[[nodiscard]] std::shared_ptr<RestyleScratch>* current_restyle_handoff();

struct TailContext {
    std::int32_t threshold = -1;        // frame index from which the tail may be deferred; -1 none
    std::shared_ptr<StoryTailJob> job;  // a finished job the pass may land
    std::shared_ptr<StoryTailJob> created_job;  // the job the pass created for its tail
    bool tail_merged = false;                   // the pass landed `job` instead of composing
};

class TailContextScope {
public:
    TailContextScope(std::int32_t threshold, std::shared_ptr<StoryTailJob> job);
    ~TailContextScope();
    TailContextScope(const TailContextScope&) = delete;
    TailContextScope& operator=(const TailContextScope&) = delete;

    [[nodiscard]] TailContext& context() { return context_; }

private:
    TailContext context_;
    TailContextScope* previous_;
};
// The innermost tail context; null outside every scope.
[[nodiscard]] TailContext* current_tail_context();

}  // namespace idml::proxy
