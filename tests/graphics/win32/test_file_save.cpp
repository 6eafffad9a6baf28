// Saving where Windows differs: a file that another program holds open cannot be replaced.
#include "graphics/file_save.h"

#include "core/errors.h"
#include "core/utf16.h"
#include "graphics/save_checks.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <windows.h>

namespace glyphora::graphics {
namespace {

using test::entries;
using test::kNew;
using test::kOld;
using test::messageOf;
using test::readFileBytes;
using test::ScratchDir;

// Another program reading the old file, sharing reading and writing but not deletion, as most
// programs open a file: the move over it is refused, the old file stays whole, and the new
// content does not linger beside it.
TEST(FileSaveWin32, AFileHeldOpenElsewhereIsNotReplaced) {
    ScratchDir dir;
    dir.write("out.bmp", kOld);
    const std::string path = dir.folder() + "out.bmp";
    const HANDLE reader =
        ::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const auto save = [&] { saveFileAtomically(path, kNew); };
    EXPECT_EQ(messageOf<EFCreateError>(save), "Cannot create file " + path);
    EXPECT_EQ(test::reasonOf<EFCreateError>(save, FileAccess::Create), "permission denied");
    ::CloseHandle(reader);
    EXPECT_EQ(readFileBytes(dir.path() / "out.bmp"), kOld);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"out.bmp"});
}

} // namespace
} // namespace glyphora::graphics
