// The hand control on a fixture catalog at a fixed clock, with its GoTo and
// read-back through the telescope simulator on a pseudo-terminal.
#include "handcontrol/HandControl.h"

#include "core/ProgramState.h"
#include "editor/CatalogPage.h"
#include "filter/EditUserList.h"
#include "filter/FilterCriteria.h"
#include "filter/FilterDialog.h"
#include "platform/Database.h"
#include "platform/DialogMessenger.h"
#include "platform/HandControlLink.h"
#include "platform/PlanetariumLink.h"
#include "platform/Records.h"
#include "platform/SerialLink.h"
#include "sky/SkyChart.h"
#include "sky/SkyComputations.h"
#include "support/FilterDialogPlacement.h"
#include "support/FixtureDatabase.h"
#include "support/FrameChecks.h"
#include "support/ModalClicker.h"
#include "support/RecordingMessenger.h"
#include "support/StandInWindow.h"
#include "support/TabHeaders.h"
#include "support/TelescopeSimulator.h"
#include "support/UserCatalogFixture.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "telescope/QuickGotoBar.h"
#include "telescope/ScopeControl.h"
#include "widgets/ActiveAfterClose.h"
#include "widgets/TabRows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace stelvane;
using namespace stelvane::test;

namespace {

constexpr double kDeg = 3.14159265358979 / 180.0;

// A catalog row at a position given in decimal hours and degrees.
FixtureObject at(const char* category, int number, const QString& name, double raHours,
                 double decDegrees)
{
    const double ra = std::fmod(raHours + 24.0, 24.0);
    const double dec = std::abs(decDegrees);
    return {QString::fromLatin1(category),
            QString::number(number).rightJustified(10),
            name,
            QStringLiteral("Galaxy"),
            QStringLiteral("And"),
            QStringLiteral("8.5"),
            QVariant(),
            std::floor(ra),
            (ra - std::floor(ra)) * 60.0,
            decDegrees < 0 ? QStringLiteral("-") : QStringLiteral("+"),
            std::floor(dec),
            (dec - std::floor(dec)) * 60.0};
}

// The program's own boxes, counted. Past a few it only counts, so that a
// box that keeps coming back ends the test instead of holding it for ever.
class CountedBoxes : public DialogMessenger
{
public:
    void inform(const QString& title, const QString& text, Icon icon) override
    {
        texts << text;
        if (texts.size() <= 6)
            DialogMessenger::inform(title, text, icon);
    }
    std::string shown() const { return texts.join('|').toStdString(); }

    QStringList texts;
};

class HandControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        catalogPath = dir.filePath(QStringLiteral("Stelvane.mdb"));
        writeCatalogDatabase(catalogPath, QStringLiteral("MessierObjects"), {});
        writeMapStars(catalogPath, {{5, 55.2, "+", 7, 24}, {"x", 0, "+", 0, 0}});
        state.Setup.UseWindowsTimeZone = false;
        state.Setup.MyTimeZone = 9;
        state.Setup.UseAltLimit = false;
        state.Setup.CommPort = simulator.devicePath();
        skyReportsTo(messages);
        links.replyWait = std::chrono::milliseconds(300);
    }

    void addRows(const QString& table, const std::vector<FixtureObject>& rows)
    {
        insertCatalogRows(catalogPath, table, rows);
    }

    // The boxes of the altitude and azimuth computations (before open()).
    void skyReportsTo(Messenger& boxes)
    {
        sky = std::make_unique<SkyComputations>(
            state, boxes, [this] { return now; }, [] { return QTimeZone::utc(); });
    }

    // The user object "Broken" under the given number, whose declination is
    // no number, written with the statement of another program that may.
    static void insertBrokenUserObject(const QString& path, int number)
    {
        runStatements(path, {QStringLiteral("insert into UserObjects (Category, ObjectNum, Name, "
                                            "Type, Constellation, Magnitude, Info, RAHour, "
                                            "RAMinute, DecSign, DecDeg, DecMinute) values ('USR', "
                                            "'%1', 'Broken', 'Galaxy', 'Leo', '9', 'i', 5, 30, "
                                            "'+', -1e999, 0)")
                                 .arg(number)});
    }

    // "Broken", then "Fine" after it.
    void addBrokenAndFineUserObjects()
    {
        insertBrokenUserObject(catalogPath, 2);
        FixtureObject fine = at("USR", 3, "Fine", 3, 40);
        fine.objectNum = QStringLiteral("3");
        addRows("UserObjects", {fine});
    }

    void open(QWidget* mainWindow = nullptr)
    {
        // The user catalog's table lies in the same fixture file.
        window = std::make_unique<HandControl>(
            HandControlContext{state, *sky, *windowMessages, links, planetarium, catalogPath,
                               userCatalogPath.isEmpty() ? catalogPath : userCatalogPath,
                               dir.filePath(QStringLiteral("Filter.ini")), mainWindow, nullptr},
            mainWindow);
        window->setBeep([this] { ++beeps; });
        window->show();
        window->activate();
    }

    // The window's boxes and the sky's are real ones (counted).
    void useShownBoxes()
    {
        skyReportsTo(shownBoxes);
        windowMessages = &shownBoxes;
    }

    // Open and active, with real boxes.
    void openActiveWithShownBoxes()
    {
        useShownBoxes();
        open();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // M1 first; a search for 42 finds the second row.
    void addThreeMessiers()
    {
        addRows("MessierObjects",
                {at("Messier", 1, "Crab", 5.5, 22), at("Messier", 42, "Orion", 5.6, 5),
                 at("Messier", 45, "Pleiades", 3.8, 24)});
    }

    // Messier rows whose names sort the other way round from their numbers;
    // row n - 1 stands at RA n / 2 hours, Dec +n degrees.
    void addReversedMessiers(int count)
    {
        std::vector<FixtureObject> rows;
        for (int n = 1; n <= count; ++n)
            rows.push_back(at("Messier", n, QStringLiteral("Obj %1").arg(1000 - n), n / 2.0, n));
        addRows("MessierObjects", rows);
    }

    // The GoTo the telescope received was for this position (its counts are
    // fractions of a turn, cut to whole steps).
    void expectGoToAt(double raHours, double decDegrees)
    {
        ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
        const auto target = simulator.lastGoTo();
        ASSERT_TRUE(target.has_value());
        EXPECT_NEAR(target->ra, raHours / 24 * 65536, 1);
        EXPECT_NEAR(target->dec, decDegrees / 360 * 65536, 1);
    }

    void filterEverything()
    {
        state.FilterOn = true;
        for (const CatalogInfo& info : catalogs())
            state.query(info.id).FilterWhere = QStringLiteral("WHERE True");
    }

    CatalogPage& page(Catalog c) const { return *window->page(c); }
    QStringList names(Catalog c) const
    {
        QStringList out;
        const Records* rs = page(c).records();
        for (int row = 0; row < rs->recordCount(); ++row)
            out << rs->value(row, QStringLiteral("Name")).toString();
        return out;
    }
    QStringList positionBoxes() const
    {
        QStringList out;
        for (const char* name : {"txtRAHour", "txtRAMin", "txtDecSign", "txtDecDeg", "txtDecMin"})
            out << window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        return out;
    }
    void click(const char* name) const
    {
        window->findChild<QPushButton*>(QString::fromLatin1(name))->click();
    }
    // The local sidereal time now, in hours.
    double lstHours() { return sky->SiderealTimeNow() / 15.0; }

    QTemporaryDir dir;
    QString catalogPath;
    QString userCatalogPath; // a file of its own, else the user table in catalogPath
    QDateTime now{QDate(2026, 3, 20), QTime(22, 0)};
    ProgramState state;
    RecordingMessenger messages;
    CountedBoxes shownBoxes;               // for the tests that show real boxes
    Messenger* windowMessages = &messages; // the hand control's boxes
    std::unique_ptr<SkyComputations> sky;
    TelescopeSimulator simulator;
    QtSerialLink serial;
    UnavailableHandControl handControl;
    ScopeLinks links{serial, handControl, [](double) {}};
    CdcTcpLink planetarium{1};
    std::unique_ptr<HandControl> window;
    int beeps = 0;
};

