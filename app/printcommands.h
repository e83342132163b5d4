#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

class CPrintout;
class QPrinter;
class QWidget;

// File > Print, Print Preview and Export as PDF: a printout on the printer that the user
// chooses, or in a PDF file. The printer chosen, with its paper and settings, stays
// chosen for the next print.
class CPrintCommands {
    Q_DECLARE_TR_FUNCTIONS(CPrintCommands)

public:
    // The dialogs open over the parent.
    explicit CPrintCommands(QWidget* parent);
    ~CPrintCommands();

    // The print dialog, then the printout on the printer chosen there.
    void Print(const CPrintout& printout);
    // The printout's pages in a preview, from which they can be printed.
    void Preview(const CPrintout& printout);
    // A file dialog proposing the path, then the printout as a PDF file there; the path
    // written, or none when the user cancels or the file cannot be written (a message
    // says so).
    QString ExportPdf(const CPrintout& printout, const QString& proposedPath);

    // A printer that writes the printout as a PDF file at the path, as Export as PDF
    // does: on the paper of the system's locale, in the orientation that fits it.
    static std::unique_ptr<QPrinter> PdfPrinter(const QString& path, const CPrintout& printout);

private:
    // The printer of Print and Print Preview, in the orientation that fits the printout.
    QPrinter& PrinterFor(const CPrintout& printout);

    QWidget* parent_;
    std::unique_ptr<QPrinter> printer_;
};
