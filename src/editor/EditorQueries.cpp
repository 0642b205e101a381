/*
 * Joins the program's shared filter state with the editor's own altitude suffix to make each
 * catalog's WHERE and query text. The suffix changes only when rebuildWhere runs, so every query
 * built between rebuilds filters for the same sidereal time.
 */
#include "editor/EditorQueries.h"

#include "core/ProgramState.h"
#include "sky/SkyComputations.h"

namespace stelvane {

void EditorQueries::rebuildWhere(double siderealDegrees)
{
    const FilterSettings& filter = m_state.Filter;
    m_altitudeSuffix = altitudeWhereSuffix(filter.AltFilterOn, filter.MinAlt,
                                           sky::latitude(m_state.Setup), siderealDegrees);
}

QString EditorQueries::where(Catalog catalog) const
{
    return effectiveWhere(m_state.query(catalog), m_state.FilterOn, m_altitudeSuffix);
}

QString EditorQueries::queryText(Catalog catalog) const
{
    return queryText(catalog, m_state.query(catalog).OrderBy);
}

QString EditorQueries::queryText(Catalog catalog, const QString& orderBy) const
{
    return catalogQueryText(catalog, where(catalog), orderBy);
}

} // namespace stelvane