TEST_F(HandControlTest, OpensWithEveryCatalogWholeInItsStartOrder)
{
    addRows("MessierObjects", {at("Messier", 3, "M3", 13.7, 28), at("Messier", 1, "Crab", 5.5, 22),
                               at("Messier", 2, "M2", 21.5, -1)});
    addRows("DeepSpaceObjects",
            {at("Sh2", 5, "b", 1, 1), at("Abell", 9, "c", 1, 1), at("Abell", 2, "a", 1, 1)});
    open();
    EXPECT_EQ(window->windowTitle(), "Vodad Ovaz Adudovu");
    // Centred on the screen, up to the frame the window manager adds.
    const QPoint offCentre =
        window->geometry().center() - window->screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 30);
    QStringList captions;
    for (int i = 0; i < window->tabs()->count(); ++i)
        captions << window->tabs()->tabText(i);
    EXPECT_EQ(captions, (QStringList{"Messier", "Caldwell", "NGC", "IC", "Deep-sky",
                                     "User Supplied", "SAO Stars", "Double Stars"}));
    EXPECT_EQ(names(Catalog::Messier), (QStringList{"Crab", "M2", "M3"}));
    EXPECT_EQ(names(Catalog::DSO), (QStringList{"a", "c", "b"}));
    EXPECT_FALSE(window->filterLabel()->isVisible());
    for (const CatalogInfo& info : catalogs())
        EXPECT_EQ(window->where(info.id), "WHERE True");
    // The hand control's own widths: the deep-sky name 2200 twips, the
    // double stars' number hidden and their name 3300.
    const QTableView* dso = page(Catalog::DSO).grid();
    EXPECT_NEAR(dso->columnWidth(2), 2200 / 15, 1);
    const QTableView* doubles = page(Catalog::Doubles).grid();
    EXPECT_TRUE(doubles->isColumnHidden(0));
    EXPECT_NEAR(doubles->columnWidth(1), 3300 / 15, 1);
    // The panel shows the first object of the shown page; a null Info is an
    // empty box.
    EXPECT_EQ(window->panelBox(3)->text(), "Crab");
    EXPECT_EQ(window->panelBox(12)->text(), "");
    EXPECT_TRUE(window->timer()->isActive());
}

TEST_F(HandControlTest, TheAltitudeFilterKeepsWhatStandsAboveMinAltNowAndFollowsTheClock)
{
    std::vector<FixtureObject> rows;
    for (int i = 0; i < 48; ++i)
        rows.push_back(at("Messier", i + 1, QStringLiteral("M%1").arg(i + 1), i * 0.5,
                          -60.37 + (i * 37) % 150));
    addRows("MessierObjects", rows);
    filterEverything();
    state.Filter.AltFilterOn = true;
    state.Filter.MinAlt = 20;

    // The rows whose altitude, computed in C++ for the window's clock, is
    // at least MinAlt (none lies so near the limit that rounding counts).
    auto expected = [&] {
        const SkyFrame frame = sky->frameNow();
        QStringList out;
        for (const FixtureObject& o : rows) {
            const double ra = (o.raHour.toDouble() + o.raMinute.toDouble() / 60) * 15;
            const double dec = (o.decDeg.toDouble() + o.decMinute.toDouble() / 60) *
                               (o.decSign.toString() == "-" ? -1 : 1);
            const double alt =
                sky::horizontal(ra, dec, frame.siderealDeg, frame.latitudeDeg).altitude;
            EXPECT_GT(std::abs(alt - 20), 0.05) << o.name.toString().toStdString();
            if (alt >= 20)
                out << o.name.toString();
        }
        return out;
    };
    open();
    EXPECT_TRUE(window->filterLabel()->isVisible());
    EXPECT_TRUE(window->where(Catalog::SAOStars).startsWith("WHERE True and "));
    const QStringList first = expected();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(names(Catalog::Messier), first);

    // Ticks 1 to 20 only redraw; the 21st rebuilds for the new moment.
    now = now.addSecs(3 * 3600);
    for (int tick = 1; tick <= 20; ++tick)
        window->tick();
    EXPECT_EQ(names(Catalog::Messier), first);
    EXPECT_EQ(window->refreshCycle().ticks(), 20);
    window->tick();
    EXPECT_EQ(window->refreshCycle().ticks(), 0);
    const QStringList later = expected();
    EXPECT_NE(later, first);
    EXPECT_EQ(names(Catalog::Messier), later);
}

// Every page's search frame holds its caption, its options and its three
// buttons clear of its lines, and stays above the page's grid.
TEST_F(HandControlTest, SearchFramesKeepTheirControlsBelowTheirCaptions)
{
    open();
    for (const CatalogInfo& info : catalogs()) {
        SCOPED_TRACE(info.caption);
        const CatalogPage& p = page(info.id);
        test::expectControlsInsideTheirFrames(p);
        const auto* frame = p.findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(frame, nullptr);
        EXPECT_GE(frame->y(), 0);
        EXPECT_LT(frame->geometry().bottom(), p.grid()->y());
    }
}

// On the User Supplied page the Edit button keeps the design's 60 twips
// below the search frame, in the window's font and in a larger one that
// grows the frame further; the grid starts below the button, its bottom
// edge where the window puts it.
TEST_F(HandControlTest, TheUserPagesEditButtonKeepsItsGapBelowTheSearchFrame)
{
    open();
    window->tabs()->setCurrentIndex(indexOf(Catalog::User));
    CatalogPage& user = page(Catalog::User);
    auto* frame = user.findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* edit = user.findChild<QPushButton*>(QStringLiteral("cmdEditUser"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(edit, nullptr);
    const int gap = 60 / 15;
    const auto expectInPlace = [&](int gridBottom) {
        EXPECT_GE(frame->y(), 0);
        EXPECT_EQ(edit->y() - (frame->y() + frame->height()), gap);
        EXPECT_LT(edit->geometry().bottom(), user.grid()->y());
        EXPECT_EQ(user.grid()->geometry().bottom(), gridBottom);
        test::expectControlsInsideTheirFrames(user);
    };
    const int gridBottom = user.grid()->geometry().bottom();
    {
        SCOPED_TRACE("window's font");
        expectInPlace(gridBottom);
    }
    {
        SCOPED_TRACE("larger font");
        QFont larger = frame->font();
        larger.setPointSizeF(13);
        frame->setFont(larger);
        QApplication::processEvents();
        expectInPlace(gridBottom);
        window->resize(window->size() + QSize(0, 60));
        QApplication::processEvents();
        expectInPlace(gridBottom + 60);
    }
}

// The position and Quick GoTo rows: every control at its design place in
// the window, none over another, every caption whole.
struct RowControl
{
    const char* name;
    int left, width; // twips
};
constexpr RowControl kRowControls[] = {
    {"cmdGetRA", 4080, 1680},     {"txtRAHour", 6210, 350},     {"txtRAMin", 6580, 450},
    {"txtDecSign", 7830, 255},    {"txtDecDeg", 8115, 350},     {"txtDecMin", 8485, 450},
    {"cmdQuickGoto", 4080, 1680}, {"txtGotoRAHour", 6210, 350}, {"txtGotoRAMin", 6580, 450},
    {"txtGotoRASec", 7060, 350},  {"cmdDecSign", 7860, 255},    {"txtGotoDecDeg", 8115, 350},
    {"txtGotoDecMin", 8485, 450}, {"txtGotoDecSec", 8965, 350},
};

// The controls of the two rows that overlap one another, as "a/b" (the
// rule between the rows touches the position button's corner by design).
QStringList overlappingRowControls(const HandControl& window)
{
    QList<QWidget*> controls =
        window.quickGotoBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    controls.removeIf([](const QWidget* w) { return w->objectName() == "Line1"; });
    QStringList out;
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j)
            if (!controls[i]->isHidden() && !controls[j]->isHidden() &&
                controls[i]->geometry().intersects(controls[j]->geometry()))
                out << controls[i]->objectName() + "/" + controls[j]->objectName();
    return out;
}

// The captions of the rows' buttons and labels that do not show whole.
QStringList cutCaptions(const HandControl& window)
{
    QStringList out;
    for (const QPushButton* button : window.quickGotoBar()->findChildren<QPushButton*>()) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect room =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        if (button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width() > room.width())
            out << button->objectName();
    }
    for (const QLabel* label : window.quickGotoBar()->findChildren<QLabel*>())
        if (label->sizeHint().width() > label->width())
            out << label->objectName();
    return out;
}

