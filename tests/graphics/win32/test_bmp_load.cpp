// Loading a picture file where Windows differs: sharing while the file is open, and what a path
// can name there besides a file.
#include "core/utf16.h"
#include "graphics/bmp_reader.h"
#include "graphics/bmp_reader_file.h"
#include "support/bmp_checks.h"
#include "support/bmp_fixture.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace glyphora::graphics {
namespace {

using test::BmpForm;
using test::makePicture;
using test::refusal;
using test::ScratchDir;
using test::writeBmp;

const Bitmap kPicture = makePicture(
    3, 2, [](int x, int y) { return rgb(std::uint8_t(x * 80), std::uint8_t(y * 120), 7); });

// A handle of its own on path, as another program would open it; closed at the end of scope.
class OtherOpen {
public:
    OtherOpen(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(toWide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)),
          error_(::GetLastError()) {}
    ~OtherOpen() {
        if (opened())
            ::CloseHandle(handle_);
    }
    OtherOpen(const OtherOpen&) = delete;
    OtherOpen& operator=(const OtherOpen&) = delete;

    bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }
    DWORD error() const { return error_; }

private:
    HANDLE handle_;
    DWORD error_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// While a picture is open others may read it but not write it; sharing is kept by handle, so a
// handle of this process stands for another program.
TEST(PictureFileWin32, OthersMayReadButNotWriteWhileItIsOpen) {
    ScratchDir dir;
    const std::string path = dir.folder() + "A.bmp";
    dir.write("A.bmp", writeBmp(kPicture, BmpForm(24)));
    const PictureFile file(path);

    const OtherOpen reader(path, GENERIC_READ, kShareAll);
    EXPECT_TRUE(reader.opened());
    const OtherOpen writer(path, GENERIC_WRITE, kShareAll);
    EXPECT_FALSE(writer.opened());
    EXPECT_EQ(writer.error(), DWORD(ERROR_SHARING_VIOLATION));
}

// A picture that another program holds open for writing cannot be opened, and says so with
// its path; once that program lets go it loads.
TEST(PictureFileWin32, AFileOpenForWritingElsewhereCannotBeOpened) {
    ScratchDir dir;
    const std::string path = dir.folder() + "A.bmp";
    dir.write("A.bmp", writeBmp(kPicture, BmpForm(24)));
    {
        const OtherOpen writer(path, GENERIC_WRITE, kShareAll);
        ASSERT_TRUE(writer.opened());
        EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
    }
    EXPECT_EQ(loadBmpFile(path).pixels, kPicture.pixels);
}

// A device and a named pipe open like files on Windows; neither is a picture.
TEST(PictureFileWin32, DevicesAndPipesCannotBeOpened) {
    const std::string pipeName =
        "\\\\.\\pipe\\glyphora-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE pipe = ::CreateNamedPipeW(toWide(pipeName).c_str(), PIPE_ACCESS_OUTBOUND,
                                           PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    for (const std::string& path : {std::string("NUL"), pipeName}) {
        EXPECT_EQ(refusal([&] { loadBmpFile(path); }), "Cannot open file " + path);
        EXPECT_EQ(refusal([&] { loadBmpFileStretched(path, 55, 55); }), "Cannot open file " + path);
    }
    ::CloseHandle(pipe);
}

} // namespace
} // namespace glyphora::graphics
