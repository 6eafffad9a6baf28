// Makes the default picture set from its description in glyphs.txt: every letter is drawn with a
// round pen along lines and arcs given in the pixels of the 55 x 55 picture, the size of a cell
// in the window, so a picture is shown pixel for pixel and never stretched.
//
//   make_glyphs <glyphs.txt> <output folder>
//
// A pixel is ink when the pen covers at least half of it, measured on a 4 x 4 grid inside the
// pixel. The ink then gets a dark outline, a light edge along its top and left, a shade along
// its bottom and right, and a dark extrusion that sets it off any background. Nothing is
// blended with the background: the window draws every pixel that is not exactly of the
// background colour opaque, so a blended edge would show as a fringe.
#include "graphics/bitmap.h"
#include "graphics/bmp_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using glyphora::graphics::Bitmap;
using glyphora::graphics::Pixel;
using glyphora::graphics::rgb;

constexpr int kSize = 55;
constexpr int kSamples = 4; // per pixel, across and down
constexpr int kBitsPerPixel = 24;
constexpr double kDefaultPen = 4.0;
constexpr double kArcStepDegrees = 2.0;

// The background is pure magenta, which no ink colour comes near: the window makes the colour of
// the bottom-left pixel transparent, and a colour that never appears in the letters keeps every
// letter whole whatever background the user picks.
constexpr Pixel kBackground = rgb(255, 0, 255);
constexpr Pixel kOutline = rgb(20, 28, 68);
constexpr Pixel kExtrusion = rgb(36, 52, 120);
constexpr Pixel kHighlight = rgb(150, 186, 255);
constexpr Pixel kShade = rgb(34, 62, 160);
// The ink runs from the top colour to the bottom one.
constexpr int kInkTop[3] = {74, 130, 244};
constexpr int kInkBottom[3] = {44, 86, 206};
constexpr int kExtrusionDepth = 2; // pixels down and to the right

struct Point {
    double x, y;
};

struct Segment {
    Point a, b;
    double radius;
};

struct Picture {
    std::string name; // the file is name followed by ".bmp"
    int line = 0;     // where its description starts, for messages
    std::vector<Segment> strokes;
};

class DescriptionError : public std::runtime_error {
public:
    DescriptionError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// The description, line by line:
//   picture NAME              starts the picture of the file NAME.bmp
//   pen R                     the pen's radius in pixels for the strokes after it (4 at first)
//   line X Y X Y [X Y ...]    straight strokes through the points
//   arc CX CY RX RY FROM TO   part of an ellipse, angles in degrees from FROM to TO; 0 points
//                             right and 90 down, since y grows downwards
//   dot X Y R                 a round dot of radius R
// Lines that begin with "//" and blank lines are skipped. A picture with no strokes is empty.
std::vector<Picture> readDescription(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open " + file);
    std::vector<Picture> pictures;
    std::set<std::string> names;
    double pen = kDefaultPen;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::istringstream words(text);
        std::string command;
        if (!(words >> command) || command.rfind("//", 0) == 0)
            continue;
        if (command == "picture") {
            std::string name;
            if (!(words >> name) || name.find_first_of("\\/:*?\"<>|") != std::string::npos)
                throw DescriptionError(file, line, "\"picture\" needs a name that can name a file");
            if (!names.insert(name).second)
                throw DescriptionError(file, line, "picture " + name + " is described twice");
            pictures.push_back({name, line, {}});
            pen = kDefaultPen;
            continue;
        }
        if (pictures.empty())
            throw DescriptionError(file, line, "\"" + command + "\" before the first picture");
        std::vector<double> numbers;
        for (double v; words >> v;)
            numbers.push_back(v);
        if (!words.eof())
            throw DescriptionError(file, line, "\"" + command + "\" takes numbers only");
        std::vector<Segment>& strokes = pictures.back().strokes;
        if (command == "pen" && numbers.size() == 1 && numbers[0] > 0) {
            pen = numbers[0];
        } else if (command == "line" && numbers.size() >= 4 && numbers.size() % 2 == 0) {
            for (std::size_t i = 2; i + 1 < numbers.size(); i += 2)
                strokes.push_back(
                    {{numbers[i - 2], numbers[i - 1]}, {numbers[i], numbers[i + 1]}, pen});
        } else if (command == "arc" && numbers.size() == 6) {
            const double cx = numbers[0], cy = numbers[1], rx = numbers[2], ry = numbers[3];
            const double from = numbers[4], to = numbers[5];
            const int steps = std::max(1, int(std::ceil(std::abs(to - from) / kArcStepDegrees)));
            auto at = [&](int i) {
                const double a = radians(from + (to - from) * i / steps);
                return Point{cx + rx * std::cos(a), cy + ry * std::sin(a)};
            };
            for (int i = 0; i < steps; ++i)
                strokes.push_back({at(i), at(i + 1), pen});
        } else if (command == "dot" && numbers.size() == 3 && numbers[2] > 0) {
            strokes.push_back({{numbers[0], numbers[1]}, {numbers[0], numbers[1]}, numbers[2]});
        } else {
            throw DescriptionError(file, line, "cannot read \"" + text + "\"");
        }
    }
    if (pictures.empty())
        throw std::runtime_error(file + ": no pictures");
    return pictures;
}