TEST_F(HandControlTest, TheCoordinateRowsStandAtTheirDesignPlacesInAWindowOfDesignWidth)
{
    open();
    EXPECT_EQ(window->width(), 9405 / 15);
    EXPECT_EQ(window->minimumWidth(), 9405 / 15);
    for (const RowControl& c : kRowControls) {
        SCOPED_TRACE(c.name);
        const auto* control = window->findChild<QWidget*>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_NEAR(control->mapTo(window.get(), QPoint()).x(), c.left / 15, 1);
        EXPECT_NEAR(control->width(), c.width / 15, 1);
    }
    EXPECT_EQ(overlappingRowControls(*window), QStringList());
    EXPECT_EQ(cutCaptions(*window), QStringList());
}

// In a font wider than the design's, only a control whose caption does not
// fit grows, the controls after it in its row move along, and the window
// is as wide as the rows need.
TEST_F(HandControlTest, AWiderFontWidensOnlyTheControlsWhoseCaptionsDoNotFit)
{
    const QFont before = QApplication::font();
    const QFont wide(QStringLiteral("DejaVu Sans Mono"), 8);
    if (QFontInfo(wide).family() != wide.family())
        GTEST_SKIP() << "needs the DejaVu Sans Mono font";
    QApplication::setFont(wide);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    open();
    EXPECT_EQ(cutCaptions(*window), QStringList());
    EXPECT_EQ(overlappingRowControls(*window), QStringList());
    int rowsEnd = 0;
    for (const QWidget* control : window->quickGotoBar()->findChildren<QWidget*>())
        if (!control->isHidden() && control->objectName() != "Line1")
            rowsEnd =
                std::max(rowsEnd, control->mapTo(window.get(), QPoint(control->width(), 0)).x());
    EXPECT_EQ(window->minimumWidth(), std::max(9405 / 15, rowsEnd + 90 / 15));
    // "Get Scope Position" no longer fits its button, "Quick GoTo" does;
    // the boxes keep their widths.
    const auto* quickGoto = window->findChild<QWidget*>(QStringLiteral("cmdQuickGoto"));
    const auto* getPosition = window->findChild<QWidget*>(QStringLiteral("cmdGetRA"));
    EXPECT_GT(getPosition->width(), 1680 / 15);
    EXPECT_EQ(quickGoto->width(), 1680 / 15);
    for (const char* box : {"txtGotoRAHour", "txtRAMin", "txtGotoDecSec"})
        EXPECT_NEAR(window->findChild<QWidget*>(QLatin1String(box))->width(),
                    box == std::string_view("txtRAMin") ? 30 : 23, 1)
            << box;
}

TEST_F(HandControlTest, AFilterSwitchedElsewhereRebuildsOnceAtTheNextActivation)
{
    addRows("MessierObjects", {at("Messier", 1, "Up", lstHours(), 26), // at the zenith
                               at("Messier", 2, "Down", lstHours() + 12, -10)});
    open();
    EXPECT_EQ(names(Catalog::Messier), (QStringList{"Up", "Down"}));
    window->tick();
    ASSERT_EQ(window->refreshCycle().ticks(), 1);

    // The list editor switched the filter on while this window was inactive.
    filterEverything();
    window->activate();
    EXPECT_EQ(window->refreshCycle().ticks(), 0);
    EXPECT_EQ(names(Catalog::Messier), QStringList{"Up"});
    EXPECT_TRUE(window->filterLabel()->isVisible());
    window->tick();
    window->activate(); // nothing changed: no second rebuild
    EXPECT_EQ(window->refreshCycle().ticks(), 1);

    state.FilterOn = false;
    window->activate();
    EXPECT_EQ(names(Catalog::Messier), (QStringList{"Up", "Down"}));
    EXPECT_FALSE(window->filterLabel()->isVisible());
}

