#pragma once

#include "printing/AlignStars.h"
#include "printing/PrintJobs.h"

#include <QObject>
#include <QPointer>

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
    PrintCommands(PrintContext context, QMdiArea* area, QObject* parent);

    // Opens the list print dialog for the active list window; with none
    // active says so and opens nothing.
    void printActiveList();
    // Shows the alignment-star window, or brings it to the front.
    void showAlignStars();

    PrintContext& context() { return m_context; }
    AlignStars* alignStars() const { return m_alignStars; }

private:
    ListWindow* activeListWindow() const;
    void refreshActiveChild();

    PrintContext m_context;
    QMdiArea* m_area;
    QPointer<AlignStars> m_alignStars;
    QPointer<QMdiSubWindow> m_alignFrame;
};

} // namespace stelvane
