#include "widgets/InputRules.h"

#include "platform/KeyRepeat.h"
#include "widgets/DefaultButton.h"
#include "widgets/HeldKeys.h"
#include "widgets/TypeAhead.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <optional>

namespace stelvane {

namespace {

class InputRules : public QObject
{
public:
    explicit InputRules(QCoreApplication& app)
        : QObject(&app), m_withoutReleases(askForRepeatsWithoutReleases()),
          m_heldKeys(m_withoutReleases ? HeldKeys(HeldKeys::Repeats::WithoutReleases, keyDownNow)
                                       : HeldKeys())
    {
        app.installEventFilter(this);
        auto* gui = qobject_cast<QGuiApplication*>(&app);
        if (!gui)
            return;
        m_focusLeftTheProgram = !QGuiApplication::focusWindow();
        connect(gui, &QGuiApplication::focusWindowChanged, this, &InputRules::focusMoved);
        // The record of keys typed ahead counts on a held key's repeats
        // coming without releases.
        if (m_withoutReleases) {
            m_serverKeys = ServerKeys::listen(
                [this](const ServerKey& key, bool synthetic) { return fromServer(key, synthetic); },
                [this](quint32 window) { focusIn(window); });
            if (m_serverKeys)
                m_typeAhead.emplace();
        }
        m_releaseHeld.setSingleShot(true);
        m_releaseHeld.setInterval(kHoldAtMostMs);
        connect(&m_releaseHeld, &QTimer::timeout, this, [this] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (!focus)
                return;
            sendAgain(takesKeys(*focus) ? m_typeAhead->takeWaiting() : m_typeAhead->takeHeld(),
                      *focus);
        });
        m_onTheirWay.setSingleShot(true);
        m_onTheirWay.setInterval(kOnTheirWayAtMostMs);
        connect(&m_onTheirWay, &QTimer::timeout, this,
                [this] { m_typeAhead->giveUpThoseOnTheirWay(); });
        // A press lost on a closed box goes to the window under it once Qt
        // has made that the focus window and no box blocks it, which may
        // come with no news from the X server (the focus was there before).
        m_sendLost.setInterval(kLookForFocusEveryMs);
        connect(&m_sendLost, &QTimer::timeout, this, [this] {
            QWindow* focus = QGuiApplication::focusWindow();
            if (!m_typeAhead->anyLost()) {
                m_sendLost.stop();
            } else if (focus && takesKeys(*focus)) {
                m_sendLost.stop();
                sendAgain(m_typeAhead->takeWaiting(), *focus);
            } else if (m_lookingForFocus.hasExpired(kLookForFocusAtMostMs)) {
                // Keys meant for a window long gone act nowhere later.
                m_sendLost.stop();
                m_typeAhead->forgetLost();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_typeAhead && (event->type() == QEvent::WindowBlocked ||
                            (event->type() == QEvent::Hide && isWindow(*watched))))
            m_typeAhead->windowsChanged();
        if (m_typeAhead && watched->isWindowType() && isKey(event->type()) &&
            reachedWindow(*static_cast<QWindow*>(watched), *static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Qt looks for a shortcut or access key before the press reaches
            // any control; taking the override here sends the repeat on as a
            // plain press, which is then dropped below.
            if (m_heldKeys.dropsPress(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::Shortcut:
            return m_heldKeys.dropping() ||
                   clickedAtOnce(watched, *static_cast<QShortcutEvent*>(event));
        case QEvent::KeyRelease:
            m_heldKeys.released(*static_cast<QKeyEvent*>(event));
            // Every release is the key coming up: Qt flags one a press
            // follows at the same moment, and a button takes no click from it.
            return m_withoutReleases && unflagged(watched, *static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress:
            if (m_heldKeys.dropsPress(*static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
            // A press after a release at the same moment is the user's
            // next one (Space pressed twice in no time clicks twice).
            if (m_withoutReleases && !m_heldKeys.lastPressRepeats() &&
                unflagged(watched, *static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            return false;
        }
        // The press reaches the window first, then its control with the
        // focus: the rules are the control's.
        if (!watched->isWidgetType())
            return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        // A press goes to the control with the focus first: when that is a
        // button, Enter is its own. Qt leaves it to the button only in a
        // dialog and only when the button is an "auto default" one, which a
        // window without a default button cannot use (the button would
        // become the default for the boxes too).
        if (isEnterKey(key)) {
            if (auto* button = qobject_cast<QPushButton*>(watched);
                button && button->isVisible() && button->isEnabled()) {
                event->accept();
                button->click();
                return true;
            }
        }
        // An open menu picks its items by their letters also with Alt held.
        if (typesWithAlt(key) && !QApplication::activePopupWidget()) {
            // The same key without its text: a window or control that
            // handles Alt and that letter itself (an access key the window
            // routes, a key preview) still sees it, and nothing types it.
            QKeyEvent silent(QEvent::KeyPress, key.key(), key.modifiers(), key.nativeScanCode(),
                             key.nativeVirtualKey(), key.nativeModifiers(), QString(),
                             key.isAutoRepeat(), key.count());
            // The same press, not a second one of the same key.
            silent.setTimestamp(key.timestamp());
            QCoreApplication::sendEvent(watched, &silent);
            // Taken here, so that the press goes no further up either.
            event->accept();
            return true;
        }
        return false;
    }

private:
    // How long keys typed after a focus-in wait for the window it brings.
    static constexpr int kHoldAtMostMs = 500;
    // How long a key sent again may take to come back (its window may go).
    static constexpr int kOnTheirWayAtMostMs = 1000;
    // How often, and how long, lost presses look for a window to go to.
    static constexpr int kLookForFocusEveryMs = 20;
    static constexpr int kLookForFocusAtMostMs = 5000;

    static bool isWindow(const QObject& object)
    {
        if (object.isWindowType())
            return true;
        const auto* widget = qobject_cast<const QWidget*>(&object);
        return widget && widget->isWindow();
    }

    // Where Qt sends the key it reads now: to the window it last knew the
    // focus in, which a box may block already (the server moves the focus
    // to the box only a moment later); nowhere when the server sent it to a
    // box Qt has destroyed since.
    static TypeAhead::Bound boundFor(const ServerKey& key, bool synthetic)
    {
        if (!synthetic && !windowOf(key.window))
            return TypeAhead::Bound::Gone;
        const QWindow* focus = QGuiApplication::focusWindow();
        return focus && !takesKeys(*focus) ? TypeAhead::Bound::Blocked : TypeAhead::Bound::Taken;
    }

    // The window of the program that has that X window id now; none when
    // Qt has destroyed it (and drops the keys sent to it).
    static QWindow* windowOf(quint32 id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        const auto it = std::find_if(windows.begin(), windows.end(), [id](const QWindow* w) {
            return w->handle() && static_cast<quint32>(w->winId()) == id;
        });
        return it == windows.end() ? nullptr : *it;
    }

    static bool isKey(QEvent::Type type)
    {
        return type == QEvent::ShortcutOverride || type == QEvent::KeyPress ||
               type == QEvent::KeyRelease;
    }

    // A window a modal box blocks, as Qt decides it for the box's own
    // application-wide blocking: every window but the box and those it owns.
    static bool takesKeys(const QWindow& window)
    {
        if (!window.isVisible())
            return false;
        const QWindow* box = QGuiApplication::modalWindow();
        for (const QWindow* w = &window; box && w; w = w->transientParent())
            if (w == box)
                return true;
        return !box;
    }

    // Notes where the key Qt reads went; true when it must go no further
    // (a window that takes no keys was given it: it is sent again, later).
    bool reachedWindow(QWindow& window, const QKeyEvent& key)
    {
        if (key.nativeScanCode() == 0)
            return false;
        // Qt offers a press to the shortcuts first, then hands it over:
        // two sightings of one press, which a second press of the key at
        // the same moment would otherwise match.
        const bool offeredBefore = key.type() == QEvent::KeyPress && m_offered &&
                                   m_offered->first == key.nativeScanCode() &&
                                   m_offered->second == key.timestamp();
        m_offered.reset();
        if (key.type() == QEvent::ShortcutOverride)
            m_offered.emplace(key.nativeScanCode(), key.timestamp());
        const bool takes = takesKeys(window);
        if (offeredBefore)
            return !takes;
        const bool press = key.type() != QEvent::KeyRelease;
        if (takes) {
            m_typeAhead->received(press, key.nativeScanCode(), key.timestamp());
            lookForFocus();
            return false;
        }
        m_typeAhead->lost(press, key.nativeScanCode(), key.timestamp());
        lookForFocus();
        return true;
    }

    bool fromServer(const ServerKey& key, bool synthetic)
    {
        switch (m_typeAhead->heard(key, synthetic, boundFor(key, synthetic))) {
        case TypeAhead::Heard::Read:
            // One sent to a closed box is lost already; the focus may have
            // come to the window under it before.
            lookForFocus();
            return false;
        case TypeAhead::Heard::SendAgainNow:
            if (QWindow* focus = QGuiApplication::focusWindow()) {
                sendAgain({TypeAhead::Again{key, false}}, *focus);
                return true;
            }
            return false;
        case TypeAhead::Heard::Held:
            if (!m_releaseHeld.isActive())
                m_releaseHeld.start();
            return true;
        }
        return false;
    }

    void focusMoved(QWindow* window)
    {
        const bool fromAnotherProgram = m_focusLeftTheProgram && window;
        // Qt names no focus window a while after the focus left the
        // program; a window of its own that closes clears it silently.
        m_focusLeftTheProgram = !window;
        m_heldKeys.focusMoved();
        // A key the user holds down as the focus comes in was pressed for
        // another program: it acts nowhere here. Alt held after Alt+Tab
        // still goes with a fresh letter. A key whose press the server sent
        // the program is its own.
        if (fromAnotherProgram && m_withoutReleases) {
            const std::optional<std::bitset<256>> down =
                m_typeAhead ? m_downAtFocusIn : keysDownNow();
            for (quint32 code = 0; down && code < down->size(); ++code)
                if ((*down)[code])
                    m_heldKeys.downBeforeTheFocusCame(code);
        }
        m_downAtFocusIn.reset();
        if (!m_typeAhead)
            return;
        if (!window || !takesKeys(*window)) {
            lookForFocus();
            return;
        }
        m_releaseHeld.stop();
        sendAgain(m_typeAhead->focusArrived(static_cast<quint32>(window->winId())), *window);
    }

    // The server gives a window of the program the focus: the keys down
    // then are read as the server sends the focus-in, before any key after
    // it. Those whose presses went to another program act nowhere; those
    // whose releases went to another window meanwhile are up.
    void focusIn(quint32 window)
    {
        const std::optional<std::bitset<256>> down = keysDownNow();
        if (down)
            m_typeAhead->focusCame(*down);
        if (m_focusLeftTheProgram) {
            m_downAtFocusIn = down;
            for (quint32 code = 0; m_downAtFocusIn && code < m_downAtFocusIn->size(); ++code) {
                if (m_typeAhead->pressHeard(code))
                    m_downAtFocusIn->reset(code);
                else if ((*m_downAtFocusIn)[code])
                    m_typeAhead->downElsewhere(code);
            }
        }
        // Qt focuses a box it opens itself, often before the server moves
        // the focus: then Qt's own news of it has come already.
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus == windowOf(window) && takesKeys(*focus)) {
            m_releaseHeld.stop();
            sendAgain(m_typeAhead->focusInWhereQtHasIt(window,
                                                       [](quint32 id) {
                                                           const QWindow* w = windowOf(id);
                                                           return w && takesKeys(*w);
                                                       }),
                      *focus);
        } else {
            m_typeAhead->focusIn(window);
        }
    }

    void lookForFocus()
    {
        if (!m_typeAhead->anyLost() || m_sendLost.isActive())
            return;
        m_lookingForFocus.start();
        m_sendLost.start();
    }

    void sendAgain(const std::vector<TypeAhead::Again>& keys, const QWindow& window)
    {
        if (keys.empty())
            return;
        const std::optional<std::bitset<256>> down = keysDownNow();
        std::size_t sent = 0;
        const auto send = [&](const ServerKey& key) {
            if (ServerKeys::sendAgain(key, window))
                ++sent;
        };
        for (auto it = keys.begin(); it != keys.end(); ++it) {
            const ServerKey& key = it->key;
            if (!it->lost) {
                send(key);
                continue;
            }
            // The press was never taken for one: its next press is new.
            m_heldKeys.forget(key.code);
            send(key);
            // Its release went where the press was lost; let up since, the
            // key comes up here too, unless its release is among these.
            const bool releaseFollows = std::any_of(std::next(it), keys.end(), [&](const auto& k) {
                return !k.key.press && k.key.code == key.code;
            });
            if (!releaseFollows && down && key.code < down->size() && !(*down)[key.code])
                send(releaseOf(key));
        }
        if (!m_typeAhead->anyOnTheirWay())
            m_onTheirWay.start();
        m_typeAhead->sent(sent);
    }

    // The key event again without Qt's repeat flag, to the same control;
    // false when it has none.
    static bool unflagged(QObject* watched, QKeyEvent& key)
    {
        if (!watched->isWidgetType() || !key.isAutoRepeat() || key.nativeScanCode() == 0)
            return false;
        QKeyEvent plain(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                        key.nativeVirtualKey(), key.nativeModifiers(), key.text(), false,
                        key.count());
        plain.setTimestamp(key.timestamp());
        QCoreApplication::sendEvent(watched, &plain);
        key.setAccepted(plain.isAccepted());
        return true;
    }

    // Qt's button answers its access key by showing itself pressed for
    // 100 ms and clicking then, and it takes no press of the key while it
    // shows itself pressed: a second press within those 100 ms is lost, and
    // so are all but one of the presses held back while the program was
    // busy (a GoTo's pause) and handled together after it. The button is
    // clicked at once instead, one click for every press and in the order
    // of the presses, as Enter clicks it.
    static bool clickedAtOnce(QObject* watched, const QShortcutEvent& shortcut)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Two buttons with one access key: Qt moves the focus between them.
        if (!button || shortcut.isAmbiguous() || shortcut.key() != button->shortcut())
            return false;
        if (!button->isEnabled())
            return true;
        // As Qt's: a check box or option button takes the focus it would
        // take from a click.
        if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
        return true;
    }

    // Alt with a character that no access key took would type it (the
    // window system sends the character along with Alt). AltGr is no Alt:
    // it comes as the group switch, or as Ctrl+Alt, and its characters type.
    static bool typesWithAlt(const QKeyEvent& key)
    {
        const Qt::KeyboardModifiers modifiers = key.modifiers();
        return modifiers.testFlag(Qt::AltModifier) && !modifiers.testFlag(Qt::ControlModifier) &&
               !key.text().isEmpty() && key.text().front().isPrint();
    }

    const bool m_withoutReleases;
    HeldKeys m_heldKeys;
    std::unique_ptr<ServerKeys> m_serverKeys;
    std::optional<TypeAhead> m_typeAhead;
    QTimer m_releaseHeld;
    QTimer m_sendLost;
    QTimer m_onTheirWay;
    QElapsedTimer m_lookingForFocus;
    bool m_focusLeftTheProgram = true;
    std::optional<std::bitset<256>> m_downAtFocusIn;
    // The press last offered to the shortcuts: scan code and moment.
    std::optional<std::pair<quint32, quint64>> m_offered;
};

} // namespace

void installInputRules(QCoreApplication& app)
{
    new InputRules(app);
}

} // namespace stelvane
