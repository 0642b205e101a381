// Keys typed for real, through the X server, into the boxes of the program's
// dialogs, each opened as the program opens it (its menu item or key, its
// own loop) over a list window inside the main window: Setup from the Tools
// menu, the colour dialog behind its Change button, the two print dialogs,
// the list editor and the user catalog editor with its search. A dialog's
// loop holds the test's code beneath it until the dialog closes, so the test
// acts in steps taken from a timer, and types only once the X server gives
// the dialog the keys: a key typed before that is dropped, as Qt drops it.
// Each text is typed at three speeds and arrives whole, once, while the
// dialog is the modal window (the alignment chart's print dialog, which the
// program shows without a loop of its own, the active one). Then a burst of
// keys at no speed at all over an altitude alert. Runs under Xvfb with
// openbox (typed_into_dialogs_under_window_manager).
#include "app/PrintCommands.h"
#include "app/SetupDialog.h"
#include "core/Catalogs.h"
#include "core/Settings.h"
#include "editor/EditList.h"
#include "filter/EditUserList.h"
#include "filter/SearchUser.h"
#include "filter/UserObjects.h"
#include "platform/DialogMessenger.h"
#include "platform/RecordSet.h"
#include "printing/AlignStars.h"
#include "printing/PrintDialogs.h"
#include "support/ListOnTelescope.h"
#include "support/QtSettingsApart.h"
#include "support/UserCatalogFixture.h"
#include "support/Watchdog.h"
#include "support/WindowManager.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QColorDialog>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace stelvane;

namespace {

constexpr int kEntries = 6;

// One run of xdotool at a time, started by a step and left to run while the
// program handles what comes, as a person types while the program works.
class Xdotool
{
public:
    void start(const QStringList& arguments)
    {
        m_finished.invalidate();
        m_run = std::make_unique<QProcess>();
        QProcess* run = m_run.get();
        const std::string said = arguments.join(QLatin1Char(' ')).toStdString();
        QObject::connect(
            run, &QProcess::finished, run, [this, said](int code, QProcess::ExitStatus status) {
                EXPECT_TRUE(status == QProcess::NormalExit && code == 0) << "xdotool " << said;
                m_finished.start();
            });
        QObject::connect(run, &QProcess::errorOccurred, run, [this, said](QProcess::ProcessError) {
            if (m_finished.isValid())
                return;
            ADD_FAILURE() << "xdotool " << said << " did not run";
            m_finished.start();
        });
        run->start(QStringLiteral("xdotool"), arguments);
    }

    // True once the last run has ended.
    bool done() const { return !m_run || m_finished.isValid(); }
    // How long ago it ended.
    qint64 sinceDone() const { return m_finished.isValid() ? m_finished.elapsed() : 0; }

private:
    std::unique_ptr<QProcess> m_run;
    QElapsedTimer m_finished;
};

// The steps of a case, taken in turn from a timer that goes on ticking in
// whichever loop runs, a dialog's own included. Each step waits until its
// condition holds, then acts once; an act only starts something (xdotool),
// it never waits itself.
class Steps
{
public:
    // The longest a case's steps may take together: some ten times the
    // slowest case (Setup's boxes typed at 150 ms a key), and well inside the
    // time the test program has for all its cases, so that a case stopped
    // here is reported rather than the whole program killed.
    static constexpr int kRunMs = 60000;

    using Check = std::function<bool()>;
    using Act = std::function<void()>;

    Steps& then(std::string what, Check ready, Act act = {})
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
        return *this;
    }

    // Looks on every tick, whatever the step (at what shows meanwhile).
    void watch(Act look) { m_looks.push_back(std::move(look)); }

