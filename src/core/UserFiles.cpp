#include "core/UserFiles.h"

#include "platform/Schema.h"

#include <QDir>

namespace stelvane {

namespace {

Result<DatabasePtr> openOwnFile(const QString& path, const QString& table,
                                const QStringList& columns, const QString& refusal)
{
    auto opened = Database::open(path, Database::Mode::UserFile);
    if (!opened)
        return opened.error();
    if (!opened.value()->hasOwnSchema(table, columns))
        return AppError::make(AppError::DatabaseError, refusal.arg(QDir::toNativeSeparators(path)));
    return opened.value();
}

} // namespace

Result<DatabasePtr> openListFile(const QString& path)
{
    return openOwnFile(path, QStringLiteral("Objects"), schema::listEntryFields(),
                       QStringLiteral("The file %1 is not an observing list. It was left as it "
                                      "is."));
}

Result<DatabasePtr> openUserCatalog(const QString& path)
{
    return openOwnFile(path, QStringLiteral("UserObjects"), schema::catalogObjectFields(),
                       QStringLiteral("The file %1 is not a user catalog. It was left as it is."));
}

} // namespace stelvane
