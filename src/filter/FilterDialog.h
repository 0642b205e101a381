#pragma once

#include "core/ProgramState.h"
#include "filter/FilterCriteria.h"
#include "filter/FilterSwitch.h"

#include <QDialog>
#include <QMargins>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace stelvane {

class Messenger;

// The filter dialog: object types and their magnitudes, double-star
// criteria, user-object magnitudes and the minimum altitude. OK turns them
// into the eight filter clauses, stores them and writes Filter.ini; Cancel
// changes nothing. Open and Save As exchange the controls with ".flt" files.
class FilterDialog : public QDialog
{
    Q_OBJECT

public:
    // The file dialog: a title, the start folder and the name last chosen in
    // this opening; an empty result is a cancel.
    using FilePicker = std::function<QString(QWidget* owner, const QString& title,
                                             const QString& folder, const QString& remembered)>;

    FilterDialog(ProgramState& state, QString iniPath, Messenger& messages,
                 QWidget* parent = nullptr);

    // What the controls hold now.
    filter::FilterForm form() const;
    // Puts values into the controls; the ticks enable their boxes.
    void setForm(const filter::FilterForm& form);

    QCheckBox* checkBox(filter::Check check) const;
    QLineEdit* box(filter::Box box) const;

    void setOpenPicker(FilePicker picker) { m_pickOpen = std::move(picker); }
    void setSavePicker(FilePicker picker) { m_pickSave = std::move(picker); }

    void ok();
    void cancel();
    void openFile();
    void saveFileAs();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;
    void reject() override;

private:
    void buildControls();
    void applyEnabling();
    void stepAltitude(int step);
    // frame: the window manager's frame around the dialog, when known.
    void placeAtFilterTop(std::optional<QMargins> frame);

    ProgramState& m_state;
    QString m_iniPath;
    Messenger& m_messages;
    std::array<QCheckBox*, filter::kCheckCount> m_checks{};
    std::array<QLineEdit*, filter::kBoxCount> m_boxes{};
    QToolButton* m_altitudeUp = nullptr;
    QToolButton* m_altitudeDown = nullptr;
    FilePicker m_pickOpen;
    FilePicker m_pickSave;
    QString m_rememberedFile;
    // The window manager's frame the dialog was last placed for.
    QMargins m_placedFor;
    bool m_placed = false; // since it last showed
};

// Shows the filter dialog modally with its top at state.FilterTop.
// FilterCancelled tells afterwards whether OK completed.
void runFilterDialog(ProgramState& state, const QString& iniPath, Messenger& messages,
                     QWidget* parent);

// A Filter button (the list editor's, the hand control's): switches the
// filter off at once while it is on; otherwise places the dialog 5800 twips
// above the caller's bottom edge (kept on the screen) and shows it. Unless
// the result is Cancelled, reopen runs under the custom busy pointer: it
// composes the caller's effective WHERE clauses and re-opens its eight
// catalogs. The pointer is the default one afterwards in every case.
FilterSwitch pressFilterButton(ProgramState& state, const QString& iniPath, Messenger& messages,
                               QWidget* caller, const std::function<void()>& reopen);

} // namespace stelvane
