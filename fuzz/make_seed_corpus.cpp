// Writes the fuzzer's seed corpus into the folder it is given: small valid files of every form
// the reader takes, one file each, and the hostile shapes the reader must decode in bounded
// work (for those meant for a sparse file, their header alone).
#include "support/bmp_fixture.h"
#include "support/hostile_bmp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using glyphora::graphics::Bitmap;
using glyphora::graphics::rgb;
using glyphora::test::BmpCompression;
using glyphora::test::BmpForm;
using glyphora::test::makePicture;
using glyphora::test::writeBmp;

namespace {

// The left half changes colour from pixel to pixel and the right half holds one colour along each
// row, so a row offers both mixed pixels and a run. At width 13 and 8 bits, row 0 has the indices
// 0, 3, 6, 9, 12, 15 and then seven times 0.
Bitmap picture(int width, int height, int bits) {
    const int colours = bits == 1 ? 2 : bits == 4 ? 16 : 40;
    return makePicture(width, height, [=](int x, int y) {
        const int i = x < width / 2 ? (x * 3 + y) % colours : y % colours;
        // Green alone keeps the indices apart: it falls by 5 a step, from 255 at 0 to 60 at 39,
        // and so never wraps as red and blue do.
        return rgb(std::uint8_t(i * 61), std::uint8_t(255 - i * 5), std::uint8_t(i * 17));
    });
}

bool writeSeed(const std::filesystem::path& folder, const std::string& name,
               const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(folder / (name + ".bmp"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream failed and the write without effect, so this test reports it
    // too.
    if (!out)
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
    return bool(out);
}

struct Seed {
    // Begins the file's name, so it must be unique in the table: a repeat would overwrite the
    // earlier seed's files.
    const char* name;
    BmpForm form;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Seed seeds[] = {
        {"core1", BmpForm(1).header(12)},
        {"core4", BmpForm(4).header(12)},
        {"core8", BmpForm(8).header(12)},
        {"core24", BmpForm(24).header(12)},
        {"info1", BmpForm(1)},
        {"info4", BmpForm(4)},
        {"info8", BmpForm(8)},
        {"info16", BmpForm(16)},
        {"info24", BmpForm(24)},
        {"info32", BmpForm(32)},
        {"bitfields565", BmpForm(16).bitFields({0xF800, 0x07E0, 0x001F, 0})},
        {"bitfields32", BmpForm(32).bitFields({0xFF, 0xFF00, 0xFF0000, 0})},
        {"rle4", BmpForm(4).compressed(BmpCompression::Rle4)},
        {"rle8", BmpForm(8).compressed(BmpCompression::Rle8)},
        {"topdown8", BmpForm(8).topDownRows()},
        {"topdown24", BmpForm(24).topDownRows()},
        {"v2bitfields16", BmpForm(16).header(52).bitFields({0x7C00, 0x03E0, 0x001F, 0})},
        {"v3bitfields32", BmpForm(32).header(56).bitFields({0xFF0000, 0xFF00, 0xFF, 0xFF000000})},
        {"v4pal8", BmpForm(8).header(108)},
        {"v4rle4", BmpForm(4).header(108).compressed(BmpCompression::Rle4)},
        {"v5bitfields16", BmpForm(16).header(124).bitFields({0xF800, 0x07E0, 0x001F, 0})},
        {"v5rgb24", BmpForm(24).header(124)},
    };
    // The 22 forms at two sizes make 44 files. Both widths are odd, so rows below 32 bits need
    // padding to BMP's multiple of four bytes: at 24 bits, 5 pixels take 15 bytes and 13 take 39,
    // each padded by one.
    for (const Seed& seed : seeds)
        for (const auto& [width, height] : {std::pair{5, 3}, std::pair{13, 2}}) {
            const std::vector<std::uint8_t> bytes =
                writeBmp(picture(width, height, seed.form.bitsPerPixel), seed.form);
            const std::string name =
                std::string(seed.name) + "-" + std::to_string(width) + "x" + std::to_string(height);
            // The first failure ends the run with status 1; seeds already written stay.
            if (!writeSeed(folder, name, bytes))
                return 1;
        }
    for (const glyphora::test::HostileBmp& hostile : glyphora::test::hostileBmps())
        if (!writeSeed(folder, "hostile-" + hostile.name, hostile.bytes))
            return 1;
    return 0;
}