    // Takes the steps. A step that waited `giveUpMs` in vain fails the run
    // and is named, and so is the step the run stopped at when the whole run
    // outlasts kRunMs; whatever is still open is closed then, and named. A
    // window still open after the last step, which the command raised once
    // the steps were done, is closed too, and fails the run by its title.
    ::testing::AssertionResult run(int giveUpMs = 10000)
    {
        size_t next = 0;
        std::string stopped; // why the run stopped short of its end, and where
        std::optional<test::Watchdog> closing;
        const auto stop = [&](const std::string& why) {
            stopped = why + (next < m_steps.size() ? m_steps[next].what
                                                   : "what came after the last step");
            closing.emplace();
        };
        const std::string outOfTime =
            "ran out of its " + std::to_string(kRunMs / 1000) + " s waiting for: ";
        QElapsedTimer running;
        running.start();
        QElapsedTimer waiting;
        waiting.start();
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            for (const Act& look : m_looks)
                look();
            if (!stopped.empty())
                return;
            // Looked at here as well as below: a dialog's loop holds the wait
            // below until the dialog closes, also one a box raised after the
            // last step.
            if (running.hasExpired(kRunMs)) {
                stop(outOfTime);
                return;
            }
            if (next == m_steps.size())
                return;
            const Step& step = m_steps[next];
            if (!step.ready()) {
                if (waiting.hasExpired(giveUpMs))
                    stop("waited in vain: ");
                return;
            }
            ++next;
            waiting.start();
            if (step.act)
                step.act();
        });
        ticks.start(20);
        (void)QTest::qWaitFor([&] { return next == m_steps.size() || !stopped.empty(); }, kRunMs);
        if (stopped.empty() && next < m_steps.size())
            stop(outOfTime);
        if (!closing)
            closing.emplace();
        (void)QTest::qWaitFor(
            [] { return !QApplication::activeModalWidget() && !QApplication::activePopupWidget(); },
            5000);
        const std::string closed = closing->closed.join(QLatin1Char('|')).toStdString();
        if (!stopped.empty())
            return ::testing::AssertionFailure()
                   << stopped << (closed.empty() ? "" : "; closed: " + closed);
        if (!closed.empty())
            return ::testing::AssertionFailure() << "left open after the last step: " << closed;
        return ::testing::AssertionSuccess();
    }

private:
    struct Step
    {
        std::string what;
        Check ready;
        Act act;
    };
    std::vector<Step> m_steps;
    std::vector<Act> m_looks;
};

// Notes every key press the program gets while a dialog takes the typing,
// and those it gets while that dialog is not where the keys should go: the
// modal window, or for a modeless dialog the active window.
class KeysSeen : public QObject
{
public:
    KeysSeen() { QCoreApplication::instance()->installEventFilter(this); }
    ~KeysSeen() override { QCoreApplication::instance()->removeEventFilter(this); }

    void watch(QWidget* dialog, bool modal)
    {
        m_dialog = dialog;
        m_modal = modal;
        m_on = true;
    }
    void stop() { m_on = false; }

    int presses = 0;
    std::vector<std::string> misplaced;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_on || !m_dialog || event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        // A key a control ignores goes on to its parents: one press.
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto identity = std::make_tuple(event, key->timestamp(), key->key());
        if (identity == m_last)
            return false;
        m_last = identity;
        ++presses;
        const bool inPlace = m_modal ? QApplication::activeModalWidget() == m_dialog
                                     : QApplication::activeWindow() == m_dialog &&
                                           !QApplication::activeModalWidget();
        if (!inPlace) {
            const QWidget* modal = QApplication::activeModalWidget();
            misplaced.push_back(key->text().toStdString() + " with " +
                                (modal ? modal->metaObject()->className() : "no modal window") +
                                " on top");
        }
        return false;
    }

private:
    QPointer<QWidget> m_dialog;
    bool m_modal = true;
    bool m_on = false;
    std::tuple<QEvent*, quint64, int> m_last{};
};

// What a box holds once the text is typed where its selection or caret is.
QString afterTyping(const QLineEdit& box, const QString& typed)
{
    QString text = box.text();
    if (box.hasSelectedText())
        return text.replace(box.selectionStart(), box.selectedText().size(), typed);
    return text.insert(box.cursorPosition(), typed);
}

// The open "Altitude Alert!" boxes.
QList<QWidget*> openAlerts()
{
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible() &&
            w->windowTitle() == QLatin1String("Altitude Alert!"))
            open << w;
    return open;
}

// Counts the altitude alerts as they show, and the most open at once.
class AlertsSeen : public QObject
{
public:
    AlertsSeen() { QCoreApplication::instance()->installEventFilter(this); }
    ~AlertsSeen() override { QCoreApplication::instance()->removeEventFilter(this); }

