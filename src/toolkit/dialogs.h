// The save and colour dialogs: components that hold their settings and show a modal dialog
// when executed. Execute goes through an executor that tests replace with one of their own.
//
// On Linux the real dialogs are Qt's own widget dialogs, never a desktop's native one, and what
// they would remember between runs is kept from the disk: the program keeps nothing between runs
// but its stored settings. On Windows they are the system's common dialogs.
#pragma once

#include "toolkit/classes.h"
#include "toolkit/color.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace glyphora {

enum TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
};
using TOpenOptions = std::set<TOpenOption>;

class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // "Label|pattern|Label|pattern...".
    std::string Filter;
    // 1-based index of the filter selected when the dialog opens.
    int FilterIndex = 1;
    // Added to a name typed without an extension when the selected filter names none of its own
    // (DefaultExtFor).
    std::string DefaultExt;
    std::string FileName;
    std::string InitialDir;
    std::string Title;
    TOpenOptions Options = {ofHideReadOnly, ofEnableSizing};

    // The extension, with its dot, that a name typed without one gets while filter filterIndex
    // is selected: that of the filter's first pattern when it is "*.ext" without wildcards in
    // ext (so a second type of file gets its own), else DefaultExt. The system's own save
    // dialog on Windows follows the same rule.
    std::string DefaultExtFor(int filterIndex) const;

    // Shows the dialog modally, proposing FileName; true when the user confirmed a name, which
    // FileName then holds as a full path, and FilterIndex the filter selected at that moment.
    // The dialog adds DefaultExtFor(the selected filter) to a name typed without an
    // extension, asks before an existing file is replaced with ofOverwritePrompt, and offers a
    // size grip only with ofEnableSizing; it never shows a read-only check box. False on
    // cancel, or when no dialog can be shown; FileName is then unchanged.
    bool Execute();

    // Tests put a function of their own in place of the real dialog; an empty function
    // restores it.
    using Executor = std::function<bool(TSaveDialog&)>;
    static void SetExecutor(Executor executor);
};

enum TColorDialogOption { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = std::set<TColorDialogOption>;

class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}

    // The colour the dialog opens with and, after a confirmed choice, the colour chosen.
    TColor Color = clBlack;
    TColorDialogOptions Options;
    // The 16 custom colour slots, "ColorA=BBGGRR" to "ColorP=BBGGRR": the letter names the
    // slot, the hexadecimal digits its colour value. A slot without an entry, or with digits
    // that are no colour, is unset and shows white. A confirmed choice writes all 16 back as
    // the user left them; a cancel leaves them as they were.
    std::vector<std::string> CustomColors;
    bool Ctl3D = true;

    // Shows the dialog modally, opening with Color (a system colour turned into its RGB value
    // first); true when the user confirmed a colour, which Color then holds as an RGB value.
    // False on cancel, or when no dialog can be shown; Color and CustomColors are then
    // unchanged.
    bool Execute();

    using Executor = std::function<bool(TColorDialog&)>;
    static void SetExecutor(Executor executor);
};

} // namespace glyphora
