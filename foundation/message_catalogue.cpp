#include "foundation/message_catalogue.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "foundation/text_encoding.h"

namespace qv {
namespace {

std::optional<std::string> unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '#': out += '#'; break;  // lets a key start with "#" without being a comment
            default: return std::nullopt;
        }
    }
    return out;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool valid_utf8(const std::string& s) { return to_narrow(to_wide(s)) == s; }

int column_of(std::string_view tag) {
    for (int c = 0; c < kCatalogueColumns; ++c)
        if (tag == kCatalogueLanguages[c]) return c;
    return -1;
}

std::atomic<const MessageCatalogue*> g_installed{nullptr};

}  // namespace

Result<MessageCatalogue> MessageCatalogue::parse(std::string_view text) {
    using R = Result<MessageCatalogue>;
    std::vector<int> columns;  // header position -> catalogue column
    bool have_header = false;
    std::map<std::string, std::vector<std::string>> rows;  // key -> 11 texts ("" = none)
    size_t line_no = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        const auto offset = static_cast<std::int64_t>(pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(line_no);
        auto fields = split_tabs(line);
        if (!have_header) {
            if (fields[0] != "key")
                return R::fail("The catalogue header must start with \"key\".", offset, where);
            for (size_t i = 1; i < fields.size(); ++i) {
                int c = column_of(fields[i]);
                if (c < 0)
                    return R::fail("Unknown catalogue language \"" + std::string(fields[i]) + "\".",
                                   offset, where);
                if (std::find(columns.begin(), columns.end(), c) != columns.end())
                    return R::fail("The catalogue language \"" + std::string(fields[i]) +
                                       "\" appears twice.", offset, where);
                columns.push_back(c);
            }
            have_header = true;
            continue;
        }
        if (fields.size() > columns.size() + 1)
            return R::fail("The catalogue line has more fields than the header.", offset, where);
        auto key = unescape(fields[0]);
        if (!key || key->empty() || !valid_utf8(*key))
            return R::fail("The catalogue key is empty, badly escaped or not UTF-8.", offset, where);
        std::vector<std::string> texts(kCatalogueColumns);
        for (size_t i = 1; i < fields.size(); ++i) {
            auto value = unescape(fields[i]);
            if (!value || !valid_utf8(*value))
                return R::fail("The catalogue text is badly escaped or not UTF-8.", offset, where);
            texts[static_cast<size_t>(columns[i - 1])] = std::move(*value);
        }
        if (!rows.emplace(*key, std::move(texts)).second)
            return R::fail("The catalogue key \"" + *key + "\" appears twice.", offset, where);
    }
    if (!have_header) return R::fail("The catalogue has no header line.");

    // std::map keeps keys in byte order, which is strcmp order for texts without zero bytes.
    size_t bytes = 0;
    for (const auto& [key, texts] : rows) {
        bytes += key.size() + 1;
        for (const auto& t : texts) bytes += t.empty() ? 0 : t.size() + 1;
    }
    MessageCatalogue cat;
    cat.arena_ = std::make_unique<char[]>(bytes + 1);
    char* out = cat.arena_.get();
    auto store = [&out](const std::string& s) {
        const char* at = out;
        std::memcpy(out, s.c_str(), s.size() + 1);
        out += s.size() + 1;
        return at;
    };
    const size_t n = rows.size();
    cat.keys_.reserve(n);
    cat.entries_.assign(n * kCatalogueColumns, nullptr);
    size_t index = 0;
    for (const auto& [key, texts] : rows) {
        cat.keys_.push_back(store(key));
        for (size_t c = 0; c < texts.size(); ++c)
            if (!texts[c].empty()) cat.entries_[c * n + index] = store(texts[c]);
        ++index;
    }
    return cat;
}

Result<MessageCatalogue> MessageCatalogue::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<MessageCatalogue>::fail("The catalogue file could not be opened.", -1, path);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Result<MessageCatalogue>::fail("The catalogue file could not be read.", -1, path);
    auto parsed = parse(buffer.str());
    if (!parsed.ok()) {
        Failure f = parsed.failure();
        f.where = path + (f.where.empty() ? "" : ", " + f.where);
        return f;
    }
    return parsed;
}

int MessageCatalogue::find(const char* key) const {
    if (!key || !*key || keys_.empty()) return -1;
    int low = 0, high = size() - 1;
    while (low <= high) {
        int mid = low + (high - low) / 2;
        int cmp = std::strcmp(keys_[static_cast<size_t>(mid)], key);
        if (cmp == 0) return mid;
        if (cmp < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

Status install_message_catalogue(MessageCatalogue catalogue) {
    static std::mutex install_mutex;
    std::lock_guard lock(install_mutex);
    if (g_installed.load()) return Status::fail("A message catalogue is already installed.");
    // Never freed: translations handed out as plain pointers stay valid until exit.
    g_installed.store(new MessageCatalogue(std::move(catalogue)));
    return Status::success();
}

const MessageCatalogue& message_catalogue() {
    static const MessageCatalogue empty;
    const MessageCatalogue* installed = g_installed.load();
    return installed ? *installed : empty;
}

}  // namespace qv
