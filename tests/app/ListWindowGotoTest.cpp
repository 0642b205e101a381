// A list window opened by the main window sends its GoTo through the real
// serial layer to the telescope simulator and marks the entry in the file.
#include "app/StelvaneMain.h"
#include "listwindow/ObservingListWindow.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

void addEntry(const QString& path, int order, const char* name, const char* raH, const char* raM,
              const char* sign, const char* decD, const char* decM)
{
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral(
            "INSERT INTO Objects (DisplayOrder, Category, ObjectNum, Name, RAHour, RAMinute, "
            "DecSign, DecDeg, DecMinute) VALUES (?, 'NGC', ?, ?, ?, ?, ?, ?, ?)")));
        for (const QVariant& v :
             {QVariant(order), QVariant(QString::number(order).rightJustified(10)),
              QVariant(QString::fromLatin1(name)), QVariant(QString::fromLatin1(raH)),
              QVariant(QString::fromLatin1(raM)), QVariant(QString::fromLatin1(sign)),
              QVariant(QString::fromLatin1(decD)), QVariant(QString::fromLatin1(decM))})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec());
    }
    QSqlDatabase::removeDatabase(connection);
}

QVariant gotoMark(const QString& path)
{
    const QString connection = QUuid::createUuid().toString();
    QVariant mark;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT Goto FROM Objects ORDER BY DisplayOrder"));
        if (q.next())
            mark = q.value(0);
    }
    QSqlDatabase::removeDatabase(connection);
    return mark;
}

class ListWindowGotoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        test::writeListTemplate(dir.filePath(QStringLiteral("StelvaneTemplate.tmp")));
        test::writeCatalogDatabase(dir.filePath(QStringLiteral("Stelvane.mdb")),
                                   QStringLiteral("MessierObjects"), {});
        listPath = dir.filePath(QStringLiteral("tonight.svl"));
        test::writeListTemplate(listPath);
        addEntry(listPath, 1, "Crab", "5", "34.5", "+", "22", "0");

        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        window->showSetup = [](QWidget*) {};
        window->load();
        state.Setup.CommPort = simulator.devicePath();
        state.Setup.UseAltLimit = false;
        window->pickExistingListFile = [this](QWidget*, const QString&, const QString&,
                                              const QString&) { return listPath; };
        window->screenHeightTwips = [] { return 12000; };
        window->show();
        window->openExistingList();
        ASSERT_EQ(window->mdiArea()->subWindowList().size(), 1);
        list = qobject_cast<ObservingListWindow*>(window->mdiArea()->subWindowList()[0]->widget());
        ASSERT_NE(list, nullptr);
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString listPath;
    ProgramState state;
    test::RecordingMessenger messages;
    test::TelescopeSimulator simulator;
    std::unique_ptr<StelvaneMain> window;
    ObservingListWindow* list = nullptr;
};

} // namespace

TEST_F(ListWindowGotoTest, ADeliveredGoToMarksTheEntry)
{
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Objects - tonight.svl"));
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
    EXPECT_EQ(simulator.receivedBytes(), QByteArray("R3B77,0FA4"));
    EXPECT_EQ(gotoMark(listPath).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ListWindowGotoTest, AGoToThatCannotBeDeliveredMarksNothing)
{
    state.Setup.CommPort = QStringLiteral("HCD"); // no hand-control program on this system
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    EXPECT_TRUE(simulator.receivedBytes().isEmpty());
    EXPECT_TRUE(gotoMark(listPath).isNull());
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("Unable to communicate with hcAnywhere")));
}

TEST_F(ListWindowGotoTest, AnAnsweredNoToTheAltitudeAlertSendsNothing)
{
    state.Setup.UseAltLimit = true;
    state.Setup.MinAltLimit = 91; // every object is below the limit
    messages.answers = {false};
    list->findChild<QPushButton*>(QStringLiteral("cmdGoto"))->click();
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().title, QStringLiteral("Altitude Alert!"));
    EXPECT_TRUE(simulator.receivedBytes().isEmpty());
    EXPECT_TRUE(gotoMark(listPath).isNull());
}
