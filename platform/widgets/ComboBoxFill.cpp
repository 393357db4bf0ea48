#include "platform/widgets/ComboBoxFill.h"

#include <QComboBox>

ComboBoxFill::ComboBoxFill(QComboBox *box) : m_box(box)
{
    m_box->clear();
    m_quiet.emplace(m_box);
}

ComboBoxFill::~ComboBoxFill() { m_box->setCurrentIndex(-1); }

void ComboBoxFill::add(const QString &text, const QVariant &data) { m_box->addItem(text, data); }
