#include "toolkit/stdctrls.h"

#include "toolkit/forms.h"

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

namespace {

// Every edit of the user passes through the validator, whichever way it came (keys, paste,
// drop, middle-click, input method): the last place where case and length are enforced.
class EditValidator : public QValidator {
public:
    EditValidator(TEdit* edit, QObject* parent) : QValidator(parent), edit_(edit) {}
    State validate(QString& input, int& pos) const override {
        edit_->FitUserEdit(input, pos);
        return Acceptable;
    }

private:
    TEdit* edit_;
};

// The widget converts typed keys and pastes before the line edit sees them, so that undo keeps
// working: a change the validator has to make to an edit clears the line edit's undo history.
class EditWidget : public QLineEdit {
public:
    explicit EditWidget(TEdit* edit) : edit_(edit) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            edit_->PasteText(QGuiApplication::clipboard()->text());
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
        if (edit_->Room(CodePointCount(selectedText())) <= 0) {
            event->accept();
            return;
        }
        const QString converted = edit_->ConvertCase(text);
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

    void contextMenuEvent(QContextMenuEvent* event) override {
        QPointer<QMenu> menu = createStandardContextMenu();
        for (QAction* action : menu->actions()) {
            // The standard menu names its items only by their (translated) captions.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
                action->disconnect();
                connect(action, &QAction::triggered, this,
                        [this] { edit_->PasteText(QGuiApplication::clipboard()->text()); });
            }
        }
        menu->exec(event->globalPos());
        delete menu.data();
    }

private:
    TEdit* edit_;
};

} // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new EditWidget(this)) {
    auto* line = static_cast<QLineEdit*>(Widget());
    line->setValidator(new EditValidator(this, line));
    QObject::connect(line, &QLineEdit::textChanged, line,
                     [this](const QString& text) { TextChanged(text); });
    SetTabStop(true);
    SetColor(clWindow);
}

std::string TEdit::Text() const {
    return lastText_.toStdString();
}

void TEdit::SetText(const std::string& text) {
    const QString q = QString::fromStdString(text);
    if (q == lastText_)
        return;
    auto* line = static_cast<QLineEdit*>(Widget());
    settingText_ = true;
    line->setText(q);
    settingText_ = false;
}

void TEdit::TextChanged(const QString& text) {
    if (text == lastText_)
        return;
    lastText_ = text;
    Application->Dispatch(OnChange, this);
}

QString TEdit::ConvertCase(const QString& text) const {
    switch (charCase_) {
    case ecUpperCase:
        return text.toUpper();
    case ecLowerCase:
        return text.toLower();
    case ecNormal:
        break;
    }
    return text;
}

int TEdit::Room(int selectedLength) const {
    if (maxLength_ <= 0)
        return std::numeric_limits<int>::max();
    return std::max(maxLength_ - (CodePointCount(lastText_) - selectedLength), 0);
}

void TEdit::PasteText(const QString& text) {
    auto* line = static_cast<QLineEdit*>(Widget());
    const QString fitted =
        LeftCodePoints(ConvertCase(text), Room(CodePointCount(line->selectedText())));
    if (fitted.isEmpty() && !line->hasSelectedText())
        return;
    line->insert(fitted);
}

void TEdit::FitUserEdit(QString& proposed, int& cursor) const {
    if (settingText_)
        return;
    const QString& old = lastText_;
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

} // namespace glyphora
