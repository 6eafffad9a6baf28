// Forms (top-level windows) and the application object with its frame: the one place through
// which every handler is entered, which reports what a handler throws in the error box.
#pragma once

#include "toolkit/controls.h"
#include "toolkit/types.h"

#include <exception>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphora {

enum TFormBorderStyle : int { bsNone, bsSingle, bsSizeable, bsDialog };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };
using TBorderIcons = std::set<TBorderIcon>;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

// Show commands of a window placement, numbered as the window system of the program's first
// platform numbers them, since they are stored with the placement.
enum TShowCommand { swHide = 0, swShowNormal = 1, swShowMinimized = 2, swShowMaximized = 3 };

// A window's placement record: its normal rectangle (its frame on the screen when neither
// minimised nor maximised), how it is shown, and the positions it takes when minimised and
// maximised. Nothing on this platform moves a window to those two positions; the window keeps
// them as they were last applied, (-1, -1) until then.
struct TWindowPlacement {
    int Flags = 0;
    int ShowCmd = swShowNormal;
    TPoint MinPosition{-1, -1};
    TPoint MaxPosition{-1, -1};
    TRect NormalPosition;
};

// The screen's logical pixels per inch, rounded to a whole number.
int ScreenPixelsPerInch();
// The primary screen's size in pixels.
TSize ScreenSize();

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // Left and Top place the frame's top-left corner on the screen; Width and Height are the
    // frame's size (the client size until the window system has put a frame around it).
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void SetLeft(int left);
    void SetTop(int top);
    void SetBounds(int left, int top, int width, int height) override;
    // The frame's rectangle on the screen.
    TRect FrameRect() const;

    // The placement record: the show command is swShowMinimized while the window is minimised,
    // swShowMaximized while maximised, else swShowNormal, also while hidden.
    TWindowPlacement WindowPlacement() const;
    // Moves the window to the normal rectangle (sizing it only when its border is sizeable),
    // keeps the minimised and maximised positions, and shows it as the show command says;
    // swHide moves a hidden window without showing it.
    void SetWindowPlacement(const TWindowPlacement& placement);
    // The thickness of the border, across and down, that the border style gives the window.
    TSize BorderSize() const;
    // The window system has made the window (it has been shown at least once).
    bool HandleAllocated() const;

    void SetClientWidth(int width);
    void SetClientHeight(int height);

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    // bsSingle and bsDialog fix the client size: the frame cannot be dragged to another size.
    void SetBorderStyle(TFormBorderStyle style);
    const TBorderIcons& BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(const TBorderIcons& icons);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);
    // The designed text height of the font; when the font's actual text height differs, the
    // form is scaled by their ratio as it is created.
    int DesignTextHeight() const { return designTextHeight_; }
    void SetDesignTextHeight(int height) { designTextHeight_ = height; }
    // The text height of the form's font on this screen: ascent plus descent.
    int FontTextHeight() const;
    // Scales the client size, the font and every child control's edges by m / d.
    void ScaleBy(int m, int d);
    // Lays the form out again for a screen of pixelsPerInch, by the rule of its creation:
    // the window system's backend calls it when the window moves to a screen of another scale.
    void ScreenScaleChanged(int pixelsPerInch);

    // The control that has, or had last, the focus in this form; before the form is shown,
    // the one it will give the focus to.
    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);

    bool Showing() const;
    bool Minimized() const;
    // Runs OnShow while the window is still hidden, then shows it and focuses ActiveControl.
    void Show();
    // Asks OnCloseQuery and closes the window when it may close.
    void Close();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnDestroy;

    // Asks OnCloseQuery through the frame; true when the form may close.
    bool CloseQuery();
    // Called by the backend when the window system asks to close the window: true when it
    // may close, and the backend then hides it; the main form's closing ends the run.
    bool CloseRequested();

protected:
    void BeforeDestruction() override;

private:
    friend class TApplication;
    // Finishes the creation that the constructors began: scales for the font, tells every
    // component that the form is loaded, and runs OnCreate.
    void AfterConstruction();
    void ApplyWindowFlags();
    bool FixedSize() const { return borderStyle_ == bsSingle || borderStyle_ == bsDialog; }

    // The client size, font and every child control's bounds, as designed or as they are.
    struct Layout {
        TSize client;
        TFont font;
        std::vector<std::pair<TControl*, TRect>> bounds;
    };
    Layout CurrentLayout() const;
    // The form's layout as layout scaled by m / d.
    void ScaleFrom(const Layout& layout, int m, int d);
    // The one scaling rule: the font is the designed one on a screen of pixelsPerInch, and the
    // design is scaled by that font's text height over the designed text height.
    void FitToScreen(int pixelsPerInch);

    std::string caption_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = {biSystemMenu, biMinimize, biMaximize};
    TFont font_;
    int designTextHeight_ = 13;
    // Taken as the construction ends, before any scaling: every later scaling starts from it,
    // so that moves between screens never add up their rounding.
    Layout design_;
    TWinControl* activeControl_ = nullptr;
};

class TApplication : public TComponent {
public:
    // Needs the platform started (see the toolkit implementation's entry); sets the global
    // Application.
    TApplication();
    ~TApplication() override;

    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Tells the window system who the program is (its name, the id of its desktop entry, its
    // version and its maker) and gives every window the program's main icon, the resource
    // "MAINICON".
    void SetProgramInfo(const std::string& name, const std::string& desktopId,
                        const std::string& version, const std::string& company);

    // Makes a form owned by the application, stores it in Reference, and finishes its creation
    // (OnCreate runs through the frame). The first form made is the main form.
    template <class T> void CreateForm(T*& Reference) {
        T* form = new T(this);
        Reference = form;
        FormCreated(form);
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and runs the message loop until Terminate.
    void Run();
    void Terminate();
    // Called when a form is closed; the main form's closing ends the run.
    void FormClosed(TForm* form);
    // Called by the backend when the system asks the program to end (a signal to end, the end
    // of the session): the main form is closed as by its close box, which stores what it stores,
    // and the run ends even if the form stays open, since the system does not wait for it.
    void EndRequested();

    // The application frame: runs handler and reports what it throws. An EAbort is dropped;
    // any other of the program's exceptions or a standard one releases the mouse and shows
    // the error box. True when the handler ran to its end.
    bool Dispatch(const std::function<void()>& handler);
    bool Dispatch(const TNotifyEvent& handler, TObject* Sender);
    void HandleException(const std::exception& error);

    // The error box text for a message: a full stop is added when the message is not empty
    // and its last character's code comes after the full stop's.
    static std::string ErrorBoxText(std::string_view message);

    // Shows caption and text in a modal box with the stop icon and one OK button. Tests put a
    // recorder in its place; an empty function restores the real box.
    using ErrorBox = std::function<void(const std::string& caption, const std::string& text)>;
    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

    // The folder that holds the running executable, with a closing slash. Tests put a folder
    // of their own in its place; an empty string restores the executable's.
    std::string ExeFolder() const;
    void SetExeFolder(std::string folder) { exeFolder_ = std::move(folder); }

private:
    void FormCreated(TForm* form);
    void ShowErrorBox(const std::string& text);

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    ErrorBox errorBox_;
    std::string exeFolder_;

    friend class TForm;
};

extern TApplication* Application;

} // namespace glyphora
