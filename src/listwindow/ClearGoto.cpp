#include "ClearGoto.h"

#include "core/ProgramState.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace stelvane {

ClearGoto::ClearGoto(ProgramState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_state(state)
{
    setObjectName(QStringLiteral("ClearGoto"));
    setWindowTitle(QStringLiteral("Confirm"));
    const double tpp = logicalDpiX() > 0 ? 1440.0 / logicalDpiX() : 15.0;
    const auto px = [tpp](int twips) { return static_cast<int>(std::lround(twips / tpp)); };
    setFixedSize(px(4110), px(1065));

    auto* question = new QLabel(QStringLiteral("Clear which GoTo marks?"), this);
    question->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    question->setFont(font);
    question->setAlignment(Qt::AlignCenter);
    question->setGeometry(px(135), px(135), px(3840), px(330));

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
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Enter presses whichever button has the focus.
        button->setAutoDefault(true);
        button->setDefault(false);
        button->setGeometry(px(b.left), px(585), px(1215), px(375));
        const QString choice = QString::fromLatin1(b.choice);
        connect(button, &QPushButton::clicked, this, [this, choice] { answer(choice); });
    }
    findChild<QPushButton*>(QStringLiteral("cmdThis"))->setFocus();
}

void ClearGoto::answer(const QString& choice)
{
    m_state.ClearGotoChoice = choice;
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