    int shown = 0;
    int mostOpen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) &&
            static_cast<QWidget*>(watched)->windowTitle() == QLatin1String("Altitude Alert!")) {
            ++shown;
            // This one is visible by now.
            mostOpen = std::max(mostOpen, static_cast<int>(openAlerts().size()));
        }
        return false;
    }
};

// One field of the user catalog's object of that number.
QString storedUserField(const QString& catalog, int number, const QString& column)
{
    const QString name = QUuid::createUuid().toString();
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(catalog);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT %1 FROM UserObjects WHERE trim(ObjectNum) = ?").arg(column));
            q.addBindValue(QString::number(number));
            if (q.exec() && q.next())
                value = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// The main window on a list of kEntries entries with the telescope
// simulator as its port and a user catalog of three objects; the list
// window inside it is active, its grid has the focus and the keys come to
// it. Setup, the messages and the questions are the program's own, shown.
class TypedIntoTheProgram : public test::ListOnTelescope
{
protected:
    Messenger& windowMessages() override { return shownBoxes; }

    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        std::vector<test::Entry> entries;
        for (int i = 1; i <= kEntries; ++i) {
            test::Entry entry;
            entry.displayOrder = i;
            entry.name = QStringLiteral("Object %1").arg(i);
            entry.raHour = i;
            entries.push_back(entry);
        }
        ASSERT_NO_FATAL_FAILURE(loadMainWindow(entries));
        shownBoxes.setParent(window.get());
        window->showSetup = programSetup;
        ASSERT_TRUE(QDir().mkpath(state.Setup.DataFolder));
        test::writeUserCatalog(userCatalogPath(state.Setup.DataFolder), 3);
        window->resize(1200, 900);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_NO_FATAL_FAILURE(openList());
        ASSERT_TRUE(test::focusOn(list->grdDataGrid()));
    }

    QString delayText() const { return QString::number(delayMs); }

    // Starts xdotool pressing the keys (its names) `delayMs` apart.
    Steps::Act press(const QStringList& keys)
    {
        return [this, keys] {
            xdotool.start(
                QStringList{QStringLiteral("key"), QStringLiteral("--delay"), delayText()} + keys);
        };
    }

    // No dialog or menu is open, the keys go to the main window and its
    // focus lies in the list window or the alignment window.
    Steps::Check mainWindowTakesKeys()
    {
        return [this] {
            return xdotool.done() && !QApplication::activeModalWidget() &&
                   !QApplication::activePopupWidget() &&
                   QApplication::activeWindow() == window.get() && test::keysGoTo(*window);
        };
    }

    // Opens the menu with its Alt key, then its item with the item's letter,
    // each key typed once the one before has done its part.
    void fromTheMenu(Steps& steps, const char* menuName, const char* altKey, const char* letter)
    {
        QMenu* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr);
        steps.then("the main window takes the keys", mainWindowTakesKeys(),
                   press({QString::fromLatin1(altKey)}));
        steps.then(
            std::string("the menu opens: ") + menuName,
            [this, menu] { return xdotool.done() && QApplication::activePopupWidget() == menu; },
            press({QString::fromLatin1(letter)}));
    }

    // Waits until a modal dialog of that kind is open and the X server
    // sends it the keys, and notes it.
    template <typename Dialog> void dialogTakesKeys(Steps& steps, QPointer<Dialog>& dialog)
    {
        steps.then(std::string("a modal ") + Dialog::staticMetaObject.className() +
                       " takes the keys",
                   [this, &dialog] {
                       auto* open = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                       if (!xdotool.done() || !open || !open->isVisible() || !test::keysGoTo(*open))
                           return false;
                       dialog = open;
                       return true;
                   });
    }

    // Puts the focus into the box with a click of the real pointer, as a
    // person does before typing, and waits until the box has selected its
    // text, as the program's boxes do when they get the focus.
    void clickInto(Steps& steps, std::function<QLineEdit*()> box)
    {
        steps.then(
            "the box to click is there",
            [this, box] { return xdotool.done() && box() && box()->isVisible(); },
            [this, box] {
                const QPoint at = box()->mapToGlobal(box()->rect().center());
                xdotool.start({QStringLiteral("mousemove"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("click"),
                               QStringLiteral("1")});
            });
        steps.then("the clicked box has the focus and its text selected", [this, box] {
            QLineEdit* b = box();
            return xdotool.done() && b && b->hasFocus() && b->selectedText() == b->text();
        });
    }

    // Types the text into the box once it has the focus and its window the
    // keys, and checks it arrived whole (waiting two seconds at most after
    // the last key left xdotool), and once: the box's last edit by the keys,
    // up to the end of the case, made it so. Every key press the program
    // gets meanwhile and up to the next typing must come while the box's
    // dialog is the modal window (else the active window, when modal is
    // false).
    void typeInto(Steps& steps, std::function<QLineEdit*()> box, const QString& text,
                  bool modal = true)
    {
        auto expected = std::make_shared<QString>();
        auto lastEdit = std::make_shared<QString>();
        const std::string shown = text.toStdString();
        typingChecks.push_back([expected, lastEdit, shown] {
            EXPECT_EQ(lastEdit->toStdString(), expected->toStdString()) << "typing " << shown;
        });
        steps.then(
            "the box has the focus and its window the keys, to type " + shown,
            [this, box] {
                QLineEdit* b = box();
                return xdotool.done() && b && b->hasFocus() && test::keysGoTo(*b->window());
            },
            [this, box, text, expected, lastEdit, modal] {
                *expected = afterTyping(*box(), text);
                QObject::connect(box(), &QLineEdit::textEdited, box(),
                                 [lastEdit](const QString& now) { *lastEdit = now; });
                keysSeen.watch(box()->window(), modal);
                xdotool.start({QStringLiteral("type"), QStringLiteral("--delay"), delayText(),
                               QStringLiteral("--"), text});
            });
        steps.then(
            "the text arrives: " + shown,
            [this, box, expected] {
                return !box() || (xdotool.done() &&
                                  (box()->text() == *expected || xdotool.sinceDone() > 2000));
            },
            [box, expected, shown] {
                ASSERT_TRUE(box()) << "the box closed while " << shown << " was typed";
                EXPECT_EQ(box()->text().toStdString(), expected->toStdString());
            });
    }

    // Waits until the dialog has closed; the keys typed up to then are
    // checked.
    template <typename Dialog> void closes(Steps& steps, QPointer<Dialog>& dialog)
    {
        steps.then(
            std::string(Dialog::staticMetaObject.className()) + " closes",
            [this, &dialog] { return xdotool.done() && (!dialog || !dialog->isVisible()); },
            [this] { keysSeen.stop(); });
    }

    // Presses the key once the typing is done, and waits until the dialog
    // has closed.
    template <typename Dialog>
    void closeWith(Steps& steps, const char* key, QPointer<Dialog>& dialog)
    {
        steps.then(
            "after the typing", [this] { return xdotool.done(); },
            press({QString::fromLatin1(key)}));
        closes(steps, dialog);
    }

    // What typeInto checks once the case has run.
    void checkTheTyping()
    {
        for (const auto& check : typingChecks)
            check();
        EXPECT_GT(keysSeen.presses, 0);
        for (const std::string& key : keysSeen.misplaced)
            ADD_FAILURE() << "a key came while the dialog was not on top: " << key;
    }

    SetupSettings storedSetup() const
    {
        const auto loaded = loadSetupSettings(dir.filePath(QStringLiteral("Stelvane.ini")),
                                              QStringLiteral("/nowhere/"));
        EXPECT_FALSE(loaded.error.has_value());
        return loaded.values;
    }

    int delayMs = 0;
    Xdotool xdotool;
    std::vector<std::function<void()>> typingChecks;
    KeysSeen keysSeen;
    DialogMessenger shownBoxes;
    // The colour dialog and the file dialogs keep what they remember here.
    test::QtSettingsApart qtSettings;
};

