/*
 * Builds an 8-point sans-serif font and installs it as the application's default font.
 */
#include "platform/DesignFont.h"

#include <QApplication>

namespace stelvane {

QFont designFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void useDesignFont()
{
    QApplication::setFont(designFont());
}

} // namespace stelvane
