#pragma once
// Finding the files of a moved document's links: the file a link names when it exists, a
// relative "file:" URI under the document folder, else a file of the same name in a few folder
// trees searched in order, ranked by how well its folder matches the link's stored folder.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace idml {

struct LinkSearchRoot {
    std::string folder;
    std::string kind;  // "package", "documentFolder" or "relinkFolder"
    int max_depth = 0;  // folder levels searched below `folder`
};

struct LinkResolution {
    std::string link;
    std::string local_path;
    bool exists = false;
    std::string resolved_path;
    bool in_package = false;
    std::string source;
};

struct LinkCandidate {
    std::string path;
    std::string file_name;
    std::string folder_name;
    int depth = 0;
};

// The files of one root's folder tree by lower-cased name, read at the first find (at most 512
// folders and 20,000 entries). Holds the root by reference.
class LinkFolderIndex {
public:
    explicit LinkFolderIndex(const LinkSearchRoot& root) : root_(root) {}
    void build();
    // The best candidate for the link's file name; empty when none.
    [[nodiscard]] std::string find(const std::string& link);
    [[nodiscard]] const LinkSearchRoot& root() const { return root_; }

private:
    const LinkSearchRoot& root_;
    bool built_ = false;
    std::unordered_map<std::string, std::vector<LinkCandidate>> by_name_;
};

inline constexpr int kLinkIndexMaxFolders = 512;
inline constexpr int kLinkIndexMaxEntries = 20000;

[[nodiscard]] std::vector<LinkResolution> resolve_links(const std::vector<LinkSearchRoot>& roots,
                                                        const std::vector<std::string>& links);
[[nodiscard]] std::vector<std::string> resolve_links_in_folder(
    const LinkSearchRoot& root, const std::vector<std::string>& links);

// The decoded relative path of a relative "file:" URI; empty for anything else.
[[nodiscard]] std::string relative_file_uri_path(const std::string& text);
// The name of the folder that held the file at its stored location; empty when unknown.
[[nodiscard]] std::string link_folder_hint(const std::string& text);
// Smaller is better: folder hint mismatch, depth, letter-case mismatch.
[[nodiscard]] std::array<int, 3> link_candidate_rank(const LinkCandidate& candidate,
                                                     const std::string& link_name,
                                                     const std::string& hint);

}  // namespace idml
