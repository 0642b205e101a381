#include "widgets/TypeAhead.h"

#include <algorithm>

namespace stelvane {

TypeAhead::Heard TypeAhead::heard(const ServerKey& key, bool synthetic)
{
    Entry entry{key, State::Unreceived};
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
    Heard heard = Heard::Read;
    if (!synthetic && m_holding) {
        entry.state = State::Held;
        heard = Heard::Held;
    } else if (!synthetic && m_onTheirWay > 0) {
        // Its copy is read back after those before it; nothing is noted
        // here until then.
        return Heard::SendAgainNow;
    }
    m_entries.push_back(entry);
    return heard;
}

void TypeAhead::focusIn(quint32 window)
{
    // A press still unreceived may be lost on a window the box blocks:
    // keys after this one wait until it is known.
    const bool pressUnsettled = std::any_of(m_entries.begin(), m_entries.end(), [](const Entry& e) {
        return e.key.press && !e.repeat && (e.state == State::Unreceived || e.state == State::Lost);
    });
    m_entries.push_back(Entry{ServerKey{}, State::FocusIn, false, window});
    if (pressUnsettled)
        m_holding = true;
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
    // Qt handles the keys in the order the server sent them.
    std::size_t i = 0;
    while (i < end) {
        Entry& entry = m_entries[i];
        if (entry.state == State::Unreceived && entry.key.press && !entry.repeat) {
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

std::vector<ServerKey> TypeAhead::focusArrived(quint32 window)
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

std::vector<ServerKey> TypeAhead::takeWaiting()
{
    return take(true);
}

bool TypeAhead::anyLost() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.state == State::Lost; });
}

std::vector<ServerKey> TypeAhead::takeHeld()
{
    return take(false);
}

std::vector<ServerKey> TypeAhead::take(bool lostToo)
{
    std::vector<ServerKey> keys;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->state == State::Held || (lostToo && it->state == State::Lost)) {
            keys.push_back(it->key);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    m_holding = false;
    return keys;
}

bool TypeAhead::waiting(quint32 code) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [code](const Entry& e) {
        return e.state == State::Lost && e.key.code == code;
    });
}

} // namespace stelvane
