#include "widgets/NightPalette.h"

#include "support/ScreenGrab.h"
#include "widgets/HelpWindow.h"
#include "widgets/ProgramStyle.h"
#include "widgets/ReadOnlyGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace stelvane {
namespace {

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

// Every colour of every group and role that differs between two palettes.
QStringList differences(const QPalette& a, const QPalette& b)
{
    QStringList out;
    for (QPalette::ColorGroup group : kGroups)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto role = static_cast<QPalette::ColorRole>(r);
            if (a.color(group, role) != b.color(group, role))
                out << QStringLiteral("group %1 role %2: %3 / %4")
                           .arg(group)
                           .arg(r)
                           .arg(a.color(group, role).name(), b.color(group, role).name());
        }
    return out;
}

// The colours in which a document draws its links, each once.
QStringList linkColours(const QTextDocument& document)
{
    QStringList colours;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.anchorHref().isEmpty() &&
                !colours.contains(format.foreground().color().name()))
                colours << format.foreground().color().name();
        }
    return colours;
}

class NightPaletteTest : public ::testing::Test
{
protected:
    NightPaletteTest() : savedPalette(QApplication::palette())
    {
        // A desktop scheme of its own, to see it come back.
        QPalette scheme = QApplication::palette();
        scheme.setColor(QPalette::Window, QColor(10, 200, 30));
        scheme.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
        QApplication::setPalette(scheme);
    }
    ~NightPaletteTest() override { QApplication::setPalette(savedPalette); }
    QPalette savedPalette;
};

TEST_F(NightPaletteTest, TwoTogglesRestoreEveryColourTheFirstChanged)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    QPushButton button(QStringLiteral("New"));
    button.setToolTip(QStringLiteral("New List"));
    QMdiArea workspace;
    const QBrush workspaceBefore = workspace.background();

    // Made at start-up, it puts in the program's style for the whole run.
    NightPalette night(*app);
    const QStyle* const style = QApplication::style();
    ASSERT_NE(qobject_cast<const ProgramStyle*>(style), nullptr);
    const QPalette before = QApplication::palette();
    const QPalette buttonBefore = button.palette();
    night.addToolButton(&button);
    night.addWorkspace(&workspace);
    EXPECT_FALSE(night.isOn());

    EXPECT_TRUE(night.toggle());
    EXPECT_TRUE(night.isOn());
    const QPalette red = QApplication::palette();
    EXPECT_EQ(red.color(QPalette::Active, QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(red.color(QPalette::Active, QPalette::Base), QColor(128, 0, 0));
    EXPECT_EQ(red.color(QPalette::Active, QPalette::HighlightedText), QColor(255, 0, 0));
    EXPECT_EQ(red.color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    // Fusion, which draws every control from the palette, switched to its
    // night drawing; the style itself stays.
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_TRUE(qobject_cast<const ProgramStyle*>(style)->isNight());
    EXPECT_EQ(qobject_cast<const QProxyStyle*>(style)->baseStyle()->name().toLower(),
              QStringLiteral("fusion"));
    EXPECT_GT(differences(before, red).size(), 10);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(127, 0, 0));
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_EQ(workspace.background().color(), QColor(0, 0, 0));

    EXPECT_FALSE(night.toggle());
    EXPECT_FALSE(night.isOn());
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
    EXPECT_EQ(QApplication::style(), style);
    EXPECT_FALSE(qobject_cast<const ProgramStyle*>(style)->isNight());
    EXPECT_EQ(differences(buttonBefore, button.palette()), QStringList());
    EXPECT_EQ(button.toolTip(), QStringLiteral("New List"));
    EXPECT_EQ(workspace.background(), workspaceBefore);
}

TEST_F(NightPaletteTest, RestoreAtTheEndPutsTheSavedColoursBack)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    NightPalette night(*app);
    const QPalette before = QApplication::palette();
    night.restore(); // off: nothing to do
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
    night.toggle();
    night.restore();
    EXPECT_FALSE(night.isOn());
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
}

