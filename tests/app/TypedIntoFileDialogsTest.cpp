// Names and paths typed into the program's file dialogs through the X
// server, at a typist's pace and faster than any: each dialog opened as the
// program opens it, modal over the main window and its list window, its
// completion list on the screen while the name is typed. Every key reaches
// the name box, and the list opens, the file is made, read or written. Runs
// under Xvfb with openbox (typed_into_dialogs_under_window_manager).
#include "app/PrintCommands.h"
#include "core/Catalogs.h"
#include "core/Settings.h"
#include "editor/EditList.h"
#include "filter/FilterCriteria.h"
#include "filter/FilterDialog.h"
#include "platform/Database.h"
#include "printing/PrintDialogs.h"
#include "printing/PrintTarget.h"
#include "support/MainWindowOnList.h"
#include "support/QtSettingsApart.h"
#include "support/Watchdog.h"
#include "support/WhenModal.h"
#include "support/WindowManager.h"
#include "transfer/ImportDialogs.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace stelvane;

namespace {

// Time between two keys: none, a fast typist's, a slow one's.
constexpr int kDelaysMs[] = {0, 12, 150};

// The longest a command's windows take, one after another, typing included.
constexpr int kCommandMs = 30000;

QLineEdit* nameBox(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Presses keys with the delay between them; the program takes them once
// they are all down and up again. A key that opens a window is up before
// the name is typed into it: typed while the program handles its events, a
// name would go into the window while Alt of the key before still held.
bool pressAtPace(const QStringList& keys, int delayMs)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             QStringList{QStringLiteral("key"), QStringLiteral("--delay"),
                                         QString::number(delayMs)} +
                                 keys) == 0;
}

// A file dialog ready for the user: shown, active, its name box focused.
bool takesTyping(QFileDialog& dialog)
{
    QLineEdit* box = nameBox(dialog);
    return box && dialog.isActiveWindow() && QApplication::focusWidget() == box;
}

// What the user saw while typing into a file dialog's name box.
struct TypedName
{
    bool keysCame = false;      // the X server gave the dialog the keys
    bool listShown = false;     // the completion list was on the screen
    bool listOpenAtEnd = false; // ... and still is once the keys are in
    bool alwaysModal = true;    // the dialog stayed the modal window
    QString text;               // the name box once the keys are in
};

// Watches the completion list and the dialog while keys come: whether the
// list shows, however briefly, and whether the dialog is the modal window
// at each key (the keys reach the box through the list while it shows).
class TypingWatch : public QObject
{
public:
    TypingWatch(QFileDialog& dialog, TypedName& seen)
        : m_dialog(dialog), m_box(nameBox(dialog)), m_seen(seen)
    {
        if (m_box && m_box->completer()) {
            m_list = m_box->completer()->popup();
            m_list->installEventFilter(this);
        }
        if (m_box)
            m_box->installEventFilter(this);
    }
    ~TypingWatch() override
    {
        if (m_list)
            m_list->removeEventFilter(this);
        if (m_box)
            m_box->removeEventFilter(this);
    }

    void look()
    {
        if (m_list && m_list->isVisible())
            m_seen.listShown = true;
        if (QApplication::activeModalWidget() != &m_dialog)
            m_seen.alwaysModal = false;
    }

    bool listOpen() const { return m_list && m_list->isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == m_list && m_list->isVisible())
            m_seen.listShown = true;
        if (event->type() == QEvent::KeyPress)
            look();
        return false;
    }

private:
    QFileDialog& m_dialog;
    QPointer<QLineEdit> m_box;
    QPointer<QAbstractItemView> m_list;
    TypedName& m_seen;
};

