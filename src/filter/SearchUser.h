#pragma once

#include "core/ProgramState.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace stelvane {

class Messenger;
class UserObjectEditor;

// "Search User Supplied List": moves the user-catalog editor to an object
// whose number equals, or whose name contains, the typed text. The last
// search's text and column are kept for the run. A miss beeps and shows
// "Not found." in the window; finds never wrap around.
class SearchUser : public QDialog
{
    Q_OBJECT

public:
    SearchUser(UserObjectEditor& editor, ProgramState& state, Messenger& messages,
               QWidget* parent = nullptr);

    // Find First (0), Find Next (1) or Find Previous (-1).
    void find(int direction);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    void makeFindFirstDefault();
    void colourNotFound();

    UserObjectEditor& m_editor;
    ProgramState& m_state;
    Messenger& m_messages;
    QRadioButton* m_byNumber = nullptr;
    QRadioButton* m_byName = nullptr;
    QLineEdit* m_text = nullptr;
    QLabel* m_notFound = nullptr;
    QPushButton* m_findFirst = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_findPrevious = nullptr;
};

} // namespace stelvane
