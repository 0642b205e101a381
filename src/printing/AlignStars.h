#pragma once

#include "AlignmentStars.h"
#include "PrintDialogs.h"
#include "PrintJobs.h"
#include "widgets/DefaultButton.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class QTimer;

namespace stelvane {

class PictureBox;
class SkyChart;

// "Alignment Stars": the sky for the chart date with the hand control's
// alignment stars marked, and the best-separated pairs of candidates for
// the two alignment procedures. One window for the whole run, a child of
// the main window.
class AlignStars : public QWidget
{
    Q_OBJECT

public:
    AlignStars(PrintContext& context, QWidget* parent = nullptr);
    ~AlignStars() override;

    // The chart and then the pair lists, for the chart date.
    void redraw();

    // Repaints the main window's active child before the chart is printed.
    std::function<void()> refreshActiveChild;

    SkyChart* chart() const { return m_chart; }
    PictureBox* pairsSurface() const { return m_pairs; }
    QLabel* lblUserDate() const { return m_date; }
    QCheckBox* chkAutoAlignment() const { return m_autoOnly; }
    QPushButton* button(const QString& name) const;
    QTimer* timer() const { return m_timer; }
    bool showNames() const { return m_showNames; }
    const std::vector<AlignmentCandidate>& candidates() const { return m_candidates; }
    const AlignmentPairLists& pairs() const { return m_lists; }
    AlignPrintOptions* printDialog() const { return m_printDialog; }

    void toggleNames();
    void changeDate();
    void openPrintDialog();
    void closeWindow();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawAlignmentChart();
    void listAlignmentPairs();
    void watchSubWindow();
    void applySizingRule();

    PrintContext& m_context;
    std::vector<MapStar> m_stars;
    std::vector<AlignmentCandidate> m_candidates;
    AlignmentPairLists m_lists;
    bool m_showNames = true;

    SkyChart* m_chart;
    PictureBox* m_pairs;
    QLabel* m_date;
    QCheckBox* m_autoOnly;
    QTimer* m_timer;
    QPointer<AlignPrintOptions> m_printDialog;
    QPointer<QMdiSubWindow> m_subWindow;
    // Close: the default button and the cancel button.
    DefaultButton m_close;
};

} // namespace stelvane