// The help page's links take the palette's link colour: red while the night
// palette is on, the desktop's again after, also in a help window that was
// open before the switch.
TEST_F(NightPaletteTest, HelpLinksFollowThePalette)
{
    HelpWindow help;
    ASSERT_TRUE(help.openPage(QStringLiteral(STELVANE_SOURCE_DIR "/data/help.htm")));
    QScrollBar* scroll = help.browser()->verticalScrollBar();
    help.resize(500, 300);
    help.show();
    scroll->setValue(scroll->maximum() / 2);
    const int readingAt = scroll->value();
    ASSERT_GT(readingAt, 0);

    const QColor desktopLink = QApplication::palette().link().color();
    NightPalette night(*qApp);
    const struct
    {
        const char* state;
        QColor link;
    } steps[] = {
        {"on", NightPalette::redPalette(QApplication::palette()).link().color()},
        {"off", desktopLink},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.state);
        night.toggle();
        QApplication::processEvents();
        const QStringList colours = linkColours(*help.browser()->document());
        ASSERT_FALSE(colours.isEmpty());
        EXPECT_EQ(colours, QStringList(step.link.name()));
        EXPECT_EQ(scroll->value(), readingAt) << "the page stays where it was read";
    }
}

// The keyboard focus can be seen on every kind of control, in the day colours
// and in the red ones: a control with the focus looks clearly unlike itself
// without it.
TEST_F(NightPaletteTest, TheKeyboardFocusShowsInBothPalettes)
{
    NightPalette night(*qApp);
    const QPalette day = QApplication::palette();

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"));
    auto* button = new QPushButton(QStringLiteral("&GoTo"));
    auto* box = new QLineEdit(QStringLiteral("12"));
    box->setReadOnly(true); // a locked box shows no cursor
    auto* check = new QCheckBox(QStringLiteral("Names"));
    auto* grid = new ReadOnlyGrid;
    QStandardItemModel model(3, 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("M%1").arg(row + 1)));
    grid->setModel(&model);
    grid->setCurrentIndex(model.index(1, 0));
    for (QWidget* w :
         {static_cast<QWidget*>(elsewhere), static_cast<QWidget*>(button),
          static_cast<QWidget*>(box), static_cast<QWidget*>(check), static_cast<QWidget*>(grid)})
        layout->addWidget(w);
    window.resize(600, 150);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // As after a Tab: the focus was moved by the keys.
    window.setAttribute(Qt::WA_KeyboardFocusChange);

    const struct
    {
        const char* control;
        QWidget* widget;
        std::function<QImage()> picture;
    } controls[] = {
        {"button", button, [button] { return button->grab().toImage(); }},
        {"locked box", box, [box] { return box->grab().toImage(); }},
        {"check box", check, [check] { return check->grab().toImage(); }},
        {"grid", grid,
         [grid, &model] {
             return grid->viewport()->grab(grid->visualRect(model.index(1, 0))).toImage();
         }},
    };
    for (bool red : {false, true}) {
        SCOPED_TRACE(red ? "night" : "day");
        if (red) {
            ASSERT_TRUE(night.toggle());
            QApplication::processEvents(); // the windows take the new colours
        }
        for (const auto& c : controls) {
            SCOPED_TRACE(c.control);
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage plain = c.picture();
            c.widget->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(c.widget->hasFocus());
            const QImage focused = c.picture();
            EXPECT_GE(test::clearlyDifferent(plain, focused), 20);
        }
    }
    // The red scheme's colours stay those of the scheme.
    EXPECT_EQ(differences(NightPalette::redPalette(day), QApplication::palette()), QStringList());
    night.toggle();
    EXPECT_EQ(differences(day, QApplication::palette()), QStringList());
}

// The default button, which Enter presses, is marked in both palettes: it
// looks clearly unlike the same button when it is not the default.
TEST_F(NightPaletteTest, TheDefaultButtonIsMarkedInBothPalettes)
{
    NightPalette night(*qApp);
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* search = new QLineEdit;
    auto* findFirst = new QPushButton(QStringLiteral("Find First"));
    findFirst->setAutoDefault(false);
    layout->addWidget(search);
    layout->addWidget(findFirst);
    window.show();
    search->setFocus(); // the search box, as on the editor's pages
    for (bool red : {false, true}) {
        SCOPED_TRACE(red ? "night" : "day");
        if (red != night.isOn())
            night.toggle();
        QApplication::processEvents();
        findFirst->setDefault(false);
        const QImage plain = test::rendered(findFirst);
        findFirst->setDefault(true);
        const QImage marked = test::rendered(findFirst);
        EXPECT_GE(test::clearlyDifferent(plain, marked), 40);
    }
    night.toggle();
}

} // namespace
} // namespace stelvane
