#pragma once

#include "AlignmentStars.h"
#include "PrintLayout.h"
#include "PrintTarget.h"
#include "platform/BusyCursor.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QWidget;

namespace stelvane {

class DrawSurface;
class Messenger;
class SkyComputations;
struct ProgramState;

// What the print dialogs need of the program, with the steps a test
// replaces (the printers offered, where a printout goes, the file and date
// dialogs, the pause).
struct PrintContext
{
    ProgramState& state;
    Messenger& messages;
    SkyComputations& sky;
    QString catalogPath;

    std::function<QStringList()> printers = &printerNames;
    std::function<std::unique_ptr<PrintTarget>(const QString& printer, const QString& pdfPath)>
        target = &defaultTarget;
    // The PDF file to write; suggested is a full path. Empty = cancelled.
    std::function<QString(QWidget* parent, const QString& suggested)> pickPdfFile = &askPdfFile;
    // The files the program uses (open lists, databases, settings), which
    // no PDF may replace.
    std::function<QStringList()> filesInUse = [] { return QStringList(); };
    // The chart date dialog: OK sets the date.
    std::function<void(QDateTime& userDate, QWidget* parent)> askChartDate = &showChartDateDialog;
    // The quarter-second pause before printing starts: the hourglass, no
    // repaint, no input.
    std::function<void(int ms)> pause = &pauseMs;

    static std::unique_ptr<PrintTarget> defaultTarget(const QString& printer,
                                                      const QString& pdfPath);
    static QString askPdfFile(QWidget* parent, const QString& suggested);
    static void showChartDateDialog(QDateTime& userDate, QWidget* parent);
};

// What a list printout reads before it prints: the entries in the user's
// order, the title, and for the chart styles the chart stars.
struct ListPrintData
{
    std::vector<PrintEntry> entries;
    std::vector<MapStar> mapStars;
    QString title;
};
Result<ListPrintData> readListPrintData(const QString& listPath, const QString& catalogPath,
                                        bool chart);

// Prints the copies of a list printout in the style, reporting a failure:
// "Printing failed." and the reason, titled "Error".
void printListCopies(PrintContext& context, PrintTarget& target, const ListPrintData& data,
                     const QString& style, int copies);

// The same for the alignment chart page.
void printAlignmentCopies(PrintContext& context, PrintTarget& target, int copies);

// Shows the failure of a printout.
void reportPrintingFailure(Messenger& messages, const AppError& error);

} // namespace stelvane