// Types the text into the dialog's name box once the X server gives the
// dialog the keys, with the delay between keys, and waits until the box
// holds it. A name the dialog offers is first selected, as a user does, to
// be typed over.
TypedName typeName(QFileDialog& dialog, const QString& text, int delayMs)
{
    TypedName seen;
    QLineEdit* box = nameBox(dialog);
    seen.keysCame = box && test::waitForKeys(dialog);
    if (!seen.keysCame)
        return seen;
    TypingWatch watch(dialog, seen);
    const auto look = [&watch] { watch.look(); };
    if (!box->text().isEmpty() && !pressAtPace({QStringLiteral("ctrl+a")}, delayMs))
        return seen;
    // Typed at once, as a person types on into a dialog that has just
    // taken the keys.
    test::typeText(text, {.delayMs = delayMs, .settle = false, .meanwhile = look});
    // Keys typed without a pause may still wait in the queue.
    const bool arrived = QTest::qWaitFor(
        [&] {
            look();
            return box->text() == text;
        },
        3000);
    seen.text = box->text();
    // The list may show once the folder is read, after the last key.
    seen.listOpenAtEnd = arrived && QTest::qWaitFor(
                                        [&] {
                                            look();
                                            return watch.listOpen();
                                        },
                                        seen.listShown ? 0 : 1000);
    return seen;
}

// Presses the keys in the window and waits until it closes; a window left
// open is closed, so the command returns.
bool closedBy(QWidget& window, const QStringList& keys, int delayMs)
{
    pressAtPace(keys, delayMs);
    const bool closed = QTest::qWaitFor([&window] { return !window.isVisible(); }, 5000);
    if (!closed)
        window.close();
    return closed;
}

