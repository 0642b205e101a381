#pragma once

#include "platform/AppError.h"

#include <QString>

namespace stelvane {

// Every message box the program shows goes through a Messenger, so that the
// windows can be tested without a person to press OK.
class Messenger
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Critical,
        Question,
        None, // a plain box without an icon
    };

    virtual ~Messenger() = default;
    virtual void inform(const QString& title, const QString& text, Icon icon) = 0;
    // A Yes/No question, Yes the default; true for Yes. The icon is the
    // caller's: some of the program's questions show none.
    bool ask(const QString& title, const QString& text, Icon icon = Icon::Question)
    {
        return question(title, text, icon);
    }

    // The standard error box: titled "Stelvane", the failure's description,
    // " - " and its number.
    void showError(const AppError& error);

protected:
    virtual bool question(const QString& title, const QString& text, Icon icon) = 0;
};

QString standardErrorText(const AppError& error);

} // namespace stelvane
