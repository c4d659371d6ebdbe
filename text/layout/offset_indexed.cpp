// The offset-indexed collection of a story layout, its chrome signature and its copy.
#include "text/layout/offset_indexed.h"

#include <algorithm>
#include <limits>

#include "document_ops/merge_conditions/conditions.h"
#include "idml/model/doc_model.h"

namespace idml::proxy {
namespace {

struct Collector {
    DocModel& document;
    std::int32_t part;
    StoryLayout& layout;

    const svgscene::Node* element(std::uint64_t node) const {
        return node ? document.node_at(part, node) : nullptr;
    }
    std::string attr(std::uint64_t node, const char* name) const {
        const svgscene::Node* e = element(node);
        return e ? e->attr(name) : std::string();
    }

    void variables_and_fields() {
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            const StoryRun& run = layout.runs[i];
            const std::uint64_t o = layout.run_starts[i];
            if (run.variable) {
                const svgscene::Node* e = element(run.variable);
                TextVariableMark m{run.variable, o, {}, {}, {}, {}};
                if (e) {
                    m.self = e->attr("Self");
                    m.name = e->attr("Name");
                    m.associated_variable = e->attr("AssociatedTextVariable");
                    m.result_text = e->attr("ResultText");
                }
                layout.text_variables.push_back(std::move(m));
            }
            if (run.placeholder)
                layout.merge_fields.push_back({run.placeholder, o, attr(run.placeholder, "Self"),
                                               attr(run.placeholder, "Field")});
        }
    }

    void point(std::uint64_t node, std::uint64_t offset) {
        const svgscene::Node* e = element(node);
        const std::string name = e ? std::string(svgscene::local_name(e->name)) : std::string();
        if (name == "PageReference") {
            layout.page_references.push_back({e->attr("Self"), page_reference_id(e->attr("Id")),
                                              e->attr("ReferencedTopic"), node, offset});
            return;
        }
        layout.markers.push_back({1, e ? e->attr("Self") : std::string(), name, node, offset, offset});
    }

    void span(std::uint64_t item, std::uint64_t start, std::uint64_t end) {
        const svgscene::Node* e = element(item);
        layout.markers.push_back({0, e ? e->attr("Self") : std::string(),
                                  e ? std::string(svgscene::local_name(e->name)) : std::string(),
                                  item, start, end});
    }

    void markers() {
        std::uint64_t open = 0, start = 0, end = 0;
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            const StoryRun& run = layout.runs[i];
            for (const std::uint64_t e : run.opening_elements) point(e, layout.run_starts[i]);
            if (run.link_source != open && open) {
                span(open, start, end);
                open = 0;
            }
            if (run.link_source) {
                if (!open) {
                    open = run.link_source;
                    start = layout.run_starts[i];
                }
                end = layout.run_starts[i + 1];
            }
            for (const std::uint64_t e : run.closing_elements) point(e, layout.run_starts[i + 1]);
        }
        if (open) span(open, start, end);
        std::stable_sort(layout.markers.begin(), layout.markers.end(),
                         [](const StoryMarker& a, const StoryMarker& b) { return a.start < b.start; });
        std::stable_sort(layout.page_references.begin(), layout.page_references.end(),
                         [](const PageReferenceMark& a, const PageReferenceMark& b) {
                             return a.offset < b.offset;
                         });
    }

    // The first non-empty AppliedConditions below `e` (not on `e` itself), depth first.
    static std::string first_applied_conditions(const svgscene::Node& e) {
        for (const svgscene::Node& c : e.children) {
            if (!c.is_element()) continue;
            if (std::string own = c.attr("AppliedConditions"); !own.empty()) return own;
            if (std::string below = first_applied_conditions(c); !below.empty()) return below;
        }
        return {};
    }

