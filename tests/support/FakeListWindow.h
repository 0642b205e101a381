#pragma once

#include "listwindow/ListWindow.h"

#include <QFileInfo>
#include <QString>
#include <QWidget>

namespace stelvane::test {

// Stands in for the list window that opened a dialog on its list: the file,
// its title (the file's name unless set), a count of repaints and the state
// of its altitude timer.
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

} // namespace stelvane::test
