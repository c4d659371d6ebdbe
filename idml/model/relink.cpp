// Relinking a moved document's links.
#include "idml/model/relink.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "foundation/percent_decode.h"
#include "idml/model/document_folders.h"
#include "idml/model/relink_link_text.h"
#include "idml/package/folder_listing.h"

namespace idml {

namespace {

struct Listed {
    std::string name;
    std::uint8_t kind;
};

std::vector<Listed> sorted_listing(const std::string& folder, bool& opened) {
    std::vector<Listed> out;
    FolderListing* listing = folder_open(folder.c_str());
    opened = listing != nullptr;
    if (listing == nullptr) return out;
    while (const FolderEntry* entry = folder_next(listing)) {
        const std::string name = entry->name;
        if (name.empty() || name == "." || name == "..") continue;
        out.push_back({name, entry->kind});
    }
    (void)folder_close(listing);
    std::sort(out.begin(), out.end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return out;
}

}  // namespace

void LinkFolderIndex::build() {
    if (built_) return;
    built_ = true;
    std::deque<std::pair<std::string, int>> queue{{root_.folder, 0}};
    int folders = 0;
    int entries = 0;
    while (!queue.empty() && folders < kLinkIndexMaxFolders) {
        const auto [folder, depth] = queue.front();
        queue.pop_front();
        ++folders;
        bool opened = false;
        const std::vector<Listed> listed = sorted_listing(folder, opened);
        if (!opened) continue;
        const std::string folder_name = path_file_name(folder);
        for (const Listed& entry : listed) {
            if (++entries > kLinkIndexMaxEntries) return;
            const std::string path = join_path(folder, entry.name);
            bool is_folder = false;
            bool is_file = false;
            if (entry.kind == kFolderEntryFolder) {
                is_folder = true;
            } else if (entry.kind == kFolderEntryFile) {
                is_file = true;
            } else if (entry.kind == kFolderEntryLink) {
                is_file = is_regular_file(path);  // never entered as a folder
            } else {
                is_folder = is_directory(path);
                is_file = !is_folder && is_regular_file(path);
            }
            if (is_folder) {
                if (entry.name[0] != '.' && depth < root_.max_depth) {
                    queue.emplace_back(path, depth + 1);
                }
            } else if (is_file) {
                by_name_[ascii_lower(entry.name)].push_back({path, entry.name, folder_name, depth});
            }
        }
    }
}

std::string LinkFolderIndex::find(const std::string& link) {
    const std::string name = qv::link_file_name(link);
    if (name.empty()) return {};
    build();
    const std::string hint = ascii_lower(link_folder_hint(link));
    const auto it = by_name_.find(ascii_lower(name));
    if (it != by_name_.end() && !it->second.empty()) {
        const LinkCandidate* best = nullptr;
        std::array<int, 3> best_rank{};
        for (const LinkCandidate& c : it->second) {
            const std::array<int, 3> rank = link_candidate_rank(c, name, hint);
            if (best == nullptr || rank < best_rank || (rank == best_rank && c.path < best->path)) {
                best = &c;
                best_rank = rank;
            }
        }
        return best->path;
    }
    const std::string direct = join_path_normalized(root_.folder, name);
    return is_regular_file(direct) ? direct : std::string();
}

std::array<int, 3> link_candidate_rank(const LinkCandidate& candidate,
                                       const std::string& link_name, const std::string& hint) {
    const int hint_mismatch = !hint.empty() && hint == ascii_lower(candidate.folder_name) ? 0 : 1;
    const int case_mismatch = candidate.file_name == link_name ? 0 : 1;
    return {hint_mismatch, candidate.depth, case_mismatch};
}

std::string relative_file_uri_path(const std::string& text) {
    const char* blanks = " \t\n\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::string t = text.substr(first, text.find_last_not_of(blanks) - first + 1);
    if (t.size() < 5 || ascii_lower(t.substr(0, 5)) != "file:") return {};
    const std::string rest = t.substr(5);
    if (rest.empty() || rest[0] == '/' || rest[0] == '\\') return {};
    const bool letter = (rest[0] >= 'a' && rest[0] <= 'z') || (rest[0] >= 'A' && rest[0] <= 'Z');
    if (rest.size() >= 2 && letter && rest[1] == ':') return {};
    return qv::percent_decode(rest);
}

std::string link_folder_hint(const std::string& text) {
    std::string path;
    if (qv::link_file_name(text).empty() || !qv::link_local_path(text, path)) return {};
    const std::size_t cut = path.find_last_of("/\\");
    if (cut == std::string::npos) return {};
    std::string folder = path.substr(0, cut);
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    const std::size_t last = folder.find_last_of("/\\");
    std::string hint = last == std::string::npos ? folder : folder.substr(last + 1);
    const bool letter = !hint.empty() && ((hint[0] >= 'a' && hint[0] <= 'z') ||
                                          (hint[0] >= 'A' && hint[0] <= 'Z'));
    if (hint.size() == 2 && letter && hint[1] == ':') return {};
    return hint;
}

std::vector<LinkResolution> resolve_links(const std::vector<LinkSearchRoot>& roots,
                                          const std::vector<std::string>& links) {
    std::vector<std::unique_ptr<LinkFolderIndex>> indexes;
    for (const LinkSearchRoot& root : roots) {
        if (!is_directory(root.folder)) continue;
        const bool covered = std::any_of(indexes.begin(), indexes.end(), [&](const auto& index) {
            return index->root().folder == root.folder && index->root().max_depth >= root.max_depth;
        });
        if (!covered) indexes.push_back(std::make_unique<LinkFolderIndex>(root));
    }
    std::vector<LinkResolution> out;
    for (const std::string& text : links) {
        LinkResolution row;
        row.link = text;
        row.local_path = qv::link_uri_to_path(text);
        if (!row.local_path.empty() && is_regular_file(row.local_path)) {
            row.exists = true;
            row.resolved_path = row.local_path;
            out.push_back(std::move(row));
            continue;
        }
        if (row.local_path.empty()) {
            const std::string rel = relative_file_uri_path(text);
            for (const auto& index : indexes) {
                if (rel.empty()) break;
                if (index->root().kind != "documentFolder") continue;
                const std::string candidate = join_path_normalized(index->root().folder, rel);
                if (!is_regular_file(candidate)) continue;
                row.resolved_path = candidate;
                row.source = ascii_lower(path_file_name(path_folder(candidate))) == "links"
                                 ? "package"
                                 : "documentFolder";
                break;
            }
        }
        if (row.resolved_path.empty()) {
            for (const auto& index : indexes) {
                const std::string found = index->find(text);
                if (found.empty()) continue;
                row.resolved_path = found;
                row.source = index->root().kind;
                break;
            }
        }
        row.in_package = row.source == "package";
        out.push_back(std::move(row));
    }
    return out;
}

std::vector<std::string> resolve_links_in_folder(const LinkSearchRoot& root,
                                                 const std::vector<std::string>& links) {
    std::vector<std::string> out(links.size());
    if (!is_directory(root.folder)) return out;
    LinkFolderIndex index(root);
    for (std::size_t i = 0; i < links.size(); ++i) out[i] = index.find(links[i]);
    return out;
}

}  // namespace idml
