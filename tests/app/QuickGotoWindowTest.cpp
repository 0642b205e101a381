// The main window's Quick GoTo typed as a user types it, under openbox, with
// the telescope simulator on a pseudo-terminal.
#include "app/StelvaneMain.h"
#include "support/FixtureDatabase.h"
#include "support/QtPrinters.h"
#include "support/RecordingMessenger.h"
#include "support/TelescopeSimulator.h"
#include "support/WindowManager.h"
#include "telescope/QuickGotoBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stelvane;
using namespace std::chrono_literals;

namespace {

// The user's number format is German: the panel and the read-back show
// "34,5".
class QuickGotoWindowTest : public ::testing::Test
{
protected:
    // The German locale is set before the window is created. The telescope port points at the
    // simulator's pseudo-terminal and the altitude limit is off. The test starts only once the
    // window is active and takes keys, so the typed keys reach it.
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ASSERT_TRUE(dir.isValid());
        test::writeProgramFolderFiles(dir.path());
        window = std::make_unique<StelvaneMain>(state, ProgramFolder(dir.path()), messages);
        window->showSetup = [](QWidget*) {};
        window->load();
        state.Setup.CommPort = simulator.devicePath();
        state.Setup.UseAltLimit = false;
        window->show();
        window->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 3000));
        ASSERT_TRUE(test::waitForKeys(*window));
        test::settle();
    }
    // Restores the locale that before captured when the fixture was constructed, which happens
    // before SetUp changed it.
    void TearDown() override { QLocale::setDefault(before); }

    QLineEdit* box(const char* name) const
    {
        return window->quickGotoBar()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }

    // Types the text over what the box holds, then Alt+Q; what the
    // telescope received (empty: nothing within a second).
    QByteArray sentAfterTyping(const char* boxName, const QString& text)
    {
        // Cleared first so that the bytes returned come from this send alone.
        simulator.clearReceived();
        QLineEdit* edit = box(boxName);
        test::clickAt(edit, edit->rect().center());
        // Ctrl+A selects what the box holds, so the typed text replaces it instead of adding to
        // it.
        test::pressKeys({QStringLiteral("ctrl+a")});
        test::typeText(text);
        test::pressKeys({QStringLiteral("alt+q")});
        // The command checked here is ten bytes, for example "R4622,0000"; fewer within a second
        // gives an empty result.
        return simulator.waitForReceived(10, 1s) ? simulator.receivedBytes() : QByteArray();
    }

    const QLocale before;
    QTemporaryDir dir;
    ProgramState state;
    test::RecordingMessenger messages;
    test::TelescopeSimulator simulator;
    std::unique_ptr<StelvaneMain> window;
};

} // namespace

TEST_F(QuickGotoWindowTest, TheDecimalCommaSendsWhatThePeriodSends)
{
    // The hour is set once; the later sends change only the minutes box, and the other boxes keep
    // their values.
    ASSERT_FALSE(sentAfterTyping("txtGotoRAHour", QStringLiteral("6")).isEmpty());
    const QByteArray period = sentAfterTyping("txtGotoRAMin", QStringLiteral("34.5"));
    const QByteArray comma = sentAfterTyping("txtGotoRAMin", QStringLiteral("34,5"));
    const QByteArray whole = sentAfterTyping("txtGotoRAMin", QStringLiteral("34"));
    EXPECT_EQ(period, QByteArray("R4622,0000"));
    // The comma and the period give the same bytes, and both differ from the whole 34 in the field
    // after "R46".
    EXPECT_EQ(comma, period);
    EXPECT_EQ(whole, QByteArray("R460B,0000"));

    // Dec minutes "0,5" are half an arcminute, as "0.5".
    const QByteArray decPeriod = sentAfterTyping("txtGotoDecMin", QStringLiteral("0.5"));
    EXPECT_EQ(sentAfterTyping("txtGotoDecMin", QStringLiteral("0,5")), decPeriod);
    // The half arcminute changes what is sent, so the comparison above is not passing just because
    // nothing changed.
    EXPECT_NE(decPeriod, whole);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join(u'|').toStdString();
}

// 1e400 is beyond a double's range. Nothing reaches the telescope, exactly one Overflow error is
// shown, and the box keeps the typed text.
TEST_F(QuickGotoWindowTest, ANumberBeyondADoubleSendsNothingAndSaysSo)
{
    for (const char* name : {"txtGotoRAHour", "txtGotoDecSec"}) {
        SCOPED_TRACE(name);
        messages.messages.clear();
        EXPECT_TRUE(sentAfterTyping(name, QStringLiteral("1e400")).isEmpty());
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(messages.messages[0].text,
                  QStringLiteral("Unable to communicate with the scope -\rOverflow"));
        EXPECT_EQ(box(name)->text(), QStringLiteral("1e400"));
        // Cleared so that the overflowing value does not stay in this box while the next box is
        // tried.
        box(name)->clear();
    }
}
