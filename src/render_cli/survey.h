// What a picture folder holds, as the picture lookup sees it: the characters and sequences that
// have a picture and the file each one shows, and the files that no text shows or that do not
// read. glyphora-render's --check reports it and its --sheet draws it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace glyphora::render_cli {

// A picture larger than a cell on its longer side by this factor, or with one side longer than
// the other by this factor, is reported: the cell shrinks or squeezes it.
inline constexpr int kLargePictureFactor = 4;
inline constexpr int kFarFromSquareFactor = 2;

struct FolderSurvey {
    // A text's characters, or a sequence of them, and the file (its name in the folder, a
    // sequence's with the subfolder before it) that a cell shows for them.
    struct Served {
        std::u32string characters;
        std::string name;
    };
    // One line about a file (or a clash of several).
    struct Note {
        std::string name;
        std::string text;
    };

    std::size_t pictureFiles = 0; // the .bmp files, the blank picture included
    bool hasBlank = false;
    std::vector<Served> characters; // in code-point order
    std::vector<Served> sequences;  // in code-point order
    std::vector<Note> unreadable;   // only when the pictures were read
    std::vector<Note> clashes;
    std::vector<Note> unreachable;
    std::vector<Note> oddSizes; // only when the pictures were read
};

// The survey of folder (ending in a separator), reading every picture file through when
// readPictures is set. Throws Exception naming shownFolder when the folder cannot be listed.
FolderSurvey surveyPictureFolder(const std::string& folder, const std::string& shownFolder,
                                 bool readPictures);

// The plain-text report of --check.
std::string checkReport(const FolderSurvey& survey, const std::string& shownFolder);

// Whether the folder serves every render: each picture reads and the blank picture is there.
bool surveyPasses(const FolderSurvey& survey);

} // namespace glyphora::render_cli
