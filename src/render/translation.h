// The picture of a translation, free of any window system: which file each cell shows for a
// text, a cell's picture as it is drawn, the picture area composed over its background, and the
// picture that Save Translation writes. The window draws its cells from the same pictures, and
// glyphora-render makes its files with these functions.
#pragma once

#include "graphics/bitmap.h"
#include "graphics/image.h"
#include "graphics/picture_folder.h"
#include "graphics/rows.h"
#include "render/layout.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace glyphora::render {

// Which file each cell shows for a text. Reading the text from its start, the longest sequence
// of characters that has a sequence picture fills one cell; otherwise one character fills a
// cell with its letter picture, or with the blank picture when it has none. A lookup lists the
// folder's sequence pictures once, when it is made, and remembers each character's file from
// its first use: the window makes one for every render, so that each render sees the folder as
// it is then; glyphora-render keeps one for a whole run.
class PictureLookup {
public:
    // folder: the picture folder, ending in a separator.
    explicit PictureLookup(std::string folder);

    const std::string& folder() const { return folder_; }
    // One file per cell that text fills, in reading order; as many as the text has characters
    // when the folder has no sequence pictures. The paths are the lookup's own, kept as long as
    // it lives, so that a long text costs a pointer per cell.
    // cellText, when given, gets for each cell the character that it stands for (a sequence's
    // first), for layouts that treat some characters, as a space, on their own.
    std::vector<const std::string*> cellPaths(std::u32string_view text,
                                              std::u32string* cellText = nullptr);
    // The window's kCellCount cells: cellPaths of the text's first kCellCount characters (the
    // text box holds no more, and a longer text put into it is drawn up to there), then the
    // blank picture in the cells after them.
    std::array<std::string, kCellCount> windowCellPaths(std::u32string_view text);

private:
    std::string blankPath() const;
    // The file a cell shows for the one character c.
    const std::string& characterPath(char32_t c);
    const std::string* sequencePath(std::u32string_view characters);

    std::string folder_;
    graphics::SequencePictures sequences_;
    std::unordered_map<char32_t, std::string> characters_;
    std::unordered_map<std::u32string, std::string> sequencePaths_;
};

// The window's cells for text as the folder holds its pictures now.
std::array<std::string, kCellCount> cellPicturePaths(const std::string& folder,
                                                     std::u32string_view text);

// A picture file as a cell of width x height draws it: read stretched to that size, with its
// transparent colour keyed out. Throws the BMP reader's exceptions (bmp_reader.h). An empty file
// gives an empty image, which draws nothing.
graphics::Image loadCellPicture(const std::string& path, int width = kCellSize,
                                int height = kCellSize);

// What each cell shows; an empty image (or none) draws nothing there.
using CellPictures = std::array<graphics::Image, kCellCount>;

// The picture area's inner pixels: background everywhere, each cell's picture over it at its
// place, the background showing through the transparent pixels. background is 0xFFRRGGBB. At a
// scale of N every length of the layout is N times the window's (the pictures are expected at
// kCellSize * N).
graphics::Image composeArea(const CellPictures& cells, graphics::Pixel background, int scale = 1);

// One picture and where its top-left corner goes.
struct PlacedPicture {
    const graphics::Image* image;
    int left;
    int top;
};

// width x height of background (taken as it is, so kTransparent leaves the background
// transparent), each picture drawn over it at its own size, cut at the edges (also where it begins
// before them), its transparent pixels letting the background show, a later picture over an
// earlier one. Made one row at a time, so that a file can be written from it without the whole
// picture in memory: the one drawing loop of every layout.
class ComposedRows final : public graphics::RowSource {
public:
    ComposedRows(std::span<const PlacedPicture> pictures, int width, int height,
                 graphics::Pixel background);
    int width() const override { return width_; }
    int height() const override { return height_; }
    void row(int y, std::span<graphics::Pixel> to) override;

private:
    std::span<const PlacedPicture> pictures_;
    int width_;
    int height_;
    graphics::Pixel background_;
    // The pictures' numbers by their top edge, and the tallest picture: the pictures that cross
    // a row are found among a few, however many there are.
    std::vector<std::size_t> byTop_;
    int tallest_ = 0;
    std::vector<std::size_t> crossing_;
};

// ComposedRows as one picture.
graphics::Image composePictures(std::span<const PlacedPicture> pictures, int width, int height,
                                graphics::Pixel background);

// The cells at their places in the picture area at a scale of N, for composePictures onto an
// area of kAreaWidth * N x kAreaHeight * N.
std::array<PlacedPicture, kCellCount> windowPlacements(const CellPictures& cells, int scale = 1);
// The same for pictures kept elsewhere, as one picture shown in many cells is kept once.
std::array<PlacedPicture, kCellCount>
windowPlacements(const std::array<const graphics::Image*, kCellCount>& cells, int scale = 1);

// The picture that Save Translation makes from the picture area's inner pixels (the area's
// outer size is W x H, its inner area W - 4 x H - 4): the rectangle 4 pixels inside the outer
// edges, stretched onto W x (H - 4). Saved translations have always been that size, with 8
// columns and 4 rows doubled at the designed size; it is kept. At a scale of N each of those
// lengths is N times as long. The result is opaque.
graphics::Bitmap savedPicture(const graphics::Image& area, int scale = 1);

// savedPicture's stretch with the area's alpha kept, for a picture that keeps the background
// transparent.
graphics::Image savedImage(const graphics::Image& area, int scale = 1);

// The rectangle of an area of areaWidth x areaHeight that savedImage takes, and the size it
// stretches it to.
struct SavedPart {
    int left, top, width, height;
    int savedWidth, savedHeight;
};
SavedPart savedPart(int areaWidth, int areaHeight, int scale);

// savedImage of the area that area's rows make, row by row: each row of the area is composed
// when a saved row first needs it, and the area is never whole.
class SavedRows final : public graphics::RowSource {
public:
    explicit SavedRows(graphics::RowSource& area, int scale = 1);
    int width() const override { return part_.savedWidth; }
    int height() const override { return part_.savedHeight; }
    void row(int y, std::span<graphics::Pixel> to) override;

private:
    graphics::RowSource& area_;
    SavedPart part_;
    std::vector<int> columns_;
    std::vector<graphics::Pixel> areaRow_;
    int areaRowY_ = -1;
};

// The image with every pixel made opaque, as a bitmap for the BMP writer.
graphics::Bitmap opaqueBitmap(graphics::Image image);

} // namespace glyphora::render
