#pragma once
// Document thumbnails: a PNG of at most 128 × 128 pixels of each document's first page, cached
// in $XDG_DATA_HOME/Quorvel/thumbs under a name hashed from the document path, so the start
// screen can show recent documents without opening them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gfx/surface.h"
#include "gfx/surface_canvas.h"

namespace qv {

// The placed-graphics provider of the scene renderer; opaque at this level.
class HostPlacedGraphics;

// A rectangle in document units: origin and size.
struct PageRect {
    double x = 0, y = 0, width = 0, height = 0;
};

// What a thumbnail needs of a document; implemented by the document object. UI thread.
class ThumbnailSource {
public:
    virtual ~ThumbnailSource() = default;
    // The first page's rectangle; none when the document has no pages.
    virtual std::optional<PageRect> first_page() const = 0;
    // The document's own box, used when it has no pages.
    virtual PageRect box() const = 0;
    // Renders the current scene into the canvas with area as the visible rectangle, with the
    // given placed-graphics provider (null: the shared one).
    virtual void draw_area(gfx::Canvas* canvas, const PageRect& area,
                           HostPlacedGraphics* provider) = 0;
};

// Makes the process-wide provider for thumbnails, given the pixel size (128). Installed by the
// placing-graphics layer at start-up; without it thumbnails draw with the shared provider.
using ThumbnailProviderFactory =
    std::function<std::shared_ptr<HostPlacedGraphics>(int pixel_size)>;
void set_thumbnail_provider_factory(ThumbnailProviderFactory factory);

// The cache folder, created when missing; "" when there is no per-user data folder.
std::string thumbnail_dir();
// The thumbnail path of a document path; "" when the folder or the path is empty.
std::string thumbnail_path(const std::string& document_path);
// The thumbnail path when both it and the document exist, else "".
std::string cached_thumbnail_path(const std::string& document_path);

// The thumbnail image: white, the first page scaled to 128 pixels on its long side, a grey
// one-pixel border. Null for an empty or unusable page rectangle.
std::unique_ptr<gfx::Surface> render_document_thumbnail(ThumbnailSource& document);
// Renders and writes the thumbnail atomically; true when the file was written.
bool write_document_thumbnail(const std::string& document_path, ThumbnailSource& document);

}  // namespace qv
