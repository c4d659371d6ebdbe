#include "text/story/flat_blocks.h"

#include <algorithm>

#include "idml/model/story_text.h"

namespace idml::proxy::text_detail {

namespace {

constexpr std::int32_t kDeepestWalk = 8;

bool named(std::string_view name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

void add_once(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

class Flattener {
public:
    explicit Flattener(StoryLedger& ledger) : ledger_(ledger) {}

    std::vector<FlatBlock> run(const svgscene::Node& story) {
        for (const svgscene::Node& range : story.children) {
            if (!range.is_element() || svgscene::local_name(range.name) != "ParagraphStyleRange")
                continue;
            range_ = &range;
            paragraph_ = FlatParagraph{};
            paragraph_.paragraph_range = range.nid;
            for (const svgscene::Node& child : range.children)
                if (child.is_element()) range_child(child);
            if (!paragraph_.runs.empty()) block_.paragraphs.push_back(std::move(paragraph_));
        }
        if (!block_.paragraphs.empty()) out_.push_back(std::move(block_));
        mark_continuations();
        place_leftover_anchors();
        return std::move(out_);
    }

private:
    StoryLedger& ledger_;
    std::vector<FlatBlock> out_;
    FlatBlock block_;
    FlatParagraph paragraph_;
    std::vector<std::uint64_t> pending_;
    const svgscene::Node* range_ = nullptr;

    void drop(const svgscene::Node& e) {
        ledger_.note_skipped(e, std::string(svgscene::local_name(e.name)));
    }

    void add_run(FlatRun run) {
        run.anchors_before = std::move(pending_);
        pending_.clear();
        paragraph_.runs.push_back(std::move(run));
    }

    void new_paragraph() {
        paragraph_ = FlatParagraph{};
        paragraph_.paragraph_range = range_->nid;
    }

    void end_paragraph(const svgscene::Node& br, const svgscene::Node* holder) {
        ++ledger_.breaks;
        paragraph_.break_node = br.nid;
        paragraph_.break_type = break_type_of(holder);
        block_.paragraphs.push_back(std::move(paragraph_));
        new_paragraph();
    }

    // Footnotes, variables, placeholders and page items; false for any other element.
    bool marker(const svgscene::Node& e, std::string_view name, std::uint64_t character,
                std::uint64_t link) {
        FlatRun run;
        run.character_range = character;
        run.link_source = link;
        if (name == "Footnote") {
            run.text = marker_placeholder(kMarkerFootnote);
            run.footnote = e.nid;
            ++ledger_.footnotes;
        } else if (name == "TextVariableInstance") {
            run.text = marker_placeholder(kMarkerTextVariable);
            run.variable = e.nid;
            ++ledger_.text_variables;
        } else if (name == "DataMergeTextPlaceholder") {
            run.text = marker_placeholder(kMarkerDataMerge);
            run.placeholder = e.nid;
            ++ledger_.data_merge_placeholders;
        } else if (is_page_item_tag(std::string(name))) {
            run.text = marker_placeholder(kMarkerAnchoredItem);
            run.anchored_item = e.nid;
            ++ledger_.anchored_items;
        } else {
            return false;
        }
        add_run(std::move(run));
        return true;
    }

    // Destinations and page references; false for any other element.
    bool anchor(const svgscene::Node& e, std::string_view name) {
        if (named(name, {"HyperlinkTextDestination", "ParagraphDestination"})) {
            ++ledger_.destinations;
        } else if (name == "PageReference") {
            ++ledger_.page_references;
        } else {
            return false;
        }
        pending_.push_back(e.nid);
        return true;
    }

    void range_child(const svgscene::Node& e) {
        const std::string_view name = svgscene::local_name(e.name);
        if (name == "CharacterStyleRange") {
            walk(e, e.nid, 0, 0);
        } else if (named(name, {"HyperlinkTextSource", "CrossReferenceSource"})) {
            ++ledger_.hyperlink_sources;
            walk(e, 0, e.nid, 1);
        } else if (name == "XMLElement") {
            ++ledger_.xml_elements;
            walk(e, 0, 0, 1);
        } else if (named(name, {"HiddenText", "Note", "Change"})) {
            container(e, nullptr);
        } else if (name == "Properties") {
        } else if (!marker(e, name, 0, 0) && !anchor(e, name)) {
            drop(e);  // Content, Br and Table directly in a range included
        }
    }

    void walk(const svgscene::Node& holder, std::uint64_t character, std::uint64_t link,
              std::int32_t depth) {
        for (const svgscene::Node& e : holder.children) {
            if (!e.is_element()) continue;
            const std::string_view name = svgscene::local_name(e.name);
            if (name == "CharacterStyleRange" || name == "XMLElement" ||
                named(name, {"HyperlinkTextSource", "CrossReferenceSource"})) {
                if (depth >= kDeepestWalk) {
                    drop(e);
                } else if (name == "CharacterStyleRange") {
                    walk(e, e.nid, link, depth + 1);
                } else if (name == "XMLElement") {
                    ++ledger_.xml_elements;
                    walk(e, character, link, depth + 1);
                } else {
                    ++ledger_.hyperlink_sources;
                    walk(e, character, e.nid, depth + 1);
                }
            } else if (name == "Content") {
                FlatRun run;
                run.text = content_text(e, &holder);
                run.character_range = character;
                run.link_source = link;
                run.content = e.nid;
                ++ledger_.content_runs;
                add_run(std::move(run));
            } else if (name == "Br") {
                end_paragraph(e, &holder);
            } else if (named(name, {"HiddenText", "Note", "Change"})) {
                container(e, &holder);
            } else if (name == "Table") {
                table(e, holder);
            } else if (name == "Properties") {
            } else if (!marker(e, name, character, link) && !anchor(e, name)) {
                drop(e);
            }
        }
    }

    void container(const svgscene::Node& e, const svgscene::Node* holder) {
        const std::string_view name = svgscene::local_name(e.name);
        if (name == "Change")
            ++ledger_.changes;
        else if (name == "Note")
            ++ledger_.notes;
        else
            ++ledger_.hidden_texts;
        const std::uint64_t character = holder ? holder->nid : 0;
        if (name == "Change" && !has_paragraph_style_range(e)) {
            for (const svgscene::Node& c : e.children) {
                if (!c.is_element()) continue;
                const std::string_view child = svgscene::local_name(c.name);
                if (child == "Content") {
                    FlatRun run;
                    run.text = content_text(c, holder);
                    run.character_range = character;
                    run.content = c.nid;
                    run.change = e.nid;
                    ++ledger_.content_runs;
                    paragraph_.runs.push_back(std::move(run));
                } else if (child == "Br") {
                    end_paragraph(c, holder);
                }
            }
            return;
        }
        FlatRun run;
        run.character_range = character;
        if (name == "Note") {
            run.text = marker_placeholder(kMarkerNote);
            run.note = e.nid;
        } else if (name == "Change") {
            run.text = marker_placeholder(kMarkerChange);
            run.change = e.nid;
        } else {
            run.text = marker_placeholder(kMarkerHiddenText);
            run.hidden_text = e.nid;
        }
        paragraph_.runs.push_back(std::move(run));
    }

    void table(const svgscene::Node& e, const svgscene::Node& holder) {
        ++ledger_.tables;
        ++ledger_.skipped_without_text;
        add_once(ledger_.skipped_without_text_names, "Table");
        if (!paragraph_.runs.empty()) {
            paragraph_.split_by_table = true;
            block_.paragraphs.push_back(std::move(paragraph_));
            new_paragraph();
        }
        if (!block_.paragraphs.empty()) {
            out_.push_back(std::move(block_));
            block_ = FlatBlock{};
        }
        FlatBlock t;
        t.is_table = true;
        t.table = e.nid;
        t.paragraph_range = range_->nid;
        t.holder = holder.nid;
        out_.push_back(std::move(t));
    }

    void mark_continuations() {
        bool table_seen = false;
        const FlatParagraph* previous_last = nullptr;
        for (FlatBlock& b : out_) {
            if (b.is_table) {
                table_seen = true;
                continue;
            }
            if (b.paragraphs.empty()) continue;
            FlatParagraph& first = b.paragraphs.front();
            if (table_seen && previous_last && previous_last->split_by_table &&
                previous_last->paragraph_range == first.paragraph_range)
                first.continues_after_table = true;
            table_seen = false;
            previous_last = &b.paragraphs.back();
        }
    }

    void place_leftover_anchors() {
        if (pending_.empty()) return;
        for (auto b = out_.rbegin(); b != out_.rend(); ++b) {
            if (b->is_table) continue;
            for (auto p = b->paragraphs.rbegin(); p != b->paragraphs.rend(); ++p) {
                if (p->runs.empty()) continue;
                std::vector<std::uint64_t>& after = p->runs.back().anchors_after;
                after.insert(after.end(), pending_.begin(), pending_.end());
                pending_.clear();
                return;
            }
        }
        pending_.clear();  // a story without a run has nowhere to hold them
    }
};

}  // namespace

std::vector<FlatBlock> flatten_blocks(const svgscene::Node& story, StoryLedger& ledger) {
    return Flattener(ledger).run(story);
}

std::string break_type_of(const svgscene::Node* element) {
    if (!element) return {};
    for (const char* name : {"ParagraphBreakType", "GotoNextX", "GoToNextX"}) {
        const std::string v = element->attr(name);
        if (!v.empty() && v != "Anywhere") return v;
    }
    return {};
}

std::string block_text(const FlatBlock& block) {
    std::string out;
    for (std::size_t i = 0; i < block.paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        for (const FlatRun& r : block.paragraphs[i].runs) out += r.text;
    }
    return out;
}

std::uint64_t block_text_length(const FlatBlock& block) {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < block.paragraphs.size(); ++i) {
        if (i > 0) ++n;
        for (const FlatRun& r : block.paragraphs[i].runs) n += r.text.size();
    }
    return n;
}

}  // namespace idml::proxy::text_detail
