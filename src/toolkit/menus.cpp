#include "toolkit/menus.h"

#include "toolkit/forms.h"

namespace glyphora {

void TMenuItem::Click() {
    Application->Dispatch(OnClick, this);
}

} // namespace glyphora