// The time between two keys: none at all, as a program types, as fast as a
// person types, and slowly.
constexpr int kDelaysMs[] = {0, 12, 150};

std::string atDelay(const ::testing::TestParamInfo<int>& row)
{
    return "At" + std::to_string(row.param) + "Ms";
}

// A key every delayMs ms, one case for each of kDelaysMs.
class TypedIntoBoxes : public TypedIntoTheProgram, public ::testing::WithParamInterface<int>
{
protected:
    TypedIntoBoxes() { delayMs = GetParam(); }
};

// A device path in Setup's Comm Port, its completion list open on the way,
// then Tab and Return: OK stores the path. The machine may have no serial
// device, so the list offers two.
TEST_P(TypedIntoBoxes, SetupCommPortTakesADevicePathPastItsCompletionList)
{
    Steps steps;
    QPointer<SetupDialog> setup;
    QPointer<QLineEdit> port;
    bool listShown = false;
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "s"));
    dialogTakesKeys(steps, setup);
    steps.then(
        "Setup's port box",
        [&] {
            port = setup ? setup->findChild<QLineEdit*>(QStringLiteral("txtCommPort")) : nullptr;
            return port && port->completer();
        },
        [&] {
            port->completer()->setModel(new QStringListModel(
                {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")}, port->completer()));
        });
    steps.watch([&] {
        if (port && port->completer() && port->completer()->popup()->isVisible())
            listShown = true;
    });
    clickInto(steps, [&] { return port.data(); });
    typeInto(
        steps, [&] { return port.data(); }, QStringLiteral("/dev/ttyS1"));
    steps.then(
        "after the typing", [&] { return xdotool.done(); }, press({QStringLiteral("Tab")}));
    // Return waits for the list to close: the list holds the keyboard while
    // it is open, so a key typed together with the Tab that closes it
    // reaches the closed list (Qt delivers it to the window the X server
    // sent it to) and is lost there.
    steps.then(
        "the completion list closes",
        [&] { return xdotool.done() && port && !port->completer()->popup()->isVisible(); },
        press({QStringLiteral("Return")}));
    closes(steps, setup);
    ASSERT_TRUE(steps.run());

    EXPECT_TRUE(listShown) << "the completion list never showed";
    checkTheTyping();
    EXPECT_EQ(state.Setup.CommPort.toStdString(), "/dev/ttyS1");
    EXPECT_EQ(storedSetup().CommPort.toStdString(), "/dev/ttyS1");
}

// The site's numbers and the lists' folder as typed into Setup, in its Tab
// order, each box `tabs` Tabs on from the one before (over the hemisphere
// buttons and the altitude check box); the folder's text is the test's.
struct SiteBox
{
    const char* box;
    const char* text;
    int tabs;
};

const SiteBox kSite[] = {
    {"txtMyTimeZone", "-7.5", 0}, {"txtLongDeg", "122", 2},   {"txtLongMin", "19", 1},
    {"txtLatDeg", "47", 2},       {"txtLatMin", "36", 1},     {"txtMinAlt", "15", 2},
    {"txtMaxAlt", "85", 1},       {"txtDataDir", nullptr, 1},
};

class TypedIntoBoxesOfSetup : public TypedIntoBoxes
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TypedIntoBoxes::SetUp());
        // The boxes of the time zone and of the altitudes take typing.
        state.Setup.UseWindowsTimeZone = false;
        state.Setup.UseAltLimit = true;
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString typed(const SiteBox& site) const
    {
        return site.text ? QString::fromLatin1(site.text) : folder;
    }

    std::function<QLineEdit*()> box(const SiteBox& site)
    {
        return [this, name = QString::fromLatin1(site.box)]() -> QLineEdit* {
            return setup ? setup->findChild<QLineEdit*>(name) : nullptr;
        };
    }

    // OK stored each as typed, in the program's settings and in Stelvane.ini.
    void expectTheSiteStored()
    {
        for (const SetupSettings& s : {state.Setup, storedSetup()}) {
            EXPECT_EQ(s.MyTimeZone, -7.5F);
            EXPECT_EQ(s.LongDeg, 122);
            EXPECT_EQ(s.LongMin, 19);
            EXPECT_EQ(s.LatDeg, 47);
            EXPECT_EQ(s.LatMin, 36);
            EXPECT_EQ(s.MinAltLimit, 15);
            EXPECT_EQ(s.MaxAltLimit, 85);
            EXPECT_EQ(s.DataFolder, folder + QLatin1Char('/'));
            EXPECT_FALSE(s.UseWindowsTimeZone);
            EXPECT_TRUE(s.UseAltLimit);
        }
    }

    const QString folder = dir.filePath(QStringLiteral("Autumn Lists"));
    QPointer<SetupDialog> setup;
};

