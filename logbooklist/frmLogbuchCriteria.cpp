// The selection criteria of the logbook list: the four ranges and their switches, what the
// fields do when they are entered and left, the reset of the whole selection, and the query
// built from the criteria.
#include "logbooklist/frmLogbuch.h"

#include "logbooklist/SelectionQuery.h"
#include "mainwindow/LeaveRules.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

void frmLogbuch::watchFields()
{
    m_rules = new LeaveRules(this);
    m_rules->Watch(txtCqZone, [this] { return m_rules->ZoneRule(txtCqZone, 40); });
    m_rules->Watch(txtItuZone, [this] { return m_rules->ZoneRule(txtItuZone, 75); });
    m_rules->Watch(txtDok, [this] { return LeaveRules::UpperCaseRule(txtDok); });
    m_rules->Watch(txtLocator, [this] { return LeaveRules::UpperCaseRule(txtLocator); });
    for (const Range *range : {&m_datum, &m_qslAbDatum, &m_qslAnDatum})
        for (QLineEdit *field : {range->from, range->to})
            m_rules->Watch(field, [this, field] { return m_rules->DateRule(field, false); });
    for (QLineEdit *field : {m_zeit.from, m_zeit.to})
        m_rules->Watch(field, [this, field] { return m_rules->TimeRule(field); });

    // The criteria text boxes select their whole text on entry (setting SelectData); the
    // report title and the notes do not.
    for (QLineEdit *field : {txtCqZone, txtItuZone, txtDok, txtLocator, m_datum.from, m_datum.to,
                             m_zeit.from, m_zeit.to, m_qslAbDatum.from, m_qslAbDatum.to,
                             m_qslAnDatum.from, m_qslAnDatum.to, txtCallRuftOp, txtCallRuftQth,
                             txtBemerkung1, txtBemerkung2})
        InstallSelData(field);
}

void frmLogbuch::RangeChanged(const Range &range)
{
    // Off: everything disabled, "bis" cleared. On: the from field and "bis" enabled, the to
    // field as "bis" says. The typed values stay.
    const bool on = range.only->isChecked();
    if (!on) {
        const QSignalBlocker quiet(range.bis);
        range.bis->setChecked(false);
    }
    range.from->setEnabled(on);
    range.bis->setEnabled(on);
    range.to->setEnabled(on && range.bis->isChecked());
}

void frmLogbuch::SelectOption(QRadioButton *option)
{
    // Selecting an option in code does what the user's click does, also when it was already
    // selected (then no signal comes).
    option->setChecked(true);
    for (const Range *range : {&m_datum, &m_zeit, &m_qslAbDatum, &m_qslAnDatum})
        if (option == range->all || option == range->only)
            RangeChanged(*range);
}

void frmLogbuch::ClearProfil()
{
    const QString today = ClockNowLocal().date().toString(QStringLiteral("dd.MM.yyyy"));
    const QString now = ClockNowLocal().time().toString(QStringLiteral("HH:mm:ss"));
    auto emptyBox = [](QComboBox *box) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    };

    chkAutoLoad->setChecked(false);
    emptyBox(cbFrequenz);
    emptyBox(cbBetriebsart);
    for (QLineEdit *field : {txtCqZone, txtItuZone, txtDok, txtLocator})
        field->clear();
    SelectOption(m_datum.all);
    m_datum.from->setText(today);
    m_datum.to->setText(today);
    SelectOption(m_zeit.all);
    m_zeit.from->setText(now);
    m_zeit.to->setText(now);
    emptyBox(cbQslAb);
    SelectOption(m_qslAbDatum.all);
    m_qslAbDatum.from->setText(today);
    m_qslAbDatum.to->setText(today);
    emptyBox(cbQslAn);
    SelectOption(m_qslAnDatum.all);
    m_qslAnDatum.from->setText(today);
    m_qslAnDatum.to->setText(today);
    for (QLineEdit *field : {txtCallRuftOp, txtCallRuftQth, txtBemerkung1, txtBemerkung2,
                             txtBerichtstitel})
        field->clear();
    txtNotizen->clear();
    optKriterienAlle->setChecked(true);
    chkBerichtstitel->setChecked(true);
    chkNotizen->setChecked(false);
    chkNeueSeite->setChecked(false);
    optPortrait->setChecked(true);
    LoadOutputFields();
}

void frmLogbuch::TrimFilterFields()
{
    for (QLineEdit *field : {txtCqZone, txtItuZone, txtDok, txtLocator, txtCallRuftOp,
                             txtCallRuftQth, txtBemerkung1, txtBemerkung2, m_datum.from,
                             m_datum.to, m_zeit.from, m_zeit.to, m_qslAbDatum.from,
                             m_qslAbDatum.to, m_qslAnDatum.from, m_qslAnDatum.to}) {
        const QString trimmed = field->text().trimmed();
        if (trimmed != field->text())
            field->setText(trimmed);
    }
}

int frmLogbuch::ListIndex(const QComboBox *box)
{
    // The entry whose text the box shows, letter case aside; a pick the user edited counts
    // as typed text, and a typed text that is no entry gives -1.
    const QString text = box->currentText();
    if (text.isEmpty())
        return -1;
    return box->findText(text, Qt::MatchFixedString);
}

SelectionRange frmLogbuch::RangeOf(const Range &range) const
{
    return SelectionRange{range.only->isChecked(), range.bis->isChecked(), range.from->text(),
                          range.to->text()};
}

SelectionCriteria frmLogbuch::Criteria() const
{
    SelectionCriteria c;
    c.frequenz = cbFrequenz->currentText();
    c.betriebsart = cbBetriebsart->currentText();
    c.cqZone = txtCqZone->text();
    c.ituZone = txtItuZone->text();
    c.dok = txtDok->text();
    c.locator = txtLocator->text();
    c.datum = RangeOf(m_datum);
    c.zeit = RangeOf(m_zeit);
    c.qslAbSet = !cbQslAb->currentText().isEmpty();
    c.qslAbLetter = ListQslCodes().GetKzQslAb(ListIndex(cbQslAb));
    c.qslAbDatum = RangeOf(m_qslAbDatum);
    c.qslAnSet = !cbQslAn->currentText().isEmpty();
    c.qslAnLetter = ListQslCodes().GetKzQslAn(QString::number(ListIndex(cbQslAn)));
    c.qslAnDatum = RangeOf(m_qslAnDatum);
    c.callRuftOp = txtCallRuftOp->text();
    c.callRuftQth = txtCallRuftQth->text();
    c.bemerkung1 = txtBemerkung1->text();
    c.bemerkung2 = txtBemerkung2->text();
    return c;
}

QString frmLogbuch::MakeMySQL()
{
    const QString exitMarker = QStringLiteral("EXIT");
    TrimFilterFields();
    const SelectionCriteria criteria = Criteria();
    if (!SelectionQuery::AnySet(criteria)
        && MsgBox(QStringLiteral("Wollen Sie wirklich alle Daten auswählen ???"),
                  Vb::YesNo | Vb::Question | Vb::DefaultButton2, Settings().AppName())
               != Vb::Yes)
        return exitMarker;
    try {
        return SelectionQuery::Statement(criteria);
    } catch (const MurvexError &error) {
        ShowErrorBox(error, QStringLiteral("frmLogbuch - MakeMySQL"));
        return exitMarker;
    }
}
