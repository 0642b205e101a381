#include "widgets/TypingLimit.h"

#include <QLineEdit>
#include <algorithm>

namespace stelvane {

// The box's maxLength is what refuses the keys, pastes, drops and input
// method texts alike. It is kept at the limit, or at the text's length
// while the text is longer, so that a longer text is never cut and never
// grows.
TypingLimit::TypingLimit(QLineEdit* box, int limit) : QObject(box), m_box(box), m_limit(limit)
{
    connect(box, &QLineEdit::textChanged, this, &TypingLimit::fitToText);
    fitToText();
}

void TypingLimit::showWhole(QLineEdit* box, const QString& text)
{
    if (text.size() > box->maxLength())
        box->setMaxLength(static_cast<int>(text.size()));
    box->setText(text);
    // setText leaves the cursor at the end, which shows a text wider than
    // the box from its end; a value is read from its start.
    box->setCursorPosition(0);
}

void TypingLimit::fitToText()
{
    const int fitted = std::max(m_limit, static_cast<int>(m_box->text().size()));
    if (fitted == m_box->maxLength())
        return;
    // Setting maxLength sets the text anew, which moves the cursor to the
    // end: a user deleting inside a long text keeps the place.
    const int cursor = m_box->cursorPosition();
    m_box->setMaxLength(fitted);
    m_box->setCursorPosition(cursor);
}

} // namespace stelvane
