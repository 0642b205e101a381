#pragma once

#include "platform/KeyRepeat.h"

#include <bitset>
#include <deque>
#include <functional>
#include <vector>

namespace stelvane {

// Keys typed ahead go to the window that has the focus once the key before
// them has been handled, as on the desktop the program was made for. Qt
// addresses every key it reads to the window that has the focus at that
// moment, and drops a key whose window a box has blocked since, or that has
// closed: the second of "Alt+G Return Alt+G Return" typed during a GoTo's
// pause opens a box, and the Return pressed after it never answers it.
//
// The record here notes each key the X server sends, strikes off those a
// window that takes keys received, and finds the presses lost on the way
// (a window was blocked or hidden after the press came): those passed over
// by a later key that was received, those a hidden window was given, and
// those still unreceived when the focus reached a window of the program
// after them. Once the focus is in a window that takes keys, the lost
// presses are sent again, in the order they were pressed; a key typed while
// they are on their way waits behind them. Repeats of a key held down are
// never sent again: they go nowhere, as where no box opened. A press no
// window received while no window changed was the input method's (a dead
// key): it is not sent again.
class TypeAhead
{
public:
    // What becomes of a key the X server sent.
    enum class Heard
    {
        // Qt reads it now.
        Read,
        // Taken from Qt and to be sent again at once, as it is, behind the
        // keys on their way.
        SendAgainNow,
        // Taken from Qt until the window the focus went to has it.
        Held,
    };

    // A key to send again: a lost press (the window under it never had
    // it: the press is new, and its release goes with it when the key is
    // up by then), or a key held meanwhile, sent as it is.
    struct Again
    {
        ServerKey key;
        bool lost = false;
    };

    // Where Qt sends a key it reads now.
    enum class Bound
    {
        // To a window that takes keys.
        Taken,
        // To a window a box blocks now: Qt drops it.
        Blocked,
        // To a box that has closed: Qt drops it.
        Gone,
    };
    Heard heard(const ServerKey& key, bool synthetic, Bound bound = Bound::Taken);
    // A window of the program, by its id, was given the focus.
    void focusIn(quint32 window);
    // The server gives the focus to the window of that id that Qt has
    // already made the focus window (a box Qt focuses as it opens it): no
    // news of the focus comes from Qt then. The presses the server sent
    // before it to windows that take no keys now (`takesKeys`, by id) are
    // lost there, whether Qt has dropped them already or drops them yet;
    // returns those to send again and the keys held, in order.
    std::vector<Again> focusInWhereQtHasIt(quint32 window,
                                           const std::function<bool(quint32)>& takesKeys);
    // A window was blocked by a box, or hidden: the keys already heard may
    // never reach the window they were meant for.
    void windowsChanged() { ++m_windowChanges; }

    // A window that takes keys received the key.
    void received(bool press, quint32 code, quint64 time);
    // A window that takes no keys (hidden, closing) was given the key.
    void lost(bool press, quint32 code, quint64 time);

    // The focus is in a window that takes keys, the window of that id: the
    // presses to send again, and the keys held meanwhile, in order.
    std::vector<Again> focusArrived(quint32 window);
    // The same, for the window that has the focus now and takes keys.
    std::vector<Again> takeWaiting();
    // The keys held, when the focus never reached a window that takes keys.
    std::vector<Again> takeHeld();
    // The focus left the program, or never came back: the lost presses are
    // for no window any more.
    void forgetLost();

    bool anyLost() const;
    bool holding() const { return m_holding; }
    // Whether the server sent the program the press of a key now down.
    bool pressHeard(quint32 code) const { return code < m_down.size() && m_down[code]; }
    // The server gave a window of the program the focus: a key taken for
    // down that is up now came up while the server sent its keys to
    // another window (the window manager's, as it moved the focus).
    void focusCame(const std::bitset<256>& downNow) { m_down &= downNow; }
    // A key held down as the focus came from another program: its presses
    // here are repeats.
    void downElsewhere(quint32 code)
    {
        if (code < m_down.size())
            m_down[code] = true;
    }

    // Each key sent again is on its way until Qt reads it back.
    void sent(std::size_t keys) { m_onTheirWay += keys; }
    bool anyOnTheirWay() const { return m_onTheirWay > 0; }
    // Those long on their way never come (their window went): keys go to
    // Qt directly again.
    void giveUpThoseOnTheirWay() { m_onTheirWay = 0; }

private:
    enum class State
    {
        Unreceived,
        Lost,
        Held,
        FocusIn,
    };
    struct Entry
    {
        ServerKey key;
        State state;
        bool repeat = false;
        // Of a focus-in.
        quint32 window = 0;
        // The windows changed this often when it came.
        unsigned windowChanges = 0;
        // Qt was to send it to a window a box blocked.
        bool blocked = false;
    };

    bool mayBeLost(const Entry& entry) const;
    // The place of the first unreceived entry of the key, or the size.
    std::size_t find(bool press, quint32 code, quint64 time) const;
    // Entries before `end` that Qt handled without a window receiving
    // them: lost presses wait to be sent again, the rest are done with.
    // Returns where the entry at `end` stands now.
    std::size_t passedOver(std::size_t end);
    std::vector<Again> take(bool lostToo);

    std::deque<Entry> m_entries;
    std::bitset<256> m_down;
    std::size_t m_onTheirWay = 0;
    unsigned m_windowChanges = 0;
    bool m_holding = false;
};

} // namespace stelvane
