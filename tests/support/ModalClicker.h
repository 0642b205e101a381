#pragma once

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace stelvane::test {

// Answers the modal windows that a command opens, one after the other, as a
// person would: for each window it records its object name and title and
// then runs the answer given for that name (by default a click on its
// visible default button). Windows without a visible default button (wait
// forms) are recorded once and left alone.
class ModalClicker : public QObject
{
public:
    using Answer = std::function<void(QDialog&)>;

    ModalClicker()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalClicker::poll);
        m_timer.start();
    }

    void answer(const QString& objectName, Answer answer)
    {
        m_answers.push_back({objectName, std::move(answer)});
    }

    QStringList seen;   // object names, in order
    QStringList titles; // window titles, in order
    QStringList texts;  // the text of each window's "Text1", when it has one

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        QPushButton* button = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled())
                button = b;
        if (dialog != m_last) {
            m_last = dialog;
            seen << dialog->objectName();
            titles << dialog->windowTitle();
        }
        if (!button)
            return;
        if (QObject* text = dialog->findChild<QObject*>(QStringLiteral("Text1")))
            texts << text->property("text").toString();
        m_last = nullptr;
        for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
            if (it->first == dialog->objectName()) {
                Answer a = std::move(it->second);
                m_answers.erase(it);
                a(*dialog);
                return;
            }
        }
        button->click();
    }

    QTimer m_timer;
    QDialog* m_last = nullptr;
    std::vector<std::pair<QString, Answer>> m_answers;
};

} // namespace stelvane::test