// Each box clicked, then typed into; Return is OK.
TEST_P(TypedIntoBoxesOfSetup, TheSiteAndFolderTypedIntoEachBoxAreStored)
{
    Steps steps;
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "s"));
    dialogTakesKeys(steps, setup);
    for (const SiteBox& site : kSite) {
        clickInto(steps, box(site));
        typeInto(steps, box(site), typed(site));
    }
    closeWith(steps, "Return", setup);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
    expectTheSiteStored();
}

// The same typed in one go from the first box, Tab taking the typing from
// box to box as a person fills in a form: each box gets the whole of its
// text, also when its first key comes with the Tab that brings the focus.
TEST_P(TypedIntoBoxesOfSetup, TheSiteAndFolderTypedFromBoxToBoxWithTabAreStored)
{
    QString keys;
    for (const SiteBox& site : kSite)
        keys += QString(site.tabs, QLatin1Char('\t')) + typed(site);
    Steps steps;
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "s"));
    dialogTakesKeys(steps, setup);
    clickInto(steps, box(kSite[0]));
    steps.then(
        "the first box has the focus and Setup the keys",
        [&] { return xdotool.done() && box(kSite[0])()->hasFocus() && test::keysGoTo(*setup); },
        [&] {
            keysSeen.watch(setup, true);
            xdotool.start({QStringLiteral("type"), QStringLiteral("--delay"), delayText(),
                           QStringLiteral("--"), keys});
        });
    const auto allTyped = [&] {
        return std::all_of(std::begin(kSite), std::end(kSite),
                           [&](const SiteBox& site) { return box(site)()->text() == typed(site); });
    };
    steps.then(
        "the typing arrives",
        [&] { return !setup || (xdotool.done() && (allTyped() || xdotool.sinceDone() > 2000)); },
        [&] {
            ASSERT_TRUE(setup) << "Setup closed while the site was typed";
            for (const SiteBox& site : kSite) {
                EXPECT_EQ(box(site)()->text().toStdString(), typed(site).toStdString()) << site.box;
            }
        });
    closeWith(steps, "Return", setup);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
    expectTheSiteStored();
}

