// The application frame and the parts of forms that every platform shares.
#include "toolkit/forms.h"

#include "core/errors.h"
#include "graphics/picture_folder.h"
#include "toolkit/backend.h"

#include <algorithm>
#include <new>

namespace glyphora {

// Set by the TApplication constructor and cleared at the end of its destructor. Form destruction
// tests it for null; Show, CloseRequested and AfterConstruction use it untested, so they need a
// living application.
TApplication* Application = nullptr;

// ---- TForm ----

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, backend::CreateForm(this)) {
    backend::SetFont(Native(), font_);
    ApplyWindowFlags();
}

void TForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    backend::SetCaption(Native(), caption);
}

int TForm::Left() const {
    return FrameRect().Left;
}
int TForm::Top() const {
    return FrameRect().Top;
}
int TForm::Width() const {
    return FrameRect().Width();
}
int TForm::Height() const {
    return FrameRect().Height();
}

TRect TForm::FrameRect() const {
    return backend::Bounds(Native());
}

TWindowPlacement TForm::WindowPlacement() const {
    return backend::WindowPlacement(Native());
}

void TForm::SetWindowPlacement(const TWindowPlacement& placement) {
    // The last argument is true for bsNone as well, a style that FixedSize() does not count as
    // fixed.
    backend::SetWindowPlacement(Native(), placement, borderStyle_ != bsSizeable);
    Realign();
}

TSize TForm::BorderSize() const {
    return backend::BorderSize(borderStyle_);
}

bool TForm::HandleAllocated() const {
    return backend::HandleAllocated(Native());
}

void TForm::SetLeft(int left) {
    backend::MoveFrame(Native(), left, Top());
}

void TForm::SetTop(int top) {
    backend::MoveFrame(Native(), Left(), top);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    backend::SetFrameBounds(Native(), TRect::FromBounds(left, top, width, height));
    Realign();
}

void TForm::SetClientWidth(int width) {
    backend::SetClientSize(Native(), width, ClientHeight(), FixedSize());
    Realign();
}

