/*
 * Supplies the default steps of PrintContext and runs the two kinds of printout. A list printout
 * first gathers everything through readListPrintData, so database failures come back as an error
 * before any page starts. printListCopies then draws each copy with one fixed date and sky frame.
 * printAlignmentCopies reads its chart stars itself before printing. Failures of the copies
 * themselves go to reportPrintingFailure, while failures reading a database are shown with
 * showError instead.
 */
#include "PrintJobs.h"

#include "PrintPages.h"
#include "core/ProgramState.h"
#include "editor/UserDateDialog.h"
#include "platform/BusyCursor.h"
#include "platform/Database.h"
#include "platform/Messenger.h"
#include "platform/WindowPlace.h"
#include "sky/SkyComputations.h"
#include "widgets/FileDialogs.h"

#include <QFileDialog>

namespace stelvane {

std::unique_ptr<PrintTarget> PrintContext::defaultTarget(const QString& printer,
                                                         const QString& pdfPath)
{
    // Only the exact PDF printer name writes a file at pdfPath; every other name is handed to
    // systemPrinter as it is.
    if (printer == kPdfPrinterName)
        return pdfFile(pdfPath);
    return systemPrinter(printer);
}

QString PrintContext::askPdfFile(QWidget* parent, const QString& suggested)
{
    // Qt's own question before an existing file is replaced stays on.
    QFileDialog dialog(parent, QStringLiteral("Print to PDF File"), suggested,
                       QStringLiteral("PDF Files (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    fitFileColumns(dialog);
    centreOverOwner(dialog);
    // A cancelled dialog, or an accepted one with no selected file, gives an empty string, the
    // cancelled value of pickPdfFile.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void PrintContext::showChartDateDialog(QDateTime& userDate, QWidget* parent)
{
    changeUserDate(userDate, parent);
}

Result<ListPrintData> readListPrintData(const QString& listPath, const QString& catalogPath,
                                        bool chart)
{
    ListPrintData data;
    data.title = listTitle(listPath);
    {
        auto list = Database::open(listPath, Database::Mode::UserFile);
        if (!list)
            return list.error();
        auto entries = readPrintEntries(*list.value());
        if (!entries)
            return entries.error();
        data.entries = std::move(entries.value());
    }
    // Only the chart styles need map stars; for the other styles mapStars stays empty. Any failure
    // returns its error with no partial data.
    if (chart) {
        auto catalog = Database::open(catalogPath, Database::Mode::Catalog);
        if (!catalog)
            return catalog.error();
        auto stars = readMapStarRows(*catalog.value(), QStringLiteral("MapStars to 4_5"));
        if (!stars)
            return stars.error();
        data.mapStars = std::move(stars.value());
    }
    return data;
}

void reportPrintingFailure(Messenger& messages, const AppError& error)
{
    messages.inform(QStringLiteral("Error"),
                    QStringLiteral("Printing failed.\n") + error.description,
                    Messenger::Icon::Critical);
}

void printListCopies(PrintContext& context, PrintTarget& target, const ListPrintData& data,
                     const QString& style, int copies)
{
    BusyCursor busy;
    // Today's date and the sky frame are fixed once here, so every copy shows the same date and
    // star positions however long the copies take.
    const QDate today = QDate::currentDate();
    const SkyFrame frame = context.sky.frameAtUserDate();
    const ProgramState& state = context.state;
    const Status status = printCopies(target, copies, [&](DrawSurface& surface) {
        // Chart prints labels and ChartNoLabels does not; every other style goes to the list
        // layout.
        if (isChartStyle(style))
            printChartCopy(surface, data.entries, data.mapStars, frame, data.title, state.UserDate,
                           state.Setup, style == printstyle::Chart);
        else
            printListCopy(surface, data.entries, data.title, style, today);
    });
    if (status)
        reportPrintingFailure(context.messages, *status);
}

void printAlignmentCopies(PrintContext& context, PrintTarget& target, int copies)
{
    BusyCursor busy;
    auto catalog = Database::open(context.catalogPath, Database::Mode::Catalog);
    // Here a database failure is shown as its own error rather than as "Printing failed.", and
    // nothing prints.
    if (!catalog) {
        context.messages.showError(catalog.error());
        return;
    }
    auto stars = readMapStarRows(*catalog.value(), QStringLiteral("MapStars to 4_5"));
    if (!stars) {
        context.messages.showError(stars.error());
        return;
    }
    const SkyFrame frame = context.sky.frameAtUserDate();
    const Status status = printCopies(target, copies, [&](DrawSurface& surface) {
        printAlignmentCopy(surface, stars.value(), frame, context.state.UserDate,
                           context.state.Setup);
    });
    if (status)
        reportPrintingFailure(context.messages, *status);
}

} // namespace stelvane
