#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace stelvane::test {

// A user catalog as the program makes it (the table UserObjects alone)
// with the objects of UserCatalogFixture::writeObjects.
void writeUserCatalog(const QString& path, int count, bool withMagnitude = true);

// A data folder with a user catalog of numbered objects, read back through
// a connection of the test's own.
class UserCatalogFixture : public ::testing::Test
{
public:
    // The name of the object at a place of the editor's order.
    static QString objectName(int index);

protected:
    UserCatalogFixture();

    // The data folder, ending with "/".
    QString dataFolder() const;
    QString catalogPath() const;
    // Objects "Object 1".."Object n" in category "Cat", numbered 1..n
    // (right-justified), at RA 1h 30.5m, Dec +10 0; magnitude "5" or none.
    void writeObjects(int count, bool withMagnitude = true);

    int rowCount() const;
    // A field of the object of that name, as text (empty for none).
    QString storedValue(const QString& name, const QString& column) const;
    QString storedObjectNum(const QString& name) const;
    // Sets a field of the object of that name, as an import may store it.
    void setStoredValue(const QString& name, const QString& column, const QString& value) const;
    QByteArray catalogBytes() const;

    QTemporaryDir dir;
};

} // namespace stelvane::test
