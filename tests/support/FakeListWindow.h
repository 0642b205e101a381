#pragma once

#include "listwindow/ListWindow.h"

#include <QWidget>

namespace stelvane::test {

// A list window that is only its file: what the export and import dialogs
// ask of the current list.
class FakeListWindow : public QWidget, public ListWindow
{
public:
    explicit FakeListWindow(QString path) : m_path(std::move(path)) {}

    QString txtDataSource() const override { return m_path; }
    QString txtStelvaneTitle() const override { return m_path.section(QLatin1Char('/'), -1); }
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

    int refreshes = 0;
    bool timerOn = true;

private:
    QString m_path;
};

} // namespace stelvane::test
