// The application frame and the parts of forms that every platform shares.
#include "toolkit/forms.h"

#include "core/errors.h"
#include "graphics/picture_folder.h"
#include "toolkit/platform_p.h"

#include <new>

namespace glyphora {

TApplication* Application = nullptr;

void TForm::ScaleBy(int m, int d) {
    if (m == d || d == 0)
        return;
    auto scaleChildren = [m, d](auto&& self, TWinControl* parent) -> void {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            const int left = ScaleValue(c->Left(), m, d);
            const int top = ScaleValue(c->Top(), m, d);
            const int right = ScaleValue(c->Left() + c->Width(), m, d);
            const int bottom = ScaleValue(c->Top() + c->Height(), m, d);
            detail::PlaceControl(c, left, top, right - left, bottom - top);
            if (auto* w = dynamic_cast<TWinControl*>(c))
                self(self, w);
        }
    };
    const int clientWidth = ScaleValue(ClientWidth(), m, d);
    const int clientHeight = ScaleValue(ClientHeight(), m, d);
    TFont font = font_;
    font.Height = ScaleValue(font.Height, m, d);
    SetFont(font);
    scaleChildren(scaleChildren, this);
    SetClientWidth(clientWidth);
    SetClientHeight(clientHeight);
}

TForm::~TForm() {
    // The components' native widgets are children of this one's: they go first.
    DestroyComponents();
    if (Application && Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

void TForm::BeforeDestruction() {
    if (Application)
        Application->Dispatch(OnDestroy, this);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery && !Application->Dispatch([&] { OnCloseQuery(this, canClose); }))
        return false;
    return canClose;
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_)
        mainForm_ = form;
    form->AfterConstruction();
}

void TApplication::FormClosed(TForm* form) {
    if (form == mainForm_)
        Terminate();
}

bool TApplication::Dispatch(const std::function<void()>& handler) {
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
    if (!handler)
        return true;
    return Dispatch([&] { handler(Sender); });
}

void TApplication::HandleException(const std::exception& error) {
    // A drag or click in progress ends before anything is shown.
    detail::ReleaseMouseCapture();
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
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void TApplication::ShowErrorBox(const std::string& text) {
    if (errorBox_)
        errorBox_(title_, text);
    else
        detail::ShowSystemErrorBox(title_, text);
}

std::string TApplication::ExeFolder() const {
    return exeFolder_.empty() ? graphics::executableFolder() : exeFolder_;
}

} // namespace glyphora
