// The platform interface: everything a window system backend (qt/, win32/) supplies to the
// toolkit, and nothing more. The public classes (TForm, TEdit, TScrollBox, ...) live in the
// shared part and reach the window system only through these primitives; a backend forwards
// the system's events to the plain entry points that the classes declare for it ("called by
// the backend"): a character typed, a paste asked for, a double-click, a context menu, a paint,
// a close request, a resize. Private to the toolkit.
#pragma once

#include "graphics/image.h"
#include "toolkit/color.h"
#include "toolkit/types.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace glyphora {

class TComponent;
class TControl;
class TWinControl;
class TForm;
class TEdit;
class TScrollBox;
class TImage;
class TMenuItem;
class TSaveDialog;
class TColorDialog;
struct TFont;
struct TWindowPlacement;
enum TFormBorderStyle : int;

namespace detail {

// The backend's window object behind a control, defined by each backend.
class NativeWidget;

// The form that owns component, through its owners; nullptr when none does.
TForm* OwningForm(const TComponent* component);

// The 16 custom colour slots of a colour dialog, as RGB colour values.
inline constexpr int kCustomColorCount = 16;
using CustomColorSlots = std::array<TColor, kCustomColorCount>;

// The slots that "ColorA=BBGGRR" ... "ColorP=BBGGRR" entries describe; a slot without an
// entry, or whose digits are no colour, is white.
CustomColorSlots CustomColorSlotsOf(const std::vector<std::string>& entries);
// All 16 slots as entries, "ColorA=BBGGRR" first, the digits upper case.
std::vector<std::string> CustomColorEntriesOf(const CustomColorSlots& slots);

} // namespace detail

namespace backend {

using detail::NativeWidget;

// ---- Every control's window ----

// The windows of the toolkit's classes, each bound to its control, which the backend calls
// back. A form's window is top-level and hidden; a control's has no parent yet. A scroll box
// has two: its frame and, inside the border, the client window that holds its children.
NativeWidget* CreateForm(TForm* form);
NativeWidget* CreateEdit(TEdit* edit);
NativeWidget* CreateScrollBoxFrame(TScrollBox* box);
NativeWidget* CreateScrollBoxClient(TScrollBox* box, NativeWidget* frame);
NativeWidget* CreateImage(TImage* image);
// Destroys the window, unless the system has destroyed it already with its parent.
void Destroy(NativeWidget* native);

// Moves the control's window into the client window of its new parent (nullptr: none), out of
// the old one's.
void SetParent(NativeWidget* native, NativeWidget* oldClient, NativeWidget* newClient);
// Bounds in the parent's client area; for a form, its frame on the screen.
TRect Bounds(const NativeWidget* native);
// Puts the control at those bounds, without realigning anything; negative sizes are 0.
void SetBounds(NativeWidget* native, int left, int top, int width, int height);
void SetVisible(NativeWidget* native, bool visible);
void SetEnabled(NativeWidget* native, bool enabled);
// Has the window painted afresh soon.
void Invalidate(NativeWidget* native);
void SetTabStop(NativeWidget* native, bool tabStop);
void SetFocus(NativeWidget* native);
bool HasFocus(const NativeWidget* native);
// Where the client window lies in the control's own window, and its size.
TRect ClientRect(const NativeWidget* native, const NativeWidget* client);
// The client window's pixels as it and its children paint themselves now, opaque.
graphics::Image PaintedPixels(NativeWidget* client);

// ---- The text box's control ----

// A selection in UTF-16 units; start == end is the cursor alone.
struct EditSelection {
    std::size_t start = 0;
    std::size_t end = 0;
};
std::u16string EditText(const NativeWidget* edit);
EditSelection Selection(const NativeWidget* edit);
// Puts text in place of the selection as the user's edit (it can be undone), cursor after it.
void ReplaceSelection(NativeWidget* edit, std::u16string_view text);
// Sets the whole text.
void SetEditText(NativeWidget* edit, std::u16string_view text);
// The text on the system's clipboard; empty when it holds none.
std::u16string ClipboardText();

// ---- Top-level windows ----

void SetCaption(NativeWidget* form, const std::string& caption);
// Moves the frame's top-left corner; sets the frame's whole rectangle.
void MoveFrame(NativeWidget* form, int left, int top);
void SetFrameBounds(NativeWidget* form, const TRect& frame);
// Sizes the client area; a fixed size is one that the user cannot drag to another.
void SetClientSize(NativeWidget* form, int width, int height, bool fixed);
// The frame's decoration for that border style and those icons; the client area keeps its size.
void SetFrameStyle(NativeWidget* form, TFormBorderStyle style, bool systemMenu, bool minimize,
                   bool maximize);
TSize BorderSize(TFormBorderStyle style);
TWindowPlacement WindowPlacement(const NativeWidget* form);
// Shows the window as the show command says, swHide moving it without showing it; with a
// fixed size only the frame's position is taken from the normal rectangle.
void SetWindowPlacement(NativeWidget* form, const TWindowPlacement& placement, bool fixedSize);
// The window system has made the window: it has been shown at least once.
bool HandleAllocated(const NativeWidget* form);
bool Showing(const NativeWidget* form);
bool Minimized(const NativeWidget* form);
// Shows a hidden window, or brings a shown one to the front (restored when minimised).
void ShowWindow(NativeWidget* form);
// Asks the window to close, as the close box does; the form's CloseRequested decides.
void RequestClose(NativeWidget* form);
// The window that has the focus inside the form now, or the one it had last.
TControl* FocusedControl(const NativeWidget* form);
// Remembers where the focus goes back to when the window becomes active again.
void SetLastFocus(NativeWidget* form, NativeWidget* control);

// The window font, in the form and every control inside it.
void SetFont(NativeWidget* form, const TFont& font);
// The text height of the form's font on this screen: ascent plus descent.
int FontTextHeight(const NativeWidget* form);
// The font that the designed one is on a screen of pixelsPerInch: a backend whose window system
// scales nothing itself scales the height by them. When it does, scaling the layout for the
// text height leaves that font as it is (FontFollowsScreen).
TFont ScreenFont(const TFont& designed, int pixelsPerInch);
bool FontFollowsScreen();

// ---- The application ----

// Readies the window system for the application object, which the program makes once.
void StartApplication();
// Tells the window system who the program is and gives every window the main icon, where the
// system does not read them from the executable's resources.
void SetProgramInfo(const std::string& name, const std::string& desktopId,
                    const std::string& version, const std::string& company);

// Runs the event loop until terminated is true or QuitEventLoop is called.
void RunEventLoop(const bool& terminated);
void QuitEventLoop();
// Ends a drag or click in progress: the window that has captured the mouse lets it go.
void ReleaseMouseCapture();
// The system's modal box with the stop icon and one OK button, owned by the active window.
void ShowErrorBox(const std::string& caption, const std::string& text);
// Shows a popup menu of items (with their submenus, check marks and shortcuts) at a screen
// position and waits until it closes; the item chosen, or nullptr.
TMenuItem* TrackPopupMenu(const std::vector<TMenuItem*>& items, int X, int Y);
// The platform's own dialogs, as TSaveDialog::Execute and TColorDialog::Execute describe them.
bool ExecuteSaveDialog(TSaveDialog& dialog);
bool ExecuteColorDialog(TColorDialog& dialog);

} // namespace backend

} // namespace glyphora
