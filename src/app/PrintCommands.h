#pragma once

#include "printing/AlignStars.h"
#include "printing/PrintJobs.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace stelvane {

class ListWindow;

// The main window's print and alignment commands: File > Print and its tool
// button for the active list window, Tools > Alignment Star Chart and its
// tool button for the one alignment-star window.
class PrintCommands : public QObject
{
    Q_OBJECT

public:
    // activeList answers the main window's active child as a list window,
    // or none.
    PrintCommands(PrintContext context, QMdiArea* area, std::function<ListWindow*()> activeList,
                  QObject* parent);

    // Opens the list print dialog for the active list window; with none
    // active says so and opens nothing.
    void printActiveList();
    // Shows the alignment-star window, or brings it to the front.
    void showAlignStars();

    PrintContext& context() { return m_context; }
    AlignStars* alignStars() const { return m_alignStars; }

private:
    void refreshActiveChild();

    PrintContext m_context;
    QMdiArea* m_area;
    std::function<ListWindow*()> m_activeList;
    QPointer<AlignStars> m_alignStars;
    QPointer<QMdiSubWindow> m_alignFrame;
};

} // namespace stelvane
