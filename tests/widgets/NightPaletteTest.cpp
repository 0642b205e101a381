#include "widgets/NightPalette.h"

#include <QApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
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

class NightPaletteTest : public ::testing::Test
{
protected:
    NightPaletteTest() : savedPalette(QApplication::palette())
    {
        // A desktop style and scheme of its own, to see both come back.
        QApplication::setStyle(QStringLiteral("Windows"));
        QPalette scheme = QApplication::palette();
        scheme.setColor(QPalette::Window, QColor(10, 200, 30));
        scheme.setColor(QPalette::Disabled, QPalette::Text, QColor(1, 2, 3));
        QApplication::setPalette(scheme);
    }
    ~NightPaletteTest() override
    {
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setPalette(savedPalette);
    }
    QPalette savedPalette;
};

TEST_F(NightPaletteTest, TwoTogglesRestoreEveryColourTheFirstChanged)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    const QPalette before = QApplication::palette();
    const QString styleBefore = QApplication::style()->name();
    QPushButton button(QStringLiteral("New"));
    button.setToolTip(QStringLiteral("New List"));
    const QPalette buttonBefore = button.palette();
    QMdiArea workspace;
    const QBrush workspaceBefore = workspace.background();

    NightPalette night(*app);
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
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_GT(differences(before, red).size(), 10);
    EXPECT_EQ(button.palette().color(QPalette::Button), QColor(127, 0, 0));
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_EQ(workspace.background().color(), QColor(0, 0, 0));

    EXPECT_FALSE(night.toggle());
    EXPECT_FALSE(night.isOn());
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
    EXPECT_EQ(QApplication::style()->name(), styleBefore);
    EXPECT_EQ(differences(buttonBefore, button.palette()), QStringList());
    EXPECT_EQ(button.toolTip(), QStringLiteral("New List"));
    EXPECT_EQ(workspace.background(), workspaceBefore);
}

TEST_F(NightPaletteTest, RestoreAtTheEndPutsTheSavedColoursBack)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QPalette before = QApplication::palette();
    NightPalette night(*app);
    night.restore(); // off: nothing to do
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
    night.toggle();
    night.restore();
    EXPECT_FALSE(night.isOn());
    EXPECT_EQ(differences(before, QApplication::palette()), QStringList());
}

} // namespace
} // namespace stelvane
