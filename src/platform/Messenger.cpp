/*
 * Builds the standard error text and passes it to the subclass's inform as a critical box.
 */
#include "platform/Messenger.h"

namespace stelvane {

QString standardErrorText(const AppError& error)
{
    return error.description + QStringLiteral(" - ") + QString::number(error.number);
}

void Messenger::showError(const AppError& error)
{
    inform(QStringLiteral("Stelvane"), standardErrorText(error), Icon::Critical);
}

} // namespace stelvane
