// The picture lookup on Windows: the file system matches names without regard to case, so the
// path found is the one the program builds from the character, whatever case the file's name
// has; the executable's folder comes from GetModuleFileNameW, with back slashes.
#include "core/utf16.h"
#include "graphics/picture_folder.h"
#include "graphics/picture_folder_cases.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <windows.h>

namespace glyphora::graphics {

std::vector<LookupCase> platformLookupCases() {
    return {
        {"LowerFileServesUpper", {{F, "a.bmp"}}, U'A', "A.bmp"},
        {"UpperFileServesLower", {{F, "A.bmp"}}, U'a', "a.bmp"},
        {"UpperExtension", {{F, "A.BMP"}}, U'A', "A.bmp"},
        {"MixedCase", {{F, "q.bMp"}}, U'Q', "Q.bmp"},
        {"Latin1LowerServesUpper", {{F, "é.bmp"}}, U'É', "É.bmp"},
        {"Latin1UpperServesLower", {{F, "Ø.bmp"}}, U'ø', "ø.bmp"},
        {"Greek", {{F, "ω.bmp"}}, U'Ω', "Ω.bmp"},
        {"Cyrillic", {{F, "д.bmp"}}, U'Д', "Д.bmp"},
    };
}

UserDataFolder userDataFolder() {
    return {"APPDATA", "Glyphora\\img\\"};
}

namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

TEST(PictureFolderWin32, ExecutableFolderHoldsTheRunningProgram) {
    const std::string folder = executableFolder();
    ASSERT_GT(folder.size(), 3u);
    EXPECT_EQ(folder.substr(1, 2), ":\\") << folder;
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_EQ(folder.find('/'), std::string::npos) << folder;
    wchar_t self[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    EXPECT_EQ(pathFromUtf8(folder), fs::path(self).parent_path() / L"");
}

// The picture folder beside the program, and every path built in it, shows back slashes only.
TEST(PictureFolderWin32, PathsShowBackSlashes) {
    EXPECT_EQ(kPictureSubfolder, "img\\");
    const std::string exe = executableFolder();
    EXPECT_EQ(choosePictureFolder({"", "", exe}), exe + "img\\");
}

TEST(PictureFolderWin32, UserFolderLiesInTheRoamingApplicationData) {
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"C:\\Users\\Zoë\\AppData\\Roaming", "C:\\Users\\Zoë\\AppData\\Roaming\\Glyphora\\img\\"},
        {"C:\\Data\\", "C:\\Data\\Glyphora\\img\\"},
        {"Roaming", ""},
        {std::nullopt, ""},
    };
    for (const auto& [appData, expected] : cases) {
        SCOPED_TRACE(appData.value_or("(unset)"));
        const ScopedEnv env("APPDATA", appData);
        EXPECT_EQ(userPictureFolder(), expected);
    }
}

TEST(PictureFolderWin32, CommandLineFolderBecomesAbsoluteWithABackSlash) {
    const std::string cwd = utf8FromPath(fs::current_path());
    const std::pair<const char*, std::string> cases[] = {
        {"C:\\pictures", "C:\\pictures\\"},
        {"C:/pictures/", "C:\\pictures\\"},
        {"C:\\old\\..\\pictures\\.\\", "C:\\pictures\\"},
        {"pictures", cwd + "\\pictures\\"},
        {"é", cwd + "\\é\\"},
    };
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(absoluteFolder(given), expected) << given;
}

} // namespace
} // namespace glyphora::graphics
