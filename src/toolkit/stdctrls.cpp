// The text box's rules, for every backend.
#include "toolkit/stdctrls.h"

#include "core/unicode.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace glyphora {

namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, backend::CreateEdit(this)) {
    SetTabStop(true);
    SetColor(clWindow);
}

void TEdit::SetText(const std::string& text) {
    const std::u32string converted = Converted(unicode::fromUtf8(text));
    // The comparison comes after the case conversion: under ecUpperCase, setting abc over ABC
    // changes nothing.
    if (unicode::toUtf8(converted) == text_)
        return;
    // The flag makes FitEdit let this text through uncut, even past MaxLength. text_ is not
    // assigned here: the control's change comes back through TextChanged, which stores it and
    // notifies.
    settingText_ = true;
    backend::SetEditText(Native(), unicode::toUtf16(converted));
    settingText_ = false;
}

std::u32string TEdit::Converted(std::u32string text) const {
    return charCase_ == ecUpperCase ? unicode::upperCase(text) : text;
}

std::size_t TEdit::Room(std::size_t current, std::size_t selected) const {
    if (maxLength_ <= 0)
        return std::numeric_limits<std::size_t>::max();
    // With a limit of 5, a text of 5 and 2 selected, 3 are kept and 2 fit. A text set past the
    // limit, say 8 with 1 selected, keeps 7 and leaves 0, not a wrapped unsigned value.
    const std::size_t kept = current - std::min(selected, current);
    return std::size_t(maxLength_) > kept ? std::size_t(maxLength_) - kept : 0;
}

void TEdit::ReplaceSelection(std::u32string inserted) {
    const std::u16string current = backend::EditText(Native());
    const backend::EditSelection selection = backend::Selection(Native());
    const std::size_t start = std::min<std::size_t>(selection.start, current.size());
    const std::size_t end = std::clamp<std::size_t>(selection.end, start, current.size());
    // The selection is in UTF-16 units but the limit in code points, so both counts are taken
    // after decoding: a surrogate pair is two units and uses one place.
    const std::size_t selected =
        unicode::fromUtf16(std::u16string_view(current).substr(start, end - start)).size();
    const std::size_t room = Room(unicode::fromUtf16(current).size(), selected);
    std::u32string fitted = Converted(std::move(inserted));
    if (fitted.size() > room)
        fitted.resize(room);
    if (fitted.empty() && start == end)
        return;
    backend::ReplaceSelection(Native(), unicode::toUtf16(fitted));
}

void TEdit::CharTyped(char32_t c) {
    ReplaceSelection(std::u32string(1, c));
}

void TEdit::Utf16UnitTyped(char16_t unit) {
    if (unicode::isHighSurrogate(unit)) {
        pendingHighSurrogate_ = unit;
        return;
    }
    const char16_t high = std::exchange(pendingHighSurrogate_, 0);
    // With no stored high unit the pair would begin with U+0000, which is valid text, so high is
    // tested as well. D83D then DE00 types U+1F600; D83D then A fails as a pair and types only the
    // A.
    const char16_t pair[] = {high, unit};
    auto typed = unicode::fromUtf16(std::u16string_view(pair, 2), unicode::Mode::Strict);
    if (!high || !typed)
        typed = unicode::fromUtf16(std::u16string_view(&unit, 1), unicode::Mode::Strict);
    if (typed)
        ReplaceSelection(std::move(*typed));
}

void TEdit::PasteText(const std::string& text) {
    const std::string_view firstLine = std::string_view(text).substr(0, text.find_first_of("\r\n"));
    ReplaceSelection(unicode::fromUtf8(firstLine));
}

void TEdit::PasteRequested() {
    PasteText(unicode::utf16ToUtf8(backend::ClipboardText()));
}

bool TEdit::FitEdit(std::u16string& proposed, int& cursor) const {
    if (settingText_)
        return false;
    // text_ must still be the text before the edit, so FitEdit has to run before TextChanged
    // stores the new one.
    const std::u16string old = unicode::utf8ToUtf16(text_);
    const std::size_t shorter = std::min(old.size(), proposed.size());
    const std::size_t at =
        std::clamp<std::size_t>(std::size_t(std::max(cursor, 0)), 0, proposed.size());
    // The changed part ends where the cursor stands after the edit, unless the texts differ
    // further on; the unchanged tail is matched first, the head from what is left.
    std::size_t tail = 0;
    // Old abcd, proposed abXcd, cursor 3: the tail may take only the 2 units after the cursor and
    // matches cd, the head then matches ab, and X is the insertion. With a limit of 4 nothing
    // fits, so proposed becomes abcd and the cursor 2.
    const std::size_t tailLimit = std::min(shorter, proposed.size() - at);
    while (tail < tailLimit && old[old.size() - 1 - tail] == proposed[proposed.size() - 1 - tail])
        ++tail;
    // Stopping at shorter - tail keeps head and tail from claiming the same unit among repeated
    // letters.
    std::size_t head = 0;
    while (head < shorter - tail && old[head] == proposed[head])
        ++head;
    // A surrogate pair is never split between the unchanged and the changed part.
    if (head > 0 && IsHighSurrogate(proposed[head - 1]))
        --head;
    if (tail > 0 && IsLowSurrogate(proposed[proposed.size() - tail]))
        --tail;
    const std::u16string_view removed =
        std::u16string_view(old).substr(head, old.size() - tail - head);
    const std::u16string_view inserted =
        std::u16string_view(proposed).substr(head, proposed.size() - tail - head);
    std::u32string fitted = Converted(unicode::fromUtf16(inserted));
    const std::size_t room =
        Room(unicode::codePointCount(text_), unicode::fromUtf16(removed).size());
    if (fitted.size() > room)
        fitted.resize(room);
    const std::u16string fitted16 = unicode::toUtf16(fitted);
    if (fitted16 == inserted)
        return false;
    proposed = proposed.substr(0, head) + fitted16 + proposed.substr(proposed.size() - tail);
    cursor = int(head + fitted16.size());
    return true;
}

void TEdit::TextChanged(std::u16string_view text) {
    const std::string utf8 = unicode::utf16ToUtf8(text);
    if (utf8 == text_)
        return;
    // Stored before the dispatch, so that a handler reading Text() gets the new text.
    text_ = utf8;
    Application->Dispatch(OnChange, this);
}

} // namespace glyphora
