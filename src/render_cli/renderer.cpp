#include "render_cli/renderer.h"

#include "core/errors.h"
#include "core/unicode.h"
#include "graphics/bmp_writer.h"
#include "graphics/png_writer.h"
#include "render/fit_layout.h"
#include "render/translation.h"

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

Renderer::Renderer(const RenderOptions& options, std::string folder)
    : options_(options), folder_(std::move(folder)) {}

const std::string& Renderer::letterPath(char32_t c) {
    auto found = paths_.find(c);
    if (found == paths_.end())
        found = paths_.emplace(c, render::cellPicturePath(folder_, std::u32string(1, c), 1)).first;
    return found->second;
}

const graphics::Image& Renderer::picture(const std::string& path) {
    auto found = pictures_.find(path);
    if (found == pictures_.end()) {
        Decoded decoded;
        const int size = render::kCellSize * options_.scale;
        try {
            decoded.image = render::loadCellPicture(path, size, size);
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
        const std::string blank = render::cellPicturePath(folder_, {}, 1);
        for (std::size_t k = 0; k < cells.size(); ++k)
            cells[k] = picture(k < text.size() ? letterPath(text[k]) : blank);
        const graphics::Image area = render::composePictures(
            render::windowPlacements(cells, scale), render::kAreaWidth * scale,
            render::kAreaHeight * scale, background);
        return render::savedImage(area, scale);
    }

    if (text.empty())
        throw EInvalidOperation("The text is empty: the fit layout has nothing to draw");
    std::vector<const graphics::Image*> images;
    images.reserve(text.size());
    for (char32_t c : text)
        images.push_back(&picture(letterPath(c)));
    const auto layout = render::layoutFit(images, text, options_.spacing, scale, kMaxFitPixels);
    if (!layout)
        throw EInvalidOperation(
            "The text is too long for one picture: " + std::to_string(text.size()) +
            " characters at scale " + std::to_string(scale));
    return render::composePictures(layout->placed, layout->width, layout->height, background);
}

std::vector<std::uint8_t> Renderer::render(std::string_view utf8Text) {
    std::u32string text = unicode::upperCase(unicode::fromUtf8(utf8Text));
    // The window's text box holds at most one character per cell.
    if (options_.layout == Layout::Window && text.size() > std::size_t(render::kCellCount))
        text.resize(std::size_t(render::kCellCount));
    graphics::Image image = compose(text);
    if (options_.format == Format::Png)
        return graphics::encodePng(image);
    return graphics::encodeBmp(render::opaqueBitmap(std::move(image)), kSavedBitsPerPixel);
}

} // namespace glyphora::render_cli
