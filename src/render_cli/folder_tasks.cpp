/*
 * Runs the two tasks that work on a whole picture folder, both starting from surveyPictureFolder.
 * One prints the survey's report and turns its verdict into the exit code; the other loads the
 * surveyed pictures, composes them into a sheet and writes it encoded. A standard exception in
 * either becomes a line on the error stream and kExitFailed.
 */
#include "render_cli/folder_tasks.h"

#include "core/errors.h"
#include "render/sheet.h"
#include "render_cli/renderer.h"
#include "render_cli/survey.h"

#include <ostream>
#include <set>

namespace glyphora::render_cli {

int runCheck(const std::string& folder, const std::string& shownFolder, RunStreams streams) {
    try {
        const FolderSurvey survey = surveyPictureFolder(folder, shownFolder, true);
        streams.out << checkReport(survey, shownFolder) << std::flush;
        return surveyPasses(survey) ? 0 : kExitFailed;
    } catch (const std::exception& e) {
        streams.err << kProgramName << ": " << describeFailure(e) << '\n';
        return kExitFailed;
    }
}

int runSheet(const RenderOptions& options, const std::string& folder,
             const std::string& shownFolder, RunStreams streams) {
    try {
        const FolderSurvey survey = surveyPictureFolder(folder, shownFolder, false);
        // A file that serves several characters (K and the Kelvin sign) is drawn once, for
        // the first of them.
        std::vector<FolderSurvey::Served> served;
        std::set<std::string> drawn;
        // Characters come before sequences, so a file found in both lists is labelled with its
        // character.
        for (const auto* list : {&survey.characters, &survey.sequences})
            for (const FolderSurvey::Served& picture : *list)
                if (drawn.insert(picture.name).second)
                    served.push_back(picture);
        if (served.empty())
            throw Exception(shownFolder + ": no pictures for a sheet");
        // composeSheet draws pictures at their own size, so they are loaded to fill its scaled
        // cells: 110 pixels at a scale of 2.
        const int size = render::kCellSize * options.scale;
        std::vector<graphics::Image> images;
        images.reserve(served.size());
        for (const FolderSurvey::Served& picture : served)
            images.push_back(loadNamedPicture(folder + picture.name, size, folder, shownFolder));
        std::vector<render::SheetPicture> pictures;
        pictures.reserve(served.size());
        // Pointers into images are taken only once it is full, and it must not grow before the
        // sheet is composed.
        for (std::size_t i = 0; i < served.size(); ++i)
            pictures.push_back({&images[i], served[i].characters});
        const graphics::Pixel background =
            options.transparent ? graphics::kTransparent : options.background;
        // Composing and encoding finish before writeOutput is entered, so a failure in them or in
        // loading leaves the output untouched.
        writeOutput(options.output,
                    encodePicture(render::composeSheet(pictures, background, options.scale),
                                  options.format),
                    streams.out);
        return 0;
    } catch (const std::exception& e) {
        streams.err << kProgramName << ": " << describeFailure(e) << '\n';
        return kExitFailed;
    }
}

} // namespace glyphora::render_cli
