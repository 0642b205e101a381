// A box centred over a window near the edge of the screen, or partly off
// it, opens whole on the screen; one larger than the screen keeps its top
// left corner (and so its title bar) on it.
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

struct OwnerCase
{
    const char* name;
    // Where the owner stands, as a share of the screen's size from its top
    // left corner (beyond 1 off the screen).
    double x;
    double y;
    // The box's size as a share of the screen's.
    double width;
    double height;
};

void PrintTo(const OwnerCase& row, std::ostream* out)
{
    *out << row.name;
}

class BoxOverItsOwner : public ::testing::TestWithParam<OwnerCase>
{};

TEST_P(BoxOverItsOwner, StaysOnTheScreen)
{
    const OwnerCase& row = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.resize(200, 150);
    owner.move(area.left() + static_cast<int>(row.x * area.width()),
               area.top() + static_cast<int>(row.y * area.height()));
    owner.show();
    QDialog box(&owner);
    box.setFixedSize(static_cast<int>(row.width * area.width()),
                     static_cast<int>(row.height * area.height()));
    centreOverOwner(box);
    const QRect placed = box.geometry();
    if (placed.width() <= area.width() && placed.height() <= area.height()) {
        EXPECT_TRUE(area.contains(placed)) << placed.x() << "," << placed.y();
    } else {
        // The window itself stands inside its frame's top left border.
        EXPECT_LE((placed.topLeft() - area.topLeft()).manhattanLength(), 40);
        EXPECT_TRUE(area.contains(placed.topLeft()));
    }
}

const OwnerCase kOwners[] = {
    {"InTheMiddle", 0.4, 0.4, 0.3, 0.3},       {"AtTheRightEdge", 0.95, 0.4, 0.3, 0.3},
    {"AtTheBottomEdge", 0.4, 0.95, 0.3, 0.3},  {"PartlyOffTheTopLeft", -0.1, -0.1, 0.3, 0.3},
    {"OffTheBottomRight", 1.2, 1.2, 0.3, 0.3}, {"BoxLargerThanTheScreen", 0.5, 0.5, 1.2, 1.2},
};

INSTANTIATE_TEST_SUITE_P(Owners, BoxOverItsOwner, ::testing::ValuesIn(kOwners),
                         [](const auto& row) { return std::string(row.param.name); });

// Centred over an owner in the middle, the box's middle is the owner's.
TEST(BoxOverItsOwner, StandsOnTheOwnersMiddle)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(QRect(area.center() - QPoint(150, 100), QSize(300, 200)));
    owner.show();
    QDialog box(&owner);
    box.setFixedSize(120, 80);
    centreOverOwner(box);
    EXPECT_LE((box.geometry().center() - owner.geometry().center()).manhattanLength(), 2);
}

} // namespace
