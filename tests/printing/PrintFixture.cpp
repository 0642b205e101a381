/*
 * Sets up the shared ground for the printing tests. Each fixture gets a fresh temporary folder
 * holding a list file and a catalog, plus a fixed time zone and user date. Its PrintContext has
 * lambdas in place of the printer list, the PDF file picker, the chart date prompt and the pause,
 * so a print runs without any dialog and writes to pdfPath(). Helpers fill the list with numbered
 * entries, add alignment stars to the catalog, and build an entry on the meridian.
 */
#include "PrintFixture.h"

#include "platform/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace stelvane::test {

// Inserts one MapStars row per AlignmentRow, binding the nine values by position in the
// statement's column order; the two flags are stored as 1 or 0. A failed ASSERT returns from this
// helper only, and the calling test goes on with the failure recorded.
void writeAlignmentStars(const QString& catalogPath, const std::vector<AlignmentRow>& rows)
{
    auto db = Database::open(catalogPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "INSERT INTO MapStars (RAHour, RAMinute, DecSign, DecDeg, DecMinute, Magnitude, "
        "Alignment, autoalignment, AlignmentName) VALUES (?,?,?,?,?,?,?,?,?)")));
    for (const AlignmentRow& r : rows) {
        for (const QVariant& v :
             {QVariant(r.raHour), QVariant(r.raMinute), QVariant(QString::fromLatin1(r.decSign)),
              QVariant(r.decDeg), QVariant(r.decMinute), QVariant(r.magnitude),
              QVariant(r.alignment ? 1 : 0), QVariant(r.autoAlignment ? 1 : 0),
              QVariant(QString::fromLatin1(r.name))})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

PrintFixture::PrintFixture()
{
    listPath = dir.filePath(QStringLiteral("Autumn.svl"));
    catalogPath = dir.filePath(QStringLiteral("Stelvane.mdb"));
    writeListTemplate(listPath);
    writeCatalogDatabase(catalogPath, QStringLiteral("MessierObjects"), {});
    state.Setup.UseWindowsTimeZone = false;
    state.Setup.MyTimeZone = 9;
    state.Setup.DataFolder = dir.path() + u'/';
    state.UserDate = QDateTime(QDate(2026, 10, 15), QTime(22, 0));
    // The sky gets its own fixed clock, so no result depends on the real time; it must exist
    // before the context, which keeps a reference to it.
    sky = std::make_unique<SkyComputations>(
        state, messages, [] { return QDateTime(QDate(2026, 10, 15), QTime(20, 0)); });
    context.reset(new PrintContext{state, messages, *sky, catalogPath});
    // Only the PDF printer is offered. The file picker always returns pdfPath(), the chart date
    // prompt only counts its calls, and pauses return at once.
    context->printers = [] { return QStringList{kPdfPrinterName}; };
    context->pickPdfFile = [this](QWidget*, const QString&) { return pdfPath(); };
    context->askChartDate = [this](QDateTime&, QWidget*) { ++chartDateAsked; };
    context->pause = [](int) {};
}

PrintFixture::~PrintFixture()
{
    // Keeps the last printout for a person to look at.
    const QString keep = qEnvironmentVariable("STELVANE_KEEP_PDF");
    if (!keep.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(keep);
        QFile::copy(pdfPath(), keep);
    }
}

void PrintFixture::writeEntries(int count)
{
    std::vector<Entry> entries;
    for (int i = 1; i <= count; ++i) {
        Entry e{i, {}, {}, QStringLiteral("Object%1").arg(i)};
        // Right-justified to ten characters: 7 becomes nine blanks and then 7.
        e.objectNum = QStringLiteral("%1").arg(i, 10);
        entries.push_back(e);
    }
    insertEntries(listPath, entries);
}

Entry PrintFixture::dueSouthAt45(const QString& number)
{
    // On the meridian, 45 degrees below the pole's height above the south
    // point: declination = latitude - 45.
    const double lstHours = sky->SiderealTimeAtUserDate() / 15.0;
    const double hours = std::floor(lstHours);
    const double latitude = state.Setup.LatDeg + state.Setup.LatMin / 60.0;
    const double dec = latitude - 45.0; // below the equator
    Entry e{1, {}, {}, QStringLiteral("South")};
    e.category = QStringLiteral("NGC");
    e.objectNum = number;
    e.raHour = hours;
    e.raMinute = (lstHours - hours) * 60.0;
    e.decSign = dec < 0 ? QStringLiteral("-") : QStringLiteral("+");
    // For a latitude of 26.5 the declination is -18.5, which gives sign '-', 18 degrees and 30
    // minutes.
    e.decDeg = std::floor(std::abs(dec));
    e.decMinute = (std::abs(dec) - std::floor(std::abs(dec))) * 60.0;
    return e;
}

} // namespace stelvane::test
