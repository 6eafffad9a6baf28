#include "toolkit/dialogs.h"

#include "core/unicode.h"
#include "toolkit/backend.h"
#include "toolkit/forms.h"
#include "toolkit/qt/native.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QStringList>

#include <algorithm>

namespace glyphora {

namespace {

// Qt's dialogs keep what they learn (the last folder, the folder history, the view, the custom
// colours) in Qt's own settings file in the user's configuration folder, write it when a dialog
// closes and read it back in the next run. Every settings file of the user's and the system's
// scope is sent instead below /dev/null, where no file can ever be made or found: Qt keeps what
// it learns for the run in memory, and nothing is left on the disk, not even by a run that is
// killed. Nothing else in the program keeps its settings through Qt.
void KeepQtDialogMemoryInMemory() {
    static const bool redirected = [] {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)redirected;
}

// Icons and types of the files the dialog lists, told by name alone. Qt's own provider reads a
// file's first bytes when its name does not tell its type, and a read of a file in /proc or /sys
// (such as /proc/kmsg) can wait for ever; the dialog must list any folder at once.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QString suffix = info.suffix();
        if (suffix.isEmpty())
            return QStringLiteral("File");
        return QString::fromStdString(unicode::upperCaseUtf8(suffix.toStdString())) +
               QStringLiteral(" File");
    }
};

QWidget* DialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->Showing() ? detail::WidgetOf(main) : nullptr;
}

// Puts a dialog, as it is shown, centred across the monitor that shows the main window, with a
// third of the height that it leaves free above it and two thirds below.
class PlaceOnMonitor : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        TForm* main = Application ? Application->MainForm() : nullptr;
        const QScreen* screen = main ? detail::WidgetOf(main)->screen() : dialog->screen();
        if (!screen)
            return false;
        const QRect area = screen->availableGeometry();
        const QSize size = dialog->frameGeometry().size();
        dialog->move(area.left() + std::max((area.width() - size.width()) / 2, 0),
                     area.top() + std::max((area.height() - size.height()) / 3, 0));
        return false;
    }
};

// "Label|pattern|..." as Qt's name filters, "Label (pattern)"; a label that shows its pattern
// already, as "PNG image (*.png)" does, is taken as it is.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString shown =
            QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') + QLatin1Char(')');
        filters << (parts[i].endsWith(shown) ? parts[i] : parts[i] + shown);
    }
    return filters;
}

// The dialog's default suffix for a filter, without the dot that Qt adds itself.
QString DefaultSuffix(const TSaveDialog& dialog, int filterIndex) {
    QString suffix = QString::fromStdString(dialog.DefaultExtFor(filterIndex));
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

} // namespace

namespace backend {

bool ExecuteSaveDialog(TSaveDialog& dialog) {
    KeepQtDialogMemoryInMemory();
    QFileDialog box(DialogParent(), QString::fromStdString(dialog.Title),
                    QString::fromStdString(dialog.InitialDir));
    NameOnlyIconProvider icons;
    box.setIconProvider(&icons);
    // A desktop's own dialog would keep a memory of recent files of its own, out of reach.
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setSizeGripEnabled(dialog.Options.contains(ofEnableSizing));
    const QStringList filters = NameFilters(dialog.Filter);
    int selected = 1;
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
            selected = dialog.FilterIndex;
        box.selectNameFilter(filters[selected - 1]);
    }
    box.setDefaultSuffix(DefaultSuffix(dialog, selected));
    QObject::connect(&box, &QFileDialog::filterSelected, &box, [&](const QString& filter) {
        selected = int(filters.indexOf(filter)) + 1;
        box.setDefaultSuffix(DefaultSuffix(dialog, selected));
    });
    if (!dialog.Options.contains(ofOverwritePrompt))
        box.setOption(QFileDialog::DontConfirmOverwrite);
    if (!dialog.FileName.empty())
        box.selectFile(QString::fromStdString(dialog.FileName));
    PlaceOnMonitor placer;
    box.installEventFilter(&placer);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = QFile::encodeName(box.selectedFiles().front()).toStdString();
    if (!filters.isEmpty())
        dialog.FilterIndex = selected;
    return true;
}

} // namespace backend

namespace {

using detail::CustomColorSlots;
using detail::kCustomColorCount;

// Qt keeps one set of custom colours for every colour dialog of the process; it is loaded from
// the dialog's own slots before each opening and read back when a choice is confirmed.
void SetQtCustomColors(const CustomColorSlots& colors) {
    for (int slot = 0; slot < kCustomColorCount; ++slot)
        QColorDialog::setCustomColor(slot, ToQColor(colors[std::size_t(slot)]));
}

} // namespace

namespace backend {

bool ExecuteColorDialog(TColorDialog& dialog) {
    KeepQtDialogMemoryInMemory();
    const CustomColorSlots atOpening = detail::CustomColorSlotsOf(dialog.CustomColors);
    SetQtCustomColors(atOpening);
    QColorDialog box(ToQColor(dialog.Color), DialogParent());
    box.setOption(QColorDialog::DontUseNativeDialog);
    PlaceOnMonitor placer;
    box.installEventFilter(&placer);
    if (box.exec() != QDialog::Accepted || !box.selectedColor().isValid()) {
        SetQtCustomColors(atOpening);
        return false;
    }
    dialog.Color = FromQColor(box.selectedColor());
    CustomColorSlots chosen;
    for (int slot = 0; slot < kCustomColorCount; ++slot)
        chosen[std::size_t(slot)] = FromQColor(QColorDialog::customColor(slot));
    dialog.CustomColors = detail::CustomColorEntriesOf(chosen);
    return true;
}

} // namespace backend

} // namespace glyphora