INSTANTIATE_TEST_SUITE_P(, TypedIntoBoxesOfSetup, ::testing::ValuesIn(kDelaysMs), atDelay);

// The colour typed into the HTML box of the colour dialog that Setup's
// Change opens; its Return chooses it, and Setup takes it at once (Esc then
// leaves Setup, the colour staying).
TEST_P(TypedIntoBoxes, TheColourDialogTakesTheColourTypedIntoItsHtmlBox)
{
    Steps steps;
    QPointer<SetupDialog> setup;
    QPointer<QColorDialog> colours;
    const auto html = [&colours]() -> QLineEdit* {
        if (!colours)
            return nullptr;
        for (const QLabel* label : colours->findChildren<QLabel*>())
            if (label->text() == QLatin1String("&HTML:"))
                return qobject_cast<QLineEdit*>(label->buddy());
        return nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "s"));
    dialogTakesKeys(steps, setup);
    steps.then(
        "Setup's Change button", [&] { return setup != nullptr; },
        [&] {
            auto* change = setup->findChild<QWidget*>(QStringLiteral("cmdColor"));
            const QPoint at = change->mapToGlobal(change->rect().center());
            xdotool.start({QStringLiteral("mousemove"), QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        });
    dialogTakesKeys(steps, colours);
    steps.then(
        "the colour dialog's HTML box", [&] { return html() != nullptr; },
        press({QStringLiteral("alt+h")}));
    // Its access key selects the box's text.
    steps.then("the HTML box has the focus and its text selected", [&] {
        QLineEdit* box = html();
        return xdotool.done() && box && box->hasFocus() && box->selectedText() == box->text();
    });
    typeInto(steps, html, QStringLiteral("#12ab34"));
    closeWith(steps, "Return", colours);
    dialogTakesKeys(steps, setup);
    steps.then(
        "Setup again", [&] { return true; }, press({QStringLiteral("Escape")}));
    closes(steps, setup);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
    EXPECT_EQ(state.Setup.ObjectColor, objectColorFrom(QColor(0x12, 0xab, 0x34)));
}

// The copies typed into Print List, opened with Ctrl+P; Esc then cancels.
TEST_P(TypedIntoBoxes, PrintListTakesTheCopiesTyped)
{
    Steps steps;
    QPointer<PrintOptions> print;
    const auto copies = [&print] { return print ? print->txtCopies() : nullptr; };
    steps.then("the main window takes the keys", mainWindowTakesKeys(),
               press({QStringLiteral("ctrl+p")}));
    dialogTakesKeys(steps, print);
    typeInto(steps, copies, QStringLiteral("25"));
    closeWith(steps, "Escape", print);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
}

// The copies typed into the alignment chart's print dialog, opened with the
// alignment window's Alt+P. The program shows this one without a loop of
// its own (modeless): it is the active window while the keys come.
TEST_P(TypedIntoBoxes, TheAlignmentChartsPrintDialogTakesTheCopiesTyped)
{
    Steps steps;
    QPointer<AlignPrintOptions> print;
    const auto copies = [&print] { return print ? print->txtCopies() : nullptr; };
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "a"));
    steps.then(
        "the alignment window is active and has the focus",
        [&] {
            AlignStars* stars = window->printCommands()->alignStars();
            return mainWindowTakesKeys()() && stars && window->mdiArea()->activeSubWindow() &&
                   window->mdiArea()->activeSubWindow()->widget() == stars &&
                   stars->isAncestorOf(QApplication::focusWidget());
        },
        press({QStringLiteral("alt+p")}));
    steps.then("the print dialog takes the keys", [&] {
        print = window->printCommands()->alignStars()
                    ? window->printCommands()->alignStars()->printDialog()
                    : nullptr;
        return xdotool.done() && print && print->isVisible() &&
               QApplication::activeWindow() == print && test::keysGoTo(*print);
    });
    typeInto(steps, copies, QStringLiteral("25"), false);
    closeWith(steps, "Escape", print);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
}