TEST_F(HandControlTest, CtrlTabTurnsThePagesRoundAndFocusesTheSearchBox)
{
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->tabs()->setCurrentIndex(7);
    QTest::keyClick(page(Catalog::Doubles).searchBox(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->tabs()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), page(Catalog::Messier).searchBox());
    QTest::keyClick(page(Catalog::Messier).searchBox(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->tabs()->currentIndex(), 7);
    EXPECT_EQ(QApplication::focusWidget(), page(Catalog::Doubles).searchBox());
}

// Also under Xvfb with openbox (hand_control_tabs_under_window_manager).
class HandControlTabsWindowTest : public HandControlTest
{};

TEST_F(HandControlTabsWindowTest, EveryTabHeaderShowsAndCtrlTabTurnsThePages)
{
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    if (underWindowManager()) {
        ASSERT_TRUE(waitForKeys(*window));
    }
    settle(underWindowManager() ? 300 : 0);
    TabRows& tabs = *window->tabs();
    expectEveryTabHeaderShown(tabs);
    EXPECT_GT(tabs.tabRect(4).top(), tabs.tabRect(3).top());

    page(Catalog::Messier).searchBox()->setFocus();
    pressKey("ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), page(Catalog::Caldwell).searchBox());
    pressKey("ctrl+shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    pressKey("ctrl+shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs.currentIndex(), 7);
    EXPECT_EQ(QApplication::focusWidget(), page(Catalog::Doubles).searchBox());
}

// From any page's grid Tab reaches GoTo at once, then the typed Quick GoTo
// row in its order; the locked position row and CDC come after it.
TEST_F(HandControlTabsWindowTest, TabGoesFromTheGridToGoToThenTheTypedRowThenThePositionRow)
{
    addThreeMessiers();
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    if (underWindowManager()) {
        ASSERT_TRUE(waitForKeys(*window));
    }
    settle(underWindowManager() ? 300 : 0);
    const QStringList after{"cmdGoto",      "txtGotoRAHour", "txtGotoRAMin",  "txtGotoRASec",
                            "cmdDecSign",   "txtGotoDecDeg", "txtGotoDecMin", "txtGotoDecSec",
                            "cmdQuickGoto", "cmdGetRA",      "txtRAHour",     "txtRAMin",
                            "txtDecSign",   "txtDecDeg",     "txtDecMin",     "cmdCDC",
                            "cmdFilterAlt", "cmdClose"};
    auto focusName = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QStringLiteral("(none)");
    };
    // The first page, the user page with its Edit button, and the last page
    // (its grid the tab control's last control).
    const struct
    {
        Catalog shown;
        qsizetype steps;
    } pages[] = {
        {Catalog::Messier, after.size()}, {Catalog::User, after.size()}, {Catalog::Doubles, 2}};
    for (const auto& p : pages) {
        SCOPED_TRACE(catalogInfo(p.shown).caption);
        window->tabs()->setCurrentIndex(indexOf(p.shown));
        QWidget* grid = page(p.shown).grid();
        grid->setFocus();
        QStringList reached;
        for (qsizetype i = 0; i < p.steps; ++i) {
            pressKey("Tab", Qt::Key_Tab);
            reached << focusName();
        }
        EXPECT_EQ(reached.join(' ').toStdString(), after.mid(0, p.steps).join(' ').toStdString());
        window->findChild<QWidget*>("cmdGoto")->setFocus();
        pressKey("shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focusName().toStdString(), grid->objectName().toStdString());
    }
    // The user page's Edit button stands before its grid.
    window->tabs()->setCurrentIndex(indexOf(Catalog::User));
    page(Catalog::User).grid()->setFocus();
    pressKey("shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focusName().toStdString(), "cmdEditUser");
}

TEST_F(HandControlTest, TheMarkerStandsWhereTheObjectIsAndNowhereWithoutOne)
{
    const double lst = lstHours();
    const double latitude = 26 + 20 / 60.0;
    // Altitude 45 due west: sin(dec) = sin(lat) sin(45), tan(H) = 1 / cos(lat).
    const double westDec = std::asin(std::sin(latitude * kDeg) * std::sin(45 * kDeg)) / kDeg;
    const double westHour = std::atan(1 / std::cos(latitude * kDeg)) / kDeg / 15;
    addRows("MessierObjects", {at("Messier", 1, "Zenith", lst, latitude),
                               at("Messier", 2, "South", lst, latitude - 45),
                               at("Messier", 3, "West", lst - westHour, westDec),
                               at("Messier", 4, "Horizon", lst, latitude - 90 + 0.02)});
    open();
    struct Case
    {
        int row;
        const char* altitude;
        std::optional<QPointF> marker;
    };
    const Case cases[] = {{0, "90", QPointF(2000, 2000)},
                          {1, "45", QPointF(2000, 2900)},
                          {2, "45", QPointF(2900, 2000)},
                          {3, "0", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        page(Catalog::Messier).records()->setCurrentRow(c.row);
        EXPECT_EQ(window->panelBox(13)->text(), c.altitude);
        EXPECT_EQ(window->chart()->markerVisible(), c.marker.has_value());
        if (c.marker) {
            EXPECT_NEAR(window->chart()->markerPosition().x(), c.marker->x(), 6);
            EXPECT_NEAR(window->chart()->markerPosition().y(), c.marker->y(), 6);
        }
    }
    // An empty page: an empty panel and no marker.
    page(Catalog::Messier).records()->setCurrentRow(0);
    ASSERT_TRUE(window->chart()->markerVisible());
    window->tabs()->setCurrentIndex(3);
    EXPECT_FALSE(window->chart()->markerVisible());
    for (int box = 1; box <= 13; ++box)
        EXPECT_EQ(window->panelBox(box)->text(), "") << box;
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

TEST_F(HandControlTest, GoToSendsThePanelsObjectAndNothingFromAnEmptyPage)
{
    FixtureObject crab = at("Messier", 1, "Crab", 5, 22);
    crab.raMinute = 34.5;
    addRows("MessierObjects", {crab});
    open();
    click("cmdGoto");
    ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
    EXPECT_EQ(simulator.receivedBytes(), QByteArray("R3B77,0FA4"));

    simulator.clearReceived();
    window->tabs()->setCurrentIndex(3); // IC: empty
    click("cmdGoto");
    EXPECT_FALSE(simulator.waitForReceived(1, std::chrono::milliseconds(300)));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

TEST_F(HandControlTest, TheAltitudeAlertAsksBeforeAGoToBelowTheLimit)
{
    addRows("MessierObjects", {at("Messier", 1, "Low", lstHours() + 12, 10)});
    state.Setup.UseAltLimit = true;
    state.Setup.MinAltLimit = 20;
    open();
    const double altitude = window->panelBox(13)->text().toDouble();
    ASSERT_LT(altitude, 0);
    messages.answers = {false};
    click("cmdGoto");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Altitude Alert!");
    EXPECT_EQ(messages.messages[0].icon, Messenger::Icon::None);
    EXPECT_EQ(messages.messages[0].text,
              "This object is at an altitude of " + QString::number(altitude) +
                  ", below your minimum altitude limit of  20.\rOverride and Goto anyway?");
    EXPECT_FALSE(simulator.waitForReceived(1, std::chrono::milliseconds(300)));
}

TEST_F(HandControlTest, QuickGoToChecksTheTypedTarget)
{
    open();
    struct Case
    {
        const char *hour, *minute, *second, *deg, *arcmin, *arcsec;
        const char* message; // empty: sent
    };
    const Case cases[] = {
        {"23", "59", "59.99", "0", "0", "0", ""},
        {"24", "0", "0", "0", "0", "0", "Please enter a valid Right Ascension"},
        {"0", "59", "60", "0", "0", "0", "Please enter a valid Right Ascension"},
        {"12abc", "0", "0", "90", "0", "1", "Please enter a valid Declination"},
        {"0", "0", "0", "-10", "0", "0", "Please enter a valid Declination"},
        {"", "", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour + std::string(" ") + c.second + " " + c.deg);
        messages.messages.clear();
        simulator.clearReceived();
        const char* boxes[] = {"txtGotoRAHour", "txtGotoRAMin",  "txtGotoRASec",
                               "txtGotoDecDeg", "txtGotoDecMin", "txtGotoDecSec"};
        const char* texts[] = {c.hour, c.minute, c.second, c.deg, c.arcmin, c.arcsec};
        for (int i = 0; i < 6; ++i)
            window->findChild<QLineEdit*>(QString::fromLatin1(boxes[i]))
                ->setText(QString::fromLatin1(texts[i]));
        click("cmdQuickGoto");
        if (*c.message) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].title, "Error");
            EXPECT_EQ(messages.messages[0].text, c.message);
            EXPECT_EQ(messages.messages[0].icon, Messenger::Icon::None);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
            EXPECT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
        }
    }
    click("cmdDecSign");
    EXPECT_EQ(window->findChild<QPushButton*>("cmdDecSign")->text(), "-");
}

TEST_F(HandControlTest, ReadBackShowsThePositionAndKeepsItWhenTheReplyIsShort)
{
    open();
    simulator.setPosition({0x3B77, 0x0FA4});
    click("cmdGetRA");
    EXPECT_EQ(positionBoxes(), (QStringList{"5", "34.5", "+", "22", "0"}));
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();

    simulator.setPosition({0x8000, 0x4000});
    simulator.setAnswer(TelescopeSimulator::Answer::Short);
    click("cmdGetRA");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Error");
    EXPECT_EQ(messages.messages[0].text, "Unable to communicate with the scope");
    EXPECT_EQ(positionBoxes(), (QStringList{"5", "34.5", "+", "22", "0"}));
}

TEST_F(HandControlTest, SearchFindsNamesWithoutSqlAndDoesNotWrap)
{
    addRows("MessierObjects",
            {at("Messier", 1, "M1", 1, 1), at("Messier", 2, "Barnard's Galaxy", 1, 1)});
    addRows("DoubleStarObjects",
            {at("Double", 1, "Albireo B Cyg", 1, 1), at("Double", 2, "Beta Cyg, Albireo", 1, 1),
             at("Double", 3, "Albireo, Beta Cyg", 1, 1)});
    open();
    CatalogPage& messier = page(Catalog::Messier);
    messier.secondOption()->click();
    messier.searchBox()->setText("Barnard's");
    messier.findFirstButton()->click();
    EXPECT_EQ(window->panelBox(3)->text(), "Barnard's Galaxy");

    window->tabs()->setCurrentIndex(7);
    CatalogPage& doubles = page(Catalog::Doubles);
    EXPECT_EQ(doubles.firstOption()->text(), "Exact Match");
    doubles.firstOption()->click();
    doubles.searchBox()->setText("Albireo");
    doubles.findFirstButton()->click();
    EXPECT_EQ(window->panelBox(3)->text(), "Beta Cyg, Albireo");
    EXPECT_TRUE(doubles.findNextButton()->isDefault());
    doubles.findNextButton()->click();
    EXPECT_EQ(window->panelBox(3)->text(), "Albireo, Beta Cyg");
    EXPECT_TRUE(messages.messages.empty());
    doubles.findNextButton()->click();
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "");
    EXPECT_EQ(messages.messages[0].text, "Not Found.");
}

TEST_F(HandControlTest, EnterClicksTheOneDefaultButtonThatTheSearchMoves)
{
    addThreeMessiers();
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The load turned every page's number option on in tab order: the last
    // page's Find First has the role, and no other button shows it.
    auto defaults = [this] {
        QStringList out;
        for (const QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isDefault())
                out << b->objectName();
        return out;
    };
    EXPECT_EQ(defaults(), QStringList{"cmdFindDouble"});

    CatalogPage& messier = page(Catalog::Messier);
    ASSERT_EQ(QApplication::focusWidget(), messier.searchBox());
    QTest::keyClicks(messier.searchBox(), "4");
    EXPECT_EQ(defaults(), QStringList{"cmdFindMessier"});
    QTest::keyClicks(messier.searchBox(), "2");
    QTest::keyClick(messier.searchBox(), Qt::Key_Return);
    EXPECT_EQ(window->panelBox(3)->text(), "Orion");
    EXPECT_EQ(defaults(), QStringList{"cmdMessierNext"});
    EXPECT_EQ(QApplication::focusWidget(), messier.grid());

    // The next Enter, from the grid, is a Find Next: past the last match.
    QTest::keyClick(messier.grid(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(messages.texts(), QStringList{"Not Found."});
    EXPECT_EQ(window->panelBox(3)->text(), "Orion");

    // A click on an option gives the role back to Find First.
    messier.secondOption()->click();
    EXPECT_EQ(defaults(), QStringList{"cmdFindMessier"});
    // A click into the search box selects its text: typing replaces it.
    QTest::mouseClick(messier.searchBox(), Qt::LeftButton, {},
                      messier.searchBox()->rect().center());
    QTest::qWait(20);
    QTest::keyClicks(messier.searchBox(), "P");
    EXPECT_EQ(messier.searchBox()->text(), "P");

    // On another button Enter clicks that one: the GoTo sends the object
    // and finds nothing.
    QPushButton* gotoButton = window->findChild<QPushButton*>("cmdGoto");
    gotoButton->setFocus();
    QTest::keyClick(gotoButton, Qt::Key_Return);
    ASSERT_TRUE(simulator.waitForReceived(10, std::chrono::seconds(2)));
    EXPECT_EQ(messages.texts(), QStringList{"Not Found."});
    // Enter with a modifier is no Enter.
    QTest::keyClick(messier.searchBox(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(messages.texts(), QStringList{"Not Found."});
}

TEST_F(HandControlTest, AfterASortThePanelAndMarkerShowTheFirstObjectOfTheNewOrder)
{
    // Three objects high in the sky, whose names sort against their numbers.
    const double ra = std::floor(lstHours());
    addRows("MessierObjects", {at("Messier", 1, "c", ra, 20), at("Messier", 2, "b", ra, 30),
                               at("Messier", 3, "a", ra + 1, 40)});
    open();
    CatalogPage& messier = page(Catalog::Messier);
    messier.records()->setCurrentRow(1);
    ASSERT_EQ(window->panelBox(3)->text(), "b");
    ASSERT_TRUE(window->chart()->markerVisible());
    const QPointF before = window->chart()->markerPosition();
    const QString altitudeBefore = window->panelBox(13)->text();
    messier.headerClicked(1); // Name
    EXPECT_EQ(messier.records()->currentRow(), 0);
    EXPECT_EQ(window->panelBox(3)->text(), "a");
    EXPECT_NE(window->panelBox(13)->text(), altitudeBefore);
    EXPECT_TRUE(window->chart()->markerVisible());
    EXPECT_NE(window->chart()->markerPosition(), before);
    click("cmdGoto");
    expectGoToAt(ra + 1, 40);
}

TEST_F(HandControlTest, TheFilterButtonSwitchesOffAtOnceAndOnThroughTheDialog)
{
    addRows("MessierObjects", {at("Messier", 1, "Up", lstHours(), 26),
                               at("Messier", 2, "Down", lstHours() + 12, -10)});
    filterEverything();
    open();
    EXPECT_EQ(names(Catalog::Messier), QStringList{"Up"});
    click("cmdFilterAlt");
    EXPECT_FALSE(state.FilterOn);
    for (const CatalogInfo& info : catalogs())
        EXPECT_EQ(window->where(info.id), "WHERE True");
    EXPECT_EQ(names(Catalog::Messier), (QStringList{"Up", "Down"}));
    EXPECT_FALSE(window->filterLabel()->isVisible());
    EXPECT_EQ(window->refreshCycle().ticks(), 0);
    EXPECT_TRUE(window->timer()->isActive());

    // On: the dialog's OK; the timer is off while it shows.
    bool timerWhileShown = true;
    test::WhenModal<FilterDialog> user([&](FilterDialog& dialog) {
        timerWhileShown = window->timer()->isActive();
        dialog.ok();
    });
    click("cmdFilterAlt");
    EXPECT_TRUE(user.acted());
    EXPECT_FALSE(timerWhileShown);
    // Under a window at Top 1000, Height 7335 twips, the dialog stands at 2535.
    EXPECT_EQ(filter::filterTop(1000, 7335, 0, 16200, 5430), 2535);
    EXPECT_TRUE(state.FilterOn);
    EXPECT_TRUE(window->filterLabel()->isVisible());
    EXPECT_EQ(names(Catalog::Messier), QStringList{"Up"});
    EXPECT_TRUE(window->timer()->isActive());
}

TEST_F(HandControlTest, AFailingRebuildIsReportedOnceAndTriedAgain)
{
    addRows("MessierObjects", {at("Messier", 1, "M1", 1, 1)});
    open();
    state.query(Catalog::Messier).OrderBy = QStringLiteral("ORDER BY NoSuchColumn");
    for (int tick = 0; tick < 23; ++tick)
        window->tick();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].title, "Stelvane");
    EXPECT_EQ(window->refreshCycle().ticks(), 20);
    EXPECT_TRUE(window->timer()->isActive());

    state.query(Catalog::Messier).OrderBy = QStringLiteral("ORDER BY ObjectNum");
    window->tick();
    EXPECT_EQ(window->refreshCycle().ticks(), 0);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST_F(HandControlTest, AnObjectAddedThroughTheUserPagesEditShowsAtOnce)
{
    open();
    window->tabs()->setCurrentIndex(5);
    EXPECT_EQ(page(Catalog::User).records()->recordCount(), 0);
    bool timerDuringEditor = false;
    window->runUserEditor = [&] {
        timerDuringEditor = window->timer()->isActive();
        addRows("UserObjects", {at("User", 1, "My comet", 3, 40)});
    };
    window->findChild<QPushButton*>("cmdEditUser")->click();
    EXPECT_TRUE(timerDuringEditor);
    EXPECT_EQ(names(Catalog::User), QStringList{"My comet"});
    EXPECT_EQ(window->panelBox(3)->text(), "My comet");
}

// An object with broken coordinates reports when it becomes current or is
// sent, and not again while it stays current. Its boxes are real ones,
// answered with OK; then the window is active again, as a window manager
// makes it when the box closes (the offscreen platform does not), and that
// activation shows the object anew.
TEST_F(HandControlTest, AnObjectWithBrokenCoordinatesReportsOnceEachTimeItBecomesCurrent)
{
    addRows("MessierObjects", {at("Messier", 1, "Crab", 5.5, 22)});
    addBrokenAndFineUserObjects();
    openActiveWithShownBoxes();
    ModalClicker user; // OK on every box that comes
    const auto activeAgain = [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::qWait(300); // time for a box to come back
    };
    const std::string once = "Invalid Coordinates";

    window->tabs()->setCurrentIndex(5);
    ASSERT_EQ(window->panelBox(3)->text(), "Broken");
    activeAgain();
    EXPECT_EQ(shownBoxes.shown(), once);
    EXPECT_EQ(user.titles.join('|').toStdString(), "Error");
    // The altitude the computation gives an unplaceable object, and no
    // marker, also on the quiet paths: the activation after the box, a tick.
    EXPECT_EQ(window->panelBox(13)->text(), "0");
    EXPECT_FALSE(window->chart()->markerVisible());
    window->panelBox(13)->clear();
    window->tick();
    EXPECT_EQ(window->panelBox(13)->text(), "0");
    EXPECT_FALSE(window->chart()->markerVisible());
    EXPECT_EQ(shownBoxes.shown(), once);

    // The user moves on; back on the object, it reports once more.
    QTableView* grid = page(Catalog::User).grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(window->panelBox(3)->text(), "Fine");
    EXPECT_NE(window->panelBox(13)->text(), "");
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(window->panelBox(3)->text(), "Broken");
    activeAgain();
    EXPECT_EQ(shownBoxes.shown(), once + '|' + once);

    // GoTo on it reports again and sends nothing.
    click("cmdGoto");
    activeAgain();
    EXPECT_EQ(shownBoxes.shown(), once + '|' + once + '|' + once);
    EXPECT_FALSE(simulator.waitForReceived(1, std::chrono::milliseconds(100)));

    // Back from the user-catalog editor the objects are read afresh, and
    // one still broken says so again.
    window->runUserEditor = [] {};
    click("cmdEditUser");
    activeAgain();
    EXPECT_EQ(shownBoxes.texts.size(), 4);

    window->tabs()->setCurrentIndex(0);
    activeAgain();
    EXPECT_EQ(window->panelBox(3)->text(), "Crab");
    EXPECT_EQ(shownBoxes.texts.size(), 4);
}

// The shown object, mended and broken again by another program while it
// stays shown, is read afresh by the periodic rebuild: broken once more, it
// reports again at the next activation, though never from a tick.
TEST_F(HandControlTest, AnObjectMendedThenBrokenAgainWhileShownReportsOnceMore)
{
    addBrokenAndFineUserObjects();
    openActiveWithShownBoxes();
    ModalClicker user; // OK on every box that comes
    const auto rebuildFromTheTimer = [&] {
        for (int tick = 0; tick <= RefreshCycle::kRedrawTicks; ++tick) {
            window->tick();
            if (window->refreshCycle().ticks() == 0)
                return;
        }
        FAIL() << "no rebuild";
    };
    const auto activated = [&] {
        window->activate();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    };
    const auto setDeclination = [&](const char* degrees) {
        runStatements(catalogPath, {QStringLiteral("update UserObjects set DecDeg = %1 where "
                                                   "Name = 'Broken'")
                                        .arg(QLatin1String(degrees))});
    };

    window->tabs()->setCurrentIndex(5);
    ASSERT_NO_FATAL_FAILURE(activated());
    ASSERT_EQ(window->panelBox(3)->text(), "Broken");
    ASSERT_EQ(shownBoxes.texts.size(), 1);

    setDeclination("10");
    ASSERT_NO_FATAL_FAILURE(rebuildFromTheTimer());
    EXPECT_EQ(window->panelBox(3)->text(), "Broken");
    EXPECT_NE(window->panelBox(13)->text(), "0");
    ASSERT_NO_FATAL_FAILURE(activated());
    EXPECT_EQ(shownBoxes.texts.size(), 1); // placeable: nothing to say

    setDeclination("-1e999");
    ASSERT_NO_FATAL_FAILURE(rebuildFromTheTimer());
    window->tick();
    EXPECT_EQ(shownBoxes.texts.size(), 1); // the ticks stay quiet
    EXPECT_EQ(window->panelBox(13)->text(), "0");
    ASSERT_NO_FATAL_FAILURE(activated());
    EXPECT_EQ(shownBoxes.texts.size(), 2);
    ASSERT_NO_FATAL_FAILURE(activated());
    EXPECT_EQ(shownBoxes.texts.size(), 2);
}

// The same window on a real X server with openbox, driven through the X
// server as a user drives it.
class HandControlWindowTest : public HandControlTest
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        HandControlTest::SetUp();
    }

    void TearDown() override { window.reset(); } // before the main window, its parent

    // The window manager activates a window when it gets to it.
    static bool isActiveSoon(QWidget* expected)
    {
        return QTest::qWaitFor([expected] { return QApplication::activeWindow() == expected; },
                               3000);
    }

    void openActive()
    {
        open(&mainWindow);
        window->activateWindow();
        ASSERT_TRUE(isActiveSoon(window.get()));
        if (underWindowManager()) {
            ASSERT_TRUE(waitForKeys(*window));
        }
        settle();
    }

    // The main window the hand control stands beside, and the boxes as the
    // program shows them, whose owner the main window was by default.
    QWidget mainWindow;
    DialogMessenger boxes{&mainWindow};
};

TEST_F(HandControlWindowTest, EnterInTheSearchBoxFindsAndGoToSendsWhatItFound)
{
    addThreeMessiers();
    openActive();
    ASSERT_EQ(QApplication::focusWidget(), page(Catalog::Messier).searchBox());
    typeText("42");
    pressKeys({"Return"});
    EXPECT_EQ(page(Catalog::Messier).records()->currentRow(), 1);
    EXPECT_EQ(window->panelBox(3)->text(), "Orion");
    pressKeys({"alt+g"});
    expectGoToAt(5.6, 5);
}

TEST_F(HandControlWindowTest, TheHandControlIsActiveAgainAfterItsNotFoundBox)
{
    addThreeMessiers();
    mainWindow.showMaximized();
    settle();
    windowMessages = &boxes;
    openActive();
    typeText("99");
    // The box runs its own loop inside the Enter that raised it: it is
    // looked at and answered from there.
    QString text;
    QString title = QStringLiteral("(no box)");
    QWidget* owner = nullptr;
    WhenModal<QMessageBox> user([&](QMessageBox& box) {
        text = box.text();
        title = titleOnScreen(box); // untitled, as the list editor's
        owner = box.parentWidget();
        EXPECT_TRUE(waitForKeys(box));
        pressKeys({"Return"});
        if (QApplication::activeModalWidget() == &box)
            box.reject(); // never left hanging if the key went astray
    });
    user.shownFor = 500;
    pressKeys({"Return"});
    EXPECT_EQ(text, "Not Found.");
    EXPECT_EQ(title.toStdString(), "");
    EXPECT_EQ(owner, window.get());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(isActiveSoon(window.get()));
    EXPECT_EQ(beeps, 1); // Enter answered the box and searched no further
}

TEST_F(HandControlWindowTest, AfterAHeaderClickGridPanelAndGoToNameOneObject)
{
    addReversedMessiers(40);
    openActive();
    // The user stands on row 33 with row 27 at the top of the view.
    CatalogPage& messier = page(Catalog::Messier);
    QTableView* grid = messier.grid();
    messier.records()->setCurrentRow(32);
    grid->scrollTo(grid->model()->index(26, 0), QAbstractItemView::PositionAtTop);
    settle();
    ASSERT_NE(grid->rowAt(0), 32);
    QHeaderView* header = grid->horizontalHeader();
    clickAt(header, {header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                     header->height() / 2});
    // The first by name is the last by number.
    EXPECT_EQ(state.query(Catalog::Messier).SortKey, "Name");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(messier.records()->currentRow(), 0);
    EXPECT_EQ(window->panelBox(3)->text(), "Obj 960");
    click("cmdGoto");
    expectGoToAt(20, 40);
}

TEST_F(HandControlWindowTest, TabFromRAHoursReachesRAMinutes)
{
    openActive();
    QLineEdit* hours = window->findChild<QLineEdit*>("txtGotoRAHour");
    clickAt(hours, hours->rect().center());
    typeText("6");
    pressKeys({"Tab"});
    typeText("34");
    EXPECT_EQ(hours->text(), "6");
    EXPECT_EQ(window->findChild<QLineEdit*>("txtGotoRAMin")->text(), "34");
}

// The filter dialog stands on the hand control's bottom edge at every
// opening, however soon or late the window manager frames it.
TEST_F(HandControlWindowTest, TheFilterDialogStandsOnTheWindowsBottomEdgeAtEveryOpening)
{
    openActive();
    expectFilterDialogOnTheBottomEdge(*window, state, 25);
}

// Quick GoTo typed as a user types it. Under a comma locale "34,5" is the
// half minute the program itself shows; a number beyond a double raises
// the command's error box and sends nothing.
TEST_F(HandControlWindowTest, QuickGoToReadsTheDecimalCommaAndRefusesAnOverflow)
{
    struct CommaLocale
    {
        CommaLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
        ~CommaLocale() { QLocale::setDefault(before); }
        const QLocale before;
    } commaLocale;
    windowMessages = &boxes;
    openActive();
    auto* hours = window->findChild<QLineEdit*>("txtGotoRAHour");
    auto* minutes = window->findChild<QLineEdit*>("txtGotoRAMin");
    const auto sentFor = [&](const QString& minuteText) {
        simulator.clearReceived();
        clickAt(minutes, minutes->rect().center());
        pressKeys({"ctrl+a"});
        typeText(minuteText);
        pressKeys({"alt+q"});
        return simulator.waitForReceived(10, std::chrono::seconds(2)) ? simulator.receivedBytes()
                                                                      : QByteArray();
    };
    clickAt(hours, hours->rect().center());
    typeText("6");
    const QByteArray period = sentFor("34.5");
    const QByteArray comma = sentFor("34,5");
    const QByteArray whole = sentFor("34");
    EXPECT_EQ(comma, period);
    EXPECT_NE(comma, whole);
    EXPECT_EQ(comma.left(5), "R4622");

    simulator.clearReceived();
    clickAt(hours, hours->rect().center());
    pressKeys({"ctrl+a"});
    typeText("1e400");
    QString title;
    QString text;
    QWidget* owner = nullptr;
    // The box runs its own loop inside the Alt+Q that raised it: looked for
    // until it shows (a loaded machine is slow to raise it), then answered.
    WhenModal<QMessageBox> user(
        [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            owner = box.parentWidget();
            EXPECT_TRUE(waitForKeys(box));
            pressKeys({"Return"});
            if (QApplication::activeModalWidget() == &box)
                box.reject(); // never left hanging if the key went astray
        },
        100);
    pressKeys({"alt+q"});
    EXPECT_TRUE(user.waitUntilDone());
    EXPECT_EQ(title, "Error");
    EXPECT_EQ(text, "Unable to communicate with the scope -\nOverflow"); // the CR as a line end
    EXPECT_EQ(owner, window.get());
    EXPECT_FALSE(simulator.waitForReceived(1, std::chrono::milliseconds(300)));
    EXPECT_EQ(hours->text(), "1e400");
}

// Answers every message box with Return, as the user does: once the window
// manager has given the box the keys and the program has seen it become
// active, which takes a moment (a box answered sooner closes before the
// window under it was ever inactive; a key pressed in the instant before
// the program sees the focus come counts as held since the box before).
// The key goes out without waiting here, so that a box that comes at once,
// inside the closing of the last, is answered too. A box counts once the
// Return has closed it; one the Return left open fails the test, and is
// closed, and so is one that never becomes active: its loop would hold the
// case until the test program is killed, its text unsaid.
class ReturnOnEveryBox
{
public:
    struct Box
    {
        QString text;
        const QWidget* owner = nullptr;
    };

    ReturnOnEveryBox()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(50);
    }

    int answered() const { return static_cast<int>(boxes.size()); }

    QList<Box> boxes; // those the Return closed, in turn

private:
    void look()
    {
        if (m_pressed) {
            if (m_pressedFor && m_pressedFor->isVisible()) {
                if (!m_pressedAt.hasExpired(3000))
                    return;
                ADD_FAILURE() << "the Return did not close the box \""
                              << m_pressed->text.toStdString() << '"';
                m_pressedFor->reject(); // never left hanging
            } else {
                boxes << *m_pressed;
            }
            m_pressed.reset();
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (!box->isActiveWindow() || !keysGoTo(*box)) {
            if (m_inactive != box) {
                m_inactive = box;
                m_inactiveFor.start();
            } else if (m_inactiveFor.hasExpired(kActiveWithinMs)) {
                ADD_FAILURE() << "the box \"" << box->text().toStdString() << "\" was not active "
                              << kActiveWithinMs / 1000 << " s after it showed";
                box->reject();
                m_inactive = nullptr;
            }
            return;
        }
        m_inactive = nullptr;
        m_pressedFor = box;
        m_pressed = Box{box->text(), box->parentWidget()};
        m_pressedAt.start();
        QProcess::startDetached(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("Return")});
    }

    // Far longer than a loaded window manager takes to make a box active.
    static constexpr int kActiveWithinMs = 5000;

    QTimer m_timer;
    QPointer<QMessageBox> m_pressedFor;
    std::optional<Box> m_pressed;
    QElapsedTimer m_pressedAt;
    QPointer<QMessageBox> m_inactive; // shown, not yet active, since m_inactiveFor
    QElapsedTimer m_inactiveFor;
};

// The box of an object with broken coordinates as the user meets it: its
// closing activates the hand control again.
class HandControlBrokenObjectWindowTest : public HandControlWindowTest
{};

TEST_F(HandControlBrokenObjectWindowTest, AfterOKNoBoxComesBackAndTheUserMovesOn)
{
    addRows("MessierObjects", {at("Messier", 1, "Crab", 5.5, 22)});
    addBrokenAndFineUserObjects();
    shownBoxes.setParent(&mainWindow);
    useShownBoxes();
    openActive();
    ReturnOnEveryBox user;
    // The window is active again after a box, and a box that comes back
    // comes at once.
    const auto answered = [&](int count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return user.answered() >= count; }, 10000));
        EXPECT_TRUE(isActiveSoon(window.get()));
        settle(1000);
        EXPECT_EQ(user.answered(), count);
    };

    // The User Supplied page, whose current object is the broken one.
    pressKeys({"ctrl+shift+Tab", "ctrl+shift+Tab", "ctrl+shift+Tab"});
    ASSERT_EQ(window->tabs()->currentIndex(), 5);
    EXPECT_EQ(window->panelBox(3)->text(), "Broken");
    answered(1);
    EXPECT_EQ(shownBoxes.shown(), "Invalid Coordinates");

    // Another row, then back with Up: the broken object says so once more.
    QTableView* grid = page(Catalog::User).grid();
    clickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 2)).center());
    EXPECT_EQ(window->panelBox(3)->text(), "Fine");
    EXPECT_EQ(user.answered(), 1);
    pressKeys({"Up"});
    EXPECT_EQ(window->panelBox(3)->text(), "Broken");
    answered(2);

    // Another page.
    pressKeys({"ctrl+Tab"});
    EXPECT_EQ(window->tabs()->currentIndex(), 6);
    EXPECT_TRUE(isActiveSoon(window.get()));
    EXPECT_EQ(shownBoxes.texts.size(), 2);
}

