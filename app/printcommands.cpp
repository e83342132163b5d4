/*
 * Sends a printout to a printer, a preview or a PDF file. Printing and previewing share one
 * printer object that lives as long as the commands do, while each PDF gets a printer of its own,
 * so an export leaves the user's printer settings alone. On both paths the margins are set before
 * the orientation is chosen, because the fit is measured on the room they leave.
 */
#include "app/printcommands.h"

#include <QLocale>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "app/filedialogs.h"
#include "app/messageboxsink.h"
#include "app/printout.h"
#include "dialogs/dialogstyle.h"

namespace {

// Room around the printout on the paper, unless the printer's page set-up says otherwise.
constexpr qreal kMarginMillimetres = 15;

// Called once for each printer made; calling it again on the shared one would undo margins that
// the user has set.
void SetUpPaper(QPrinter& printer, const CPrintout& printout)
{
    printer.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
    printer.setDocName(printout.Title());
    printer.setCreator(QString::fromLatin1(kAppTitle));
}

} // namespace

CPrintCommands::CPrintCommands(QWidget* parent) : parent_(parent) {}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs to delete it.
CPrintCommands::~CPrintCommands() = default;

QPrinter& CPrintCommands::PrinterFor(const CPrintout& printout)
{
    // Made when first needed: finding the printers can take a moment.
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetUpPaper(*printer_, printout);
    }
    // Title and orientation belong to the printout, so they are renewed on every call; an
    // orientation chosen earlier in a dialog is replaced.
    printer_->setDocName(printout.Title());
    printer_->setPageOrientation(printout.FittingOrientation(*printer_));
    return *printer_;
}

void CPrintCommands::Print(const CPrintout& printout)
{
    QPrinter& printer = PrinterFor(printout);
    QPrintDialog dialog(&printer, parent_);
    dialog.setObjectName(QStringLiteral("printDialog"));
    // Cancelling skips the printing. Print() returns 0 only when painting cannot begin, since even
    // an empty printout has one page.
    if (dialog.exec() != QDialog::Accepted || printout.Print(printer) > 0)
        return;
    // The dialog's file printer writes to a file, any other prints on paper.
    const QString where =
        printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : printer.printerName();
    ShowMessageBox(parent_, QMessageBox::Warning, tr("Nothing could be printed to %1.").arg(where));
}

void CPrintCommands::Preview(const CPrintout& printout)
{
    QPrinter& printer = PrinterFor(printout);
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setObjectName(QStringLiteral("printPreviewDialog"));
    dialog.setWindowTitle(tr("Print Preview - %1").arg(printout.Title()));
    // Pages large enough to read: most of the main window, within the screen.
    if (parent_ != nullptr)
        dialog.resize((parent_->window()->size() * 9 / 10).boundedTo(parent_->screen()->availableSize()));
    // The preview asks for its pages again when its settings change, and each time they are laid
    // out afresh. The captured reference holds because exec() returns only after the preview
    // closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&printout](QPrinter* shown) { printout.Print(*shown); });
    dialog.exec();
}

std::unique_ptr<QPrinter> CPrintCommands::PdfPrinter(const QString& path, const CPrintout& printout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                       ? QPageSize::Letter
                                       : QPageSize::A4));
    SetUpPaper(*printer, printout);
    // Comes last: the fit depends on the paper size and margins set above.
    printer->setPageOrientation(printout.FittingOrientation(*printer));
    return printer;
}

// An empty result covers both cancelling and failure; the user has already been told of a failure,
// so the caller need not report it.
QString CPrintCommands::ExportPdf(const CPrintout& printout, const QString& proposedPath)
{
    const QString path = RunFileDialog(parent_, FileDialogMode::Save, tr("Export as PDF"), PdfFileFilters(),
                                       QStringLiteral("pdf"), proposedPath);
    if (path.isEmpty())
        return {};
    const std::unique_ptr<QPrinter> printer = PdfPrinter(path, printout);
    if (printout.Print(*printer) == 0) {
        ShowMessageBox(parent_, QMessageBox::Warning, tr("The PDF cannot be written to %1.").arg(path));
        return {};
    }
    return path;
}
