/*
 * Decodes the first frame of a PNG file into a graphics::Image through the Windows Imaging
 * Component. Data runs from factory to decoder to frame to a converter that yields 32-bit pixels,
 * which are copied into the image. Each step's HRESULT goes through check, so a failure ends the
 * read with an exception naming the path and the step.
 */
#include "support/png_file.h"

#include "core/utf16.h"
#include "core/win32/com_ref.h"

#include <windows.h>

#include <wincodec.h>

#include <cstdio>
#include <stdexcept>

namespace glyphora::test {
namespace {

// The step completes "cannot ...", so E_FAIL while reading the size of a.png gives "a.png: cannot
// read the size (0x80004005)".
void check(HRESULT result, const std::string& path, const char* step) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        throw std::runtime_error(path + ": cannot " + step + " (" + code + ")");
    }
}

} // namespace

graphics::Image readPngFile(const std::string& path) {
    // The window's thread has COM already, in whichever apartment; either serves.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE)
        check(com, path, "start COM");
    ComRef<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          path, "start the decoder");
    ComRef<IWICBitmapDecoder> decoder;
    check(factory->CreateDecoderFromFilename(toWide(path).c_str(), &GUID_ContainerFormatPng,
                                             GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                             decoder.out()),
          path, "open the file as PNG");
    GUID container{};
    check(decoder->GetContainerFormat(&container), path, "read the format");
    // The GUID passed when opening is only a preferred decoder vendor, not a filter on the format,
    // so a JPEG could get this far.
    if (!IsEqualGUID(container, GUID_ContainerFormatPng))
        throw std::runtime_error(path + ": not a PNG file");
    ComRef<IWICBitmapFrameDecode> frame;
    check(decoder->GetFrame(0, frame.out()), path, "read the picture");
    ComRef<IWICFormatConverter> converter;
    check(factory->CreateFormatConverter(converter.out()), path, "convert the pixels");
    // Whatever the file's own pixel format, this gives four bytes per pixel with alpha not
    // premultiplied; the stride below relies on it.
    check(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                nullptr, 0, WICBitmapPaletteTypeCustom),
          path, "convert the pixels");
    UINT width = 0;
    UINT height = 0;
    check(converter->GetSize(&width, &height), path, "read the size");
    // Rows are packed without padding: a 3 by 2 picture has a stride of 12 bytes and needs 24 in
    // all.
    graphics::Image image(int(width), int(height), 0);
    // 0xAARRGGBB in memory on a little-endian machine is blue, green, red, alpha.
    check(converter->CopyPixels(nullptr, width * 4, UINT(image.pixels.size() * 4),
                                reinterpret_cast<BYTE*>(image.pixels.data())),
          path, "read the pixels");
    return image;
}

} // namespace glyphora::test
