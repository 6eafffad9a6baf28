// The text box's part that every platform shares.
#include "toolkit/stdctrls.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"

namespace glyphora {

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, backend::CreateEdit(this)) {
    SetTabStop(true);
    SetColor(clWindow);
}

void TEdit::TextChanged(const std::string& text) {
    if (text == text_)
        return;
    text_ = text;
    Application->Dispatch(OnChange, this);
}

} // namespace glyphora
