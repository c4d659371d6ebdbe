// The checks with steps of their own: text threads (e), styles (g), page counts (j), unique
// Selfs (k), languages (l) and fonts (m).
#include "idml/package/validation/validation_checks.h"

#include <limits>
#include <unordered_map>

#include "idml/package/reference_text.h"

namespace idml {

namespace {

const char* const kDash = " \xe2\x80\x94 ";

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// " Self=\"x\"" for a non-empty Self.
std::string self_part(const std::string& self) {
    return self.empty() ? std::string() : " Self=" + quoted(self);
}

void add_downgradable(Findings& findings, const std::string& part, const std::string& problem,
                      const std::string& quarantined, const std::string& self,
                      const char* check) {
    if (!quarantined.empty())
        findings.push_back({FindingSeverity::Warning, part,
                            problem + kDash + "but " + quarantined +
                                " is quarantined, so the target part cannot be checked",
                            self, check});
    else
        findings.push_back({FindingSeverity::Error, part, problem, self, check});
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

const std::set<std::string>* find_font_family(const ValidationIndex& index,
                                              const std::string& family) {
    auto it = index.font_faces.find(family);
    if (it != index.font_faces.end()) return &it->second;
    for (const auto& [name, faces] : index.font_faces)
        if (equal_ignoring_ascii_case(name, family)) return &faces;
    return nullptr;
}

bool has_font_face(const std::set<std::string>& faces, const std::string& style) {
    if (faces.count(style)) return true;
    for (const std::string& face : faces)
        if (equal_ignoring_ascii_case(face, style)) return true;
    return false;
}

}  // namespace

void check_text_threads(const ValidationIndex& index, Findings& findings) {
    std::unordered_map<std::string, const TextFrameLinks*> frames;
    for (const TextFrameLinks& f : index.text_frames)
        if (!f.self.empty()) frames.try_emplace(f.self, &f);
    const std::string qs = first_quarantined_in(index, TargetPart::Story);
    const std::string ql = first_quarantined_in(index, TargetPart::LayoutOrStory);
    for (const TextFrameLinks& f : index.text_frames) {
        const std::string u = f.part_path + ": <" + f.element + self_part(f.self) + "> ";
        if (f.has_parent_story && !f.parent_story.empty() && !is_null_ref(f.parent_story)) {
            std::string problem;
            auto it = index.selfs.find(f.parent_story);
            const std::string subject = u + "ParentStory=" + quoted(f.parent_story);
            if (it == index.selfs.end()) {
                problem = subject + " does not resolve to a story";
            } else if (!(part_in_class(it->second.part_path, TargetPart::Story,
                                       index.designmap_path) &&
                         (it->second.element == "Story" || it->second.element == "XmlStory"))) {
                problem = subject + " resolves to <" + it->second.element + "> in " +
                          it->second.part_path + ", which is not a story";
            }
            if (!problem.empty()) add_downgradable(findings, f.part_path, problem, qs, f.self, "e");
        }
        struct Link {
            const char* attribute;
            const std::string& value;
            bool present;
            const char* reverse_attribute;
            bool next;
        };
        const Link links[] = {{"NextTextFrame", f.next, f.has_next, "PreviousTextFrame", true},
                              {"PreviousTextFrame", f.previous, f.has_previous, "NextTextFrame",
                               false}};
        for (const Link& link : links) {
            if (!link.present || link.value.empty() || is_null_ref(link.value)) continue;
            const std::string subject = u + link.attribute + "=" + quoted(link.value);
            auto it = frames.find(link.value);
            if (it == frames.end()) {
                add_downgradable(findings, f.part_path,
                                 subject + " does not resolve to a <TextFrame>", ql, f.self, "e");
                continue;
            }
            const TextFrameLinks& t = *it->second;
            const std::string& reverse = link.next ? t.previous : t.next;
            if (reverse != f.self)
                findings.push_back({FindingSeverity::Error, f.part_path,
                                    subject + " but that frame's " + link.reverse_attribute +
                                        " is " + quoted(reverse) + ", not " + quoted(f.self) +
                                        kDash + "the thread is not symmetric",
                                    f.self, "e"});
            if (link.next && t.parent_story != f.parent_story)
                findings.push_back(
                    {FindingSeverity::Error, f.part_path,
                     subject + " but the two frames carry different stories (" +
                         quoted(f.parent_story) + " and " + quoted(t.parent_story) + ")" + kDash +
                         "a thread is one story",
                     f.self, "e"});
        }
    }
}

void check_styles(const ValidationIndex& index, const StyleReferenceIndex& styles,
                  Findings& findings) {
    const std::string qy = first_quarantined_in(index, TargetPart::Styles);
    for (const StyleReference& s : styles.references) {
        std::string subject = s.part_path + ": <";
        if (s.element_text)
            subject += s.attribute + " type=\"object\">" + s.value + "</" + s.attribute + ">";
        else
            subject += s.element + self_part(s.owner_self) + "> " + s.attribute + "=" +
                       quoted(s.value);
        const std::string wanted = style_element_name(s.kind);
        const std::string target = "a <" + wanted + "> in Resources/Styles.xml";
        std::string problem;
        auto it = index.selfs.find(s.value);
        if (it == index.selfs.end()) {
            problem = subject + " does not resolve to " + target;
        } else if (it->second.part_path == "Resources/Styles.xml") {
            if (it->second.element != wanted)
                problem = subject + " resolves to <" + it->second.element + ">, which is not " +
                          target;
        } else {
            problem = subject + " resolves to <" + it->second.element + "> in " +
                      it->second.part_path + ", which is not " + target;
        }
        if (!problem.empty()) add_downgradable(findings, s.part_path, problem, qy, s.owner_self, "g");
    }
}

std::optional<std::int32_t> parse_long32(const std::string& text) {
    // `long` is 64 bits on this platform while the count is read as a 32-bit long: the range and
    // its saturation are spelled out rather than left to strtol, and nothing is truncated.
    auto c_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t i = 0;
    while (i < text.size() && c_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(
                                              std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;  // saturates like an out-of-range strtol
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

void check_page_counts(const ValidationIndex& index, Findings& findings) {
    for (const PageCountClaim& c : index.page_counts) {
        const std::string trimmed = trim_xml_space(c.declared);
        if (trimmed.empty()) continue;
        const std::optional<std::int32_t> number = parse_long32(trimmed);
        if (!number || *number == c.pages) continue;
        findings.push_back({FindingSeverity::Warning, c.part_path,
                            c.part_path + ": <" + c.element + self_part(c.self) +
                                "> declares PageCount=" + quoted(c.declared) + " but holds " +
                                count_text(static_cast<std::uint64_t>(c.pages), "<Page>") + kDash +
                                "InDesign recomputes this, so the file still opens; the count is "
                                "simply stale",
                            c.self, "j"});
    }
}

void check_unique_selfs(const ValidationIndex& index, Findings& findings) {
    for (const SelfDuplicate& d : index.duplicates) {
        const SelfOwner& o = index.selfs.at(d.self);
        findings.push_back({FindingSeverity::Error, d.part_path,
                            d.part_path + ": <" + d.element + "> re-uses Self=" + quoted(d.self) +
                                ", which already belongs to <" + o.element + "> in " +
                                o.part_path + kDash +
                                "a Self must be unique across the whole package, or every "
                                "reference to it is ambiguous",
                            d.self, "k"});
    }
}

bool is_designmap_language(const ValidationIndex& index, const std::string& value) {
    auto it = index.selfs.find(value);
    return it != index.selfs.end() && it->second.element == "Language" &&
           part_in_class(it->second.part_path, TargetPart::Designmap, index.designmap_path);
}

void check_languages(const ValidationIndex& index, Findings& findings) {
    for (const ReferenceRecord& r : index.references) {
        if (r.attribute != "AppliedLanguage" || is_null_ref(r.value)) continue;
        if (is_designmap_language(index, r.value) ||
            is_designmap_language(index, "Language/" + escape_style_name(r.value)) ||
            has_id_prefix(r.value))
            continue;
        findings.push_back({FindingSeverity::Info, r.part_path,
                            reference_subject(r) + "AppliedLanguage=" + quoted(r.value) +
                                " matches no <Language> in the designmap and is not a $ID/ "
                                "built-in key; text using it will fall back to the document "
                                "default language",
                            r.owner_self, "l"});
    }
}

void check_fonts(const ValidationIndex& index, Findings& findings) {
    if (!index.fonts_present || !index.fonts_read) return;
    std::set<std::string> reported;
    for (const FontUse& u : index.font_uses) {
        const std::string head = u.part_path + ": <" + u.element + self_part(u.owner_self) + "> ";
        std::string message;
        if (const std::set<std::string>* faces = find_font_family(index, u.family)) {
            if (u.style.empty() || has_font_face(*faces, u.style)) continue;
            message = head + "asks for FontStyle=" + quoted(u.style) + " of the family " +
                      quoted(u.family) + ", which Resources/Fonts.xml lists without that face";
        } else {
            message = head + "asks for the font family " + quoted(u.family) +
                      ", which Resources/Fonts.xml does not list" + kDash +
                      "InDesign will report it as a missing font";
        }
        if (!reported.insert(u.family + "\n" + u.style).second) continue;
        findings.push_back({FindingSeverity::Warning, u.part_path, std::move(message),
                            u.owner_self, "m"});
    }
}

}  // namespace idml