void expectTyped(const TypedName& typed, const QString& text)
{
    ASSERT_TRUE(typed.keysCame) << "the file dialog never got the keys";
    EXPECT_EQ(typed.text.toStdString(), text.toStdString());
    EXPECT_TRUE(typed.listShown) << "the completion list never showed to take the keys";
    EXPECT_TRUE(typed.alwaysModal);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every cell of a list window's grid, as shown.
QStringList gridTexts(ListWindow& list)
{
    QStringList cells;
    const QAbstractItemModel* model = list.grdDataGrid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString().trimmed();
    return cells;
}

QStringList userCatalogNames(const QString& catalogPath)
{
    QStringList names;
    auto db = Database::open(catalogPath, Database::Mode::UserFile);
    EXPECT_TRUE(db.ok());
    if (!db.ok())
        return names;
    QSqlQuery q(db.value()->connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT Name FROM UserObjects ORDER BY rowid")));
    while (q.next())
        names << q.value(0).toString().trimmed();
    return names;
}

// One object of a CSV import, in the program's export layout.
QByteArray csvObject(const char* name)
{
    return QByteArray("\"NGC\",\"7331\",\"") + name +
           "\",\"Galaxy\",\"9.5\",\"Peg\",22,37.1,\"+\",34,25,\"Sb\"\r\n";
}

const QByteArray kCsvHeader = "\"Category\",\"Number\",\"Name\",\"Type\",\"Magnitude\","
                              "\"Constellation\",\"RA Hour\",\"RA Minute\",\"Dec Sign\","
                              "\"Dec Degree\",\"Dec Minute\",\"Info\"\r\n";

// One object of a tour file.
QByteArray tourObject(const char* name)
{
    return QByteArray("00:42:42.0#+41:16:00#") + name +
           "#       Andromeda Galaxy - Sb####34####4#######\r\n";
}

// The main window on a list, its list window open, the program's own file
// dialogs in place and the keys going to it.
class TypedIntoFileDialogsTest : public test::MainWindowOnList
{
protected:
    void SetUp() override
    {
        STELVANE_REQUIRE_WINDOW_MANAGER();
        ASSERT_NO_FATAL_FAILURE(showMainWindow({{1, {}, {}, QStringLiteral("Andromeda Galaxy")},
                                                {2, {}, {}, QStringLiteral("Pinwheel")}}));
        list = openList();
        ASSERT_NE(list, nullptr);
        main->pickExistingListFile = programsOpenDialog;
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_TRUE(test::waitForKeys(*main));
        test::settle();
    }

    // A list file of one object.
    QString writeList(const QString& path, const QString& object)
    {
        test::writeListTemplate(path);
        test::Entry entry;
        entry.displayOrder = 1;
        entry.name = object;
        test::insertEntries(path, {entry});
        return path;
    }

    // The list window of that list file, when one is open.
    ObservingListWindow* listWindowOf(const QString& path) const
    {
        const QString wanted = QFileInfo(path).canonicalFilePath();
        for (QMdiSubWindow* sub : main->mdiArea()->subWindowList())
            if (auto* window = qobject_cast<ObservingListWindow*>(sub->widget());
                window && QFileInfo(window->txtDataSource()).canonicalFilePath() == wanted)
                return window;
        return nullptr;
    }

    // Types the text into the next file dialog that opens and presses the
    // keys that follow, each with the delay between keys.
    std::unique_ptr<test::WhenModal<QFileDialog>>
    typeIntoFileDialog(const QString& text, const QStringList& then, int delayMs)
    {
        auto user = std::make_unique<test::WhenModal<QFileDialog>>(
            [this, text, then, delayMs](QFileDialog& dialog) {
                typed = typeName(dialog, text, delayMs);
                if (!typed.keysCame || then.isEmpty()) {
                    dialog.reject();
                    return;
                }
                closedAfterTyping = closedBy(dialog, then, delayMs);
            });
        user->ready = takesTyping;
        user->giveUpAfter = kCommandMs;
        return user;
    }

    // Runs the command behind the keys typed to the main window, then
    // waits until the dialogs it opened are done with.
    template <typename Dialog>
    void runWith(const QStringList& keys, test::WhenModal<Dialog>& lastToAct)
    {
        const test::Watchdog watchdog(kCommandMs + 5000);
        test::pressKeys(keys);
        EXPECT_TRUE(lastToAct.waitUntilDone(kCommandMs));
        EXPECT_TRUE(lastToAct.acted()) << "the dialog never showed ready for typing";
        test::settle();
        EXPECT_TRUE(watchdog.closed.isEmpty())
            << "left open: " << watchdog.closed.join('|').toStdString();
    }

    ObservingListWindow* list = nullptr;
    TypedName typed;
    bool closedAfterTyping = false;
    // The file dialogs store their folders for every Qt program of the
    // user; here they store them for the test alone.
    test::QtSettingsApart qtSettings;
};

class TypedIntoFileDialogsOpen : public TypedIntoFileDialogsTest,
                                 public ::testing::WithParamInterface<int>
{
protected:
    // Lists beside the one typed whose names start as its name does, so
    // that the completion list shows while it is typed.
    QString writeListsNamed(const QString& folder, const QString& name)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const char* other : {"-early", "-late"})
            writeList(
                QDir(folder).filePath(name + QString::fromLatin1(other) + QStringLiteral(".svl")),
                QStringLiteral("Other Galaxy"));
        return writeList(QDir(folder).filePath(name + QStringLiteral(".svl")),
                         QStringLiteral("Typed Galaxy"));
    }

    void expectOpened(const QString& path)
    {
        EXPECT_TRUE(closedAfterTyping);
        ASSERT_EQ(main->mdiArea()->subWindowList().size(), 2);
        ObservingListWindow* opened = listWindowOf(path);
        ASSERT_NE(opened, nullptr) << path.toStdString() << " did not open";
        EXPECT_TRUE(gridTexts(*opened).contains(QStringLiteral("Typed Galaxy")));
        EXPECT_EQ(state.OpenListCount, 2);
    }
};

} // namespace

// File > Open (Ctrl+O): a list's whole path, from the root folder on, the
// completion list following it folder by folder.
TEST_P(TypedIntoFileDialogsOpen, AWholePathThenReturnOpensTheList)
{
    const QString path =
        writeListsNamed(dir.filePath(QStringLiteral("lists")), QStringLiteral("winter"));
    const auto user = typeIntoFileDialog(path, {QStringLiteral("Return")}, GetParam());
    runWith({QStringLiteral("ctrl+o")}, *user);
    ASSERT_NO_FATAL_FAILURE(expectTyped(typed, path));
    expectOpened(path);
}

