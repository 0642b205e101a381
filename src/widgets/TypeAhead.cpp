#include "widgets/TypeAhead.h"

#include <algorithm>

namespace stelvane {

TypeAhead::Heard TypeAhead::heard(const ServerKey& key, bool synthetic, Bound bound)
{
    Entry entry{key, State::Unreceived};
    entry.windowChanges = m_windowChanges;
    entry.blocked = bound == Bound::Blocked;
    if (synthetic) {
        // One sent again (it was no repeat), or another program's.
        if (m_onTheirWay > 0)
            --m_onTheirWay;
    } else if (key.code < m_down.size()) {
        // With repeats sent as presses without releases, a press of a key
        // already down is a repeat.
        entry.repeat = key.press && m_down[key.code];
        m_down[key.code] = key.press;
    }
    if (synthetic) {
        m_entries.push_back(entry);
        return Heard::Read;
    }
    if (m_holding) {
        entry.state = State::Held;
        m_entries.push_back(entry);
        return Heard::Held;
    }
    // Its copy is read back after those on their way and noted then.
    if (m_onTheirWay > 0)
        return Heard::SendAgainNow;
    // Sent to a box that has closed since: no window will have it.
    if (bound == Bound::Gone && key.press && !entry.repeat)
        entry.state = State::Lost;
    m_entries.push_back(entry);
    return Heard::Read;
}

bool TypeAhead::mayBeLost(const Entry& entry) const
{
    return entry.key.press && !entry.repeat &&
           (entry.blocked || entry.windowChanges != m_windowChanges);
}

void TypeAhead::focusIn(quint32 window)
{
    // A press unreceived after a window changed may be lost on a window a
    // box blocks: keys after this focus-in wait until that is known.
    const bool pressUnsettled =
        std::any_of(m_entries.begin(), m_entries.end(), [this](const Entry& e) {
            return e.state == State::Lost || (e.state == State::Unreceived && mayBeLost(e));
        });
    Entry focus{ServerKey{}, State::FocusIn};
    focus.window = window;
    m_entries.push_back(focus);
    if (pressUnsettled)
        m_holding = true;
}

std::vector<TypeAhead::Again>
TypeAhead::focusInWhereQtHasIt(quint32 window, const std::function<bool(quint32)>& takesKeys)
{
    // Until Qt reads the server's focus-in, it addresses each key to the
    // window the server sent it to; a copy sent again now is read after the
    // focus-in, and goes to the window that has the focus.
    for (Entry& entry : m_entries)
        if (entry.state == State::Unreceived && mayBeLost(entry) && entry.key.window != window &&
            !takesKeys(entry.key.window))
            entry.state = State::Lost;
    focusIn(window);
    return take(true);
}

std::size_t TypeAhead::find(bool press, quint32 code, quint64 time) const
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        return e.state == State::Unreceived && e.key.press == press && e.key.code == code &&
               e.key.time == time;
    });
    return static_cast<std::size_t>(std::distance(m_entries.begin(), it));
}

std::size_t TypeAhead::passedOver(std::size_t end)
{
    // Qt handles the keys in the order it reads them (it holds them all
    // back while it repaints alone, and hands them over in turn later).
    std::size_t i = 0;
    while (i < end) {
        Entry& entry = m_entries[i];
        if (entry.state == State::Unreceived && mayBeLost(entry)) {
            entry.state = State::Lost;
            ++i;
        } else if (entry.state == State::Unreceived || entry.state == State::FocusIn) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            --end;
        } else {
            ++i;
        }
    }
    return end;
}

void TypeAhead::received(bool press, quint32 code, quint64 time)
{
    const std::size_t at = find(press, code, time);
    if (at == m_entries.size())
        return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(passedOver(at)));
}

void TypeAhead::lost(bool press, quint32 code, quint64 time)
{
    const std::size_t found = find(press, code, time);
    if (found == m_entries.size())
        return;
    const std::size_t at = passedOver(found);
    Entry& entry = m_entries[at];
    if (press && !entry.repeat)
        entry.state = State::Lost;
    else
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
}

std::vector<TypeAhead::Again> TypeAhead::focusArrived(quint32 window)
{
    // Qt makes the window active when it reads the server's focus-in, after
    // every key the server sent before it.
    const auto lastFocusIn =
        std::find_if(m_entries.rbegin(), m_entries.rend(), [window](const Entry& e) {
            return e.state == State::FocusIn && e.window == window;
        });
    if (lastFocusIn != m_entries.rend())
        passedOver(static_cast<std::size_t>(std::distance(m_entries.begin(), lastFocusIn.base())));
    return take(true);
}

std::vector<TypeAhead::Again> TypeAhead::takeWaiting()
{
    return take(true);
}

std::vector<TypeAhead::Again> TypeAhead::takeHeld()
{
    return take(false);
}

void TypeAhead::forgetLost()
{
    std::erase_if(m_entries, [](const Entry& e) { return e.state == State::Lost; });
}

bool TypeAhead::anyLost() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.state == State::Lost; });
}

std::vector<TypeAhead::Again> TypeAhead::take(bool lostToo)
{
    std::vector<Again> keys;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const bool lost = it->state == State::Lost;
        if (it->state == State::Held || (lostToo && lost)) {
            keys.push_back(Again{it->key, lost});
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    m_holding = false;
    return keys;
}

} // namespace stelvane
