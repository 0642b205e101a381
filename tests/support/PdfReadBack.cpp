/*
 * Runs the poppler command-line tools on a PDF file and turns what they print into a page count,
 * laid-out text, a grey page image or a list of words with their boxes. Each function starts its
 * tool through run, which waits for the tool and keeps only its standard output. A tool that
 * cannot start or prints nothing gives 0 pages, an empty string, a null image or no words.
 */
#include "PdfReadBack.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace stelvane::test {

namespace {

// Waits at most a minute, then reads whatever the tool has printed by then; standard error is
// never read.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace

int pdfPageCount(const QString& path)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    // pdfinfo prints a line such as "Pages:          3", and the capture turns it into 3; output
    // without that line gives 0.
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString pdfText(const QString& path, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    // Page 3 adds "-f 3 -l 3", so pdftotext prints that page alone; page 0 or below leaves the
    // range out, so every page comes out. The final "-" sends the text to standard output.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    arguments << path << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments));
}

QImage pdfPage(const QString& path, int page, int dpi)
{
    // The folder and the image in it are removed when dir goes out of scope, which is after QImage
    // has read the file.
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
         QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
         QStringLiteral("no"), QStringLiteral("-gray"), path, stem});
    // -singlefile keeps pdftoppm from adding a page number to the name, and -gray writes a PGM, so
    // the file is the stem plus ".pgm".
    return QImage(stem + QStringLiteral(".pgm"));
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString html = QString::fromUtf8(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    std::vector<PdfWord> words;
    int page = 0;
    // Matches either a page's opening tag or one word with its box. The word takes the number of
    // page tags seen so far, so pages count from 1.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        // The word comes out with HTML escapes, and the five entities pdftotext writes are turned
        // back into characters.
        QString text = m.captured(5);
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        words.push_back({page, text, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

} // namespace stelvane::test
