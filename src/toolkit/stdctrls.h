// The one-line text box.
#pragma once

#include "toolkit/controls.h"

#include <string>

namespace glyphora {

namespace detail {
// The platform's side of the text box, which applies its rules to what the user enters.
class EditPeer;
} // namespace detail

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);

    // The text, UTF-8.
    const std::string& Text() const { return text_; }
    // Sets the text whole, however long and whatever its case: MaxLength and CharCase bind
    // only what the user enters. A text equal to the current one changes and notifies nothing;
    // any other notifies OnChange once.
    void SetText(const std::string& text);

    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    // Characters the user can bring the text to by typing or pasting; 0 is no limit. A paste
    // is cut to what fits; a replaced selection makes room. Characters are Unicode code points.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    // Fired through the application frame each time the text really changes: once for each
    // edit by the user, once for each assignment of another text.
    TNotifyEvent OnChange;

    // Inserts UTF-8 text where the user's cursor is, as a paste does: case converted and cut to
    // fit.
    void PasteText(const std::string& text);

private:
    friend class detail::EditPeer;
    // Called by the widget with its new text.
    void TextChanged(const std::string& text);

    std::string text_;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool settingText_ = false;
};

} // namespace glyphora
