// The boxes of the filter dialog, the user-catalog editor and its search
// window select their text when they receive the focus, each by its own
// rule, but not when the focus only comes back from the box's right-click
// menu: the user goes on typing where the caret was. Run offscreen by CTest
// and once more under a real X server with a window manager, where the
// menu is a real pop-up window.
#include "platform/SelectOnFocus.h"

#include "core/UserFiles.h"
#include "filter/EditUserList.h"
#include "filter/FilterDialog.h"
#include "filter/SearchUser.h"
#include "support/RecordingMessenger.h"
#include "support/UserCatalogFixture.h"
#include "support/WindowManager.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

// Box texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace stelvane {
namespace {

class BoxFocusTest : public test::UserCatalogFixture
{
public:
    BoxFocusTest() { state.Setup.DataFolder = dataFolder(); }

    EditUserList* userCatalogEditor()
    {
        writeObjects(3);
        auto catalog = openUserCatalog(catalogPath());
        EXPECT_TRUE(catalog.ok());
        if (!catalog.ok())
            return nullptr;
        editor = std::make_unique<EditUserList>(catalog.value(), state, messages);
        editor->show();
        return editor.get();
    }

    ~BoxFocusTest() override
    {
        // The search window over the editor closes first.
        window.reset();
        editor.reset();
    }

    QString filterIni() const { return dir.filePath(QStringLiteral("Filter.ini")); }

    ProgramState state;
    test::RecordingMessenger messages;
    std::unique_ptr<EditUserList> editor;
    std::unique_ptr<QWidget> window;
};

struct BoxCase
{
    const char* name;
    // Opens the window (kept in the fixture) and returns the box.
    std::function<QLineEdit*(BoxFocusTest&)> open;
    FocusSelection selection;
};

void PrintTo(const BoxCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::vector<BoxCase>& boxCases()
{
    using T = BoxFocusTest;
    static const std::vector<BoxCase> cases = {
        {"FilterDialog",
         [](T& t) {
             t.window = std::make_unique<FilterDialog>(t.state, t.filterIni(), t.messages);
             t.window->show();
             return t.window->findChild<QLineEdit*>(QStringLiteral("txtGalMax"));
         },
         FocusSelection::WholeText},
        {"UserCatalogEditor",
         [](T& t) -> QLineEdit* {
             EditUserList* editor = t.userCatalogEditor();
             return editor ? editor->field(userobjects::Name) : nullptr;
         },
         FocusSelection::FirstHundred},
        {"UserCatalogSearch",
         [](T& t) -> QLineEdit* {
             EditUserList* editor = t.userCatalogEditor();
             if (!editor)
                 return nullptr;
             t.window = std::make_unique<SearchUser>(editor->editor(), t.state, t.messages, editor);
             t.window->show();
             return t.window->findChild<QLineEdit*>(QStringLiteral("txtSearchString"));
         },
         FocusSelection::FirstHundred},
    };
    return cases;
}

bool activate(QWidget* window)
{
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Qt's word alone: the X server may not send the window the keys yet.
    return QTest::qWaitForWindowActive(window) &&
           (!test::underWindowManager() || test::waitForKeys(*window));
}

void typeKeys(QLineEdit* box, const QString& text)
{
    if (test::underWindowManager())
        test::typeText(text);
    else
        QTest::keyClicks(box, text);
}

class BoxFocus : public BoxFocusTest, public ::testing::WithParamInterface<BoxCase>
{};

TEST_P(BoxFocus, TheBoxSelectsItsTextWhenTheFocusComesIn)
{
    QLineEdit* box = GetParam().open(*this);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(activate(box->window()));
    box->setText(QString(150, u'7'));
    box->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    const int whole = static_cast<int>(box->text().size());
    EXPECT_EQ(box->selectionStart(), 0);
    EXPECT_EQ(box->selectedText().size(),
              GetParam().selection == FocusSelection::WholeText ? whole : std::min(whole, 100));
}

TEST_P(BoxFocus, AfterTheRightClickMenuTypingGoesOnWhereTheCaretWas)
{
    QLineEdit* box = GetParam().open(*this);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(activate(box->window()));
    box->clear();
    box->setFocus(Qt::TabFocusReason);
    QTest::qWait(50);
    typeKeys(box, QStringLiteral("Her"));
    ASSERT_EQ(box->text(), QStringLiteral("Her"));

    // The box's own menu, by the right button; Esc closes it.
    if (test::underWindowManager()) {
        test::clickAt(box, box->rect().center(), 3);
    } else {
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, box->rect().center(),
                                    box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &menuAsked);
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    if (test::underWindowManager())
        test::pressKeys({QStringLiteral("Escape")});
    else
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }, 2000));
    QTest::qWait(50);

    typeKeys(box, QStringLiteral("z"));
    EXPECT_EQ(box->text(), QStringLiteral("Herz"));
}

INSTANTIATE_TEST_SUITE_P(ThreeWindows, BoxFocus, ::testing::ValuesIn(boxCases()),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace stelvane
