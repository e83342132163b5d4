#pragma once

#include <QString>
#include <vector>

class QWidget;

// A filter of a file dialog: the name shown, exactly as written, and its patterns.
struct CFileFilter {
    QString name;
    QString patterns;
};

// Each kind of file first, then every file, names without a dot included.
std::vector<CFileFilter> TextFileFilters();
std::vector<CFileFilter> BattleFileFilters();
std::vector<CFileFilter> CombatLogFilters();
std::vector<CFileFilter> CsvFileFilters();
std::vector<CFileFilter> PdfFileFilters();

enum class FileDialogMode { Open, Save };

// Runs the program's file dialog; the chosen path, or an empty string when cancelled.
// A name typed without an extension gets the default extension, when there is one.
// Saving over an existing file asks first. Without a start folder the dialog starts
// where the last one ended.
QString RunFileDialog(QWidget* parent, FileDialogMode mode, const QString& title,
                      const std::vector<CFileFilter>& filters, const QString& defaultSuffix,
                      const QString& proposedName, const QString& startFolder = QString());
