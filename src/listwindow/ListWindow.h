#pragma once

#include "platform/AppError.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLineEdit;
class QTableView;
class QTimer;

namespace stelvane {

class RecordSet;

// Either layout of the observing list window, as the list editor, printing,
// export and import reach the current list.
class ListWindow
{
public:
    virtual ~ListWindow() = default;

    // Full path of the list file.
    virtual QString txtDataSource() const = 0;
    // The file's name with its extension.
    virtual QString txtStelvaneTitle() const = 0;
    // "Objects - " and the title.
    virtual QString caption() const = 0;
    // Repaints the window.
    virtual void refresh() = 0;
    // The 60-second altitude timer; callers that work on the same file switch
    // it off and on around their dialogs.
    virtual bool altitudeTimerEnabled() const = 0;
    virtual void setAltitudeTimerEnabled(bool on) = 0;
    // The list's record set, in the window's current order.
    virtual RecordSet* datPrimary() = 0;
    virtual QTableView* grdDataGrid() = 0;
    virtual QLineEdit* txtRecordCounter() = 0;
    // Lays the grid's columns out again (captions, widths, alignments).
    virtual void applyListGridLayout() = 0;
    // Reads the list anew in the current order and shows its first entry
    // (an empty list blanks the counter).
    virtual Status requeryToFirstEntry() = 0;

    virtual QWidget* widget() = 0;
};

// A list window held across a dialog or a pause, during which it may be
// closed and deleted: get() answers none once its window is gone. Whatever
// else the holder needs of the list it reads before.
class HeldListWindow
{
public:
    explicit HeldListWindow(ListWindow& list) : m_list(&list), m_window(list.widget()) {}

    ListWindow* get() const { return m_window ? m_list : nullptr; }

private:
    ListWindow* m_list;
    QPointer<QWidget> m_window;
};

} // namespace stelvane
