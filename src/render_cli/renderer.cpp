/*
 * Turns one line of text into the bytes of a picture file. render() upper-cases the text, has
 * place() lay its pictures out in placed_, and passes the composed rows to encode(). place() gets
 * every picture through picture(), whose map holds each decoded file or the error it gave for the
 * rest of the run. place() must run before the rows are composed, since they read placed_ and need
 * the size it returns.
 */
#include "render_cli/renderer.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "graphics/bmp_writer.h"
#include "graphics/png_writer.h"
#include "render/fit_layout.h"
#include "render/translation.h"

#include <array>
#include <cstdint>
#include <utility>

namespace glyphora::render_cli {
namespace {

// The saved picture's depth: what the window saves on a 24- or 32-bit display.
constexpr int kSavedBitsPerPixel = 32;

// The largest fit picture made, in pixels (256 MB of them): a longer text is refused whole
// rather than cut.
constexpr std::int64_t kMaxFitPixels = std::int64_t(64) << 20;

} // namespace

graphics::Image loadNamedPicture(const std::string& path, int size, const std::string& folder,
                                 const std::string& shownFolder) {
    try {
        // The size is passed for both sides, so a picture that is not square is fitted to a square
        // cell.
        return render::loadCellPicture(path, size, size);
    } catch (const EFOpenError&) {
        throw;
    } catch (const Exception& e) {
        // With folder "/data/pics/", shownFolder "pics/" and path "/data/pics/A.bmp", the message
        // starts "pics/A.bmp: ". path must therefore begin with folder.
        throw Exception(shownFolder + path.substr(folder.size()) + ": " + e.message());
    }
}

std::vector<std::uint8_t> encodePicture(graphics::Image image, Format format) {
    if (format == Format::Png)
        return graphics::encodePng(image);
    return graphics::encodeBmp(render::opaqueBitmap(std::move(image)), kSavedBitsPerPixel);
}

Renderer::Renderer(const RenderOptions& options, std::string folder, std::string shownFolder)
    : options_(options), lookup_(std::move(folder)), shownFolder_(std::move(shownFolder)) {}

// The reference stays valid while later pictures are added, because an unordered_map never moves
// its elements. place() relies on this: it gathers pointers to pictures while further calls still
// insert.
const graphics::Image& Renderer::picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found == pictures_.end()) {
        Decoded decoded;
        const int size = render::kCellSize * options_.scale;
        try {
            decoded.image = loadNamedPicture(path, size, lookup_.folder(), shownFolder_);
        } catch (const Exception&) {
            // The error is stored like a result, so a bad file is not read again. Only an
            // Exception is kept; anything else, such as std::bad_alloc, leaves no entry and the
            // next call tries again.
            decoded.error = std::current_exception();
        }
        found = pictures_.emplace(path, std::move(decoded)).first;
    }
    if (found->second.error)
        std::rethrow_exception(found->second.error);
    return found->second.image;
}

Renderer::Size Renderer::place(const std::u32string& text) {
    const int scale = options_.scale;
    placed_.clear();
    if (options_.layout == Layout::Window) {
        // Each cell points at the one decoded copy of its picture: forty blank cells are one
        // blank picture.
        std::array<const graphics::Image*, render::kCellCount> cells{};
        // The array starts as null pointers and is filled completely before windowPlacements sees
        // it; a picture that fails throws out of the loop, with placed_ still empty.
        const auto paths = lookup_.windowCellPaths(text);
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = &picture(paths[k]);
        const auto placed = render::windowPlacements(cells, scale);
        placed_.assign(placed.begin(), placed.end());
        return {render::kAreaWidth * scale, render::kAreaHeight * scale};
    }

    if (text.empty())
        throw EInvalidOperation("The text is empty: the fit layout has nothing to draw");
    std::u32string cellText;
    const std::vector<const std::string*> paths = lookup_.cellPaths(text, &cellText);
    std::vector<const graphics::Image*> images;
    images.reserve(paths.size());
    for (const std::string* path : paths)
        images.push_back(&picture(*path));
    // An empty result means the layout was refused under kMaxFitPixels, which equals 8192 x 8192
    // pixels. The message counts the characters of the upper-cased text.
    auto layout = render::layoutFit(images, cellText, options_.spacing, scale, kMaxFitPixels);
    if (!layout)
        throw EInvalidOperation(
            "The text is too long for one picture: " + std::to_string(text.size()) +
            " characters at scale " + std::to_string(scale));
    placed_ = std::move(layout->placed);
    return {layout->width, layout->height};
}

std::vector<std::uint8_t> Renderer::encode(graphics::RowSource& rows) const {
    // The PNG writer is given an image gathered from the rows, while the BMP writer takes the rows
    // themselves.
    if (options_.format == Format::Png)
        return graphics::encodePng(graphics::wholeImage(rows));
    return graphics::encodeBmp(rows, kSavedBitsPerPixel);
}

std::vector<std::uint8_t> Renderer::render(std::string_view utf8Text) {
    // Upper case comes before the cut below, so the limit counts the characters that are looked
    // up.
    std::u32string text = unicode::upperCase(unicode::fromUtf8(utf8Text));
    // The window's text box holds at most one character per cell.
    if (options_.layout == Layout::Window && text.size() > std::size_t(render::kCellCount))
        text.resize(std::size_t(render::kCellCount));
    const Size size = place(text);
    const graphics::Pixel background =
        options_.transparent ? graphics::kTransparent : options_.background;
    // Composed row by row into the file's own buffer: the picture is never whole beside it.
    render::ComposedRows composed(placed_, size.width, size.height, background);
    // Only the window layout passes through SavedRows; the fit layout encodes its composed rows
    // directly.
    if (options_.layout == Layout::Window) {
        render::SavedRows saved(composed, options_.scale);
        return encode(saved);
    }
    return encode(composed);
}

} // namespace glyphora::render_cli