// A bare name in the folder the dialog opens in, which the completion list
// still offers when Return comes: Return closes the list and opens the
// list file.
TEST_P(TypedIntoFileDialogsOpen, ABareNameThenReturnOpensTheList)
{
    const QString path = writeListsNamed(dir.path(), QStringLiteral("winter"));
    const QString name = QFileInfo(path).fileName();
    const auto user = typeIntoFileDialog(name, {QStringLiteral("Return")}, GetParam());
    runWith({QStringLiteral("ctrl+o")}, *user);
    ASSERT_NO_FATAL_FAILURE(expectTyped(typed, name));
    EXPECT_TRUE(typed.listOpenAtEnd) << "the completion list was closed when Return came";
    expectOpened(path);
}

// Esc with the completion list open closes the list alone; the next one
// closes the dialog, and nothing opens.
TEST_P(TypedIntoFileDialogsOpen, EscapeClosesTheCompletionListThenTheDialog)
{
    writeListsNamed(dir.path(), QStringLiteral("winter"));
    bool listClosedAlone = false;
    bool dialogClosed = false;
    test::WhenModal<QFileDialog> user([&](QFileDialog& dialog) {
        typed = typeName(dialog, QStringLiteral("winter"), GetParam());
        if (!typed.listOpenAtEnd) {
            dialog.reject();
            return;
        }
        pressAtPace({QStringLiteral("Escape")}, GetParam());
        QLineEdit* box = nameBox(dialog);
        listClosedAlone =
            QTest::qWaitFor([box] { return !box->completer()->popup()->isVisible(); }, 3000) &&
            dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
        dialogClosed = closedBy(dialog, {QStringLiteral("Escape")}, GetParam());
    });
    user.ready = takesTyping;
    user.giveUpAfter = kCommandMs;
    runWith({QStringLiteral("ctrl+o")}, user);
    ASSERT_NO_FATAL_FAILURE(expectTyped(typed, QStringLiteral("winter")));
    ASSERT_TRUE(typed.listOpenAtEnd) << "the completion list was not open for Esc";
    EXPECT_TRUE(listClosedAlone);
    EXPECT_TRUE(dialogClosed);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(state.OpenListCount, 1);
    EXPECT_TRUE(messages.messages.empty());
}

namespace {

class TypedIntoFileDialogsNewList : public TypedIntoFileDialogsTest,
                                    public ::testing::WithParamInterface<int>
{};

} // namespace

// File > New List (Ctrl+N): a name typed past those the completion list
// offers makes the list and opens it.
TEST_P(TypedIntoFileDialogsNewList, ANameThenReturnMakesTheList)
{
    for (const char* other : {"spring-early.svl", "spring-late.svl"})
        writeList(dir.filePath(QString::fromLatin1(other)), QStringLiteral("Other Galaxy"));
    const QString name = QStringLiteral("spring.svl");
    const QString path = dir.filePath(name);
    const auto user = typeIntoFileDialog(name, {QStringLiteral("Return")}, GetParam());
    runWith({QStringLiteral("ctrl+n")}, *user);
    ASSERT_NO_FATAL_FAILURE(expectTyped(typed, name));
    EXPECT_TRUE(closedAfterTyping);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(test::storedColumn(path, QStringLiteral("Name")).isEmpty());
    EXPECT_NE(listWindowOf(path), nullptr);
    EXPECT_TRUE(messages.messages.empty()) << messages.texts().join('|').toStdString();
}

