#pragma once

#include "core/ProgramState.h"
#include "filter/UserObjects.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace stelvane {

class Messenger;

// The user-catalog editor "User Supplied Objects": one object at a time in
// category and number order, with Add / Save, Delete, Re-sort, Search and
// the page keys. Leaving a box applies its rule; a record whose
// coordinates break their rules is not stored. Esc gives up a new object
// that has not been stored.
class EditUserList : public QDialog
{
    Q_OBJECT

public:
    EditUserList(DatabasePtr catalog, ProgramState& state, Messenger& messages,
                 QWidget* parent = nullptr);

    UserObjectEditor& editor() { return m_editor; }
    QLineEdit* field(int index) const { return m_fields[static_cast<size_t>(index)]; }

    // The buttons' commands.
    void addObject();
    void saveOrResort();
    void deleteObject();
    void search();
    void closeEditor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showRecord();
    void toggleButtons(bool addMode);
    // Reports a store the editor could not make; true when it was made.
    bool stored(const UserObjectEditor::Store& store);
    void leaveBox(int index);
    bool handleKey(QKeyEvent* key);
    bool abandonAsked();

    UserObjectEditor m_editor;
    ProgramState& m_state;
    Messenger& m_messages;
    std::array<QLineEdit*, userobjects::kFieldCount> m_fields{};
    QPushButton* m_sign = nullptr;
    QLineEdit* m_seconds = nullptr;
    QLineEdit* m_decimal = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_refresh = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_close = nullptr;
    std::array<QToolButton*, 4> m_moves{};
    QLabel* m_counter = nullptr;
    bool m_checking = false;
    bool m_closing = false;
};

// Opens the user catalog of the data folder and shows the editor modally.
// A catalog that cannot be opened is reported, and no window opens. The
// caller re-queries its own view of the catalog afterwards.
void runEditUserList(ProgramState& state, Messenger& messages, QWidget* parent);

} // namespace stelvane
