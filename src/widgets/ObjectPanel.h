#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>
#include <span>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace stelvane {

class Records;

// A read-only box of an object panel and the record field it shows; a box
// without a field is filled by the window itself (an altitude, say).
struct PanelBox
{
    const char* name;
    const char* field;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A caption over the boxes.
struct PanelLabel
{
    const char* name;
    const char* text;
};

// The panel of read-only boxes that shows the current object's fields, with
// their labels. The controls are made as children of the window under their
// names, for placeControls to put in place. A label's text is drawn from the
// top of its rectangle, so a label that the box below overlaps keeps its
// whole text above the box.
class ObjectPanel
{
public:
    ObjectPanel(QWidget& window, std::span<const PanelBox> boxes,
                std::span<const PanelLabel> labels);

    // Fills every box that has a field with fieldValue(field), from its
    // start; a null value gives an empty box.
    void show(const std::function<QVariant(const QString& field)>& fieldValue);
    // The current row of a record set (in memory or keyset), or empty boxes
    // without one.
    void showCurrent(const Records* records);

    QLineEdit* box(const QString& name) const;
    const std::vector<QLineEdit*>& boxes() const { return m_boxes; }
    const std::vector<QLabel*>& labels() const { return m_labels; }

private:
    std::vector<QLineEdit*> m_boxes;
    std::vector<QString> m_fields;
    std::vector<QLabel*> m_labels;
};

// The panel of the list windows and the hand control: Text1 .. Text12 the
// current object's fields, Text13 its altitude now (the window fills it),
// and their captions.
std::span<const PanelBox> catalogObjectBoxes();
std::span<const PanelLabel> catalogObjectLabels();

} // namespace stelvane
