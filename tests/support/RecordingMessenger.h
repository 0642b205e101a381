#pragma once

#include "platform/Messenger.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

namespace stelvane::test {

// Records every message instead of showing it; questions are answered from
// a queue of prepared answers (Yes when the queue is empty).
class RecordingMessenger : public Messenger
{
public:
    struct Message
    {
        QString title;
        QString text;
        Icon icon;
        bool question;
    };

    void inform(const QString& title, const QString& text, Icon icon) override
    {
        messages.push_back({title, text, icon, false});
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Message& m : messages)
            out << m.text;
        return out;
    }

    std::vector<Message> messages;
    std::deque<bool> answers;

protected:
    bool question(const QString& title, const QString& text, Icon icon) override
    {
        messages.push_back({title, text, icon, true});
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace stelvane::test
