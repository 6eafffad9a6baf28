#include "toolkit/dialogs.h"

#include "toolkit/forms.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

namespace glyphora {

namespace {

TSaveDialog::Executor& SaveExecutor() {
    static TSaveDialog::Executor executor;
    return executor;
}

TColorDialog::Executor& ColorExecutor() {
    static TColorDialog::Executor executor;
    return executor;
}

QWidget* DialogParent() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main && main->Showing() ? main->Widget() : nullptr;
}

// "Label|pattern|..." as Qt's name filters, "Label (pattern)".
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(';', ' ') +
                       QLatin1Char(')');
    return filters;
}

bool ExecuteQtSaveDialog(TSaveDialog& dialog) {
    QFileDialog box(DialogParent(), QString::fromStdString(dialog.Title),
                    QString::fromStdString(dialog.InitialDir));
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    QString suffix = QString::fromStdString(dialog.DefaultExt);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    box.setDefaultSuffix(suffix);
    const QStringList filters = NameFilters(dialog.Filter);
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        const int index = dialog.FilterIndex - 1;
        box.selectNameFilter(filters.value(index >= 0 ? index : 0, filters.front()));
    }
    if (!dialog.Options.contains(ofOverwritePrompt))
        box.setOption(QFileDialog::DontConfirmOverwrite);
    if (!dialog.FileName.empty())
        box.selectFile(QString::fromStdString(dialog.FileName));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = box.selectedFiles().front().toStdString();
    return true;
}

bool ExecuteQtColorDialog(TColorDialog& dialog) {
    const QColor chosen = QColorDialog::getColor(ToQColor(dialog.Color), DialogParent());
    if (!chosen.isValid())
        return false;
    dialog.Color = FromQColor(chosen);
    return true;
}

} // namespace

bool TSaveDialog::Execute() {
    return SaveExecutor() ? SaveExecutor()(*this) : ExecuteQtSaveDialog(*this);
}

void TSaveDialog::SetExecutor(Executor executor) {
    SaveExecutor() = std::move(executor);
}

bool TColorDialog::Execute() {
    return ColorExecutor() ? ColorExecutor()(*this) : ExecuteQtColorDialog(*this);
}

void TColorDialog::SetExecutor(Executor executor) {
    ColorExecutor() = std::move(executor);
}

} // namespace glyphora
