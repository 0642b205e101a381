/*
 * Builds an object panel's read-only boxes and captions as children of a window, then fills the
 * boxes from a record's fields. The constructor stores each box's field at the same index as the
 * box, so show can walk both lists together. A box with no field is left for the window to fill.
 * showCurrent turns a record set into the lookup that show needs.
 */
#include "widgets/ObjectPanel.h"

#include "platform/NumberRules.h"
#include "platform/Records.h"

#include <QLabel>
#include <QLineEdit>

namespace stelvane {

namespace {

// Text13 has no field, so show skips it and leaves it for the window to write.
constexpr PanelBox kPanelBoxes[] = {
    {"Text1", "Category"},
    {"Text2", "ObjectNum"},
    {"Text3", "Name"},
    {"Text4", "Type"},
    {"Text5", "Constellation"},
    {"Text6", "Magnitude"},
    {"Text7", "RAHour", Qt::AlignRight},
    {"Text8", "RAMinute", Qt::AlignRight},
    {"Text9", "DecSign", Qt::AlignHCenter},
    {"Text10", "DecDeg", Qt::AlignRight},
    {"Text11", "DecMinute", Qt::AlignRight},
    {"Text12", "Info"},
    {"Text13", nullptr, Qt::AlignHCenter},
};

constexpr PanelLabel kPanelLabels[] = {
    {"Label4", "Category"},
    {"Label5", "Number"},
    {"Label6", "Common/Alt Name"},
    {"Label7", "Type (sub-category)"},
    {"Label8", "Constellation"},
    {"Label9", "Magnitude"},
    {"Label10", "Right Ascension"},
    {"Label12", "Declination"},
    {"Label13", "Additional Information"},
    {"Label11", "Current Altitude"},
};

// A number in the user's format, as the grid beside the panel shows it.
QString panelText(const QVariant& value)
{
    // A null value, which showCurrent passes when there is no current row, empties the box.
    if (value.isNull())
        return {};
    // Only floating values go through the user's number format; integers and strings keep their
    // own text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numbers::boxForm(value.toDouble());
    return value.toString();
}

} // namespace

std::span<const PanelBox> catalogObjectBoxes()
{
    return kPanelBoxes;
}

std::span<const PanelLabel> catalogObjectLabels()
{
    return kPanelLabels;
}

ObjectPanel::ObjectPanel(QWidget& window, std::span<const PanelBox> boxes,
                         std::span<const PanelLabel> labels)
{
    for (const PanelLabel& l : labels) {
        auto* label = new QLabel(QString::fromLatin1(l.text), &window);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_labels.push_back(label);
    }
    for (const PanelBox& b : boxes) {
        auto* box = new QLineEdit(&window);
        box->setObjectName(QString::fromLatin1(b.name));
        box->setReadOnly(true);
        box->setAlignment(b.alignment);
        m_boxes.push_back(box);
        // An empty string here marks a box that show leaves untouched.
        m_fields.push_back(b.field ? QString::fromLatin1(b.field) : QString());
    }
}

void ObjectPanel::show(const std::function<QVariant(const QString& field)>& fieldValue)
{
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_fields[i].isEmpty())
            continue;
        m_boxes[i]->setText(panelText(fieldValue(m_fields[i])));
        // Moves back to the start so that a long value shows its beginning.
        m_boxes[i]->setCursorPosition(0);
    }
}

void ObjectPanel::showCurrent(const Records* records)
{
    // Without records or a current row, every box with a field gets a null value and ends up
    // empty.
    if (!records || !records->hasCurrent())
        return show([](const QString&) { return QVariant(); });
    show([records](const QString& field) { return records->value(field); });
}

QLineEdit* ObjectPanel::box(const QString& name) const
{
    // Searches linearly by object name and returns nullptr when no box matches; if names repeat,
    // the first match wins.
    for (QLineEdit* b : m_boxes)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

} // namespace stelvane
