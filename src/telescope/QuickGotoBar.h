#pragma once

#include "telescope/QuickGoto.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace stelvane {

struct ScopeLinks;
struct ShownPosition;
struct SetupSettings;

// The telescope rows of the main window's toolbar: the position read-back
// (button and five locked boxes) over the Quick GoTo (typed target, sign
// button, GoTo button). Controls carry their object names (txtGotoRAHour,
// cmdDecSign, txtRAHour, ...) so the window and tests can find them.
class QuickGotoBar : public QWidget
{
    Q_OBJECT

public:
    // setup is read at each command, so later changes from the set-up dialog
    // count. The links and messenger must outlive the bar. The RA-seconds box
    // is named as its window names it (the main window's toolbar and the
    // hand control spell it differently).
    QuickGotoBar(const SetupSettings& setup, Messenger& messages, ScopeLinks& links,
                 AltitudeHook altitude, QWidget* parent = nullptr,
                 const QString& raSecondsBoxName = QStringLiteral("txtGoToRASec"));

    // The boxes' texts as they stand.
    QuickGotoEntry entry() const;
    // The box that should have the keyboard focus when the window opens.
    QLineEdit* firstField() const;
    // Puts the typed row, in its own order, right after previous in the
    // window's tab order (first in the bar's own for nullptr). Setting the
    // first box alone there would cut it from the boxes after it.
    void placeTypedRowAfter(QWidget* previous);
    // Lets go of the bar's own rows, for a window that puts each control at
    // its design's place itself (the hand control).
    void releaseRows();

    // What the buttons do.
    void getScopePosition();
    QuickGoto::Outcome quickGoto();
    void toggleSign();

    void showPosition(const ShownPosition& position);

private:
    QLineEdit* addEdit(const char* name, int widthChars, bool locked);

    const SetupSettings& m_setup;
    Messenger& m_messages;
    ScopeLinks& m_links;
    AltitudeHook m_altitude;

    QPushButton* m_getPosition = nullptr;
    QPushButton* m_quickGoto = nullptr;
    QPushButton* m_signButton = nullptr;
    QLineEdit* m_raHour = nullptr;
    QLineEdit* m_raMin = nullptr;
    QLineEdit* m_decSign = nullptr;
    QLineEdit* m_decDeg = nullptr;
    QLineEdit* m_decMin = nullptr;
    QLineEdit* m_gotoRAHour = nullptr;
    QLineEdit* m_gotoRAMin = nullptr;
    QLineEdit* m_gotoRASec = nullptr;
    QLineEdit* m_gotoDecSign = nullptr; // hidden: holds the sign the button shows
    QLineEdit* m_gotoDecDeg = nullptr;
    QLineEdit* m_gotoDecMin = nullptr;
    QLineEdit* m_gotoDecSec = nullptr;
};

} // namespace stelvane
