/*
 * Presents a single-table query as rows read on demand. requery() runs the query once for its
 * rowids only and prepares one statement that reads a row's expressions by rowid. value() then
 * reads and caches whole rows for the grid, or whole columns while scanning or once a column has
 * been read. A column read maps each rowid back to its position through an index built lazily from
 * the key list. Appends, edits and drops keep the key list in step and drop cached values that may
 * be stale.
 */
#include "platform/KeysetRecordSet.h"

#include "platform/JetSql.h"

#include <sqlite3.h>

namespace stelvane {

namespace {

// Rows read for the grid are kept up to this many; then the cache starts
// again (a grid shows a few dozen rows at a time).
constexpr int kKeptRows = 4096;

// The SELECT list and the rest ("From ...") of a single-table query, split at
// the first top-level FROM; the list is split at its top-level commas.
struct SplitSelect
{
    QStringList expressions;
    // Holds the text from the top-level FROM on, with its WHERE and ORDER BY, so the key query
    // returns rowids in the query's row order.
    QString fromOn;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

std::optional<SplitSelect> splitSelect(const QString& sql)
{
    const QString trimmed = sql.trimmed();
    // The keyword must end at a non-word character, so "selection" is refused and index 6 is the
    // first character after "select".
    if (!trimmed.startsWith(QLatin1String("select"), Qt::CaseInsensitive) || trimmed.size() < 7 ||
        isWordChar(trimmed[6]))
        return std::nullopt;
    SplitSelect split;
    int depth = 0;
    QChar quote;
    qsizetype start = 6;
    for (qsizetype i = 6; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // Inside a literal only its closing quote matters: commas, parentheses and "from" there
        // are text. A doubled quote closes and reopens, which leaves the state as it was.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(',')) {
            split.expressions << trimmed.mid(start, i - start).trimmed();
            start = i + 1;
        } else if (depth == 0 && !isWordChar(trimmed[i - 1]) &&
                   trimmed.mid(i, 4).compare(QLatin1String("from"), Qt::CaseInsensitive) == 0 &&
                   (i + 4 == trimmed.size() || !isWordChar(trimmed[i + 4]))) {
            split.expressions << trimmed.mid(start, i - start).trimmed();
            split.fromOn = trimmed.mid(i);
            return split;
        }
    }
    return std::nullopt;
}

QVariant columnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
        return {};
    default: {
        // text16 is called before bytes16 so the byte count is that of the UTF-16 text; halving it
        // gives QChars.
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(statement, column));
        return QVariant(QString(text, sqlite3_column_bytes16(statement, column) / 2));
    }
    }
}

AppError sqliteError(sqlite3* db)
{
    return databaseError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

void KeysetRecordSet::StatementDeleter::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

KeysetRecordSet::KeysetRecordSet(DatabasePtr db, QString query, QString table, QObject* parent)
    : Records(std::move(db), std::move(query), std::move(table), parent)
{}

KeysetRecordSet::~KeysetRecordSet() = default;

Status KeysetRecordSet::requery(const QString& query)
{
    sqlite3* db = database()->handle();
    if (!db || table().isEmpty())
        return AppError::make(AppError::DatabaseError,
                              QStringLiteral("A keyset record set needs one table of SQLite"));
    // The split is made on the translated text; setQuery keeps the text as given.
    const QString sql = jetsql::translate(query);
    const std::optional<SplitSelect> split = splitSelect(sql);
    if (!split)
        return databaseError(QStringLiteral("Not a single-table query: %1").arg(sql));

    const auto prepare = [db](const QString& text) -> Result<Statement> {
        sqlite3_stmt* statement = nullptr;
        const QByteArray utf8 = text.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &statement,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            return sqliteError(db);
        }
        return Statement(statement);
    };

    // Example: "SELECT Name, Val(Mag) FROM Stars WHERE Mag < 6" gives "SELECT rowid FROM Stars
    // WHERE Mag < 6" here and "SELECT Name, Val(Mag) FROM "Stars" WHERE rowid = ?" below.
    Result<Statement> keyReader = prepare(QStringLiteral("SELECT rowid ") + split->fromOn);
    if (!keyReader.ok())
        return keyReader.error();
    Result<Statement> rowReader =
        prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?")
                    .arg(split->expressions.join(QStringLiteral(", ")), table()));
    if (!rowReader.ok())
        return rowReader.error();

    // All keys are read before any member changes, so a failing step returns with the earlier
    // state untouched.
    std::vector<qint64> keys;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(keyReader->get())) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(keyReader->get(), 0));
    if (step != SQLITE_DONE)
        return sqliteError(db);

    // Field names come from the row reader's columns, so an alias in the query names its field.
    QStringList fields;
    for (int i = 0; i < sqlite3_column_count(rowReader->get()); ++i)
        fields << QString::fromUtf8(sqlite3_column_name(rowReader->get(), i));

    // aboutToReset comes before the first change and reset after the last, so views never see keys
    // and fields that disagree.
    Q_EMIT aboutToReset();
    setQuery(query);
    setFields(fields);
    m_expressions = split->expressions;
    m_rowReader = std::move(rowReader.value());
    m_keys = std::move(keys);
    forgetReadValues();
    m_keysIndexed = false;
    resetCurrent();
    Q_EMIT reset();
    Q_EMIT currentRowChanged(currentRow());
    return std::nullopt;
}

