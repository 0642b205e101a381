#include "PrintTarget.h"

#include "platform/DrawSurface.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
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

class PdfFile : public PrintTarget
{
public:
    explicit PdfFile(const QString& path) : m_path(path)
    {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
        m_printer.setResolution(600);
        m_printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                            QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    }
    ~PdfFile() override { m_surface.reset(); }

    DrawSurface* beginCopy() override
    {
        if (!m_surface) {
            m_surface.emplace(&m_printer);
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
    bool endCopy() override { return m_printer.printerState() != QPrinter::Error; }
    void abort() override
    {
        m_surface.reset();
        QFile::remove(m_path);
    }
    QString errorText() const override
    {
        return QStringLiteral("The file \"%1\" could not be written.").arg(m_path);
    }
    bool finish() override
    {
        m_surface.reset();
        return m_printer.printerState() != QPrinter::Error;
    }

private:
    QString m_path;
    QPrinter m_printer{QPrinter::HighResolution};
    std::optional<DrawSurface> m_surface;
};

} // namespace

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
