#pragma once

#include "listwindow/ListWindow.h"

#include <QFileInfo>
#include <QString>
#include <QWidget>
#include <memory>

namespace stelvane::test {

// Stands in for the list window that opened a dialog on its list: the file,
// its title (the file's name unless set), its timer and a count of repaints.
class FakeListWindow : public QWidget, public ListWindow
{
public:
    explicit FakeListWindow(QString listPath = {}) : path(std::move(listPath)) {}

    QString path;
    QString title;
    int refreshes = 0;
    bool timerOn = true;

    QString txtDataSource() const override { return path; }
    QString txtStelvaneTitle() const override
    {
        return title.isEmpty() ? QFileInfo(path).fileName() : title;
    }
    QString caption() const override { return QStringLiteral("Objects - ") + txtStelvaneTitle(); }
    void refresh() override { ++refreshes; }
    bool altitudeTimerEnabled() const override { return timerOn; }
    void setAltitudeTimerEnabled(bool on) override { timerOn = on; }
    RecordSet* datPrimary() override { return nullptr; }
    QTableView* grdDataGrid() override { return nullptr; }
    QLineEdit* txtRecordCounter() override { return nullptr; }
    void applyListGridLayout() override {}
    Status requeryToFirstEntry() override { return std::nullopt; }
    QWidget* widget() override { return this; }
};

// A list window that is closed while a dialog holds it. The object stays
// behind its deleted window to count what is still asked of it: for a real
// list window every such call would use freed memory.
class ClosableListWindow : public ListWindow
{
public:
    explicit ClosableListWindow(QString listPath) : m_path(std::move(listPath)) {}
    // The user closes the window; it is deleted.
    void closeWindow() { m_window.reset(); }
    bool closed() const { return !m_window; }

    mutable int usesAfterClose = 0;
    int refreshes = 0;

    QString txtDataSource() const override { return used(m_path); }
    QString txtStelvaneTitle() const override { return used(QFileInfo(m_path).fileName()); }
    QString caption() const override { return used(QStringLiteral("Objects - ")); }
    void refresh() override { refreshes += used(1); }
    bool altitudeTimerEnabled() const override { return used(true); }
    void setAltitudeTimerEnabled(bool) override { used(0); }
    RecordSet* datPrimary() override { return used(nullptr); }
    QTableView* grdDataGrid() override { return used(nullptr); }
    QLineEdit* txtRecordCounter() override { return used(nullptr); }
    void applyListGridLayout() override { used(0); }
    Status requeryToFirstEntry() override { return used(std::nullopt); }
    QWidget* widget() override { return used(m_window.get()); }

private:
    template <typename T> T used(T answer) const
    {
        if (closed())
            ++usesAfterClose;
        return answer;
    }

    QString m_path;
    std::unique_ptr<QWidget> m_window = std::make_unique<QWidget>();
};

} // namespace stelvane::test