void KeysetRecordSet::forgetReadValues()
{
    m_rows.clear();
    m_columns.clear();
}

const KeysetRecordSet::Row* KeysetRecordSet::readRow(int row) const
{
    // The caller keeps row in range; value() checks it.
    const qint64 key = m_keys[static_cast<size_t>(row)];
    if (const auto it = m_rows.constFind(key); it != m_rows.cend())
        return &it.value();
    sqlite3_stmt* reader = m_rowReader.get();
    // A reset before binding clears the previous read in case a step left it in progress.
    sqlite3_reset(reader);
    sqlite3_bind_int64(reader, 1, key);
    if (sqlite3_step(reader) != SQLITE_ROW)
        return nullptr; // deleted behind the set's back: shown empty
    Row values;
    values.reserve(static_cast<size_t>(fieldNames().size()));
    for (int i = 0; i < fieldNames().size(); ++i)
        values.push_back(columnValue(reader, i));
    sqlite3_reset(reader);
    // A full cache is emptied at once rather than trimmed, so the row inserted next is the only
    // one kept.
    if (m_rows.size() >= kKeptRows)
        m_rows.clear();
    return &m_rows.insert(key, std::move(values)).value();
}

const std::vector<QVariant>* KeysetRecordSet::readColumn(int column) const
{
    if (const auto it = m_columns.constFind(column); it != m_columns.cend())
        return &it.value();
    sqlite3* db = database()->handle();
    sqlite3_stmt* statement = nullptr;
    // One pass over the whole table with this column's expression; rowids outside the keyset find
    // no row and are skipped.
    const QByteArray sql = QStringLiteral("SELECT rowid, %1 FROM \"%2\"")
                               .arg(m_expressions.value(column), table())
                               .toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    const Statement reader(statement);
    // Rows whose rowid the pass never meets stay null.
    std::vector<QVariant> values(m_keys.size());
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int row = rowOfBookmark(sqlite3_column_int64(statement, 0));
        if (row >= 0)
            values[static_cast<size_t>(row)] = columnValue(statement, 1);
    }
    return &m_columns.insert(column, std::move(values)).value();
}

QVariant KeysetRecordSet::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldNames().size())
        return {};
    // A column read serves every row from one query; if it cannot be prepared, the row reader
    // answers instead.
    if (m_scanning || m_columns.contains(column))
        if (const std::vector<QVariant>* values = readColumn(column))
            return (*values)[static_cast<size_t>(row)];
    const Row* values = readRow(row);
    return values ? (*values)[static_cast<size_t>(column)] : QVariant();
}

qint64 KeysetRecordSet::bookmark(int row) const
{
    if (row < 0 || row >= recordCount())
        return -1;
    return m_keys[static_cast<size_t>(row)];
}

void KeysetRecordSet::indexKeys() const
{
    m_denseIndex.clear();
    m_sparseIndex.clear();
    qint64 largest = -1;
    for (qint64 key : m_keys)
        largest = std::max(largest, key);
    // Dense when the largest rowid is under four times the count plus 1024: 1000 keys up to 4000
    // fill a vector of 4001 ints, while one rowid of ten million among 1000 keys goes to the hash.
    if (largest < 4 * static_cast<qint64>(m_keys.size()) + 1024) {
        m_denseIndex.assign(static_cast<size_t>(largest + 1), -1);
        for (size_t row = 0; row < m_keys.size(); ++row)
            if (m_keys[row] >= 0)
                m_denseIndex[static_cast<size_t>(m_keys[row])] = static_cast<int>(row);
    } else {
        for (size_t row = 0; row < m_keys.size(); ++row)
            m_sparseIndex.insert(m_keys[row], static_cast<int>(row));
    }
    m_keysIndexed = true;
}

int KeysetRecordSet::rowOfBookmark(qint64 mark) const
{
    if (mark < 0)
        return -1;
    if (!m_keysIndexed)
        indexKeys();
    // An empty keyset leaves both indexes empty; the dense branch then gives -1 for every mark.
    if (!m_denseIndex.empty() || m_sparseIndex.isEmpty())
        return mark < static_cast<qint64>(m_denseIndex.size())
                   ? m_denseIndex[static_cast<size_t>(mark)]
                   : -1;
    return m_sparseIndex.value(mark, -1);
}

void KeysetRecordSet::appendRow(qint64 rowid, const std::vector<int>&, const std::vector<QVariant>&)
{
    // Only the key is recorded; the row's values are read from the table when shown, and the
    // column caches are dropped because they lack the new row.
    m_keys.push_back(rowid);
    m_keysIndexed = false;
    m_columns.clear();
}

void KeysetRecordSet::storeEdit(int row, const QVariantMap&)
{
    // Read again from the table, so an expression column follows its fields.
    m_rows.remove(bookmark(row));
    m_columns.clear();
}

void KeysetRecordSet::dropRow(int row)
{
    m_rows.remove(bookmark(row));
    // Erasing shifts later rows up one, so the positions in the index are stale until it is
    // rebuilt.
    m_keys.erase(m_keys.begin() + row);
    m_keysIndexed = false;
    m_columns.clear();
}

} // namespace stelvane
