#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace stelvane {

// A typing limit for a text box that never cuts a text shown by code.
// QLineEdit::setMaxLength also cuts what setText puts in the box, so a
// stored value longer than the limit would be shown cut and written back
// cut. Here the limit only stops the user: while the text is at or over the
// limit, typing and pasting that would lengthen it are refused (a paste is
// cut to what fits, as with maxLength), and deleting is allowed.
class TypingLimit : public QObject
{
    Q_OBJECT

public:
    // Limits typing in box to limit characters; the limit lives as long as
    // the box.
    TypingLimit(QLineEdit* box, int limit);

    // Shows text whole in any box, limited or not, from its start: the way
    // code puts a value into a box whose typing is limited.
    static void showWhole(QLineEdit* box, const QString& text);

private:
    void fitToText();

    QLineEdit* m_box;
    int m_limit;
};

} // namespace stelvane
