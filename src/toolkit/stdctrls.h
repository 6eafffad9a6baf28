// The one-line text box. Its rules (the case of what arrives, the limit in characters, a paste
// fitted into the room left) live here, once; the backend's control only shows and edits the
// text and forwards what the user does.
#pragma once

#include "toolkit/controls.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace glyphora {

enum TEditCharCase { ecNormal, ecUpperCase };

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);

    // The text, UTF-8.
    const std::string& Text() const { return text_; }
    // Sets the text whole, in CharCase's case however long it is: MaxLength binds only what
    // the user enters. A text equal to the current one changes and notifies nothing; any other
    // notifies OnChange once.
    void SetText(const std::string& text);

    // ecUpperCase: whatever arrives (typed, pasted, set) is upper case by Unicode's simple,
    // one-to-one mapping, so that a text keeps its length in characters.
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    // Characters the user can bring the text to by typing or pasting; 0 is no limit. A paste
    // is cut to what fits; a replaced selection makes room. Characters are Unicode code points.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    // Fired through the application frame each time the text really changes: once for each
    // edit by the user, once for each assignment of another text.
    TNotifyEvent OnChange;

    // Inserts UTF-8 text where the user's cursor is, as a paste does: its first line only, case
    // converted and cut to fit.
    void PasteText(const std::string& text);

    // ---- Called by the backend ----

    // Whether a character that a key makes is text for the box. The control characters (C0 and
    // DEL) are the keys the native box edits with (Backspace, Ctrl+A) and stay with it.
    static constexpr bool IsText(char32_t c) { return c >= 0x20 && c != 0x7F; }
    // The user typed a character that is text: it replaces the selection, case converted, when
    // there is room for it.
    void CharTyped(char32_t c);
    // The same for a system that hands over typed text in UTF-16 units, one at a time: a
    // character outside the basic plane comes as two. A unit that pairs with nothing is dropped.
    void Utf16UnitTyped(char16_t unit);
    // The user asked to paste the clipboard (a key, the edit menu).
    void PasteRequested();
    // An edit that the control is about to make, or has made, by another road (an input method,
    // a drop): the part of proposed (UTF-16) that differs from the current text is converted
    // and cut to fit, and the cursor put after it. False when the edit fitted as it was.
    bool FitEdit(std::u16string& proposed, int& cursor) const;
    // The control's text has changed to text (UTF-16).
    void TextChanged(std::u16string_view text);

private:
    // text in CharCase's case.
    std::u32string Converted(std::u32string text) const;
    // How many characters can go in place of a selection of selected characters of current.
    std::size_t Room(std::size_t current, std::size_t selected) const;
    // Puts inserted in place of the selection, converted and cut to the room left.
    void ReplaceSelection(std::u32string inserted);

    std::string text_;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool settingText_ = false;
    char16_t pendingHighSurrogate_ = 0;
};

} // namespace glyphora
