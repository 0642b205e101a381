#pragma once

#include "transfer/ListObjects.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace stelvane::test {

// Messier 31 as the catalog holds it.
transfer::ListObject m31();
// NGC 224, its number right-justified in ten characters as stored.
transfer::ListObject ngc224();
// n numbered objects ("Obj 1".."Obj n").
std::vector<transfer::ListObject> numberedObjects(int n);

// An empty user catalog, as the program supplies it.
void writeUserCatalog(const QString& path);

// A list file in a fresh folder for each test.
class TransferTest : public ::testing::Test
{
protected:
    void SetUp() override;

    // Appends the objects with the given places (1, 2, ... when empty).
    void addToList(const std::vector<transfer::ListObject>& objects,
                   const std::vector<qint64>& places = {});
    // The list's objects in the order the user built.
    std::vector<transfer::ListObject> listObjects() const;
    // One field of every row in stored order.
    QStringList column(const QString& field) const;
    QString writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readBytes(const QString& path) const;

    QTemporaryDir dir;
    QString listPath;
};

} // namespace stelvane::test
