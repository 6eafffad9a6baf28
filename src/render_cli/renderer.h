// The pictures glyphora-render makes: the window's saved picture or the fit layout, as the bytes
// of a BMP or PNG file. A Renderer is one run: it lists the sequence pictures and looks up each
// character's picture file once, decodes each file once, and keeps them for every later text of
// the run.
#pragma once

#include "graphics/image.h"
#include "graphics/rows.h"
#include "render/translation.h"
#include "render_cli/options.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glyphora::render_cli {

// The picture file at path as a cell of size x size draws it. An error that does not name the
// file already is thrown as an Exception with the file's name before its message, the name as
// shownFolder (the folder as the user named it) and the path's part after folder.
graphics::Image loadNamedPicture(const std::string& path, int size, const std::string& folder,
                                 const std::string& shownFolder);

// The bytes of a BMP (opaque) or PNG file of image.
std::vector<std::uint8_t> encodePicture(graphics::Image image, Format format);

class Renderer {
public:
    // folder: the picture folder, ending in a slash; shownFolder: the same folder as messages
    // name it (as the user gave it).
    Renderer(const RenderOptions& options, std::string folder, std::string shownFolder);

    // The file's bytes for a line of UTF-8 text. Throws what reading a picture throws (the
    // window's own errors, with the file's name before them unless they name it already), and
    // EInvalidOperation for an empty text in the fit layout.
    std::vector<std::uint8_t> render(std::string_view utf8Text);

private:
    const graphics::Image& picture(const std::string& path);
    struct Size {
        int width;
        int height;
    };
    // Sets placed_ to the pictures of text at their places; the size of the picture they make.
    Size place(const std::u32string& text);
    std::vector<std::uint8_t> encode(graphics::RowSource& rows) const;

    RenderOptions options_;
    render::PictureLookup lookup_;
    std::string shownFolder_;
    // A file that failed keeps its error, so every line that needs it reports the same.
    struct Decoded {
        graphics::Image image;
        std::exception_ptr error;
    };
    std::unordered_map<std::string, Decoded> pictures_;
    // The pictures of the text being drawn, kept for the run for their memory.
    std::vector<render::PlacedPicture> placed_;
};

} // namespace glyphora::render_cli