// The list editor, opened with the list window's Edit List, has the shown
// catalog's search box take the keys; Alt+C closes it.
TEST_P(TypedIntoBoxes, TheListEditorsSearchBoxTakesTheTextTyped)
{
    Steps steps;
    QPointer<EditList> editor;
    const auto search = [&editor]() -> QLineEdit* {
        auto* box = editor ? qobject_cast<QLineEdit*>(editor->focusWidget()) : nullptr;
        return box && box->objectName().startsWith(QLatin1String("txtSearch")) ? box : nullptr;
    };
    steps.then("the main window takes the keys", mainWindowTakesKeys(),
               press({QStringLiteral("alt+e")}));
    dialogTakesKeys(steps, editor);
    typeInto(steps, search, QStringLiteral("Orion Nebula"));
    closeWith(steps, "alt+c", editor);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
}

// A name typed into the user catalog editor (Tools > Edit User Supplied
// Objects) over the first object's; Close stores it.
TEST_P(TypedIntoBoxes, TheUserCatalogEditorStoresTheNameTyped)
{
    Steps steps;
    QPointer<EditUserList> editor;
    const auto name = [&editor] { return editor ? editor->field(userobjects::Name) : nullptr; };
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "e"));
    dialogTakesKeys(steps, editor);
    clickInto(steps, name);
    typeInto(steps, name, QStringLiteral("Crab Nebula"));
    closeWith(steps, "alt+c", editor);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
    EXPECT_EQ(storedUserField(userCatalogPath(state.Setup.DataFolder), 1, QStringLiteral("Name"))
                  .toStdString(),
              "Crab Nebula");
}

