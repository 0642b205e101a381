#pragma once

#include "platform/AppError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace stelvane {

class DrawSurface;

// The printer that writes a PDF file, offered after the system's printers so
// that printing works on a machine without a printer.
inline const QString kPdfPrinterName = QStringLiteral("PDF File");

// The system's printers in the system's order, then the PDF file printer.
QStringList printerNames();
// The system's default printer, or the PDF file printer when there is none.
QString defaultPrinterName();

// Where the copies of a printout go. Each copy is one print job of its own;
// a PDF file holds the copies one after another.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;
    // Starts a copy; nullptr when the printer refuses (the reason in
    // errorText()).
    virtual DrawSurface* beginCopy() = 0;
    // Ends the copy's job; false when the printer failed.
    virtual bool endCopy() = 0;
    // After the last copy: writes what is still held (a PDF file).
    virtual bool finish() { return true; }
    // Throws away what the job under way has printed.
    virtual void abort() = 0;
    virtual QString errorText() const = 0;
};

// The file among filesInUse that path names, through any spelling of it or
// a link to it; empty when none. A PDF printed there would destroy it.
QString fileInUseAt(const QString& path, const QStringList& filesInUse);
// What the user is told when the PDF file chosen is one the program uses.
QString pdfFileInUseText(const QString& path);

// A printer of the system by name.
std::unique_ptr<PrintTarget> systemPrinter(const QString& name);
// A PDF file, letter paper with quarter-inch margins, 600 dots an inch. It
// takes the place of an older file of that name only when the print has
// finished; a failed print leaves the older file as it was.
std::unique_ptr<PrintTarget> pdfFile(const QString& path);

// Prints the copies (none when copies < 1) through printCopy. A failure
// aborts the job under way, prints no further copy and gives the reason.
Status printCopies(PrintTarget& target, int copies,
                   const std::function<void(DrawSurface&)>& printCopy);

} // namespace stelvane
