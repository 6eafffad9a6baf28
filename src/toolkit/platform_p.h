// What each implementation of the toolkit supplies to the platform-free part, and the helpers
// that both share. Private to the toolkit.
#pragma once

#include "toolkit/color.h"

#include <array>
#include <string>
#include <vector>

namespace glyphora {

class TComponent;
class TControl;
class TForm;
class TSaveDialog;
class TColorDialog;

namespace detail {

// The form that owns component, through its owners; nullptr when none does.
TForm* OwningForm(const TComponent* component);

// Ends a drag or click in progress: the window that has captured the mouse lets it go.
void ReleaseMouseCapture();

// The system's modal box with the stop icon and one OK button, owned by the active window.
void ShowSystemErrorBox(const std::string& caption, const std::string& text);

// Puts the control at those bounds in its parent's client area, without realigning anything.
void PlaceControl(TControl* control, int left, int top, int width, int height);

// The platform's own dialogs, as TSaveDialog::Execute and TColorDialog::Execute describe them.
bool ExecuteSystemSaveDialog(TSaveDialog& dialog);
bool ExecuteSystemColorDialog(TColorDialog& dialog);

// The 16 custom colour slots of a colour dialog, as RGB colour values.
inline constexpr int kCustomColorCount = 16;
using CustomColorSlots = std::array<TColor, kCustomColorCount>;

// The slots that "ColorA=BBGGRR" ... "ColorP=BBGGRR" entries describe; a slot without an
// entry, or whose digits are no colour, is white.
CustomColorSlots CustomColorSlotsOf(const std::vector<std::string>& entries);
// All 16 slots as entries, "ColorA=BBGGRR" first, the digits upper case.
std::vector<std::string> CustomColorEntriesOf(const CustomColorSlots& slots);

} // namespace detail

} // namespace glyphora