void TForm::SetClientHeight(int height) {
    backend::SetClientSize(Native(), ClientWidth(), height, FixedSize());
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(const TBorderIcons& icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

// A dialog frame has no minimise box, and only a sizeable one a maximise box.
void TForm::ApplyWindowFlags() {
    backend::SetFrameStyle(Native(), borderStyle_, borderIcons_.contains(biSystemMenu),
                           borderIcons_.contains(biMinimize) && borderStyle_ != bsDialog,
                           borderIcons_.contains(biMaximize) && borderStyle_ == bsSizeable);
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    backend::SetFont(Native(), font_);
}

int TForm::FontTextHeight() const {
    return backend::FontTextHeight(Native());
}

TWinControl* TForm::ActiveControl() const {
    // The live focus wins. When the backend reports none, or a control that is no TWinControl, the
    // cast gives null and the remembered control answers.
    if (auto* control = dynamic_cast<TWinControl*>(backend::FocusedControl(Native())))
        return control;
    return activeControl_;
}

void TForm::SetActiveControl(TWinControl* control) {
    activeControl_ = control;
    // The backend is told even while the form is hidden; the focus itself moves only in a showing
    // form, and otherwise Show() moves it later.
    backend::SetLastFocus(Native(), control ? control->Native() : nullptr);
    if (control && Showing() && control->CanFocus())
        control->SetFocus();
}

bool TForm::Showing() const {
    return backend::Showing(Native());
}

bool TForm::Minimized() const {
    return backend::Minimized(Native());
}

void TForm::Show() {
    if (Showing()) {
        backend::ShowWindow(Native());
        return;
    }
    // The handler runs before activeControl_ is read, so it can still choose the control to focus.
    // If it throws, Dispatch reports that and the window is shown all the same.
    Application->Dispatch(OnShow, this);
    backend::ShowWindow(Native());
    if (activeControl_ && activeControl_->CanFocus())
        activeControl_->SetFocus();
}

void TForm::Close() {
    backend::RequestClose(Native());
}

bool TForm::CloseRequested() {
    if (!CloseQuery())
        return false;
    Application->FormClosed(this);
    return true;
}

void TForm::AfterConstruction() {
    // CreateForm calls this once the whole derived constructor has run, so the layout holds the
    // controls made there. Scaling comes before Loaded and OnCreate, which therefore see the form
    // at its size for this screen.
    design_ = CurrentLayout();
    FitToScreen(ScreenPixelsPerInch());
    for (int i = 0; i < ComponentCount(); ++i)
        Components(i)->Loaded();
    Application->Dispatch(OnCreate, this);
}

void TForm::ScreenScaleChanged(int pixelsPerInch) {
    FitToScreen(pixelsPerInch);
}

void TForm::FitToScreen(int pixelsPerInch) {
    const TFont screenFont = backend::ScreenFont(design_.font, pixelsPerInch);
    // The font must be in place before FontTextHeight() below, which measures the form's current
    // font.
    if (screenFont.Height != font_.Height || screenFont.Name != font_.Name)
        SetFont(screenFont);
    const int actual = FontTextHeight();
    if (actual <= 0 || designTextHeight_ <= 0)
        return;
    // With a designed height of 13 and an actual one of 16, an edge designed at 26 lands at 32.
    // Equal heights still go through, since an earlier screen's scaling may have to be undone.
    ScaleFrom(design_, actual, designTextHeight_);
    // ScaleFrom has set the font to the designed height times the ratio; where the font follows
    // the screen, the screen's own font is put back.
    if (backend::FontFollowsScreen())
        SetFont(screenFont);
}

TForm::Layout TForm::CurrentLayout() const {
    Layout layout{{ClientWidth(), ClientHeight()}, font_, {}};
    // The lambda takes itself as self in order to recurse, so controls nested at any depth are
    // recorded, each with the bounds it has in its own parent.
    auto collect = [&layout](auto&& self, const TWinControl* parent) -> void {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            layout.bounds.emplace_back(c, c->BoundsRect());
            if (auto* w = dynamic_cast<TWinControl*>(c))
                self(self, w);
        }
    };
    collect(collect, this);
    return layout;
}

void TForm::ScaleBy(int m, int d) {
    // Equal values can stop here because the starting point is the current layout. design_ is left
    // alone, so the next scaling in FitToScreen starts from the design and not from this result.
    if (m == d || d == 0)
        return;
    ScaleFrom(CurrentLayout(), m, d);
}

// The controls of the form now, each at its bounds in layout: one made after the layout was
// taken keeps its bounds, and one destroyed since is never reached.
void TForm::ScaleFrom(const Layout& layout, int m, int d) {
    if (d == 0)
        return;
    TFont font = layout.font;
    font.Height = ScaleValue(font.Height, m, d);
    if (font.Height != font_.Height || font.Name != font_.Name)
        SetFont(font);
    auto scaleChildren = [&layout, m, d](auto&& self, TWinControl* parent) -> void {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            // Only addresses are compared: an entry's pointer may belong to a control destroyed
            // since and must not be followed.
            const auto laid = std::find_if(layout.bounds.begin(), layout.bounds.end(),
                                           [c](const auto& entry) { return entry.first == c; });
            if (laid != layout.bounds.end()) {
                const TRect& r = laid->second;
                // Edges are scaled rather than widths, so two controls that meet at 20 both get
                // ScaleValue(20) and still meet, with no gap from rounding.
                const TRect scaled{ScaleValue(r.Left, m, d), ScaleValue(r.Top, m, d),
                                   ScaleValue(r.Right, m, d), ScaleValue(r.Bottom, m, d)};
                if (scaled != c->BoundsRect())
                    backend::SetBounds(c->Native(), scaled.Left, scaled.Top, scaled.Width(),
                                       scaled.Height());
            }
            if (auto* w = dynamic_cast<TWinControl*>(c))
                self(self, w);
        }
    };
    // The children go before the client size, so that the Realign in the two setters below works
    // on bounds already scaled.
    scaleChildren(scaleChildren, this);
    const TSize client{ScaleValue(layout.client.Width, m, d),
                       ScaleValue(layout.client.Height, m, d)};
    if (client.Width != ClientWidth())
        SetClientWidth(client.Width);
    if (client.Height != ClientHeight())
        SetClientHeight(client.Height);
}