namespace {

class TypedIntoFileDialogsPickers;

struct PickerCase
{
    const char* name;
    // The folder the dialog opens in.
    std::function<QString(TypedIntoFileDialogsPickers&)> folder;
    // The name typed and the files beside it whose names start as it does.
    const char* typed;
    QStringList others;
    // Writes a file of the folder: the typed one (typed true, for a
    // command that reads it) or one beside it.
    bool typedExists;
    std::function<void(const QString& path, bool typed)> write;
    // Opens the dialog as the program does, answering the windows on the
    // way, and lets the command run to its end: the keys to the main
    // window, and the windows answered.
    std::function<void(TypedIntoFileDialogsPickers&, test::WhenModal<QFileDialog>& typing,
                       int delayMs)>
        run;
    // What the command did with the file.
    std::function<void(TypedIntoFileDialogsPickers&, const QString& file)> check;
};

void PrintTo(const PickerCase& row, std::ostream* out)
{
    *out << row.name;
}

class TypedIntoFileDialogsPickers
    : public TypedIntoFileDialogsTest,
      public ::testing::WithParamInterface<std::tuple<PickerCase, int>>
{
public:
    using TypedIntoFileDialogsTest::dir;
    using TypedIntoFileDialogsTest::list;
    using TypedIntoFileDialogsTest::messages;
    using TypedIntoFileDialogsTest::runWith;
    using TypedIntoFileDialogsTest::state;

    // The import's question (the header line) answered with Enter, as a
    // user answers it, once the file dialog is done.
    void runImport(const QStringList& keys, test::WhenModal<QFileDialog>& typing, int delayMs)
    {
        test::WhenModal<CsvImportDialog> answer([&](CsvImportDialog& dialog) {
            answered =
                test::waitForKeys(dialog) && closedBy(dialog, {QStringLiteral("Return")}, delayMs);
        });
        answer.ready = [](CsvImportDialog& dialog) { return dialog.isActiveWindow(); };
        answer.giveUpAfter = kCommandMs;
        runWith(keys, typing);
        EXPECT_TRUE(answered) << "the import's question was not answered";
    }

    // The list window's Edit List, the editor's Filter, then the filter
    // dialog's button (its access key): afterwards the filter dialog and
    // the editor close.
    void runFilterDialog(const char* button, test::WhenModal<QFileDialog>& typing, int delayMs)
    {
        test::WhenModal<FilterDialog> filter([&](FilterDialog& dialog) {
            if (test::waitForKeys(dialog)) {
                pressAtPace({QString::fromLatin1(button)}, delayMs);
                typing.waitUntilDone(kCommandMs);
                const bool back = QTest::qWaitFor(
                    [&dialog] { return QApplication::activeModalWidget() == &dialog; }, 3000);
                if (back)
                    filterForm = dialog.form();
            }
            dialog.cancel();
        });
        filter.giveUpAfter = kCommandMs;
        test::WhenModal<EditList> editor([&](EditList& dialog) {
            if (test::waitForKeys(dialog)) {
                pressAtPace({QStringLiteral("alt+f")}, delayMs);
                filter.waitUntilDone(kCommandMs);
            }
            dialog.reject();
        });
        editor.giveUpAfter = kCommandMs;
        runWith({QStringLiteral("alt+e")}, typing);
        EXPECT_TRUE(filter.acted() && editor.acted()) << "the filter dialog never showed";
    }

    bool answered = false;
    std::optional<filter::FilterForm> filterForm;
};

QString dataFolder(TypedIntoFileDialogsPickers& t)
{
    return t.state.Setup.DataFolder;
}

QString listFolder(TypedIntoFileDialogsPickers& t)
{
    return t.dir.path();
}

void expectImportedIntoTheList(TypedIntoFileDialogsPickers& t, const QString&)
{
    EXPECT_EQ(t.messages.texts(), QStringList({"Import to current list is complete."}));
    const QStringList cells = gridTexts(*t.list);
    EXPECT_TRUE(cells.contains(QStringLiteral("Typed Object"))) << cells.join('|').toStdString();
    EXPECT_FALSE(cells.contains(QStringLiteral("Other Object")));
    EXPECT_TRUE(cells.contains(QStringLiteral("Pinwheel")));
}

bool sameForm(const filter::FilterForm& a, const filter::FilterForm& b)
{
    return a.checks == b.checks && a.boxes == b.boxes;
}

// Writes bytes: the typed file's, or its neighbours'.
std::function<void(const QString&, bool)> writing(const QByteArray& typed, const QByteArray& other)
{
    return [typed, other](const QString& path, bool isTyped) {
        writeFile(path, isTyped ? typed : other);
    };
}

// Filter settings files, the typed one's minimum altitude 35, the others'
// 10.
void writeFilterFile(const QString& path, bool typed)
{
    FilterSettings settings;
    settings.MinAlt = typed ? 35 : 10;
    settings.GalMin = 9.5f;
    EXPECT_FALSE(saveFilterSettings(path, settings));
}

const std::vector<PickerCase>& pickerCases()
{
    using T = TypedIntoFileDialogsPickers;
    using Typing = test::WhenModal<QFileDialog>;
    const auto csv =
        writing(kCsvHeader + csvObject("Typed Object"), kCsvHeader + csvObject("Other Object"));
    static const std::vector<PickerCase> cases = {
        {"TourFileIntoTheList",
         dataFolder,
         "tour.hct",
         {"tour-early.hct", "tour-late.hct"},
         true,
         writing(tourObject("Typed Object"), tourObject("Other Object")),
         [](T& t, Typing& typing, int) {
             t.runWith({QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("n")}, typing);
         },
         expectImportedIntoTheList},
        {"CsvIntoTheList",
         dataFolder,
         "galaxies.csv",
         {"galaxies-early.csv", "galaxies-late.csv"},
         true,
         csv,
         [](T& t, Typing& typing, int delayMs) {
             t.runImport({QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("c")},
                         typing, delayMs);
         },
         expectImportedIntoTheList},
        {"CsvIntoTheUserSuppliedList",
         dataFolder,
         "galaxies.csv",
         {"galaxies-early.csv", "galaxies-late.csv"},
         true,
         csv,
         [](T& t, Typing& typing, int delayMs) {
             t.runImport({QStringLiteral("alt+f"), QStringLiteral("i"), QStringLiteral("u")},
                         typing, delayMs);
         },
         [](T& t, const QString&) {
             EXPECT_EQ(t.messages.texts(),
                       QStringList({"Import to User Supplied List is complete."}));
             const QStringList names = userCatalogNames(userCatalogPath(t.state.Setup.DataFolder));
             EXPECT_EQ(names.size(), 4) << names.join('|').toStdString();
             EXPECT_EQ(names.value(3), QStringLiteral("Typed Object"));
         }},
        // File > Print to the PDF file printer, Enter in the print dialog;
        // the file dialog offers the list's name, which the typed one
        // replaces.
        {"PrintToPdfFile",
         listFolder,
         "season.pdf",
         {"season-early.pdf", "season-late.pdf"},
         false,
         writing({}, QByteArray("%PDF-1.4\n")),
         [](T& t, Typing& typing, int delayMs) {
             bool answered = false;
             test::WhenModal<PrintOptions> print([&](PrintOptions& dialog) {
                 answered = test::waitForKeys(dialog) &&
                            closedBy(dialog, {QStringLiteral("Return")}, delayMs);
             });
             print.ready = [](PrintOptions& dialog) { return dialog.isActiveWindow(); };
             print.giveUpAfter = kCommandMs;
             t.runWith({QStringLiteral("ctrl+p")}, typing);
             EXPECT_TRUE(answered) << "the print dialog was not answered";
         },
         [](T& t, const QString& file) {
             QFile pdf(file);
             ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
             EXPECT_EQ(pdf.read(5), QByteArray("%PDF-"));
             EXPECT_GT(pdf.size(), 1000);
             EXPECT_FALSE(QFileInfo::exists(t.dir.filePath(QStringLiteral("autumn.pdf"))));
             EXPECT_TRUE(t.messages.messages.empty()) << t.messages.texts().join('|').toStdString();
         }},
        // The filter dialog's Open: the typed file's settings fill the
        // dialog.
        {"FilterSettingsOpened",
         dataFolder,
         "deep.flt",
         {"deep-early.flt", "deep-late.flt"},
         true,
         writeFilterFile,
         [](T& t, Typing& typing, int delayMs) { t.runFilterDialog("alt+o", typing, delayMs); },
         [](T& t, const QString& file) {
             ASSERT_TRUE(t.filterForm);
             const Loaded<FilterSettings> read = readFilterSettings(file);
             ASSERT_FALSE(read.error);
             EXPECT_EQ(read.values.MinAlt, 35);
             EXPECT_TRUE(sameForm(*t.filterForm, filter::formOf(read.values)));
             EXPECT_TRUE(t.messages.messages.empty()) << t.messages.texts().join('|').toStdString();
         }},
        // Its Save As: the dialog's settings are written to the typed file.
        {"FilterSettingsSaved",
         dataFolder,
         "deep.flt",
         {"deep-early.flt", "deep-late.flt"},
         false,
         writeFilterFile,
         [](T& t, Typing& typing, int delayMs) { t.runFilterDialog("alt+s", typing, delayMs); },
         [](T& t, const QString& file) {
             ASSERT_TRUE(t.filterForm);
             const Loaded<FilterSettings> read = readFilterSettings(file);
             ASSERT_FALSE(read.error) << file.toStdString();
             EXPECT_TRUE(sameForm(*t.filterForm, filter::formOf(read.values)));
             EXPECT_TRUE(t.messages.messages.empty()) << t.messages.texts().join('|').toStdString();
         }},
    };
    return cases;
}

} // namespace

