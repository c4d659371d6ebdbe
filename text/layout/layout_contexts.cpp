#include "text/layout/layout_contexts.h"

#include "idml/model/doc_model.h"

namespace idml::proxy {

namespace {

thread_local const DocModel* t_document = nullptr;
thread_local DocumentMemo* t_document_memo = nullptr;
thread_local ResumeContext t_resume;
thread_local bool t_reuse_gate = false;
thread_local RestyleHandoffScope* t_restyle = nullptr;
thread_local TailContextScope* t_tail = nullptr;

bool is_current_document(const DocModel& model) {
    // The serial guards against a new model opened where a freed one lay.
    return t_document == &model && t_document_memo && t_document_memo->serial == model.serial();
}

}  // namespace

DocumentMemoScope::DocumentMemoScope(const DocModel& model)
    : previous_model_(t_document), previous_memo_(t_document_memo) {
    if (is_current_document(model)) return;
    own_ = std::make_unique<DocumentMemo>();
    own_->serial = model.serial();
    t_document = &model;
    t_document_memo = own_.get();
}

DocumentMemoScope::~DocumentMemoScope() {
    t_document = previous_model_;
    t_document_memo = previous_memo_;
}

DocumentMemo* current_document_memo(const DocModel& model) {
    return is_current_document(model) ? t_document_memo : nullptr;
}

ResumeScope::ResumeScope(const StoryLayout* previous, const StoryThreadGeometry* geometry,
                         StoryLayout* in_place, bool allow_reuse, bool allow_in_place)
    : previous_(t_resume) {
    ResumeContext c;
    c.previous = previous;
    c.geometry = previous ? geometry : nullptr;
    c.in_place = in_place && in_place == previous && in_place->provisional() ? in_place : nullptr;
    c.allow_reuse = previous && allow_reuse;
    c.allow_in_place = c.in_place && allow_in_place;
    t_resume = c;
}

ResumeScope::~ResumeScope() { t_resume = previous_; }

const ResumeContext& current_resume_context() { return t_resume; }

ReuseGateScope::ReuseGateScope(bool open) : previous_(t_reuse_gate) { t_reuse_gate = open; }
ReuseGateScope::~ReuseGateScope() { t_reuse_gate = previous_; }
bool reuse_gate_open() { return t_reuse_gate; }

RestyleHandoffScope::RestyleHandoffScope() : previous_(t_restyle) { t_restyle = this; }
RestyleHandoffScope::~RestyleHandoffScope() { t_restyle = previous_; }
std::shared_ptr<RestyleScratch>* current_restyle_handoff() {
    return t_restyle ? &t_restyle->slot() : nullptr;
}

TailContextScope::TailContextScope(std::int32_t threshold, std::shared_ptr<StoryTailJob> job)
    : previous_(t_tail) {
    context_.threshold = threshold;
    context_.job = std::move(job);
    t_tail = this;
}
TailContextScope::~TailContextScope() { t_tail = previous_; }
TailContext* current_tail_context() { return t_tail ? &t_tail->context() : nullptr; }

}  // namespace idml::proxy
