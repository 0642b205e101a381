#pragma once

#include "core/Catalogs.h"

#include <QString>

namespace stelvane {

struct ProgramState;

// The list editor's eight catalog queries. The filter clauses, the orders
// and the filter switch are the program's (shared with the hand control);
// the altitude condition is the editor's own, frozen for the chart date at
// which it was last built, so a query run later (a header sort) filters for
// the same moment as the rest of the editor's catalogs.
class EditorQueries
{
public:
    explicit EditorQueries(const ProgramState& state) : m_state(state) {}

    // Builds the altitude condition for a sidereal time (degrees) at the
    // site of the settings, as the filter values say: none while the
    // altitude filter is off.
    void rebuildWhere(double siderealDegrees);

    // The catalog's effective WHERE: "WHERE True" while the filter is off.
    QString where(Catalog catalog) const;
    // The catalog's query with its stored order, or with another one.
    QString queryText(Catalog catalog) const;
    QString queryText(Catalog catalog, const QString& orderBy) const;

private:
    const ProgramState& m_state;
    QString m_altitudeSuffix;
};

} // namespace stelvane
