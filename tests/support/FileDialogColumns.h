#pragma once

#include "support/QtSettingsApart.h"
#include "support/WhenModal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

// The columns of a file dialog's list, as the user sees them: which show,
// and whether each shows its caption and values whole.
namespace stelvane::test {

constexpr int kFileName = 0;
constexpr int kFileSize = 1;
constexpr int kFileType = 2;
constexpr int kFileDate = 3;

// A folder of files for a dialog to list, and the dialogs' remembered
// columns kept apart from the user's.
class FileDialogFolder
{
public:
    FileDialogFolder() { EXPECT_TRUE(folder.isValid()); }

    QString add(const QString& name, const QByteArray& contents) const
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return file.fileName();
    }

    QString path() const { return folder.path(); }

    QTemporaryDir folder;
    QtSettingsApart settings;
};

// Lets what a file dialog does after an event (its refit, the sizes it
// reads) run, busy rather than sleeping, as the dialog runs its own loop.
inline void settleDialog(int ms = 150)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QApplication::processEvents();
}

// Runs check on the file dialog that open shows, once its list holds rows
// files with their sizes and dates and what follows has settled, then
// closes it. Returns what open returned.
inline QString whileFileDialogShows(int rows,
                                    const std::function<void(QFileDialog&, QTreeView&)>& check,
                                    const std::function<QString()>& open)
{
    bool checked = false;
    QElapsedTimer waited;
    waited.start();
    const auto viewOf = [](QFileDialog& dialog) {
        return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    };
    const auto loaded = [rows](const QTreeView& view) {
        const auto* model = qobject_cast<const QFileSystemModel*>(view.model());
        if (!model)
            return false;
        const QModelIndex root = view.rootIndex();
        bool filled = model->rowCount(root) == rows;
        // A folder has no size.
        for (int row = 0; filled && row < rows; ++row)
            filled = (model->isDir(model->index(row, kFileName, root)) ||
                      !model->index(row, kFileSize, root).data().toString().isEmpty()) &&
                     !model->index(row, kFileDate, root).data().toString().isEmpty();
        return filled;
    };
    WhenModal<QFileDialog> user([&](QFileDialog& dialog) {
        if (QTreeView* view = viewOf(dialog); view && loaded(*view)) {
            settleDialog();
            check(dialog, *view);
            checked = true;
        }
        dialog.reject();
    });
    user.giveUpAfter = 30000;
    user.ready = [&](QFileDialog& dialog) {
        const QTreeView* view = viewOf(dialog);
        return !view || loaded(*view) || waited.elapsed() > 30000;
    };
    const QString picked = open();
    EXPECT_TRUE(checked) << "the dialog's list did not load";
    return picked;
}

inline void resizeAndSettle(QFileDialog& dialog, int width)
{
    dialog.resize(width, dialog.height());
    settleDialog();
}

inline std::vector<int> columnWidths(const QTreeView& view)
{
    std::vector<int> widths;
    for (int column = 0; column < view.header()->count(); ++column)
        widths.push_back(
            view.header()->isSectionHidden(column) ? -1 : view.header()->sectionSize(column));
    return widths;
}

inline int hiddenColumns(const QTreeView& view)
{
    int hidden = 0;
    for (int column = 0; column < view.header()->count(); ++column)
        hidden += view.header()->isSectionHidden(column) ? 1 : 0;
    return hidden;
}

// The detail column shows its caption and its widest value whole.
inline void expectColumnWhole(const QTreeView& view, int column)
{
    const QHeaderView* header = view.header();
    SCOPED_TRACE(view.model()->headerData(column, Qt::Horizontal).toString().toStdString());
    ASSERT_FALSE(header->isSectionHidden(column));
    EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column));
    const QAbstractItemView& rows = view;
    EXPECT_GE(header->sectionSize(column), rows.sizeHintForColumn(column));
}

// Every column shown is as wide as its caption and its widest value, the
// name at least as wide as its caption, and together they fit the list.
inline void expectShownWhole(const QTreeView& view)
{
    const QHeaderView* header = view.header();
    ASSERT_FALSE(header->isSectionHidden(kFileName));
    EXPECT_GE(header->sectionSize(kFileName), header->sectionSizeHint(kFileName));
    int total = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        total += header->sectionSize(column);
        if (column != kFileName)
            expectColumnWhole(view, column);
    }
    EXPECT_LE(total, view.viewport()->width());
}

} // namespace stelvane::test
