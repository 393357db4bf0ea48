// Field entry on the main window: what a field does when it gets and loses the focus, the
// two QSL status rules, the DOK place label, the completeness check and the field colour.
#include "mainwindow/frmMain.h"

#include "logbook/clsQslAbAn.h"
#include "logbook/clsQsoListen.h"
#include "logbook/DokPlaceLookup.h"
#include "mainwindow/LeaveRules.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/desktop/KeyStates.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {
bool IsPrintable(const QKeyEvent *key)
{
    return !key->text().isEmpty() && key->text().at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}
} // namespace

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier &&
            watched == QApplication::focusWidget() &&
            isAncestorOf(QApplication::focusWidget())) {
            m_keyStates->ToggleInsert();
            UpdateKeyPanels();
            return true;
        }
        // Overwriting: a typed character replaces the one behind the cursor.
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (field && field->parentWidget() == m_client && m_keyStates->InsertToggled() &&
            IsPrintable(key) && !field->hasSelectedText() &&
            field->cursorPosition() < field->text().length())
            field->setSelection(field->cursorPosition(), 1);
        break;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            UpdateKeyPanels();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == pnlInfo)
            FitProgressBar();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::watchFields()
{
    // Every entry field of the client area, each with what leaving it does; the status box of
    // received cards sets its date when it is left as well.
    m_rules = new LeaveRules(this);
    const QList<QLineEdit *> fields = m_client->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly);
    for (QLineEdit *field : fields)
        m_rules->Watch(field, [this, field] { return FieldLostFocus(field); },
                       [this, field] { FieldGotFocus(field); });
    m_rules->Watch(cbQslAn, [this] {
        cbQslAn_Click();
        return true;
    });
}

void frmMain::FieldGotFocus(QLineEdit *field)
{
    if (field == txtCallRuft)
        CallAtFocus = field->text();
    SelData(field);
}

bool frmMain::FieldLostFocus(QLineEdit *field)
{
    if (field == txtCallRuft)
        txtCallRuft_LostFocus();
    else if (field == txtQslVia || field == txtCallVerkehrtMit)
        CallSignForm(field);
    else if (field == txtDatum)
        return m_rules->DateRule(field, false);
    else if (field == txtDatumQslAb || field == txtDatumQslAn)
        return m_rules->DateRule(field, true);
    else if (field == txtZeit)
        return m_rules->TimeRule(txtZeit);
    else if (field == txtDok)
        txtDok_LostFocus();
    else if (field == txtLocator)
        LeaveRules::UpperCaseRule(txtLocator);
    else if (field == txtCqZone)
        return m_rules->ZoneRule(txtCqZone, 40);
    else if (field == txtItuZone)
        return m_rules->ZoneRule(txtItuZone, 75);
    return true;
}

void frmMain::txtCallRuft_LostFocus()
{
    const QString text = txtCallRuft->text();
    if (text.isEmpty() || text == CallAtFocus)
        return;
    txtCallRuft->setText(FormatCall(text.trimmed()));
    LoadCallQsoList();
}

void frmMain::CallSignForm(QLineEdit *field)
{
    field->setText(FormatCall(field->text().trimmed()));
}

void frmMain::txtDok_LostFocus()
{
    LeaveRules::UpperCaseRule(txtDok);
    lblDok->setText(m_dokPlaces->PlaceOf(txtDok->text()));
}

void frmMain::LimitFieldLengths()
{
    // A text field takes no more characters than its field of the logbook holds, so the
    // engine's refusal of an over-long value cannot arise from typing.
    for (QLineEdit *field : m_client->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly)) {
        const QString name = field->objectName();
        if (name.startsWith(QLatin1String("txt")))
            if (const int size = m_textSizes.value(name.mid(3).toLower()); size > 0)
                field->setMaxLength(size);
    }
}

void frmMain::cbQslAb_Click()
{
    const QString letter = QslCodes().GetKzQslAb(cbQslAb->currentIndex());
    if (letter == "B" || letter == "N" || letter == "S")
        txtDatumQslAb->clear();
    else if (letter == "D" || letter == "K")
        txtDatumQslAb->setText(ClockTodayText());
}

void frmMain::cbQslAn_Click()
{
    const QString letter = QslCodes().GetKzQslAn(QString::number(cbQslAn->currentIndex()));
    if (letter == "K")
        txtDatumQslAn->clear();
    else if (txtDatumQslAn->text().isEmpty())
        txtDatumQslAn->setText(ClockTodayText());
}

bool frmMain::CheckQsoComplete()
{
    try {
        // A box counts as chosen when it has a selection, or when it shows none because it
        // keeps the untouched value of the stored QSO.
        auto chosen = [this](QComboBox *box) {
            return box->currentIndex() >= 0 || m_keepsLoadedValue.value(box);
        };
        struct Test {
            bool passes;
            const char *message;
            QWidget *focus;
        };
        const Test tests[] = {
            {chosen(cbRufzeichen), "Sie müssen ein Call auswählen !!!", cbRufzeichen},
            {chosen(cbDok), "Sie müssen einen DOK auswählen !!!", cbDok},
            {chosen(cbLocator), "Sie müssen einen Locator auswählen !!!", cbLocator},
            {chosen(cbStation), "Sie müssen eine Station auswählen !!!", cbStation},
            {chosen(cbAntenne), "Sie müssen eine Antenne auswählen !!!", cbAntenne},
            {!txtCallRuft->text().isEmpty(), "Sie müssen ein Call angeben !!!", txtCallRuft},
            {!txtCallVerkehrtMit->text().isEmpty(),
             "Sie müssen das Call der Gegenstation angeben !!!", txtCallVerkehrtMit},
            {chosen(cbFrequenz), "Sie müssen eine Frequenz angeben !!!", cbFrequenz},
            {chosen(cbBetriebsart), "Sie müssen eine Betriebsart angeben !!!", cbBetriebsart},
            {!txtRapport->text().trimmed().isEmpty(), "Sie müssen einen Rapport angeben !!!",
             txtRapport},
            {!txtDatum->text().trimmed().isEmpty(), "Sie müssen ein Datum angeben !!!",
             txtDatum},
            {!txtZeit->text().trimmed().isEmpty(), "Sie müssen eine Uhrzeit angeben !!!",
             txtZeit},
        };
        for (const Test &test : tests) {
            if (!test.passes) {
                MsgBox(QString::fromUtf8(test.message), Vb::OKOnly | Vb::Information,
                       Settings().AppName());
                test.focus->setFocus(Qt::OtherFocusReason);
                return false;
            }
        }
        return true;
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
        return false;
    }
}

void frmMain::SetFieldColors()
{
    const QList<QWidget *> fields = {
        cbRufzeichen, cbDok, cbLocator, cbStation, cbAntenne, txtCallRuft, txtQslVia,
        txtCallVerkehrtMit, cbFrequenz, cbBetriebsart, txtRapport, txtDatum, txtZeit, cbQslAb,
        txtDatumQslAb, cbQslAn, txtDatumQslAn, txtCallRuftOp, txtCallRuftQth, txtBemerkung1,
        txtBemerkung2, txtDok, txtLocator, txtCqZone, txtItuZone, lvwQso, lvwAfuOrganisationen};
    for (QWidget *field : fields)
        SetFieldColour(field, Settings().Feldfarbe());
}
