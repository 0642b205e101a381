#pragma once

#include "platform/AppError.h"

#include <QString>

namespace stelvane {

// Moves a finished temporary file over its target in one step, so that at
// every moment the target is either the old file whole or the new one.
Status renameOver(const QString& finished, const QString& target);

// Copies source to a temporary file beside target and renames it over the
// target; a failure leaves the target as it was.
Status copyOver(const QString& source, const QString& target);

} // namespace stelvane