TForm::~TForm() {
    // The components' native widgets are children of this one's: they go first.
    DestroyComponents();
    // Keeps MainForm() from pointing at a destroyed form, and Run() and EndRequested() from using
    // it.
    if (Application && Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

void TForm::BeforeDestruction() {
    if (Application)
        Application->Dispatch(OnDestroy, this);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    // A handler that throws, even an EAbort, counts as a refusal whatever it had put in canClose.
    // Without a handler the form may close.
    if (OnCloseQuery && !Application->Dispatch([&] { OnCloseQuery(this, canClose); }))
        return false;
    return canClose;
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    backend::StartApplication();
}

void TApplication::SetProgramInfo(const std::string& name, const std::string& desktopId,
                                  const std::string& version, const std::string& company) {
    backend::SetProgramInfo(name, desktopId, version, company);
}

TApplication::~TApplication() {
    // The owned forms go while Application is still set; cleared first, it would make
    // BeforeDestruction skip their OnDestroy handlers.
    DestroyComponents();
    Application = nullptr;
}

void TApplication::Run() {
    // A Terminate during the creation of the forms ends the run before anything is shown. The flag
    // is never reset, so a later Run also returns at once.
    if (terminated_)
        return;
    if (mainForm_ && !mainForm_->Showing())
        mainForm_->Show();
    backend::RunEventLoop(terminated_);
}

void TApplication::Terminate() {
    terminated_ = true;
    backend::QuitEventLoop();
}

void TApplication::FormCreated(TForm* form) {
    // Set before OnCreate runs, so a handler already finds MainForm(), and a form it creates in
    // turn does not become the main one.
    if (!mainForm_)
        mainForm_ = form;
    form->AfterConstruction();
}

void TApplication::FormClosed(TForm* form) {
    if (form == mainForm_)
        Terminate();
}

void TApplication::EndRequested() {
    if (terminated_)
        return;
    if (mainForm_)
        mainForm_->Close();
    Terminate();
}

bool TApplication::Dispatch(const std::function<void()>& handler) {
    // An empty handler counts as having run to its end. Only exceptions derived from
    // std::exception are caught below; others pass through to the caller.
    if (!handler)
        return true;
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        HandleException(error);
        return false;
    }
}

bool TApplication::Dispatch(const TNotifyEvent& handler, TObject* Sender) {
    // Tested here because the lambda below is never empty: calling an empty handler inside it
    // would throw std::bad_function_call and bring up the error box.
    if (!handler)
        return true;
    return Dispatch([&] { handler(Sender); });
}

void TApplication::HandleException(const std::exception& error) {
    // A drag or click in progress ends before anything is shown.
    backend::ReleaseMouseCapture();
    if (dynamic_cast<const EAbort*>(&error))
        return;
    std::string message;
    if (auto* own = dynamic_cast<const Exception*>(&error))
        message = own->message();
    else if (dynamic_cast<const std::bad_alloc*>(&error))
        message = "Out of memory";
    else
        message = error.what();
    ShowErrorBox(ErrorBoxText(message));
}

std::string TApplication::ErrorBoxText(std::string_view message) {
    std::string text(message);
    // The cast makes bytes above 127 compare as large values where char is signed. "Disk full"
    // gains a full stop and so does "Why?", while "Done." and "Done!" stay as they are, since '!'
    // comes before '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void TApplication::ShowErrorBox(const std::string& text) {
    if (errorBox_)
        errorBox_(title_, text);
    else
        backend::ShowErrorBox(title_, text);
}

std::string TApplication::ExeFolder() const {
    return exeFolder_.empty() ? graphics::executableFolder() : exeFolder_;
}

} // namespace glyphora
