#include "toolkit/stdctrls.h"

#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace glyphora {

int CodePointCount(QStringView text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString LeftCodePoints(const QString& text, int n) {
    qsizetype i = 0;
    for (int k = 0; k < n && i < text.size(); ++k, ++i)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return text.left(i);
}

namespace detail {

// The text box's rules for what the user enters, on the widget's own UTF-16 text.
class EditPeer {
public:
    explicit EditPeer(TEdit* edit) : edit_(edit) {}

    QString Text() const { return QString::fromStdString(edit_->text_); }
    bool SettingText() const { return edit_->settingText_; }
    void TextChanged(const QString& text) { edit_->TextChanged(text.toStdString()); }

    // Case conversion for what the user enters.
    QString ConvertCase(const QString& text) const {
        switch (edit_->charCase_) {
        case ecUpperCase:
            return text.toUpper();
        case ecLowerCase:
            return text.toLower();
        case ecNormal:
            break;
        }
        return text;
    }

    // How many more characters the user can add when the selection is replaced.
    int Room(int selectedLength) const {
        if (edit_->maxLength_ <= 0)
            return std::numeric_limits<int>::max();
        return std::max(edit_->maxLength_ - (CodePointCount(Text()) - selectedLength), 0);
    }

    // The user's edit as a whole (for the widget's validator): the part of proposed that
    // differs from the current text is converted to CharCase and cut to what fits MaxLength,
    // and the cursor put after it.
    void FitUserEdit(QString& proposed, int& cursor) const;

private:
    TEdit* edit_;
};

void EditPeer::FitUserEdit(QString& proposed, int& cursor) const {
    if (SettingText())
        return;
    const QString old = Text();
    const qsizetype shorter = std::min(old.size(), proposed.size());
    // The changed part ends where the cursor stands after the edit, unless the texts differ
    // further on; the unchanged tail is matched first, the head from what is left.
    qsizetype tail = 0;
    const qsizetype tailLimit = std::min<qsizetype>(shorter, proposed.size() - cursor);
    while (tail < tailLimit && old[old.size() - 1 - tail] == proposed[proposed.size() - 1 - tail])
        ++tail;
    qsizetype head = 0;
    while (head < shorter - tail && old[head] == proposed[head])
        ++head;
    // A surrogate pair is never split between the unchanged and the changed part.
    if (head > 0 && proposed[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && proposed[proposed.size() - tail].isLowSurrogate())
        --tail;
    const QString removed = old.mid(head, old.size() - tail - head);
    const QString inserted = proposed.mid(head, proposed.size() - tail - head);
    const QString fitted = LeftCodePoints(ConvertCase(inserted), Room(CodePointCount(removed)));
    if (fitted == inserted)
        return;
    proposed = proposed.left(head) + fitted + proposed.right(tail);
    cursor = int(head + fitted.size());
}

} // namespace detail

namespace {

using detail::EditPeer;

// Every edit of the user passes through the validator, whichever way it came (keys, paste,
// drop, middle-click, input method): the last place where case and length are enforced.
class EditValidator : public QValidator {
public:
    EditValidator(TEdit* edit, QObject* parent) : QValidator(parent), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        edit_.FitUserEdit(input, pos);
        return Acceptable;
    }

private:
    EditPeer edit_;
};

// The widget converts typed keys and pastes before the line edit sees them, so that undo keeps
// working: a change the validator has to make to an edit clears the line edit's undo history.
class EditWidget : public QLineEdit {
public:
    explicit EditWidget(TEdit* edit) : edit_(edit) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (IsMenuKey(*event)) {
            ShowEditMenu(mapToGlobal(cursorRect().bottomLeft()));
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            PasteClipboard();
            event->accept();
            return;
        }
        const QString text = event->text();
        const bool typing = !text.isEmpty() && text.front().isPrint() &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!typing) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (edit_.Room(CodePointCount(selectedText())) <= 0) {
            event->accept();
            return;
        }
        const QString converted = edit_.ConvertCase(text);
        if (converted == text) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        QKeyEvent convertedEvent(event->type(), event->key(), event->modifiers(),
                                 event->nativeScanCode(), event->nativeVirtualKey(),
                                 event->nativeModifiers(), converted, event->isAutoRepeat(),
                                 event->count());
        QLineEdit::keyPressEvent(&convertedEvent);
        event->setAccepted(convertedEvent.isAccepted());
    }

    void contextMenuEvent(QContextMenuEvent* event) override { ShowEditMenu(event->globalPos()); }

private:
    // Qt leaves the menu keys to the window system's plugin: the X11 one opens the menu at the
    // mouse pointer for the Menu key (and its key press then goes to the open menu, never
    // here), and no plugin does anything for Shift+F10. So the box opens its menu for both
    // itself, at the text cursor.
    static bool IsMenuKey(const QKeyEvent& event) {
        return (event.key() == Qt::Key_Menu && event.modifiers() == Qt::NoModifier) ||
               (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
    }

    void ShowEditMenu(QPoint globalPos) {
        QPointer<QMenu> menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            // The standard menu names its items only by their (translated) captions.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                action->disconnect();
                connect(action, &QAction::triggered, this, [this] { PasteClipboard(); });
            }
        }
        menu->exec(globalPos);
        delete menu.data();
    }

public:
    // Inserts text where the cursor is, as a paste does: case converted and cut to fit.
    void Paste(const QString& text) {
        const QString fitted =
            LeftCodePoints(edit_.ConvertCase(text), edit_.Room(CodePointCount(selectedText())));
        if (fitted.isEmpty() && !hasSelectedText())
            return;
        insert(fitted);
    }

private:
    void PasteClipboard() { Paste(QGuiApplication::clipboard()->text()); }

    EditPeer edit_;
};

} // namespace

namespace backend {

NativeWidget* CreateEdit(TEdit* edit) {
    auto* line = new EditWidget(edit);
    detail::BindWidget(line, edit);
    line->setValidator(new EditValidator(edit, line));
    QObject::connect(line, &QLineEdit::textChanged, line,
                     [edit](const QString& text) { EditPeer(edit).TextChanged(text); });
    return new NativeWidget(line);
}

} // namespace backend

void TEdit::SetText(const std::string& text) {
    if (text == text_)
        return;
    auto* line = static_cast<QLineEdit*>(detail::WidgetOf(this));
    settingText_ = true;
    line->setText(QString::fromStdString(text));
    settingText_ = false;
}

void TEdit::PasteText(const std::string& text) {
    static_cast<EditWidget*>(detail::WidgetOf(this))->Paste(QString::fromStdString(text));
}

} // namespace glyphora