// Each picker with its file's name typed, the completion list offering the
// names beside it: the file is read or written.
TEST_P(TypedIntoFileDialogsPickers, TheTypedFileIsReadOrWritten)
{
    const auto& [row, delayMs] = GetParam();
    const QDir folder(row.folder(*this));
    ASSERT_TRUE(folder.exists());
    const QString file = folder.filePath(QString::fromLatin1(row.typed));
    for (const QString& other : row.others)
        ASSERT_NO_FATAL_FAILURE(row.write(folder.filePath(other), false));
    if (row.typedExists) {
        ASSERT_NO_FATAL_FAILURE(row.write(file, true));
    }
    state.PrinterName = kPdfPrinterName;
    const QString name = QString::fromLatin1(row.typed);
    const auto typing = typeIntoFileDialog(name, {QStringLiteral("Return")}, delayMs);
    row.run(*this, *typing, delayMs);
    ASSERT_NO_FATAL_FAILURE(expectTyped(typed, name));
    EXPECT_TRUE(closedAfterTyping);
    row.check(*this, file);
}

namespace {

std::string delayName(int delayMs)
{
    return "Delay" + std::to_string(delayMs) + "ms";
}

INSTANTIATE_TEST_SUITE_P(, TypedIntoFileDialogsOpen, ::testing::ValuesIn(kDelaysMs),
                         [](const auto& instance) { return delayName(instance.param); });
INSTANTIATE_TEST_SUITE_P(, TypedIntoFileDialogsNewList, ::testing::ValuesIn(kDelaysMs),
                         [](const auto& instance) { return delayName(instance.param); });
INSTANTIATE_TEST_SUITE_P(, TypedIntoFileDialogsPickers,
                         ::testing::Combine(::testing::ValuesIn(pickerCases()),
                                            ::testing::ValuesIn(kDelaysMs)),
                         [](const auto& instance) {
                             return std::string(std::get<0>(instance.param).name) + "_" +
                                    delayName(std::get<1>(instance.param));
                         });

} // namespace
