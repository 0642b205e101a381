#include "widgets/FileDialogs.h"

#include "platform/WindowPlace.h"

#include <QAction>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <array>

namespace stelvane {

namespace {

// The detail columns of the file list (size, type, date) come at widths taken
// from sample texts, narrower than their captions and values in the dialog's
// font, so they showed cut. Each is given the width of its caption and of its
// widest value; the name takes the rest. What does not fit beside a name of
// the caption's width is left out, the rightmost column first, and shown
// again when room comes back.
//
// The columns are fitted when the list's room or its rows change: the
// dialog opens or is resized, the folder changes, the folder's rows and
// their details arrive. A scroll changes nothing, so widths stay put while
// the user scrolls. A width the user drags is kept from then on, and a
// column the user asks for in the header's menu is shown even where it
// does not fit: the name gives way to it. A column the user hid stays
// hidden, and only the user's choice is what the dialog remembers.
class FileColumnFit : public QObject
{
public:
    FileColumnFit(QFileDialog& dialog, QTreeView& view)
        : QObject(&dialog), m_view(view), m_header(*view.header())
    {
        m_refit.setSingleShot(true);
        m_refit.setInterval(0);
        connect(&m_refit, &QTimer::timeout, this, &FileColumnFit::fit);
        for (int column = 1; column < kColumns; ++column)
            m_userHidden[column] = m_header.isSectionHidden(column);
        // The header's menu shows or hides a column: that is the user's choice.
        m_choices = m_header.actions();
        for (int i = 0; i < m_choices.size() && i + 1 < kColumns; ++i)
            connect(m_choices[i], &QAction::triggered, this, [this, i](bool shown) {
                m_userHidden[i + 1] = !shown;
                m_asked[i + 1] = shown;
                fit();
            });
        connect(&m_header, &QHeaderView::sectionResized, this, &FileColumnFit::noteUserWidth);

        QAbstractItemModel* model = view.model();
        const auto later = [this] { m_refit.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        if (auto* files = qobject_cast<QFileSystemModel*>(model))
            connect(files, &QFileSystemModel::directoryLoaded, this, later);
        connect(&dialog, &QFileDialog::directoryEntered, this, later);
        connect(&dialog, &QDialog::finished, this, &FileColumnFit::showUserChoice);
        view.viewport()->installEventFilter(this);
        m_header.viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.viewport() && event->type() == QEvent::Resize)
            m_refit.start();
        if (watched == m_header.viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A double click on a boundary fits that column to its
                // values: the user's choice too.
                m_dragged = handleAt(static_cast<QMouseEvent*>(event)->position().toPoint().x());
                break;
            case QEvent::MouseButtonRelease:
                m_dragged = -1;
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    static constexpr int kColumns = 4; // name, size, type, date

    // The column whose right boundary lies under x, as the header finds the
    // boundary it resizes; -1 when x is on no boundary.
    int handleAt(int x) const
    {
        const int visual = m_header.visualIndexAt(x);
        if (visual < 0)
            return -1;
        const int logical = m_header.logicalIndex(visual);
        const int start = m_header.sectionViewportPosition(logical);
        const int grip =
            m_header.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &m_header);
        if (x > start + m_header.sectionSize(logical) - grip)
            return logical;
        if (x < start + grip)
            for (int before = visual - 1; before >= 0; --before)
                if (!m_header.isSectionHidden(m_header.logicalIndex(before)))
                    return m_header.logicalIndex(before);
        return -1;
    }

    // Only the column the user holds by its boundary: the header stretches
    // its last column on its own meanwhile.
    void noteUserWidth(int column, int, int width)
    {
        if (!m_fitting && column == m_dragged && column >= 0 && column < kColumns)
            m_userWidth[column] = width;
    }

    int wholeWidth(int column) const
    {
        // QTreeView's own measure of the rows, public through the base class.
        const QAbstractItemView& rows = m_view;
        return std::max(m_header.sectionSizeHint(column), rows.sizeHintForColumn(column));
    }

    void fit()
    {
        if (m_closed || m_header.count() < kColumns)
            return;
        m_fitting = true;
        const int room = m_view.viewport()->width();
        const int nameLeast = m_userWidth[0] > 0 ? m_userWidth[0] : m_header.sectionSizeHint(0);
        std::array<int, kColumns> width{};
        std::array<bool, kColumns> shown{};
        // What the columns the user asked for take comes out of the name.
        int asked = 0;
        int used = nameLeast;
        for (int column = 1; column < kColumns; ++column) {
            shown[column] = !m_userHidden[column];
            width[column] = m_userWidth[column] > 0 ? m_userWidth[column] : wholeWidth(column);
            if (shown[column])
                (m_asked[column] ? asked : used) += width[column];
        }
        // Left out from the right, as the columns stand on the screen.
        while (used > room) {
            int rightmost = -1;
            for (int column = 1; column < kColumns; ++column)
                if (shown[column] && !m_asked[column] &&
                    (rightmost < 0 ||
                     m_header.visualIndex(column) > m_header.visualIndex(rightmost)))
                    rightmost = column;
            if (rightmost < 0)
                break;
            shown[rightmost] = false;
            used -= width[rightmost];
        }
        for (int column = 1; column < kColumns; ++column) {
            m_header.setSectionHidden(column, !shown[column]);
            // The menu ticks what shows, so that a click on a column left
            // out asks for it rather than hiding it.
            if (column - 1 < m_choices.size())
                m_choices[column - 1]->setChecked(shown[column]);
            if (shown[column])
                m_header.resizeSection(column, width[column]);
        }
        // The name takes the rest; for a column asked for, less than its
        // caption.
        const int least = asked > 0 ? m_header.minimumSectionSize() : nameLeast;
        const int rest = room - (used - nameLeast) - asked;
        m_header.resizeSection(0, m_userWidth[0] > 0 ? m_userWidth[0] : std::max(least, rest));
        m_fitting = false;
    }

    // The dialog keeps its columns for the next one: the user's choice, not
    // what this size left out.
    void showUserChoice()
    {
        m_closed = true;
        m_refit.stop();
        m_view.viewport()->removeEventFilter(this);
        m_header.viewport()->removeEventFilter(this);
        for (int column = 1; column < kColumns && column < m_header.count(); ++column) {
            m_header.setSectionHidden(column, m_userHidden[column]);
            if (column - 1 < m_choices.size())
                m_choices[column - 1]->setChecked(!m_userHidden[column]);
        }
    }

    QTreeView& m_view;
    QHeaderView& m_header;
    QList<QAction*> m_choices; // the header menu's, one a detail column
    QTimer m_refit;
    std::array<bool, kColumns> m_userHidden{};
    std::array<bool, kColumns> m_asked{};    // shown from the menu, room or not
    std::array<int, kColumns> m_userWidth{}; // dragged by the user; 0: none
    int m_dragged = -1;                      // the column held by its boundary
    bool m_fitting = false;
    bool m_closed = false;
};

} // namespace

void fitFileColumns(QFileDialog& dialog)
{
    // Only Qt's own dialog has the file list; a dialog of the desktop lays
    // out its own.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        view && view->header() && view->model())
        new FileColumnFit(dialog, *view);
}

QString pickFile(QWidget* owner, QFileDialog::AcceptMode mode, const QString& caption,
                 const QString& folder, const QString& filter, const QString& remembered)
{
    QFileDialog dialog(owner, caption, folder, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!remembered.isEmpty())
        dialog.selectFile(remembered);
    fitFileColumns(dialog);
    centreOverOwner(dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace stelvane
