#pragma once

#include <QDialog>

namespace stelvane {

struct ProgramState;

// Asks which GoTo marks to clear and answers in the state's ClearGotoChoice:
// "This", "All", or "None" (Cancel, Esc or the close box).
class ClearGoto : public QDialog
{
    Q_OBJECT

public:
    ClearGoto(ProgramState& state, QWidget* parent = nullptr);

    void reject() override;

private:
    void answer(const QString& choice);

    ProgramState& m_state;
};

} // namespace stelvane