// A name typed into the user catalog's search (the editor's Alt+S); its
// Return finds that object and the editor shows it.
TEST_P(TypedIntoBoxes, TheUserCatalogSearchFindsTheNameTyped)
{
    state.SearchUserColumn = QStringLiteral("Name");
    Steps steps;
    QPointer<EditUserList> editor;
    QPointer<SearchUser> search;
    const auto name = [&editor] { return editor ? editor->field(userobjects::Name) : nullptr; };
    const auto text = [&search] {
        return search ? search->findChild<QLineEdit*>(QStringLiteral("txtSearchString")) : nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(fromTheMenu(steps, "mnuTools", "alt+t", "e"));
    dialogTakesKeys(steps, editor);
    steps.then(
        "the editor", [&] { return true; }, press({QStringLiteral("alt+s")}));
    dialogTakesKeys(steps, search);
    typeInto(steps, text, QStringLiteral("Object 3"));
    steps.then(
        "after the typing", [&] { return xdotool.done(); }, press({QStringLiteral("Return")}));
    steps.then(
        "the editor shows the object found",
        [&] { return xdotool.done() && name() && name()->text() == QLatin1String("Object 3"); },
        press({QStringLiteral("Escape")}));
    closes(steps, search);
    dialogTakesKeys(steps, editor);
    steps.then(
        "the editor again", [&] { return true; }, press({QStringLiteral("alt+c")}));
    closes(steps, editor);
    ASSERT_TRUE(steps.run());

    checkTheTyping();
    EXPECT_EQ(state.SearchUserText.toStdString(), "Object 3");
}

INSTANTIATE_TEST_SUITE_P(, TypedIntoBoxes, ::testing::ValuesIn(kDelaysMs), atDelay);

// Keys typed at no speed at all into the list window, each GoTo asking with
// the Altitude Alert first: Alt+G, Return and Alt+X, then Alt+G, Return and
// X. Keys that come before the alert has the focus are dropped; none of
// them chooses File > Exit or opens a second alert. Esc a second later
// closes an alert still open, and Alt+N after another second moves the list
// on by one.
using TypedIntoTheMainWindow = TypedIntoTheProgram;

TEST_F(TypedIntoTheMainWindow, ABurstOverAnAltitudeAlertLeavesOneAlertAtMostAndNoExit)
{
    state.Setup.UseAltLimit = true;
    state.Setup.MinAltLimit = 91;
    int exits = 0;
    QObject::connect(window.get(), &StelvaneMain::programEnds, window.get(), [&] { ++exits; });
    AlertsSeen alerts;
    int rowBefore = -1;
    const auto row = [this] { return list->datPrimary()->currentRow(); };
    const auto alert = []() -> QWidget* {
        const QList<QWidget*> open = openAlerts();
        return open.isEmpty() ? nullptr : open.front();
    };
    Steps steps;
    steps.then("the list window takes the keys", mainWindowTakesKeys(),
               press({QStringLiteral("alt+g"), QStringLiteral("Return"), QStringLiteral("alt+x")}));
    steps.then(
        "the first burst is typed", [&] { return xdotool.done(); },
        press({QStringLiteral("alt+g"), QStringLiteral("Return"), QStringLiteral("x")}));
    steps.then("a second after the second burst",
               [&] { return xdotool.done() && xdotool.sinceDone() >= 1000; });
    steps.then(
        "an alert still open takes the keys",
        [&] {
            QWidget* open = alert();
            return !open || (QApplication::activeModalWidget() == open && test::keysGoTo(*open));
        },
        [&] {
            if (alert())
                press({QStringLiteral("Escape")})();
        });
    steps.then(
        "a second later, the list window takes the keys",
        [&] { return xdotool.sinceDone() >= 1000 && !alert() && mainWindowTakesKeys()(); },
        [&] {
            rowBefore = row();
            press({QStringLiteral("alt+n")})();
        });
    steps.then("the list moves", [&] { return xdotool.done() && row() != rowBefore; });
    EXPECT_TRUE(steps.run());

    EXPECT_EQ(exits, 0) << "File > Exit was chosen";
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_GE(alerts.shown, 1) << "Alt+G asked nothing";
    EXPECT_LE(alerts.mostOpen, 1);
    EXPECT_TRUE(openAlerts().isEmpty());
    if (rowBefore >= 0) {
        EXPECT_EQ(row(), rowBefore + 1);
    }
}

} // namespace
