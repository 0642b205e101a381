// The list and filter file dialogs: the columns of their file list are shown
// whole or not at all, at the dialog's own size and at any other; a scroll
// leaves them be, and what the user sets stays set.
#include "widgets/FileDialogs.h"

#include "support/FileDialogColumns.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QTest>

using namespace stelvane;
using namespace stelvane::test;

namespace {

class FileDialogColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* name : {"autumn.svl", "winter.svl", "a list with a longer name.svl"})
            lists.add(QString::fromLatin1(name), QByteArray(12288, 'x'));
    }

    // Opens the dialog as File > Open Existing List or New List does and,
    // once its list shows the files with their sizes, runs check on it and
    // closes it.
    void whileOpen(QFileDialog::AcceptMode mode,
                   const std::function<void(QFileDialog&, QTreeView&)>& check, int rows = 3)
    {
        const QString picked = whileFileDialogShows(rows, check, [&] {
            return pickFile(nullptr, mode, QStringLiteral("Open existing list..."), lists.path(),
                            QStringLiteral("Stelvane List Files (*.svl)"), QString());
        });
        EXPECT_TRUE(picked.isEmpty());
    }

    FileDialogFolder lists;
};

// Waits until the list shows rows entries of the folder it stands in.
bool waitForRows(const QTreeView& view, int rows)
{
    QElapsedTimer waited;
    waited.start();
    while (view.model()->rowCount(view.rootIndex()) != rows) {
        if (waited.elapsed() > 10000)
            return false;
        QApplication::processEvents();
    }
    settleDialog();
    return true;
}

