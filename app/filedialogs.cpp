/*
 * Supplies the filter lists for each kind of file and runs one modal dialog for opening and
 * saving. A caller passes one of the lists to RunFileDialog, which gives Qt a form of the names
 * that it can parse and then puts the written names back. Only a path comes back; no file is
 * opened or written here.
 */
#include "app/filedialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

// Translates at the time of the call, so each filter list is built in the language then installed.
QString Tr(const char* text)
{
    return QCoreApplication::translate("FileDialogs", text);
}

const QString kTextPatterns = QStringLiteral("*.txt");
// Not "*.*", which as a wildcard would demand a dot in the name.
const QString kEveryFile = QStringLiteral("*");

} // namespace

std::vector<CFileFilter> TextFileFilters()
{
    return {{Tr("Text File (*.txt) "), kTextPatterns}, {Tr(" All Files (*.*) "), kEveryFile}};
}

std::vector<CFileFilter> BattleFileFilters()
{
    return {{Tr("Battle files (*.txt)"), kTextPatterns}, {Tr("All Files (*.*)"), kEveryFile}};
}

std::vector<CFileFilter> CombatLogFilters()
{
    return {{Tr("Combat logs (*.txt)"), kTextPatterns}, {Tr("All Files (*.*)"), kEveryFile}};
}

std::vector<CFileFilter> CsvFileFilters()
{
    return {{Tr("CSV File (*.csv)"), QStringLiteral("*.csv")}, {Tr("All Files (*.*)"), kEveryFile}};
}

std::vector<CFileFilter> PdfFileFilters()
{
    return {{Tr("PDF File (*.pdf)"), QStringLiteral("*.pdf")}, {Tr("All Files (*.*)"), kEveryFile}};
}

QString RunFileDialog(QWidget* parent, FileDialogMode mode, const QString& title,
                      const std::vector<CFileFilter>& filters, const QString& defaultSuffix,
                      const QString& proposedName, const QString& startFolder)
{
    QFileDialog dialog(parent, title);
    // Our own dialog everywhere, so that the filters read exactly as written.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode == FileDialogMode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(mode == FileDialogMode::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The dialog takes its patterns from the parentheses of a filter's name; give it
    // names that say what each filter matches, then show the names as written.
    QStringList names;
    // Qt matches by the last parentheses: "All Files (*.*)" with "*" becomes "All Files (*.*)
    // (*)", which matches everything.
    for (const CFileFilter& filter : filters)
        names << QStringLiteral("%1 (%2)").arg(filter.name.trimmed(), filter.patterns);
    dialog.setNameFilters(names);
    // The box belongs to Qt's own dialog and is found by its object name, after setNameFilters has
    // filled it. If it is not found, the longer names simply stay.
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count() && i < static_cast<int>(filters.size()); ++i)
            types->setItemText(i, filters[i].name);
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    dialog.setDefaultSuffix(defaultSuffix);
    // Comes after the folder is set, so that a proposed name without a path refers to that folder.
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    // The check for an empty selection keeps constFirst from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
