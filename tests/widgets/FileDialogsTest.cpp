// The list and filter file dialogs: the columns of their file list are shown
// whole or not at all, at the dialog's own size and at any other.
#include "widgets/FileDialogs.h"

#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

using namespace stelvane;

namespace {

constexpr int kName = 0;
constexpr int kDate = 3;

class FileDialogColumns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lists.isValid());
        ASSERT_TRUE(settings.isValid());
        // The dialog keeps its columns in the user's settings: these tests
        // keep theirs apart.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        for (const char* name : {"autumn.svl", "winter.svl", "a list with a longer name.svl"}) {
            QFile file(lists.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(12288, 'x'));
        }
    }

    // Opens the dialog as File > Open Existing List or New List does and,
    // once its list shows the three files with their sizes, runs check on
    // it and closes it.
    void whileOpen(QFileDialog::AcceptMode mode,
                   const std::function<void(QFileDialog&, QTreeView&)>& check)
    {
        bool checked = false;
        QElapsedTimer waited;
        waited.start();
        const auto loaded = [](const QTreeView& view) {
            const QAbstractItemModel* model = view.model();
            const QModelIndex root = view.rootIndex();
            bool filled = model->rowCount(root) == 3;
            for (int row = 0; filled && row < 3; ++row)
                filled = !model->index(row, 1, root).data().toString().isEmpty() &&
                         !model->index(row, kDate, root).data().toString().isEmpty();
            return filled;
        };
        const auto viewOf = [](QFileDialog& dialog) {
            return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        };
        test::WhenModal<QFileDialog> user([&](QFileDialog& dialog) {
            QTreeView* view = viewOf(dialog);
            if (view && loaded(*view)) {
                // What follows the loading (the refit, the sizes) has settled.
                QElapsedTimer settle;
                settle.start();
                while (settle.elapsed() < 150)
                    QApplication::processEvents();
                check(dialog, *view);
                checked = true;
            }
            dialog.reject();
        });
        user.ready = [&](QFileDialog& dialog) {
            const QTreeView* view = viewOf(dialog);
            return !view || loaded(*view) || waited.elapsed() > 10000;
        };
        const QString picked =
            pickFile(nullptr, mode, QStringLiteral("Open existing list..."), lists.path(),
                     QStringLiteral("Stelvane List Files (*.svl)"), QString());
        EXPECT_TRUE(picked.isEmpty());
        EXPECT_TRUE(checked) << "the dialog's list did not load";
    }

    static void resizeAndSettle(QFileDialog& dialog, int width)
    {
        dialog.resize(width, dialog.height());
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 150)
            QApplication::processEvents();
    }

    QTemporaryDir lists;
    QTemporaryDir settings;
};

// Every column shown is as wide as its caption and its widest value, the
// name at least as wide as its caption, and together they fit the list.
void expectShownWhole(const QTreeView& view)
{
    const QHeaderView* header = view.header();
    ASSERT_FALSE(header->isSectionHidden(kName));
    EXPECT_GE(header->sectionSize(kName), header->sectionSizeHint(kName));
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        SCOPED_TRACE(view.model()->headerData(column, Qt::Horizontal).toString().toStdString());
        total += header->sectionSize(column);
        if (column == kName)
            continue;
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
        const QAbstractItemView& rows = view;
        EXPECT_GE(header->sectionSize(column), rows.sizeHintForColumn(column));
    }
    EXPECT_LE(total, view.viewport()->width());
}

int hiddenColumns(const QTreeView& view)
{
    int hidden = 0;
    for (int column = 0; column < view.header()->count(); ++column)
        hidden += view.header()->isSectionHidden(column) ? 1 : 0;
    return hidden;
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
        EXPECT_TRUE(view.header()->isSectionHidden(kDate));
        expectShownWhole(view);
        // The header's menu shows the date left out; choosing it asks for
        // the column, which comes back as soon as there is room.
        QAction* date = view.header()->actions().value(kDate - 1);
        ASSERT_NE(date, nullptr);
        EXPECT_FALSE(date->isChecked());
        date->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(date->isChecked() == !view.header()->isSectionHidden(kDate));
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

// A column the user hides from the header's menu stays hidden, also in the
// next dialog; shown again, it is whole.
TEST_F(FileDialogColumns, AColumnTheUserHidStaysHidden)
{
    const auto typeChoice = [](const QTreeView& view) {
        return view.header()->actions().value(1); // the second detail column
    };
    whileOpen(QFileDialog::AcceptOpen, [&](QFileDialog& dialog, QTreeView& view) {
        QAction* type = typeChoice(view);
        ASSERT_NE(type, nullptr);
        type->trigger();
        resizeAndSettle(dialog, dialog.width() + 40);
        EXPECT_TRUE(view.header()->isSectionHidden(2));
        expectShownWhole(view);
    });
    whileOpen(QFileDialog::AcceptOpen, [&](QFileDialog&, QTreeView& view) {
        EXPECT_TRUE(view.header()->isSectionHidden(2));
        typeChoice(view)->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(view.header()->isSectionHidden(2));
        expectShownWhole(view);
    });
}

} // namespace