// Drags the right boundary of a column by dx, as the user does with the
// mouse.
void dragBoundary(QTreeView& view, int column, int dx)
{
    QHeaderView* header = view.header();
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    QTest::mouseMove(header->viewport(), QPoint(edge, y));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(header->viewport(), QPoint(edge + dx * step / 4, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
    settleDialog();
}

TEST_F(FileDialogColumns, AtTheDialogsSizeSizeTypeAndDateShowWhole)
{
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        SCOPED_TRACE(mode == QFileDialog::AcceptOpen ? "Open Existing List" : "New List");
        whileOpen(mode, [](QFileDialog&, QTreeView& view) {
            EXPECT_EQ(view.header()->count(), 4);
            EXPECT_EQ(hiddenColumns(view), 0);
            expectShownWhole(view);
        });
    }
}

// Narrowed, the dialog leaves out the columns that no longer fit, the date
// first, and shows them again when widened. The next dialog shows them all.
TEST_F(FileDialogColumns, WhatDoesNotFitIsLeftOutUntilThereIsRoom)
{
    whileOpen(QFileDialog::AcceptOpen, [](QFileDialog& dialog, QTreeView& view) {
        const int full = dialog.width();
        resizeAndSettle(dialog, dialog.minimumSizeHint().width());
        ASSERT_LT(dialog.width(), full);
        EXPECT_GT(hiddenColumns(view), 0);
        EXPECT_TRUE(view.header()->isSectionHidden(kFileDate));
        expectShownWhole(view);
        // The header's menu ticks what shows.
        for (int column = kFileSize; column <= kFileDate; ++column)
            EXPECT_EQ(view.header()->actions().value(column - 1)->isChecked(),
                      !view.header()->isSectionHidden(column));
        resizeAndSettle(dialog, full);
        EXPECT_EQ(hiddenColumns(view), 0);
        expectShownWhole(view);
        resizeAndSettle(dialog, dialog.minimumSizeHint().width());
    });
    whileOpen(QFileDialog::AcceptOpen, [](QFileDialog&, QTreeView& view) {
        EXPECT_EQ(hiddenColumns(view), 0);
        expectShownWhole(view);
    });
}

// A column left out for want of room, chosen in the header's menu, shows
// whole at once: the name gives way to it, and the columns that showed
// stay. It stays shown at any size until the user hides it again.
TEST_F(FileDialogColumns, AColumnChosenInTheMenuShowsAndTheNameGivesWay)
{
    whileOpen(QFileDialog::AcceptOpen, [](QFileDialog& dialog, QTreeView& view) {
        const int full = dialog.width();
        resizeAndSettle(dialog, dialog.minimumSizeHint().width());
        ASSERT_TRUE(view.header()->isSectionHidden(kFileDate));
        const std::vector<int> before = columnWidths(view);
        QAction* date = view.header()->actions().value(kFileDate - 1);
        ASSERT_NE(date, nullptr);
        ASSERT_FALSE(date->isChecked());
        date->trigger();
        settleDialog();
        EXPECT_TRUE(date->isChecked());
        expectColumnWhole(view, kFileDate);
        EXPECT_LT(view.header()->sectionSize(kFileName), before[kFileName]);
        for (int column = kFileSize; column < kFileDate; ++column)
            EXPECT_EQ(view.header()->isSectionHidden(column), before[column] < 0) << column;
        // Another size keeps it.
        resizeAndSettle(dialog, dialog.width() + 10);
        expectColumnWhole(view, kFileDate);
        resizeAndSettle(dialog, full);
        EXPECT_EQ(hiddenColumns(view), 0);
        expectShownWhole(view);
        // Unticked, it is hidden, wherever there is room.
        date->trigger();
        settleDialog();
        EXPECT_TRUE(view.header()->isSectionHidden(kFileDate));
        EXPECT_FALSE(date->isChecked());
    });
}

// A column the user hides from the header's menu stays hidden, also in the
// next dialog; shown again, it is whole.
TEST_F(FileDialogColumns, AColumnTheUserHidStaysHidden)
{
    const auto typeChoice = [](const QTreeView& view) {
        return view.header()->actions().value(kFileType - 1);
    };
    whileOpen(QFileDialog::AcceptOpen, [&](QFileDialog& dialog, QTreeView& view) {
        QAction* type = typeChoice(view);
        ASSERT_NE(type, nullptr);
        type->trigger();
        resizeAndSettle(dialog, dialog.width() + 40);
        EXPECT_TRUE(view.header()->isSectionHidden(kFileType));
        expectShownWhole(view);
    });
    whileOpen(QFileDialog::AcceptOpen, [&](QFileDialog&, QTreeView& view) {
        EXPECT_TRUE(view.header()->isSectionHidden(kFileType));
        typeChoice(view)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(view.header()->isSectionHidden(kFileType));
        expectShownWhole(view);
    });
}

// The widths come from the rows the list measures, which in a long folder
// are the rows around those in view: the fit must not follow the scroll.
// The file next to last, far below the others, has the widest size and
// type (the list's measure from the bottom leaves out the last row).
TEST_F(FileDialogColumns, AScrollChangesNoWidth)
{
    constexpr int kMany = 1500;
    for (const QString& name : QDir(lists.path()).entryList(QDir::Files))
        ASSERT_TRUE(QDir(lists.path()).remove(name));
    for (int i = 0; i < kMany; ++i)
        lists.add(QStringLiteral("b%1.svl").arg(i, 4, 10, QLatin1Char('0')), QByteArray());
    lists.add(QStringLiteral("y.svl"), QByteArray(1234567, 'x'));
    lists.add(QStringLiteral("z.svl"), QByteArray());
    whileOpen(
        QFileDialog::AcceptOpen,
        [](QFileDialog&, QTreeView& view) {
            const auto measured = [&view] {
                const QAbstractItemView& rows = view;
                return std::vector<int>{rows.sizeHintForColumn(kFileSize),
                                        rows.sizeHintForColumn(kFileType)};
            };
            const std::vector<int> atTop = columnWidths(view);
            const std::vector<int> measuredAtTop = measured();

            QScrollBar* rows = view.verticalScrollBar();
            ASSERT_GT(rows->maximum(), 0);
            for (const int to : {rows->maximum() / 2, rows->maximum(), 0, rows->maximum()}) {
                rows->setValue(to);
                settleDialog();
                EXPECT_EQ(columnWidths(view), atTop) << "scrolled to " << to;
            }
            // Else this folder shows nothing.
            ASSERT_NE(measured(), measuredAtTop) << "the last rows measure as the first";
        },
        kMany + 2);
}

// A width the user drags stays when the folder's rows arrive and when the
// folder changes; the other columns are fitted as before.
TEST_F(FileDialogColumns, AWidthTheUserDraggedIsKept)
{
    QDir(lists.path()).mkdir(QStringLiteral("older"));
    lists.add(QStringLiteral("older/spring.svl"), QByteArray(5, 'x'));
    whileOpen(
        QFileDialog::AcceptOpen,
        [&](QFileDialog& dialog, QTreeView& view) {
            const int size = view.header()->sectionSize(kFileSize);
            dragBoundary(view, kFileSize, 40);
            ASSERT_EQ(view.header()->sectionSize(kFileSize), size + 40);
            const int type = view.header()->sectionSize(kFileType);

            // Rows arrive: a file is written into the folder.
            lists.add(QStringLiteral("later.svl"), QByteArray(100, 'x'));
            ASSERT_TRUE(waitForRows(view, 5));
            EXPECT_EQ(view.header()->sectionSize(kFileSize), size + 40);
            EXPECT_EQ(view.header()->sectionSize(kFileType), type);

            // Another folder, and back.
            dialog.setDirectory(lists.folder.filePath(QStringLiteral("older")));
            ASSERT_TRUE(waitForRows(view, 1));
            EXPECT_EQ(view.header()->sectionSize(kFileSize), size + 40);
            dialog.setDirectory(lists.path());
            ASSERT_TRUE(waitForRows(view, 5));
            EXPECT_EQ(view.header()->sectionSize(kFileSize), size + 40);

            // So does a resize; the name takes what is left.
            resizeAndSettle(dialog, dialog.width() + 30);
            EXPECT_EQ(view.header()->sectionSize(kFileSize), size + 40);
            expectColumnWhole(view, kFileDate);
        },
        4);
}

} // namespace
