// A test's hands and eyes on the window: what a user does (typing, keys, pastes, clicks,
// closing) delivered as the window system delivers it, and what the user sees read back as
// pixels. One implementation per window system (ui/qt/driver.cpp, ui/win32/driver.cpp), so
// that one test source drives the Qt and the Win32 backend through their real input paths.
#pragma once

#include "graphics/image.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/menus.h"
#include "toolkit/types.h"

#include <string>
#include <string_view>

namespace glyphora::test::ui {

// Keys that are no character; letters and digits with modifiers are TShortCut values.
enum class Key { Backspace, Delete, Home, End, Left, Right, F10, Menu };

// Types UTF-8 text into the control, one character at a time as the keyboard delivers it (on
// Win32 as WM_CHAR in UTF-16 units: a character outside the basic plane as two messages).
void Type(TWinControl* control, std::string_view utf8);
// Presses and releases a key, or a letter or digit with modifiers, with the focus in control.
void Press(TWinControl* control, Key key, const TShiftState& shift = {});
void Press(TWinControl* control, const TShortCut& shortCut);
// Pastes the clipboard's text into the control with the keyboard (Ctrl+V).
void Paste(TWinControl* control);

// Puts text on the clipboard, in place of whatever it held; reads its text back.
void SetClipboardText(const std::string& utf8);
std::string ClipboardText();
// Whether the clipboard holds a picture.
bool ClipboardHasPicture();

// Double-clicks the left button at a point of the form's client area.
void DoubleClick(TForm* form, TPoint point);

// Asks the form to close as its close box does.
void Close(TForm* form);
// Moves the form's frame so that its top-left corner is at point of the screen, as the user
// drags it by its title bar; minimizes it as its minimize box does.
void Move(TForm* form, TPoint topLeft);
void Minimize(TForm* form);
// Waits until the form is the active window, as a click on its title bar makes it; false when
// it does not become active.
bool Activate(TForm* form);
// The control with the keyboard focus, or nullptr.
TControl* FocusedControl();

// The control's client area as it paints now, opaque.
graphics::Image Grab(const TWinControl* control);

} // namespace glyphora::test::ui
