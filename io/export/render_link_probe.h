#pragma once
// The command-line render's view of linked files, straight from the disk: a link's status, the
// local path a link URI names, the link probe its projection uses, and the ten counters of the
// document's placed images that --info and the statistics line report.

#include <cstdint>
#include <functional>
#include <string>

#include "idml/model/doc_model.h"
#include "idml/model/link_probe.h"
#include "idml/package/package_scene.h"

namespace qv::render_cli {

enum class LinkStatus : std::int32_t { readable = 0, unreadable = 1, unavailable = 2, missing = 3 };

struct ImageStats {
    std::int32_t placed = 0;
    std::int32_t embedded = 0;
    std::int32_t linked = 0;
    std::int32_t readable = 0;
    std::int32_t unreadable = 0;
    std::int32_t unavailable = 0;
    std::int32_t missing = 0;
    std::int32_t withPreview = 0;
    std::int32_t fromPreview = 0;
    std::int32_t blank = 0;
};

// The local path in UTF-8; "" when the URI names no usable file. A "file:" URI whose path is a
// separator and a drive letter loses the separator; a drive path needs a separator after ":".
[[nodiscard]] std::string link_path(const std::string& uri);
// Probes with stat and a non-blocking open; only regular files are readable. Never
// "unavailable" here: the file system has no offline or fetch-on-access files.
[[nodiscard]] LinkStatus link_status(const std::string& uri);
// Counts every placed graphic once; each distinct URI is probed once per call.
[[nodiscard]] ImageStats image_stats(idml::DocModel& model, const idml::PackageScene& package);
// The same with the status of a URI asked of `status` (link_status above; a test counts the
// probes through it).
[[nodiscard]] ImageStats image_stats(idml::DocModel& model, const idml::PackageScene& package,
                                     const std::function<LinkStatus(const std::string&)>& status);

// Keeps no state: one instance serves every thread.
class QvRenderLinkProbe : public idml::LinkProbe {
public:
    [[nodiscard]] idml::LinkProbeResult probe(const std::string& uri) const override;
};

}  // namespace qv::render_cli
