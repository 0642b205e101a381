#include "ListFixture.h"

#include "platform/Database.h"
#include "platform/NumberRules.h"
#include "platform/RecordSet.h"
#include "support/FixtureDatabase.h"

#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace stelvane::test {

void insertEntries(const QString& listPath, const std::vector<Entry>& entries)
{
    auto db = Database::open(listPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    ASSERT_TRUE(q.prepare(QStringLiteral(
        "INSERT INTO Objects (DisplayOrder, Goto, Observed, Category, ObjectNum, Name, Type, "
        "Constellation, Magnitude, Info, RAHour, RAMinute, DecSign, DecDeg, DecMinute) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")));
    for (const Entry& e : entries) {
        for (const QVariant& v :
             {e.displayOrder, e.gotoMark, e.observed, QVariant(e.category), QVariant(e.objectNum),
              QVariant(e.name), QVariant(QStringLiteral("Galaxy")), QVariant(QStringLiteral("And")),
              e.magnitude, QVariant(QStringLiteral(" ")), e.raHour, e.raMinute, e.decSign, e.decDeg,
              e.decMinute})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

QStringList storedColumn(const QString& listPath, const QString& field)
{
    QStringList out;
    auto db = Database::open(listPath, Database::Mode::UserFile);
    EXPECT_TRUE(db.ok());
    if (!db.ok())
        return out;
    QSqlQuery q(db.value()->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM Objects ORDER BY rowid").arg(field)));
    while (q.next())
        out << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
    return out;
}

void writeMapStars(const QString& catalogPath, const std::vector<QVariantList>& rows)
{
    auto db = Database::open(catalogPath, Database::Mode::UserFile);
    ASSERT_TRUE(db.ok());
    QSqlQuery q(db.value()->connection());
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO MapStars (RAHour, RAMinute, DecSign, "
                                         "DecDeg, DecMinute) VALUES (?,?,?,?,?)")));
    for (const QVariantList& row : rows) {
        for (const QVariant& v : row)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

void ListWindowFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    listPath = dir.filePath(QStringLiteral("Messier marathon.svl"));
    catalogPath = dir.filePath(QStringLiteral("Stelvane.mdb"));
    writeListTemplate(listPath);
    writeCatalogDatabase(catalogPath, QStringLiteral("MessierObjects"), {});

    services.altitudeNow = [this](const SkyPosition& p) {
        ++altitudeCalls;
        return numbers::roundHalfEven(numbers::val(p.DecDeg.toString()), 1);
    };
    services.azimuthNow = [](const SkyPosition& p) {
        return numbers::val(p.RAHour.toString()) * 15.0;
    };
    services.siteNow = [] { return SkyFrame{90, 0, 0}; };
    services.confirmAltitude = [this](const SkyPosition& p) {
        alerted.push_back(p);
        return alertAnswer;
    };
    services.scopeGoTo = [this](const SkyPosition& p) {
        sent.push_back(p);
        return deliver;
    };
    services.planetariumMove = [this](const SkyPosition& p) { planetarium.push_back(p); };
    services.beep = [this] { ++beeps; };
}

void ListWindowFixture::open(ObservingListWindow::Kind kind)
{
    window = std::make_unique<ObservingListWindow>(kind, listPath,
                                                   QStringLiteral("Messier marathon.svl"),
                                                   catalogPath, state, messages, services);
    window->activate();
}

QStringList ListWindowFixture::gridNames() const
{
    QStringList out;
    RecordSet* rs = window->datPrimary();
    for (int r = 0; r < rs->recordCount(); ++r)
        out << rs->value(r, QStringLiteral("Name")).toString();
    return out;
}

QString ListWindowFixture::currentName() const
{
    return window->panelBox(3)->text();
}

QString ListWindowFixture::counter() const
{
    return window->txtRecordCounter()->text();
}

} // namespace stelvane::test
