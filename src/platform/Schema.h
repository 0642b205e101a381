#pragma once

#include <QString>
#include <QStringList>

// The tables of the supplied databases. The program itself creates none of
// them; the database builder and the tests' fixtures do, from these texts.
namespace stelvane::schema {

// A table or column name as an SQL identifier: in double quotes, an inner
// double quote doubled, so that no name can end the identifier early.
QString quoted(const QString& name);

// The seven catalog tables of the supplied catalog database.
QStringList catalogTables();

// The twelve catalog fields, in the order the catalog tables store them.
QStringList catalogObjectFields();
// The fifteen fields of a list file's table Objects, in the template's order.
QStringList listEntryFields();

// CREATE TABLE text of a catalog table (the seven catalogs, UserObjects).
QString catalogTable(const QString& table);
// CREATE TABLE text of a list file's table Objects.
QString listTable();
// CREATE TABLE text of MapStars and the view "MapStars to 4_5".
QString mapStarsTable();
QString mapStarsView();

} // namespace stelvane::schema
