#include "render_cli/renderer.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "graphics/bmp_writer.h"
#include "render/translation.h"
#include "render_cli/png_writer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace glyphora::render_cli {
namespace {

// The saved picture's depth: what the window saves on a 24- or 32-bit display.
constexpr int kSavedBitsPerPixel = 32;

// The fit layout repeats the window's four rows: after the fourth, the next block of four
// starts 60 pixels lower, the longer of the window's two row steps.
constexpr int kFitRowBlock = render::kRowY[3] - render::kRowY[0] + 60;

// The largest fit picture made, in pixels (256 MB of them): a longer text is refused whole
// rather than cut.
constexpr std::int64_t kMaxFitPixels = std::int64_t(64) << 20;

int fitColumnLeft(int column) {
    return render::kColumnX[std::size_t(column)] - render::kColumnX[0];
}

int fitRowTop(int row) {
    const int inBlock = row % render::kRowCount;
    return (row / render::kRowCount) * kFitRowBlock + render::kRowY[std::size_t(inBlock)] -
           render::kRowY[0];
}

} // namespace

graphics::Image loadNamedPicture(const std::string& path, int size, const std::string& folder,
                                 const std::string& shownFolder) {
    try {
        return render::loadCellPicture(path, size, size);
    } catch (const EFOpenError&) {
        throw;
    } catch (const Exception& e) {
        throw Exception(shownFolder + path.substr(folder.size()) + ": " + e.message());
    }
}

std::vector<std::uint8_t> encodePicture(graphics::Image image, Format format) {
    if (format == Format::Png)
        return encodePng(image);
    return graphics::encodeBmp(render::opaqueBitmap(std::move(image)), kSavedBitsPerPixel);
}

Renderer::Renderer(const RenderOptions& options, std::string folder, std::string shownFolder)
    : options_(options), lookup_(std::move(folder)), shownFolder_(std::move(shownFolder)) {}

const graphics::Image& Renderer::picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found == pictures_.end()) {
        Decoded decoded;
        const int size = render::kCellSize * options_.scale;
        try {
            decoded.image = loadNamedPicture(path, size, lookup_.folder(), shownFolder_);
        } catch (const Exception&) {
            decoded.error = std::current_exception();
        }
        found = pictures_.emplace(path, std::move(decoded)).first;
    }
    if (found->second.error)
        std::rethrow_exception(found->second.error);
    return found->second.image;
}

graphics::Image Renderer::compose(const std::u32string& text) {
    const int scale = options_.scale;
    const graphics::Pixel background =
        options_.transparent ? graphics::kTransparent : options_.background;
    if (options_.layout == Layout::Window) {
        render::CellPictures cells;
        const auto paths = lookup_.windowCellPaths(text);
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = picture(paths[k]);
        const graphics::Image area = render::composePictures(
            render::windowPlacements(cells, scale), render::kAreaWidth * scale,
            render::kAreaHeight * scale, background);
        return render::savedImage(area, scale);
    }

    if (text.empty())
        throw EInvalidOperation("The text is empty: the fit layout has nothing to draw");
    const std::vector<const std::string*> paths = lookup_.cellPaths(text);
    // Rows are counted in 64 bits: a text of any length must not wrap the picture's size.
    const std::int64_t rows = std::int64_t((paths.size() - 1) / render::kColumnCount) + 1;
    const std::int64_t blocks = (rows - 1) / render::kRowCount;
    const std::int64_t tallest = (blocks + 1) * kFitRowBlock * scale;
    const int columns = int(std::min<std::size_t>(paths.size(), render::kColumnCount));
    const int width = (fitColumnLeft(columns - 1) + render::kCellSize) * scale;
    if (tallest * width > kMaxFitPixels)
        throw EInvalidOperation(
            "The text is too long for one picture: " + std::to_string(text.size()) +
            " characters at scale " + std::to_string(scale));
    const int height = (fitRowTop(int(rows - 1)) + render::kCellSize) * scale;
    std::vector<const graphics::Image*> images;
    images.reserve(paths.size());
    for (const std::string* path : paths)
        images.push_back(&picture(*path));
    std::vector<render::PlacedPicture> placed;
    placed.reserve(images.size());
    for (std::size_t i = 0; i < images.size(); ++i)
        placed.push_back({images[i], fitColumnLeft(int(i % render::kColumnCount)) * scale,
                          fitRowTop(int(i / render::kColumnCount)) * scale});
    return render::composePictures(placed, width, height, background);
}

std::vector<std::uint8_t> Renderer::render(std::string_view utf8Text) {
    return encodePicture(compose(unicode::upperCase(unicode::fromUtf8(utf8Text))), options_.format);
}

} // namespace glyphora::render_cli
