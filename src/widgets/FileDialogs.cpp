#include "widgets/FileDialogs.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <array>

namespace stelvane {

namespace {

// The detail columns of the file list (size, type, date) come at widths taken
// from sample texts, narrower than their captions and values in the dialog's
// font, so they showed cut. Each is given the width of its caption and of its
// widest value in view; the name takes the rest. What does not fit beside a
// name of the caption's width is left out, the rightmost column first, and
// shown again when room comes back. A column the user hid stays hidden, and
// only the user's choice is what the dialog remembers.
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
                fit();
            });

        QAbstractItemModel* model = view.model();
        const auto later = [this] { m_refit.start(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::layoutChanged, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, later);
        connect(&dialog, &QFileDialog::directoryEntered, this, later);
        connect(&dialog, &QDialog::finished, this, &FileColumnFit::showUserChoice);
        view.viewport()->installEventFilter(this);
        fit();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.viewport() && event->type() == QEvent::Resize)
            m_refit.start();
        return false;
    }

private:
    static constexpr int kColumns = 4; // name, size, type, date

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
        const int room = m_view.viewport()->width();
        const int nameLeast = m_header.sectionSizeHint(0);
        std::array<int, kColumns> width{};
        std::array<bool, kColumns> shown{};
        int used = nameLeast;
        for (int column = 1; column < kColumns; ++column) {
            shown[column] = !m_userHidden[column];
            width[column] = wholeWidth(column);
            if (shown[column])
                used += width[column];
        }
        // Left out from the right, as the columns stand on the screen.
        while (used > room) {
            int rightmost = -1;
            for (int column = 1; column < kColumns; ++column)
                if (shown[column] && (rightmost < 0 || m_header.visualIndex(column) >
                                                           m_header.visualIndex(rightmost)))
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
        m_header.resizeSection(0, std::max(nameLeast, room - (used - nameLeast)));
    }

    // The dialog keeps its columns for the next one: the user's choice, not
    // what this size left out.
    void showUserChoice()
    {
        m_closed = true;
        m_refit.stop();
        m_view.viewport()->removeEventFilter(this);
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
    bool m_closed = false;
};

} // namespace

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
    // Only Qt's own dialog has the file list; a dialog of the desktop lays
    // out its own.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        view && view->header() && view->model())
        new FileColumnFit(dialog, *view);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace stelvane