bool nearBox(Point p, const Segment& s) {
    return p.x >= std::min(s.a.x, s.b.x) - s.radius && p.x <= std::max(s.a.x, s.b.x) + s.radius &&
           p.y >= std::min(s.a.y, s.b.y) - s.radius && p.y <= std::max(s.a.y, s.b.y) + s.radius;
}

double distance(Point p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 == 0 ? 0
                     : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

bool underPen(Point p, const std::vector<Segment>& strokes) {
    return std::any_of(strokes.begin(), strokes.end(), [p](const Segment& s) {
        return nearBox(p, s) && distance(p, s) <= s.radius;
    });
}

std::vector<bool> inkMask(const Picture& picture) {
    std::vector<bool> ink(std::size_t(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    covered += underPen({x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples},
                                        picture.strokes);
            ink[std::size_t(y) * kSize + std::size_t(x)] = 2 * covered >= kSamples * kSamples;
        }
    return ink;
}

Pixel inkAt(int y) {
    const double t = double(y) / (kSize - 1);
    auto mix = [t](int a, int b) { return std::uint8_t(std::lround(a + (b - a) * t)); };
    return rgb(mix(kInkTop[0], kInkBottom[0]), mix(kInkTop[1], kInkBottom[1]),
               mix(kInkTop[2], kInkBottom[2]));
}

Bitmap render(const std::string& file, const Picture& picture) {
    const std::vector<bool> ink = inkMask(picture);
    auto isInk = [&ink](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize &&
               ink[std::size_t(y) * kSize + std::size_t(x)];
    };
    // The ink and its extrusion together: the shape that the outline goes round.
    auto isSolid = [&isInk](int x, int y) {
        for (int d = 0; d <= kExtrusionDepth; ++d)
            if (isInk(x - d, y - d))
                return true;
        return false;
    };
    Bitmap out{kSize, kSize, std::vector<Pixel>(std::size_t(kSize) * kSize, kBackground),
               kBackground, kBitsPerPixel};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Pixel& p = out.pixels[std::size_t(y) * kSize + std::size_t(x)];
            if (isInk(x, y)) {
                if (!isInk(x, y - 1) || !isInk(x - 1, y))
                    p = kHighlight;
                else if (!isInk(x, y + 1) || !isInk(x + 1, y))
                    p = kShade;
                else
                    p = inkAt(y);
            } else if (isSolid(x, y)) {
                p = kExtrusion;
            } else {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (isSolid(x + dx, y + dy))
                            p = kOutline;
            }
        }
    for (int i = 0; i < kSize; ++i)
        if (!out.isTransparent(out.at(i, 0)) || !out.isTransparent(out.at(i, kSize - 1)) ||
            !out.isTransparent(out.at(0, i)) || !out.isTransparent(out.at(kSize - 1, i)))
            throw DescriptionError(file, picture.line,
                                   "picture " + picture.name + " reaches the edge of the picture");
    return out;
}

void write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_glyphs <glyphs.txt> <output folder>\n";
        return 2;
    }
    try {
        const std::string folder = std::string(argv[2]) + "/";
        for (const Picture& picture : readDescription(argv[1]))
            write(folder + picture.name + ".bmp",
                  glyphora::graphics::encodeBmp(render(argv[1], picture), kBitsPerPixel));
    } catch (const std::exception& e) {
        std::cerr << "make_glyphs: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
