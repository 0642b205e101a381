#include "app/PrintCommands.h"

#include "listwindow/ListWindow.h"
#include "platform/Messenger.h"
#include "platform/WindowPlace.h"
#include "printing/AlignStars.h"
#include "printing/PrintDialogs.h"
#include "widgets/MdiChildSizing.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace stelvane {

PrintCommands::PrintCommands(PrintContext context, QMdiArea* area,
                             std::function<ListWindow*()> activeList, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_area(area),
      m_activeList(std::move(activeList))
{}

void PrintCommands::refreshActiveChild()
{
    // Nothing to repaint when no child window is active.
    if (QMdiSubWindow* sub = m_area->activeSubWindow())
        sub->widget()->repaint();
}

void PrintCommands::printActiveList()
{
    ListWindow* list = m_activeList();
    if (!list) {
        m_context.messages.inform(
            QStringLiteral("Print"),
            QStringLiteral("Print prints the list of the active list window. Click the window of "
                           "the list to print, then choose Print again."),
            Messenger::Icon::Information);
        return;
    }
    PrintOptions dialog(m_context, *list, m_area->window());
    centreOverOwner(dialog);
    dialog.exec();
}

void PrintCommands::showAlignStars()
{
    if (m_alignStars && m_alignFrame) {
        // To the front as it is: a maximised window stays maximised.
        if (m_alignFrame->isMinimized())
            m_alignFrame->showNormal();
        m_alignFrame->raise();
        m_area->setActiveSubWindow(m_alignFrame);
        return;
    }
    auto* window = new AlignStars(m_context);
    window->refreshActiveChild = [this] { refreshActiveChild(); };
    m_alignFrame = m_area->addSubWindow(window);
    m_alignStars = window;
    // Placed as a new list window is: the area centres a window larger than
    // itself, which would hide its left edge in a small main window.
    m_alignFrame->move(newChildPosition(*m_area, *m_alignFrame));
    m_alignFrame->show();
    m_alignFrame->raise();
    m_area->setActiveSubWindow(m_alignFrame);
}

} // namespace stelvane