// A box raised in the moment after a dialog or box of the hand control
// closed, before the window manager has made the hand control active again,
// with the closings watched as the program watches them.
class HandControlBoxAfterACloseWindowTest : public HandControlWindowTest
{
protected:
    void SetUp() override
    {
        HandControlWindowTest::SetUp();
        new ActiveAfterClose(&mainWindow);
        mainWindow.showMaximized();
        settle();
    }

    // All the boxes the user answered came over the hand control.
    void expectEveryBoxOverTheHandControl(const ReturnOnEveryBox& user) const
    {
        for (const ReturnOnEveryBox::Box& box : user.boxes)
            EXPECT_EQ(box.owner, window.get()) << box.text.toStdString();
    }

    bool answeredSoon(const ReturnOnEveryBox& user, int count) const
    {
        return QTest::qWaitFor([&] { return user.answered() >= count; }, 10000);
    }
};

// The user catalog's only object cannot be placed, as another program may
// write it; the editor closes with Alt+C and the object, read afresh,
// reports over the hand control, which takes the keys again after OK.
TEST_F(HandControlBoxAfterACloseWindowTest, TheReportAfterTheUserCatalogEditorClosed)
{
    // A user catalog of its own, which the editor opens.
    userCatalogPath = dir.filePath(QStringLiteral("StelvaneUserList.mdb"));
    writeUserCatalog(userCatalogPath, 0);
    insertBrokenUserObject(userCatalogPath, 1);
    shownBoxes.setParent(&mainWindow);
    useShownBoxes();
    openActive();
    ReturnOnEveryBox user;
    pressKeys({"ctrl+shift+Tab", "ctrl+shift+Tab", "ctrl+shift+Tab"});
    ASSERT_EQ(window->tabs()->currentIndex(), 5);
    ASSERT_TRUE(answeredSoon(user, 1));
    ASSERT_TRUE(isActiveSoon(window.get()));

    // Alt+C goes out without waiting here: the editor's loop ends, and the
    // box comes, before the window manager gets to the hand control.
    WhenModal<EditUserList> editor([](EditUserList& dialog) {
        EXPECT_TRUE(waitForKeys(dialog));
        QProcess::startDetached(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), QStringLiteral("alt+c")});
    });
    auto* edit = window->findChild<QPushButton*>(QStringLiteral("cmdEditUser"));
    clickAt(edit, edit->rect().center());
    EXPECT_TRUE(editor.acted());
    ASSERT_TRUE(answeredSoon(user, 2));
    EXPECT_EQ(user.boxes[1].text.toStdString(), "Invalid Coordinates");
    EXPECT_TRUE(isActiveSoon(window.get()));
    settle(1000);
    EXPECT_EQ(QApplication::activeWindow(), window.get());

    // The keys are the hand control's: its GoTo reports the object again
    // and sends nothing.
    pressKeys({"alt+g"});
    ASSERT_TRUE(answeredSoon(user, 3));
    EXPECT_EQ(user.boxes[2].text.toStdString(), "Invalid Coordinates");
    EXPECT_FALSE(simulator.waitForReceived(1, std::chrono::milliseconds(500)));
    EXPECT_TRUE(isActiveSoon(window.get()));
    EXPECT_EQ(user.answered(), 3);
    expectEveryBoxOverTheHandControl(user);
}

