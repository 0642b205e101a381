/*
 * Builds a small fixed-size modal question with three buttons and records the answer in the shared
 * ProgramState. Every button, Esc and the close box end in answer(), which writes ClearGotoChoice
 * before the dialog closes, so the caller reads the choice after exec() returns. "None" ends the
 * dialog as rejected; "This" and "All" end it as accepted.
 */
#include "listwindow/ClearGoto.h"

#include "core/ProgramState.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QPushButton>

namespace stelvane {

ClearGoto::ClearGoto(ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_state(state)
{
    setObjectName(QStringLiteral("ClearGoto"));
    setWindowTitle(QStringLiteral("Confirm"));
    // Sizes and positions here are twips converted through this dialog, and the fixed size keeps
    // the user from stretching the buttons out of place.
    setFixedSize(twips::toPixels(4110, this), twips::toPixels(1065, this));

    auto* question = new QLabel(QStringLiteral("Clear which GoTo marks?"), this);
    question->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    question->setFont(font);
    question->setAlignment(Qt::AlignCenter);
    question->setGeometry(twips::toPixels(135, this), twips::toPixels(135, this),
                          twips::toPixels(3840, this), twips::toPixels(330, this));

    struct Button
    {
        const char* name;
        const char* text;
        const char* choice;
        int left;
    };
    // Created in tab order: This, Cancel, All.
    const Button buttons[] = {
        {"cmdThis", "&This Object", "This", 135},
        {"cmdCancel", "Cancel", "None", 2745},
        {"Command1", "&ALL Objects", "All", 1440},
    };
    // Array order sets the tab order and the left values set the screen order, so on screen This
    // sits at 135, All at 1440 and Cancel at 2745.
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // No button is the default: Enter presses the one with the focus
        // (the program-wide rule), and no other.
        button->setAutoDefault(false);
        button->setGeometry(twips::toPixels(b.left, this), twips::toPixels(585, this),
                            twips::toPixels(1215, this), twips::toPixels(375, this));
        const QString choice = QString::fromLatin1(b.choice);
        // The lambda keeps its own copy of the choice, since the loop's string is gone by the time
        // a click arrives.
        connect(button, &QPushButton::clicked, this, [this, choice] { answer(choice); });
    }
    findChild<QPushButton*>(QStringLiteral("cmdThis"))->setFocus();
}

void ClearGoto::answer(const QString& choice)
{
    m_state.ClearGotoChoice = choice;
    // This calls the base reject rather than the override, which would call answer() again without
    // end.
    if (choice == QLatin1String("None"))
        QDialog::reject();
    else
        accept();
}

void ClearGoto::reject()
{
    // Esc and the close box.
    answer(QStringLiteral("None"));
}

} // namespace stelvane
