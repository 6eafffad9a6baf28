/*
 * Puts a picture on the Windows clipboard and reads Unicode text from it. A picture is first built
 * whole in global memory, and only then is the clipboard opened, emptied and given the block, so
 * it is held open briefly. Both directions share a guard that closes the clipboard on every way
 * out. A failed write throws, while a failed read gives an empty string.
 */
#include "toolkit/clipboard.h"

#include "core/errors.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace glyphora {

namespace {

// Closes the clipboard however the hand-over ends.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != 0) {}
    ~OpenedClipboard() {
        // Closes only what this object opened; a copy would close it a second time, hence the
        // deleted copying.
        if (open_)
            CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Open() const { return open_; }

private:
    bool open_;
};

} // namespace

// A device-independent bitmap of 32 bits per pixel, rows from the bottom as most programs
// expect them, every pixel opaque.
void TClipboard::Assign(const graphics::Bitmap& picture) {
    const std::uint64_t rowBytes = std::uint64_t(picture.width) * 4;
    const std::uint64_t pixelBytes = rowBytes * std::uint64_t(picture.height);
    const std::uint64_t total = sizeof(BITMAPINFOHEADER) + pixelBytes;
    // The sizes are computed in 64 bits, so positive int dimensions cannot wrap before this test.
    // A 3 by 2 picture takes 40 + 12 * 2 = 64 bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        total > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
        throw Exception("Invalid clipboard format");
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(total));
    if (!memory)
        throw std::bad_alloc();
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(memory));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = DWORD(pixelBytes);
    std::memcpy(bytes, &header, sizeof header);
    for (int y = 0; y < picture.height; ++y) {
        // A positive biHeight means bottom row first: with a height of 3, y = 0 copies source row
        // 2.
        const graphics::Pixel* row = picture.pixels.data() + std::size_t(picture.height - 1 - y) *
                                                                 std::size_t(picture.width);
        std::memcpy(bytes + sizeof header + std::size_t(y) * std::size_t(rowBytes), row,
                    std::size_t(rowBytes));
    }
    GlobalUnlock(memory);

    TForm* mainForm = Application ? Application->MainForm() : nullptr;
    const OpenedClipboard clipboard(detail::HandleOf(mainForm));
    // Once SetClipboardData succeeds the system owns the memory, so it is freed only when one of
    // the three steps fails.
    if (!clipboard.Open() || !EmptyClipboard() || !SetClipboardData(CF_DIB, memory)) {
        GlobalFree(memory);
        throw Exception("Cannot open clipboard");
    }
}

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}

namespace backend {

std::u16string ClipboardText() {
    std::u16string text;
    const OpenedClipboard clipboard(nullptr);
    if (!clipboard.Open())
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT))
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block can be larger than its text, so the copy ends at the first zero or at the
            // block's end. The handle stays the clipboard's and is not freed.
            const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
            text.assign(chars, std::find(chars, chars + limit, L'\0'));
            GlobalUnlock(data);
        }
    return text;
}

} // namespace backend

} // namespace glyphora
