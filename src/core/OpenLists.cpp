#include "core/OpenLists.h"

#include <QFileInfo>
#include <algorithm>

namespace stelvane::openlists {

QString canonicalPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool isFull(const ProgramState& state)
{
    return state.OpenListCount >= kMaxOpenLists;
}

bool isOpen(const ProgramState& state, const QString& path)
{
    const QString wanted = canonicalPath(path);
    return std::any_of(state.OpenListInfo.begin(), state.OpenListInfo.end(),
                       [&](const RecentList& row) { return row.path == wanted; });
}

int open(ProgramState& state, const QString& title, const QString& path)
{
    const QString canonical = canonicalPath(path);
    state.OpenListInfo.push_back({title, canonical});
    state.OpenListCount = static_cast<int>(state.OpenListInfo.size());
    for (int slot = 1; slot <= kMaxOpenLists; ++slot) {
        QString& entry = state.OpenListFiles[static_cast<size_t>(slot)];
        if (entry.isEmpty()) {
            entry = canonical;
            return slot;
        }
    }
    return -1;
}

bool close(ProgramState& state, const QString& title, const QString& path)
{
    const QString canonical = canonicalPath(path);
    const bool wasLast = state.OpenListCount == 1;

    auto& recent = state.MRUList;
    recent.erase(std::remove_if(recent.begin(), recent.end(),
                                [&](const RecentList& row) { return row.path == canonical; }),
                 recent.end());
    recent.insert(recent.begin(), {title, canonical});
    if (recent.size() > static_cast<size_t>(kMaxRecentLists))
        recent.resize(kMaxRecentLists);

    auto& info = state.OpenListInfo;
    info.erase(std::remove_if(info.begin(), info.end(),
                              [&](const RecentList& row) { return row.path == canonical; }),
               info.end());
    state.OpenListCount = static_cast<int>(info.size());
    for (int slot = 1; slot <= kMaxOpenLists; ++slot) {
        QString& entry = state.OpenListFiles[static_cast<size_t>(slot)];
        if (entry == canonical)
            entry.clear();
    }
    return wasLast;
}

} // namespace stelvane::openlists
