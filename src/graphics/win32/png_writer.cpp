#include "graphics/png_writer.h"

#include "core/errors.h"
#include "core/win32/com_ref.h"

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace glyphora::graphics {
namespace {

void check(HRESULT result, const char* step) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        throw EOutOfResources(std::string("The PNG encoder failed to ") + step + " (" + code + ")");
    }
}

// COM for this thread, once for the process: a batch encodes thousands of pictures.
void startCom() {
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // RPC_E_CHANGED_MODE: the thread has COM already, in the other apartment, which serves too.
    if (FAILED(started) && started != RPC_E_CHANGED_MODE)
        check(started, "start COM");
}

} // namespace

// Through the Windows Imaging Component's PNG encoder, which every Windows has: 24 bits a pixel
// (blue, green, red) for an opaque picture, 32 with straight alpha for one with transparency.
std::vector<std::uint8_t> encodePng(const Image& image) {
    if (image.empty())
        throw std::invalid_argument("empty image");
    const bool withAlpha = std::any_of(image.pixels.begin(), image.pixels.end(),
                                       [](Pixel p) { return (p >> 24) != 0xFF; });
    const UINT width = UINT(image.width);
    const UINT height = UINT(image.height);
    // Rows of whole 32-bit words, as the encoder's pixel formats expect them.
    const UINT stride = withAlpha ? width * 4 : (width * 3 + 3) & ~3u;
    std::vector<BYTE> samples(std::size_t(stride) * height);
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = samples.data() + std::size_t(y) * stride;
        for (UINT x = 0; x < width; ++x) {
            const Pixel p = image.pixels[std::size_t(y) * width + x];
            *row++ = BYTE(p);
            *row++ = BYTE(p >> 8);
            *row++ = BYTE(p >> 16);
            if (withAlpha)
                *row++ = BYTE(p >> 24);
        }
    }

    startCom();
    ComRef<IWICImagingFactory> factory;
    check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.out())),
          "start");
    ComRef<IStream> stream;
    check(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()), "get memory");
    ComRef<IWICBitmapEncoder> encoder;
    check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()), "start");
    check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "start");
    ComRef<IWICBitmapFrameEncode> frame;
    check(encoder->CreateNewFrame(frame.out(), nullptr), "make a frame");
    check(frame->Initialize(nullptr), "make a frame");
    check(frame->SetSize(width, height), "take the size");
    const WICPixelFormatGUID wanted =
        withAlpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    WICPixelFormatGUID format = wanted;
    check(frame->SetPixelFormat(&format), "take the pixel format");
    if (!IsEqualGUID(format, wanted))
        check(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, "take the pixel format");
    check(frame->WritePixels(height, stride, UINT(samples.size()), samples.data()), "write");
    check(frame->Commit(), "write");
    check(encoder->Commit(), "write");

    HGLOBAL memory = nullptr;
    check(GetHGlobalFromStream(stream.get(), &memory), "write");
    STATSTG stat{};
    check(stream->Stat(&stat, STATFLAG_NONAME), "write");
    const std::size_t size = std::size_t(stat.cbSize.QuadPart);
    std::vector<std::uint8_t> bytes(size);
    const void* data = GlobalLock(memory);
    if (!data)
        check(HRESULT_FROM_WIN32(GetLastError()), "write");
    std::memcpy(bytes.data(), data, size);
    GlobalUnlock(memory);
    return bytes;
}

} // namespace glyphora::graphics
