#include "widgets/ObjectPanel.h"

#include "platform/Records.h"

#include <QLabel>
#include <QLineEdit>

namespace stelvane {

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
        m_fields.push_back(b.field ? QString::fromLatin1(b.field) : QString());
    }
}

void ObjectPanel::show(const std::function<QVariant(const QString& field)>& fieldValue)
{
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_fields[i].isEmpty())
            continue;
        const QVariant v = fieldValue(m_fields[i]);
        m_boxes[i]->setText(v.isNull() ? QString() : v.toString());
        m_boxes[i]->setCursorPosition(0);
    }
}

void ObjectPanel::showCurrent(const Records* records)
{
    if (!records || !records->hasCurrent())
        return show([](const QString&) { return QVariant(); });
    show([records](const QString& field) { return records->value(field); });
}

QLineEdit* ObjectPanel::box(const QString& name) const
{
    for (QLineEdit* b : m_boxes)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

} // namespace stelvane
