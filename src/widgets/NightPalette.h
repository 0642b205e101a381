#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <optional>

class QAbstractButton;
class QApplication;
class QLineEdit;
class QMdiArea;

namespace stelvane {

class ProgramStyle;

// The red screen for dark-adapted eyes. It changes only this program's own
// palette and style, never the desktop's, so a crash cannot leave other
// programs red. The colours in use when it was made are the ones put back.
// Made at start-up, it puts in the program's one style for the whole run
// (widgets/ProgramStyle), which it switches between day and night drawing.
class NightPalette : public QObject
{
    Q_OBJECT

public:
    explicit NightPalette(QApplication& app, QObject* parent = nullptr);

    // A tool button that gets a dark red face and no tool tip while the
    // palette is on, and its own face and tool tip back after.
    void addToolButton(QAbstractButton* button);
    // The main window's workspace, whose background is a brush of its own
    // rather than a palette colour: black while the palette is on.
    void addWorkspace(QMdiArea* workspace);

    // Switches the palette over; true when it is now on.
    bool toggle();
    bool isOn() const { return m_on; }
    // At the end of the run: the saved colours back when the palette is on.
    // The buttons are left as they are.
    void restore();

    // The red palette itself, built on the palette it replaces.
    static QPalette redPalette(const QPalette& base);

signals:
    void toggled(bool on);

private:
    struct Button
    {
        QPointer<QAbstractButton> button;
        QPalette palette;
        QString toolTip;
    };

    void putBack();
    void redrawTitleBars();
    // The red scheme's text cursor on the box that has the focus.
    void followTextCursor(QWidget* focus);

    QApplication& m_app;
    QPointer<ProgramStyle> m_style;
    QPalette m_savedPalette;
    QPointer<QLineEdit> m_cursorBox;
    QList<Button> m_buttons;
    QPointer<QMdiArea> m_workspace;
    QBrush m_workspaceBrush;
    bool m_on = false;
};

// Qt's colour dialog shows its custom-colour boxes white while nothing is
// saved in them, whatever the palette. While one of these lives at night,
// those boxes are dark; at its end the ones still dark are empty again, and
// a colour the user saved in the meantime stays.
class DarkEmptyCustomColors
{
public:
    DarkEmptyCustomColors();
    ~DarkEmptyCustomColors();
    DarkEmptyCustomColors(const DarkEmptyCustomColors&) = delete;
    DarkEmptyCustomColors& operator=(const DarkEmptyCustomColors&) = delete;

private:
    QList<int> m_darkened;
};

// Qt's colour dialog, run as Setup's Change runs it, with its empty
// custom-colour boxes dark at night. Qt writes the custom colours to the
// desktop's own settings, for every Qt program, when the dialog goes: the
// boxes are empty again by then, so no dark stand-in is ever saved. No
// colour when the user cancels.
std::optional<QColor> pickColour(const QColor& initial, QWidget* owner);

} // namespace stelvane