// Yes on the Altitude Alert, and the port cannot be opened: the error
// comes over the hand control, which takes the keys again after OK.
TEST_F(HandControlBoxAfterACloseWindowTest, TheErrorAfterTheAltitudeAlert)
{
    addRows("MessierObjects", {at("Messier", 1, "Low", lstHours() + 12, 10)});
    state.Setup.UseAltLimit = true;
    state.Setup.MinAltLimit = 20;
    state.Setup.CommPort = QStringLiteral("/dev/stelvane-no-such-port");
    windowMessages = &boxes;
    openActive();
    ReturnOnEveryBox user;
    pressKeys({"alt+g"});
    ASSERT_TRUE(answeredSoon(user, 2));
    EXPECT_TRUE(user.boxes[0].text.startsWith("This object is at an altitude of"));
    EXPECT_TRUE(user.boxes[1].text.startsWith("Unable to communicate with the scope"));
    EXPECT_TRUE(isActiveSoon(window.get()));
    settle(1000);
    EXPECT_EQ(QApplication::activeWindow(), window.get());
    EXPECT_EQ(user.answered(), 2);
    expectEveryBoxOverTheHandControl(user);
}

// The minute tick's rebuild fails while the user works in another program:
// the box belongs to the hand control, whose timer raised it, and the hand
// control has the keys after OK.
TEST_F(HandControlBoxAfterACloseWindowTest, TheTicksBoxWhileAnotherProgramIsActive)
{
    addRows("MessierObjects", {at("Messier", 1, "M1", 1, 1)});
    windowMessages = &boxes;
    openActive();
    StandInWindow standIn(QStringLiteral("Another program"), QRect(700, 500, 300, 200));
    ASSERT_NE(standIn.id(), 0u);
    ASSERT_TRUE(activateOnScreen(standIn.id()));
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }, 3000));

    ReturnOnEveryBox user;
    state.query(Catalog::Messier).OrderBy = QStringLiteral("ORDER BY NoSuchColumn");
    QTimer::singleShot(0, window.get(), [this] {
        for (int tick = 0; tick <= RefreshCycle::kRedrawTicks; ++tick)
            window->tick();
    });
    ASSERT_TRUE(answeredSoon(user, 1));
    EXPECT_TRUE(user.boxes[0].text.contains("NoSuchColumn")) << user.boxes[0].text.toStdString();
    expectEveryBoxOverTheHandControl(user);
    EXPECT_TRUE(isActiveSoon(window.get()));
}

} // namespace
