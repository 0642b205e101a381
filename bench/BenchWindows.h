#pragma once

#include "listwindow/ListWindow.h"
#include "platform/Messenger.h"

// What the window benchmarks stand on: boxes that nobody has to press, and
// the list window a list editor opens on.
namespace stelvane::bench {

class SilentMessenger : public Messenger
{
public:
    void inform(const QString&, const QString&, Icon) override { ++shown; }
    bool ask(const QString&, const QString&) override { return true; }
    int shown = 0;
};

class BenchListWindow : public ListWindow
{
public:
    QString path;
    QString txtDataSource() const override { return path; }
    QString txtStelvaneTitle() const override { return QStringLiteral("bench.svl"); }
    QString caption() const override { return QStringLiteral("Objects - bench.svl"); }
    void refresh() override {}
    bool altitudeTimerEnabled() const override { return false; }
    void setAltitudeTimerEnabled(bool) override {}
    RecordSet* datPrimary() override { return nullptr; }
    QTableView* grdDataGrid() override { return nullptr; }
    QLineEdit* txtRecordCounter() override { return nullptr; }
    void applyListGridLayout() override {}
    Status requeryToFirstEntry() override { return std::nullopt; }
    QWidget* widget() override { return nullptr; }
};

} // namespace stelvane::bench
