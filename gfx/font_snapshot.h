#pragma once
// One generation of the process font set: its own fontconfig configuration (the system font
// folders plus the registered files) and our index of its faces with the names read from each
// face's name table. Immutable once built and shared by every reader that fetched it; it lets
// its configuration go when the last reader does, so a reader never walks a set being freed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/font_style.h"
#include "gfx/typeface.h"

typedef struct _FcConfig FcConfig;
typedef struct _FcCharSet FcCharSet;

namespace ovrafonts {

// What a face's name table, OS/2 table and FreeType say of it.
struct FaceNames {
    std::string family;             // name 1
    std::string face;               // name 2
    std::string typographic_family; // name 16, empty when absent
    std::string typographic_face;   // name 17, empty when absent
    std::string full_name;          // name 4
    std::string postscript_name;    // name 6
    std::string format;             // "OpenTypeCFF", "TrueType", "Type1", "Bitmap", "Unknown"
    int fs_type = 0;
    bool has_fs_type = false;
};

struct FaceRecord {
    std::string file;
    int index = 0;
    FaceNames names;
    std::vector<std::string> fc_families;  // every family name fontconfig lists for the face
    gfx::FontStyle style;
    bool registered = false;  // from a registered file rather than the system folders
    const FcCharSet* charset = nullptr;  // owned by the snapshot's configuration

    // The typographic family, or the family when the face has none.
    [[nodiscard]] const std::string& wide_family() const {
        return names.typographic_family.empty() ? names.family : names.typographic_family;
    }
    [[nodiscard]] bool has_char(std::uint32_t c) const;
};

// Faces shared between snapshots: names read once per file face (and again when the file
// changes), typefaces kept while used.
class FaceCache {
public:
    FaceNames names(const std::string& file, int index);
    std::shared_ptr<gfx::Typeface> typeface(const FaceRecord& face);

private:
    struct Entry {
        bool read = false;
        FaceNames names;
        std::weak_ptr<gfx::Typeface> typeface;
    };
    std::mutex lock_;
    std::unordered_map<std::string, Entry> entries_;
};

class Snapshot {
public:
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    // The font set of the system folders plus `files` (a file that cannot be read is left out).
    // With `use_current`, the process's current configuration is taken as it is (the first
    // generation, before anything was registered); otherwise a new one is built and made current
    // so that toolkit text sees the same fonts.
    static std::shared_ptr<const Snapshot> build(const std::vector<std::string>& files,
                                                 bool use_current, FaceCache& cache);

    [[nodiscard]] FcConfig* config() const { return config_; }
    [[nodiscard]] const std::vector<FaceRecord>& faces() const { return faces_; }
    [[nodiscard]] const std::vector<std::string>& families() const { return families_; }
    // Faces whose fontconfig family names hold `name` (ignoring case), most regular first.
    [[nodiscard]] std::vector<std::size_t> family_faces(const std::string& name) const;
    // Faces whose name-1 family equals `name` ignoring case, most regular first.
    [[nodiscard]] std::vector<std::size_t> legacy_family_faces(const std::string& name) const;
    // Faces whose typographic family (or family) equals `name` ignoring case, in set order.
    [[nodiscard]] std::vector<std::size_t> typographic_family_faces(const std::string& name) const;
    // The face fontconfig lists at file and index; -1 when none.
    [[nodiscard]] long face_at(const std::string& file, int index) const;
    [[nodiscard]] std::shared_ptr<gfx::Typeface> typeface(std::size_t face) const;

    // Answers of the character fallback, kept for the snapshot's life (emptied whole at 4096
    // entries): the face for a key, -1 for "none has it", nullopt when not asked yet.
    [[nodiscard]] std::optional<long> cached_fallback(const std::string& key) const;
    void keep_fallback(const std::string& key, long face) const;

private:
    Snapshot() = default;
    FcConfig* config_ = nullptr;
    FaceCache* cache_ = nullptr;
    std::vector<FaceRecord> faces_;
    std::vector<std::string> families_;
    std::unordered_map<std::string, std::size_t> by_file_;
    mutable std::mutex fallback_lock_;
    mutable std::unordered_map<std::string, long> fallbacks_;
};

// ASCII case folding for family and style comparisons.
[[nodiscard]] std::string fold_case(const std::string& s, bool drop_spaces = false);
// Orders faces from the most regular (400, normal width, upright).
[[nodiscard]] int regularity(const gfx::FontStyle& s);
// How far a face's style is from a wanted one (slant first, then width, then weight).
[[nodiscard]] int style_distance(const gfx::FontStyle& have, const gfx::FontStyle& want);

}  // namespace ovrafonts
