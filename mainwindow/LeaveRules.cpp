#include "mainwindow/LeaveRules.h"

#include "platform/widgets/MsgBox.h"
#include "startup/modEingabe.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

LeaveRules::LeaveRules(QObject *parent) : QObject(parent) {}

void LeaveRules::Watch(QWidget *field, Rule onLeave, Visit onEnter)
{
    if (!field)
        return;
    m_fields.insert(field, Handlers{std::move(onLeave), std::move(onEnter)});
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this](QObject *gone) { m_fields.remove(gone); });
}

void LeaveRules::BeginVisit(QWidget *field)
{
    m_current = field;
    const auto it = m_fields.constFind(field);
    if (it != m_fields.constEnd() && it->onEnter)
        it->onEnter();
}

bool LeaveRules::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Coming back from a popup or another window is no new visit of the field.
        if (watched != m_current && m_fields.contains(watched))
            BeginVisit(static_cast<QWidget *>(watched));
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the window, not for another window.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !m_refocusing && watched == m_current) {
            m_current = nullptr;
            const auto it = m_fields.constFind(watched);
            if (it != m_fields.constEnd() && it->onLeave) {
                const Rule rule = it->onLeave; // the rule may watch or drop fields
                rule();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool LeaveRules::RunFocusedRule()
{
    if (!m_current)
        return true;
    const auto it = m_fields.constFind(m_current.data());
    if (it == m_fields.constEnd() || !it->onLeave)
        return true;
    const Rule rule = it->onLeave;
    return rule();
}

void LeaveRules::RefocusField(QWidget *field)
{
    // The focus goes back without running the leave rule of the field it was heading for.
    m_refocusing = true;
    field->setFocus(Qt::OtherFocusReason);
    m_refocusing = false;
    if (m_current != field)
        BeginVisit(field);
}

bool LeaveRules::DateRule(QLineEdit *field, bool emptyAllowed)
{
    if (emptyAllowed && field->text().isEmpty())
        return true;
    const ParsedDatum date = ParseDatum(field->text());
    if (!date.ok()) {
        RefocusField(field);
        return false;
    }
    field->setText(date.text());
    return true;
}

bool LeaveRules::TimeRule(QLineEdit *field)
{
    const ParsedZeit time = ParseZeit(field->text());
    if (!time.ok()) {
        RefocusField(field);
        return false;
    }
    field->setText(time.text());
    return true;
}

bool LeaveRules::ZoneRule(QLineEdit *field, int upperBound)
{
    const QString text = field->text().trimmed();
    field->setText(text);
    bool isNumber = false;
    double value = QLocale().toDouble(text, &isNumber);
    if (!isNumber)
        value = QLocale::c().toDouble(text, &isNumber);
    if (!isNumber || value == 0) {
        field->clear();
        return true;
    }
    if (value < 1 || value > upperBound) {
        MsgBox(QString::fromUtf8("Ungültiger Wert !!!"), Vb::OKOnly | Vb::Exclamation,
               QString::fromUtf8("Eingabeprüfung"));
        RefocusField(field);
        return false;
    }
    return true;
}

bool LeaveRules::UpperCaseRule(QLineEdit *field)
{
    field->setText(field->text().trimmed().toUpper());
    return true;
}