    void chrome(const std::vector<ConditionRecord>& conditions,
                const std::vector<DocumentUserRecord>& users) {
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            const StoryRun& run = layout.runs[i];
            const std::uint64_t o = layout.run_starts[i], e = layout.run_starts[i + 1];
            if (run.hidden_text) {
                std::string color;
                if (const svgscene::Node* h = element(run.hidden_text)) {
                    const std::vector<std::string> names =
                        split_condition_list(first_applied_conditions(*h));
                    if (!names.empty())
                        if (const ConditionRecord* c = find_condition(conditions, names.front()))
                            color = c->color;
                }
                if (color.empty()) color = kUnknownChromeColor;
                layout.hidden_texts.push_back({run.hidden_text, o, std::move(color), {}});
            } else if (run.note) {
                const AuthorRecord author = read_author(element(run.note));
                layout.notes.push_back(
                    {run.note, o, user_color_hex(users, author.applied_user), author.user_name});
            } else if (run.change) {
                const AuthorRecord author = read_author(element(run.change));
                std::string color = user_color_hex(users, author.applied_user);
                if (!run.content) {
                    // Flattening stood one placeholder character for the whole change.
                    layout.change_marks.push_back({run.change, o, std::move(color), author.user_name});
                } else if (!layout.change_spans.empty() &&
                           layout.change_spans.back().node == run.change &&
                           layout.change_spans.back().end == o) {
                    layout.change_spans.back().end = e;
                } else {
                    layout.change_spans.push_back({run.change, o, e, std::move(color), author.user_name});
                }
            }
        }
    }

    void condition_spans(const std::vector<ConditionRecord>& conditions) {
        for (std::size_t i = 0; i < layout.runs.size(); ++i) {
            const StoryRun& run = layout.runs[i];
            if (!run.has_conditions) continue;
            const std::string applied = attr(run.character_range, "AppliedConditions");
            if (!conditions_shown(applied, conditions)) continue;
            const ConditionRecord* shown = nullptr;
            for (const std::string& name : split_condition_list(applied)) {
                const ConditionRecord* c = find_condition(conditions, name);
                if (c && c->visible) {
                    shown = c;
                    break;
                }
            }
            if (!shown) continue;
            const std::uint64_t o = layout.run_starts[i], e = layout.run_starts[i + 1];
            if (!layout.condition_spans.empty() && layout.condition_spans.back().end == o &&
                layout.condition_spans.back().name == shown->name) {
                layout.condition_spans.back().end = e;
                continue;
            }
            layout.condition_spans.push_back({o, e, shown->color, shown->indicator_method,
                                              shown->underline_appearance, shown->name});
        }
    }
};

}  // namespace

std::int32_t page_reference_id(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    std::int64_t value = 0;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) return 0;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

void collect_offset_indexed(DocModel& document, std::int32_t part, const StoryLedger& ledger,
                            StoryLayout& layout) {
    // run_starts must bound every run; a layout without them has no offsets to key by.
    if (layout.run_starts.size() != layout.runs.size() + 1) return;
    Collector collect{document, part, layout};
    layout.hidden_text_count = ledger.hidden_texts;
    layout.note_count = ledger.notes;
    layout.change_count = ledger.changes;
    collect.variables_and_fields();
    layout.link_source_count = ledger.hyperlink_sources;
    layout.destination_count = ledger.destinations;
    layout.page_reference_count = ledger.page_references;
    if (layout.link_source_count || layout.destination_count || layout.page_reference_count)
        collect.markers();
    layout.conditional_run_count = static_cast<std::uint64_t>(
        std::count_if(layout.runs.begin(), layout.runs.end(),
                      [](const StoryRun& run) { return run.has_conditions; }));
    if (!layout.hidden_text_count && !layout.note_count && !layout.change_count &&
        !layout.conditional_run_count)
        return;
    const std::vector<ConditionRecord> conditions = read_conditions(document);
    const std::vector<DocumentUserRecord> users = read_users(document);
    collect.chrome(conditions, users);
    collect.condition_spans(conditions);
}

std::uint64_t StoryLayout::text_chrome_signature() const {
    std::uint64_t h = 0x14650fb0739d0383ULL;
    auto combine = [&h](std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const std::vector<TextChromeMark>* list : {&hidden_texts, &notes, &change_marks}) {
        combine(list->size());
        for (const TextChromeMark& m : *list) {
            combine(m.offset);
            combine(m.node);
        }
    }
    combine(change_spans.size());
    for (const ChangeSpan& s : change_spans) {
        combine(s.start);
        combine(s.end);
        combine(s.node);
    }
    combine(condition_spans.size());
    for (const ConditionSpan& s : condition_spans) {
        combine(s.start);
        combine(s.end);
    }
    return h;
}

void StoryLayout::copy_offset_indexed(StoryLayout& target) const {
    if (&target == this) return;
    target.text_variables = text_variables;
    target.merge_fields = merge_fields;
    target.markers = markers;
    target.link_source_count = link_source_count;
    target.destination_count = destination_count;
    target.page_references = page_references;
    target.page_reference_count = page_reference_count;
    target.hidden_text_count = hidden_text_count;
    target.note_count = note_count;
    target.change_count = change_count;
    target.hidden_texts = hidden_texts;
    target.notes = notes;
    target.change_marks = change_marks;
    target.change_spans = change_spans;
    target.conditional_run_count = conditional_run_count;
    target.condition_spans = condition_spans;
}

}  // namespace idml::proxy
