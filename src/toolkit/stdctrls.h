// The one-line text box.
#pragma once

#include "toolkit/controls.h"

#include <QString>

#include <string>

namespace glyphora {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* AOwner);

    // The text, UTF-8.
    std::string Text() const;
    // Sets the text whole, however long and whatever its case: MaxLength and CharCase bind
    // only what the user enters. A text equal to the current one changes and notifies nothing;
    // any other notifies OnChange once.
    void SetText(const std::string& text);

    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    // Characters the user can bring the text to by typing or pasting; 0 is no limit. A paste
    // is cut to what fits; a replaced selection makes room.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

    // Fired through the application frame each time the text really changes: once for each
    // edit by the user, once for each assignment of another text.
    TNotifyEvent OnChange;

    // Inserts text where the user's cursor is, as a paste does: case converted and cut to fit.
    void PasteText(const QString& text);

    // The user's edit as a whole (for the widget's validator): the part of proposed that
    // differs from the current text is converted to CharCase and cut to what fits MaxLength,
    // and the cursor put after it.
    void FitUserEdit(QString& proposed, int& cursor) const;

    // Case conversion for what the user enters.
    QString ConvertCase(const QString& text) const;
    // How many more characters the user can add when the selection is replaced.
    int Room(int selectedLength) const;

private:
    void TextChanged(const QString& text);

    QString lastText_;
    TEditCharCase charCase_ = ecNormal;
    int maxLength_ = 0;
    bool settingText_ = false;
};

// Characters as the text box counts them: Unicode code points, so that a character outside the
// basic plane is one character, not two.
int CodePointCount(QStringView text);
// The first n code points of text.
QString LeftCodePoints(const QString& text, int n);

} // namespace glyphora
