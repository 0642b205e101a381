/*
 * Runs observing list windows as sub-windows of a QMdiArea and checks that activation shows the
 * first entry, that closing a frame deletes only its own window, that a key in the area moves no
 * list, and that a maximised window returns to normal when the area shrinks. The fixture fills the
 * list with two entries and the catalog with 200 generated map stars, and fixes the site frame.
 * Each test adds windows through add, which makes every frame delete its window when closed.
 */
#include "ListFixture.h"
#include "platform/RecordSet.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class ListWindowInMainArea : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        Entry m31{1, QStringLiteral("Y"), {}, QStringLiteral("Andromeda Galaxy")};
        m31.raMinute = 42.7;
        m31.decDeg = 41;
        m31.decMinute = 16;
        Entry m42{2, {}, QStringLiteral("Y"), QStringLiteral("Orion Nebula")};
        m42.raHour = 5;
        m42.raMinute = 35.4;
        m42.decSign = QStringLiteral("-");
        m42.decDeg = 5;
        m42.decMinute = 27;
        insertEntries(listPath, {m31, m42});
        std::vector<QVariantList> stars;
        // The rows cover RA hours 0 to 23 and declination degrees 0 to 89, with two '+' signs for
        // every '-', so stars land all over the chart; the last column is always 0.
        for (int i = 0; i < 200; ++i)
            stars.push_back({i % 24, (i * 7) % 60, i % 3 ? "+" : "-", (i * 13) % 90, 0});
        writeMapStars(catalogPath, stars);
        // siteNow returns one fixed frame, so nothing here depends on the real clock.
        services.siteNow = [] { return SkyFrame{50, 0, 45}; };
        area.resize(1300, 900);
    }

    QMdiSubWindow* add(ObservingListWindow::Kind kind)
    {
        auto* w = new ObservingListWindow(kind, listPath, QStringLiteral("Messier marathon.svl"),
                                          catalogPath, state, messages, services);
        QMdiSubWindow* sub = area.addSubWindow(w);
        // Closing the frame now deletes it and the list window inside through deleteLater, which
        // is why the tests call deleteClosed before checking their QPointers.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        area.setActiveSubWindow(sub);
        return sub;
    }

    static ObservingListWindow* listOf(QMdiSubWindow* sub)
    {
        return qobject_cast<ObservingListWindow*>(sub->widget());
    }

    // Runs the deletions that closing a frame asked for.
    static void deleteClosed()
    {
        // A null receiver sends the pending DeferredDelete events of every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QMdiArea area;
};

TEST_F(ListWindowInMainArea, ActivationShowsTheFirstEntryAndClosingTheFrameEndsTheWindow)
{
    area.show();
    QMdiSubWindow* standard = add(ObservingListWindow::Kind::CurrentList);
    QMdiSubWindow* compact = add(ObservingListWindow::Kind::CurrentListFixed);
    EXPECT_EQ(listOf(standard)->txtRecordCounter()->text(), QStringLiteral(" Object: 1 of 2"));
    EXPECT_EQ(listOf(compact)->txtRecordCounter()->text(), QStringLiteral(" Object: 1 of 2"));
    EXPECT_EQ(standard->windowTitle(), QStringLiteral("Objects - Messier marathon.svl"));
    // 10900 / 15 is 726 in integer division, the least width in pixels the frame may have.
    EXPECT_GE(standard->width(), 10900 / 15);
    // The standard window is moved to its second entry, so an optional screenshot shows the two
    // windows on different entries.
    listOf(standard)->moveNext();

    const QString shots = qEnvironmentVariable("STELVANE_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        area.grab().save(shots + QStringLiteral("/list-windows.png"));

    const QPointer<ObservingListWindow> compactList = listOf(compact);
    const QPointer<ObservingListWindow> standardList = listOf(standard);
    // The compact window's own close button must end its frame too, leaving the other window alive
    // with its altitude timer still enabled.
    compactList->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    deleteClosed();
    EXPECT_TRUE(compactList.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
    ASSERT_FALSE(standardList.isNull());
    EXPECT_TRUE(standardList->altitudeTimerEnabled());
    standard->close();
    deleteClosed();
    EXPECT_TRUE(standardList.isNull());
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

TEST_F(ListWindowInMainArea, KeyInTheAreaStepsNoList)
{
    area.show();
    QMdiSubWindow* first = add(ObservingListWindow::Kind::CurrentList);
    QMdiSubWindow* second = add(ObservingListWindow::Kind::CurrentListFixed);
    // Every list window watches the area; a key there belongs to none of them.
    QTest::keyClick(area.viewport(), Qt::Key_Down);
    EXPECT_EQ(listOf(first)->txtRecordCounter()->text(), QStringLiteral(" Object: 1 of 2"));
    EXPECT_EQ(listOf(second)->txtRecordCounter()->text(), QStringLiteral(" Object: 1 of 2"));
    // A key in one window's own grid steps that window only.
    QTest::keyClick(listOf(second)->grdDataGrid(), Qt::Key_Down);
    EXPECT_EQ(listOf(first)->txtRecordCounter()->text(), QStringLiteral(" Object: 1 of 2"));
    EXPECT_EQ(listOf(second)->txtRecordCounter()->text(), QStringLiteral(" Object: 2 of 2"));
}

TEST_F(ListWindowInMainArea, MaximisedWindowReturnsToNormalInASmallArea)
{
    area.show();
    QMdiSubWindow* sub = add(ObservingListWindow::Kind::CurrentList);
    sub->showMaximized();
    EXPECT_TRUE(sub->isMaximized());
    area.resize(600, 400);
    // Lets any work queued by the resize run before the state is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->isMaximized());
}

} // namespace
