#include "platform/DialogMessenger.h"

#include "platform/WindowFrame.h"
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QShowEvent>
#include <algorithm>
#include <utility>
#include <vector>

namespace stelvane {

namespace {

// The program's messages break their lines with CR, which a label shows as
// a blank.
QString shownText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon boxIcon(Messenger::Icon icon)
{
    switch (icon) {
    case Messenger::Icon::Information:
        return QMessageBox::Information;
    case Messenger::Icon::Warning:
        return QMessageBox::Warning;
    case Messenger::Icon::Critical:
        return QMessageBox::Critical;
    case Messenger::Icon::Question:
        return QMessageBox::Question;
    case Messenger::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The program's message box. It takes its size only as it shows, from its
// text and buttons, and no less than its whole title needs beside the
// window manager's buttons. It centres itself over its owner, or on the
// screen when it has none, once it has that final size.
class MessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The box works its width out from its layout, as it shows and at
        // every change of it; a button row as wide as the title needs
        // holds it there.
        if (!event->spontaneous()) {
            if (auto* buttons = findChild<QDialogButtonBox*>()) {
                const QMargins around = layout() ? layout()->contentsMargins() : QMargins();
                buttons->setMinimumWidth(
                    std::max(0, widthForTitle(*this) - around.left() - around.right()));
            }
        }
        QMessageBox::showEvent(event);
        // A box asked for with no title ("Not Found.") shows none, rather
        // than the program's name that the window system puts there.
        keepTitleEmpty(*this);
        // Placed once its size is final, before it maps.
        if (!event->spontaneous())
            centreOverOwner(*this);
    }
};

// The watchers of closings, the one installed last at the back.
std::vector<std::pair<const void*, DialogMessenger::OpenerOfClosed>>& openersOfClosed()
{
    static std::vector<std::pair<const void*, DialogMessenger::OpenerOfClosed>> watchers;
    return watchers;
}

// The owners the live scopes name, each by its scope, the innermost at the
// back.
std::vector<std::pair<const BoxOwnerScope*, QPointer<QWidget>>>& scopedOwners()
{
    static std::vector<std::pair<const BoxOwnerScope*, QPointer<QWidget>>> owners;
    return owners;
}

} // namespace

void DialogMessenger::addOpenerOfClosed(const void* watcher, OpenerOfClosed opener)
{
    openersOfClosed().emplace_back(watcher, std::move(opener));
}

void DialogMessenger::removeOpenerOfClosed(const void* watcher)
{
    std::erase_if(openersOfClosed(),
                  [watcher](const auto& added) { return added.first == watcher; });
}

BoxOwnerScope::BoxOwnerScope(QWidget* owner)
{
    scopedOwners().emplace_back(this, owner ? owner->window() : nullptr);
}

BoxOwnerScope::~BoxOwnerScope()
{
    // Its own entry, also when a scope outlives one opened after it.
    std::erase_if(scopedOwners(), [this](const auto& scoped) { return scoped.first == this; });
}

QWidget* BoxOwnerScope::current()
{
    const auto& owners = scopedOwners();
    for (auto it = owners.rbegin(); it != owners.rend(); ++it)
        if (standsOnScreen(it->second))
            return it->second;
    return nullptr;
}

QWidget* DialogMessenger::owner() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    // The window whose command or timer raises the box says so itself.
    if (QWidget* scoped = BoxOwnerScope::current())
        return scoped;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    // Raised in the handler that closed a dialog, the box belongs to the
    // window that dialog was over, not to the main window it falls back to.
    if (!openersOfClosed().empty())
        if (QWidget* window = openersOfClosed().back().second())
            return window;
    // A box centres on its owner, so one raised before the main window
    // shows (a bad settings file at start-up) has none: it centres on the
    // screen instead of on where the hidden window will be.
    return m_parent && m_parent->isVisible() ? m_parent : nullptr;
}

void DialogMessenger::inform(const QString& title, const QString& text, Icon icon)
{
    MessageBox box(boxIcon(icon), title, shownText(text), QMessageBox::Ok, owner());
    box.exec();
}

bool DialogMessenger::question(const QString& title, const QString& text, Icon icon)
{
    MessageBox box(boxIcon(icon), title, shownText(text), QMessageBox::Yes | QMessageBox::No,
                   owner());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace stelvane
