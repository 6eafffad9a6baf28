// The Qt backend's text box: a line edit that shows and edits the text, and hands what the user
// types, pastes or otherwise enters to the box's rules.
#include "toolkit/stdctrls.h"

#include "toolkit/backend.h"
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

namespace glyphora {

namespace {

std::u16string ToU16(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}
QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Every edit of the user passes through the validator, whichever way it came (drop,
// middle-click, input method): what the box's rules make of it is what the line edit keeps.
class EditValidator : public QValidator {
public:
    EditValidator(TEdit* edit, QObject* parent) : QValidator(parent), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        std::u16string proposed = ToU16(input);
        if (edit_->FitEdit(proposed, pos))
            input = FromU16(proposed);
        return Acceptable;
    }

private:
    TEdit* edit_;
};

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
            edit_->PasteRequested();
            event->accept();
            return;
        }
        const QList<uint> text = event->text().toUcs4();
        const bool typing = !text.isEmpty() && TEdit::IsText(char32_t(text.front())) &&
                            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!typing) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        for (const uint c : text)
            edit_->CharTyped(char32_t(c));
        event->accept();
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
                connect(action, &QAction::triggered, this, [this] { edit_->PasteRequested(); });
            }
        }
        menu->exec(globalPos);
        delete menu.data();
    }

    TEdit* edit_;
};

QLineEdit* LineOf(const detail::NativeWidget* edit) {
    return static_cast<QLineEdit*>(edit->widget.data());
}

} // namespace

namespace backend {

NativeWidget* CreateEdit(TEdit* edit) {
    auto* line = new EditWidget(edit);
    detail::BindWidget(line, edit);
    line->setValidator(new EditValidator(edit, line));
    QObject::connect(line, &QLineEdit::textChanged, line,
                     [edit](const QString& text) { edit->TextChanged(ToU16(text)); });
    return new NativeWidget(line);
}

std::u16string EditText(const NativeWidget* edit) {
    return ToU16(LineOf(edit)->text());
}

EditSelection Selection(const NativeWidget* edit) {
    const QLineEdit* line = LineOf(edit);
    if (!line->hasSelectedText())
        return {std::size_t(line->cursorPosition()), std::size_t(line->cursorPosition())};
    return {std::size_t(line->selectionStart()), std::size_t(line->selectionEnd())};
}

void ReplaceSelection(NativeWidget* edit, std::u16string_view text) {
    LineOf(edit)->insert(FromU16(text));
}

void SetEditText(NativeWidget* edit, std::u16string_view text) {
    LineOf(edit)->setText(FromU16(text));
}

std::u16string ClipboardText() {
    return ToU16(QGuiApplication::clipboard()->text());
}

} // namespace backend

} // namespace glyphora
