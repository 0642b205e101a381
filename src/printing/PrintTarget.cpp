/*
 * Picks where a printout goes and drives the copies through it. A system printer opens a fresh job
 * on each copy and ends it afterwards. The PDF target paints every copy into one writer and
 * surface, and `finish` swaps its temporary file in for the named file. `printCopies` calls
 * `beginCopy`, the caller's drawing and `endCopy` once per copy, then `finish`. The first failure
 * leads to `abort` and an error built from `errorText`.
 */
#include "PrintTarget.h"

#include "platform/DrawSurface.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace stelvane {

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.append(kPdfPrinterName);
    return names;
}

QString defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kPdfPrinterName : name;
}

namespace {

AppError printingError(const QString& reason)
{
    return AppError{AppError::DatabaseError, reason};
}

class SystemPrinter : public PrintTarget
{
public:
    explicit SystemPrinter(const QString& name)
        : m_printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution)
    {}

    // The surface is built on the printer anew for every copy, and an inactive painter means the
    // job did not start. It is dropped at once, so no half-open surface stays around for
    // `endCopy`.
    DrawSurface* beginCopy() override
    {
        m_surface.emplace(&m_printer);
        if (!m_surface->painter().isActive()) {
            m_surface.reset();
            return nullptr;
        }
        return &*m_surface;
    }
    bool endCopy() override
    {
        // Dropping the surface ends the painting on the printer before its state is read for
        // errors.
        m_surface.reset();
        return m_printer.printerState() != QPrinter::Error;
    }
    void abort() override
    {
        m_printer.abort();
        m_surface.reset();
    }
    QString errorText() const override
    {
        return QStringLiteral("The printer \"%1\" did not accept the job.")
            .arg(m_printer.printerName());
    }

private:
    QPrinter m_printer;
    std::optional<DrawSurface> m_surface;
};

// The PDF goes to a temporary file beside the target and takes its place
// only when the last copy has ended: a failed or aborted print leaves an
// older file of that name whole, and no temporary file behind.
class PdfFile : public PrintTarget
{
public:
    explicit PdfFile(const QString& path) : m_path(path), m_file(path) {}
    // The surface paints onto the writer, so it is destroyed first.
    ~PdfFile() override
    {
        m_surface.reset();
        m_writer.reset();
    }

    // Only the first copy opens the file and builds the writer and surface. Each later copy adds a
    // page to that same surface, so three copies of a two-page list give one six-page PDF in copy
    // order.
    DrawSurface* beginCopy() override
    {
        if (!m_surface) {
            if (Status failed = m_file.open()) {
                m_reason = failed->description;
                return nullptr;
            }
            m_writer.emplace(&m_file.device());
            m_writer->setResolution(600);
            // 18 points is a quarter inch on each side.
            m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                                QMarginsF(18, 18, 18, 18), QPageLayout::Point));
            m_surface.emplace(&*m_writer);
            if (!m_surface->painter().isActive()) {
                m_surface.reset();
                return nullptr;
            }
        } else if (!m_surface->newPage()) {
            return nullptr;
        }
        return &*m_surface;
    }
    // The copies stay in the one file; it is written when the last ends.
    bool endCopy() override { return true; }
    void abort() override
    {
        // The surface and writer are released before the temporary file is cancelled, so nothing
        // writes into it afterwards.
        m_surface.reset();
        m_writer.reset();
        m_file.cancel();
    }
    QString errorText() const override
    {
        const QString text = QStringLiteral("The file \"%1\" could not be written.").arg(m_path);
        return m_reason.isEmpty() ? text : text + QLatin1Char('\n') + m_reason;
    }
    bool finish() override
    {
        // Ending the painting writes the end of the PDF.
        m_surface.reset();
        m_writer.reset();
        // The surface and writer are gone by now, so the file holds the whole PDF when it replaces
        // the older one.
        if (Status failed = m_file.commit()) {
            m_reason = failed->description;
            return false;
        }
        return true;
    }

private:
    QString m_path;
    ReplacedFile m_file;
    std::optional<QPdfWriter> m_writer;
    std::optional<DrawSurface> m_surface;
    QString m_reason;
};

// A path as the file system resolves it: links followed, "." and ".."
// gone; for a file not there yet, its folder resolved.
QString resolved(const QString& path)
{
    // For a path that does not exist yet, canonicalFilePath is empty and the folder is resolved
    // instead: "/tmp/x/../b.pdf" becomes "/tmp/b.pdf" when /tmp exists.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : QDir(folder).filePath(info.fileName());
}

} // namespace

QString fileInUseAt(const QString& path, const QStringList& filesInUse)
{
    if (path.isEmpty())
        return {};
    const QString target = resolved(path);
    // Entries are compared by their resolved paths, and the match is returned in the list's own
    // spelling. Empty entries are skipped so that an unset file never matches.
    for (const QString& used : filesInUse)
        if (!used.isEmpty() && resolved(used) == target)
            return used;
    return {};
}

QString pdfFileInUseText(const QString& path)
{
    return QStringLiteral("The file\r%1\ris used by Stelvane and cannot be replaced by a PDF "
                          "file.  Print again and choose another file name.")
        .arg(path);
}

std::unique_ptr<PrintTarget> systemPrinter(const QString& name)
{
    return std::make_unique<SystemPrinter>(name);
}

std::unique_ptr<PrintTarget> pdfFile(const QString& path)
{
    return std::make_unique<PdfFile>(path);
}

Status printCopies(PrintTarget& target, int copies,
                   const std::function<void(DrawSurface&)>& printCopy)
{
    // When copies is below 1, the loop prints nothing, but finish still runs.
    for (int copy = 1; copy <= copies; ++copy) {
        DrawSurface* surface = target.beginCopy();
        if (!surface) {
            target.abort();
            return printingError(target.errorText());
        }
        printCopy(*surface);
        if (!target.endCopy()) {
            target.abort();
            return printingError(target.errorText());
        }
    }
    if (!target.finish()) {
        target.abort();
        return printingError(target.errorText());
    }
    return std::nullopt;
}

} // namespace stelvane
