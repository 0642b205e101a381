#include "platform/DialogMessenger.h"

#include <QApplication>
#include <QMessageBox>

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

} // namespace

QWidget* DialogMessenger::owner() const
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

void DialogMessenger::inform(const QString& title, const QString& text, Icon icon)
{
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    switch (icon) {
    case Icon::Information:
        boxIcon = QMessageBox::Information;
        break;
    case Icon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case Icon::Critical:
        boxIcon = QMessageBox::Critical;
        break;
    case Icon::Question:
        boxIcon = QMessageBox::Question;
        break;
    case Icon::None:
        boxIcon = QMessageBox::NoIcon;
        break;
    }
    QMessageBox box(boxIcon, title, shownText(text), QMessageBox::Ok, owner());
    box.exec();
}

bool DialogMessenger::ask(const QString& title, const QString& text)
{
    return QMessageBox::question(owner(), title, shownText(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

} // namespace stelvane
