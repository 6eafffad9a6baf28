#include "toolkit/dialogs.h"

#include "core/utf16.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/win32/native.h"

#include <commdlg.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace glyphora {

namespace {

// The window a dialog belongs to, which it disables while it is open.
HWND DialogOwner() {
    if (const HWND active = GetActiveWindow())
        return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->Showing() ? detail::HandleOf(main) : nullptr;
}

// "Label|pattern|..." as the system's filter: the same fields, each ended by a NUL, and one
// more NUL at the end.
std::wstring SystemFilter(const std::string& filter) {
    if (filter.empty())
        return {};
    std::wstring text = toWide(filter);
    std::replace(text.begin(), text.end(), L'|', L'\0');
    text.append(2, L'\0');
    return text;
}

constexpr std::pair<TOpenOption, DWORD> kOpenFlags[] = {
    {ofReadOnly, OFN_READONLY},
    {ofOverwritePrompt, OFN_OVERWRITEPROMPT},
    {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofNoChangeDir, OFN_NOCHANGEDIR},
    {ofShowHelp, OFN_SHOWHELP},
    {ofNoValidate, OFN_NOVALIDATE},
    {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT},
    {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST},
    {ofCreatePrompt, OFN_CREATEPROMPT},
    {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN},
    {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoNetworkButton, OFN_NONETWORKBUTTON},
    {ofNoLongNames, OFN_NOLONGNAMES},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS},
    {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
    {ofEnableSizing, OFN_ENABLESIZING},
};

// The longest path the dialog hands back, in UTF-16 units with the closing NUL.
constexpr std::size_t kMaxPath = 32768;

} // namespace

namespace backend {

using detail::CustomColorSlots;
using detail::kCustomColorCount;

// The dialog is always told that the folder must exist and to leave the process's current
// folder as it was. ofOldStyleDialog is not offered: the Explorer-style dialog is the only one.
bool ExecuteSaveDialog(TSaveDialog& dialog) {
    const std::wstring filter = SystemFilter(dialog.Filter);
    const std::wstring initialDir = toWide(dialog.InitialDir);
    const std::wstring title = toWide(dialog.Title);
    // The system takes a type's own extension for a name without one as DefaultExtFor does,
    // once it has a default extension at all; this one is the opening type's.
    std::wstring defaultExt = toWide(dialog.DefaultExtFor(dialog.FilterIndex));
    if (!defaultExt.empty() && defaultExt.front() == L'.')
        defaultExt.erase(0, 1);
    std::vector<wchar_t> file(kMaxPath, L'\0');
    const std::wstring proposed = toWide(dialog.FileName);
    if (proposed.size() < kMaxPath)
        std::copy(proposed.begin(), proposed.end(), file.begin());

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = DialogOwner();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = DWORD(std::max(dialog.FilterIndex, 0));
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    for (const auto& [option, flag] : kOpenFlags)
        if (dialog.Options.contains(option))
            ofn.Flags |= flag;
    if (!GetSaveFileNameW(&ofn))
        return false;
    dialog.FileName = fromWide(file.data());
    if (!filter.empty())
        dialog.FilterIndex = int(ofn.nFilterIndex);
    return true;
}

bool ExecuteColorDialog(TColorDialog& dialog) {
    const CustomColorSlots atOpening = detail::CustomColorSlotsOf(dialog.CustomColors);
    COLORREF custom[kCustomColorCount];
    for (int slot = 0; slot < kCustomColorCount; ++slot)
        custom[slot] = COLORREF(atOpening[std::size_t(slot)]);

    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = DialogOwner();
    cc.rgbResult = win32::ToColorRef(dialog.Color);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (dialog.Options.contains(cdFullOpen))
        cc.Flags |= CC_FULLOPEN;
    if (dialog.Options.contains(cdPreventFullOpen))
        cc.Flags |= CC_PREVENTFULLOPEN;
    if (dialog.Options.contains(cdShowHelp))
        cc.Flags |= CC_SHOWHELP;
    if (dialog.Options.contains(cdSolidColor))
        cc.Flags |= CC_SOLIDCOLOR;
    if (dialog.Options.contains(cdAnyColor))
        cc.Flags |= CC_ANYCOLOR;
    if (!ChooseColorW(&cc))
        return false;
    dialog.Color = TColor(cc.rgbResult & 0xFFFFFFu);
    CustomColorSlots chosen;
    for (int slot = 0; slot < kCustomColorCount; ++slot)
        chosen[std::size_t(slot)] = TColor(custom[slot] & 0xFFFFFFu);
    dialog.CustomColors = detail::CustomColorEntriesOf(chosen);
    return true;
}

} // namespace backend

} // namespace glyphora
