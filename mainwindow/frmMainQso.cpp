// The QSO editing of the main window: copying the QSO between the record and the fields,
// the New, Save, Duplicate, Search, template and organisation commands and their states.
#include "mainwindow/frmMain.h"

#include "logbook/clsLogbuch.h"
#include "logbook/clsQslAbAn.h"
#include "logbook/clsQsoListen.h"
#include "mainwindow/MainMenu.h"
#include "options/clsAfuOrganisationen.h"
#include "platform/core/Errors.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Position of the entry whose item data is the id (the last one when several have it), or
// -1 when no entry has it.
int IndexOfId(const QComboBox *box, qint32 id)
{
    const int index = GetComboIndex(box, id);
    if (index < 0 || index >= box->count() || box->itemData(index).toInt() != id)
        return -1;
    return index;
}

int IndexOfText(const QComboBox *box, const QString &text)
{
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// The values of a QSO that the window gathers from its fields, so that two states of the
// QSO can be compared.
QVariantList GatheredValues(const clsLogbuch &qso)
{
    return {qso.MeinRufzeichen(), qso.MeinDok(),      qso.MeinLocator(), qso.MeineStation(),
            qso.MeineAntenne(),   qso.CallRuft(),     qso.QslVia(),      qso.CallVerkehrtMit(),
            qso.Frequenz(),       qso.Betriebsart(),  qso.Rapport(),     qso.Datum(),
            qso.Zeit(),           qso.KzQslAb(),      qso.KzQslAn(),     qso.DatumQslAb(),
            qso.DatumQslAn(),     qso.CallRuftOp(),   qso.CallRuftQth(), qso.Bemerkung1(),
            qso.Bemerkung2(),     qso.Dok(),          qso.Locator(),     qso.CqZone(),
            qso.ItuZone()};
}
} // namespace

void frmMain::SetSaveCommandsEnabled(bool enabled)
{
    btnSaveQso->setEnabled(enabled);
    btnDuplicateQso->setEnabled(enabled);
    MenuItem("mnu_SaveQso")->setEnabled(enabled);
    MenuItem("mnu_DuplicateQso")->setEnabled(enabled);
}

void frmMain::ShowQsoInForm()
{
    try {
        m_keepsLoadedValue.clear();
        // A stored QSO whose value is not among a box's entries shows no selection there
        // and keeps that value until the user picks an entry.
        const bool stored = CurrentQso->QsoNr() > 0;
        auto select = [this, stored](QComboBox *box, int index) {
            box->setCurrentIndex(index);
            if (index < 0 && stored)
                m_keepsLoadedValue.insert(box, true);
        };
        // A new or duplicated QSO takes the entry of its default, or the first entry when
        // the default is not among them.
        auto selectId = [&](QComboBox *box, qint32 id) {
            select(box, stored ? IndexOfId(box, id) : GetComboIndex(box, id));
        };
        selectId(cbRufzeichen, CurrentQso->MeinRufzeichen());
        selectId(cbDok, CurrentQso->MeinDok());
        selectId(cbLocator, CurrentQso->MeinLocator());
        selectId(cbStation, CurrentQso->MeineStation());
        selectId(cbAntenne, CurrentQso->MeineAntenne());

        txtCallRuft->setText(CurrentQso->CallRuft());
        txtQslVia->setText(CurrentQso->QslVia());
        txtCallVerkehrtMit->setText(CurrentQso->CallVerkehrtMit());
        select(cbFrequenz, IndexOfText(cbFrequenz, CurrentQso->Frequenz()));
        select(cbBetriebsart, IndexOfText(cbBetriebsart, CurrentQso->Betriebsart()));
        txtRapport->setText(CurrentQso->Rapport());
        txtDatum->setText(CurrentQso->Datum());
        txtZeit->setText(CurrentQso->Zeit());

        // The status rules run here as for a user's choice; the stored dates follow.
        cbQslAb->setCurrentIndex(QslCodes().GetNrQslAb(CurrentQso->KzQslAb()));
        cbQslAn->setCurrentIndex(QslCodes().GetNrQslAn(CurrentQso->KzQslAn()));

        txtDatumQslAb->setText(CurrentQso->DatumQslAb());
        txtDatumQslAn->setText(CurrentQso->DatumQslAn());
        txtCallRuftOp->setText(CurrentQso->CallRuftOp());
        txtCallRuftQth->setText(CurrentQso->CallRuftQth());
        txtBemerkung1->setText(CurrentQso->Bemerkung1());
        txtBemerkung2->setText(CurrentQso->Bemerkung2());
        txtDok->setText(CurrentQso->Dok());
        txtLocator->setText(CurrentQso->Locator());
        txtCqZone->setText(CurrentQso->CqZone());
        txtItuZone->setText(CurrentQso->ItuZone());
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
    }
}

void frmMain::RefillOwnDataBoxes()
{
    struct Box {
        QComboBox *box;
        void (clsDaten::*fill)(QComboBox *);
    };
    for (const Box &b : {Box{cbRufzeichen, &clsDaten::LoadComboBoxRufzeichen},
                         Box{cbDok, &clsDaten::LoadComboBoxDok},
                         Box{cbLocator, &clsDaten::LoadComboBoxLocator},
                         Box{cbStation, &clsDaten::LoadComboBoxStation},
                         Box{cbAntenne, &clsDaten::LoadComboBoxAntenne}}) {
        const bool selected = b.box->currentIndex() >= 0;
        const qint32 id = selected ? b.box->currentData().toInt() : 0;
        (LookupLists().*b.fill)(b.box);
        b.box->setCurrentIndex(selected ? IndexOfId(b.box, id) : -1);
    }
}

void frmMain::GatherQsoFromForm()
{
    // A box without a selection leaves the record's value as it is.
    auto id = [](QComboBox *box, auto setter) {
        if (box->currentIndex() >= 0)
            setter(box->itemData(box->currentIndex()).toInt());
    };
    id(cbRufzeichen, [this](qint32 v) { CurrentQso->setMeinRufzeichen(v); });
    id(cbDok, [this](qint32 v) { CurrentQso->setMeinDok(v); });
    id(cbLocator, [this](qint32 v) { CurrentQso->setMeinLocator(v); });
    id(cbStation, [this](qint32 v) { CurrentQso->setMeineStation(v); });
    id(cbAntenne, [this](qint32 v) { CurrentQso->setMeineAntenne(v); });
    CurrentQso->setCallRuft(txtCallRuft->text());
    CurrentQso->setQslVia(txtQslVia->text());
    CurrentQso->setCallVerkehrtMit(txtCallVerkehrtMit->text());
    if (cbFrequenz->currentIndex() >= 0)
        CurrentQso->setFrequenz(cbFrequenz->currentText());
    if (cbBetriebsart->currentIndex() >= 0)
        CurrentQso->setBetriebsart(cbBetriebsart->currentText());
    CurrentQso->setRapport(txtRapport->text());
    CurrentQso->setDatum(txtDatum->text());
    CurrentQso->setZeit(txtZeit->text());
    CurrentQso->setKzQslAb(QslCodes().GetKzQslAb(cbQslAb->currentIndex()));
    CurrentQso->setKzQslAn(QslCodes().GetKzQslAn(QString::number(cbQslAn->currentIndex())));
    CurrentQso->setDatumQslAb(txtDatumQslAb->text());
    CurrentQso->setDatumQslAn(txtDatumQslAn->text());
    CurrentQso->setCallRuftOp(txtCallRuftOp->text());
    CurrentQso->setCallRuftQth(txtCallRuftQth->text());
    CurrentQso->setBemerkung1(txtBemerkung1->text());
    CurrentQso->setBemerkung2(txtBemerkung2->text());
    CurrentQso->setDok(txtDok->text());
    CurrentQso->setLocator(txtLocator->text());
    CurrentQso->setCqZone(txtCqZone->text());
    CurrentQso->setItuZone(txtItuZone->text());
}

void frmMain::OpenSelectedQso()
{
    try {
        // A QSO deleted meanwhile cannot be opened: the window keeps the QSO it shows under
        // that QSO's own number, so nothing typed later goes to a row that is gone.
        const qint32 shown = CurrentQso->QsoNr();
        CurrentQso->setQsoNr(SelectedQsoNr);
        if (!CurrentQso->LoadQso()) {
            CurrentQso->setQsoNr(shown);
            return;
        }
        ShowQsoInForm();
        CallQsoList->setGridInLists(Settings().GridInLists());
        LoadCallQsoList();
        txtDok_LostFocus();
        QsoOrganisationList->setGridInLists(Settings().GridInLists());
        QsoOrganisationList->setQsoNr(CurrentQso->QsoNr());
        QsoOrganisationList->LoadListViewPunkte(lvwAfuOrganisationen);
        SetSaveCommandsEnabled(true);
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
    }
}

bool frmMain::SaveChangesIfAny(bool ask)
{
    try {
        if (CurrentQso->QsoNr() == -1)
            return true;
        GatherQsoFromForm();
        if (!CurrentQso->IsChanged())
            return true;
        if (CurrentQso->QsoNr() == 0 && !m_untouchedNewQso.isEmpty()
            && GatheredValues(*CurrentQso) == m_untouchedNewQso)
            return true;
        if (ask &&
            MsgBox(QString::fromUtf8("Änderungen am aktuellen Qso speichern ???"),
                   Vb::Question | Vb::YesNo, Settings().AppName()) == Vb::No)
            return true;
        if (!CheckQsoComplete())
            return false;
        return CurrentQso->SaveQso();
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
        return false;
    }
}

void frmMain::TakeShownNewQsoAsUntouched()
{
    // What the window puts into the fields of a new QSO (the own call as the counter
    // station, the first entry of a box whose default is gone) belongs to the new QSO: only
    // a difference from it is the user's change.
    try {
        GatherQsoFromForm();
        m_untouchedNewQso = GatheredValues(*CurrentQso);
    } catch (const MurvexError &error) {
        m_untouchedNewQso.clear();
        ShowErrorBox(error);
    }
}

void frmMain::ClearQsoLists()
{
    for (ListView *list : {lvwQso, lvwAfuOrganisationen}) {
        list->clearColumns();
        list->setHeadersVisible(false);
        list->setGridLines(false);
        list->clearRows();
    }
}

void frmMain::btnNewQso_Click()
{
    if (!SaveChangesIfAny(true))
        return;
    ClearQsoLists();
    lblDok->clear();
    CurrentQso->NewQso();
    ShowQsoInForm();
    // Logging the own station's QSOs: the own call is the counter station.
    if (!Settings().SwlModus())
        txtCallVerkehrtMit->setText(cbRufzeichen->currentText());
    TakeShownNewQsoAsUntouched();
    SetSaveCommandsEnabled(true);
    MenuItem("mnu_DeleteQso")->setEnabled(false);
    txtCallRuft->setFocus();
}

void frmMain::btnSaveQso_Click()
{
    if (!CheckQsoComplete())
        return;
    // A save that failed has been told of; nothing follows as if it had worked.
    if (!SaveChangesIfAny(false))
        return;
    MenuItem("mnu_DeleteQso")->setEnabled(true);
    if (Settings().QslCounter())
        ShowQslLabelCount();
}

void frmMain::btnDuplicateQso_Click()
{
    try {
        if (!Settings().SwlModus()) {
            MsgBox("Diese Funktion ist in diesem Modus unsinnig !!!", Vb::Information,
                   "Modus-Information");
            return;
        }
        if (!CheckQsoComplete())
            return;
        if (!SaveChangesIfAny(false))
            return;
        const QString calling = txtCallRuft->text();
        const QString counter = txtCallVerkehrtMit->text();
        const QString frequency = cbFrequenz->currentText();
        const QString mode = cbBetriebsart->currentText();
        const QString date = txtDatum->text();
        const QString time = txtZeit->text();

        ClearQsoLists();
        CurrentQso->NewQso();
        ShowQsoInForm();
        // The mirror image is the user's QSO to save, not an untouched new one.
        m_untouchedNewQso.clear();
        MenuItem("mnu_DeleteQso")->setEnabled(false);

        txtCallRuft->setText(counter);
        txtCallVerkehrtMit->setText(calling);
        cbFrequenz->setCurrentIndex(IndexOfText(cbFrequenz, frequency));
        cbBetriebsart->setCurrentIndex(IndexOfText(cbBetriebsart, mode));
        txtDatum->setText(date);
        txtZeit->setText(time);
        txtRapport->setFocus();
        LoadCallQsoList();
        txtDok_LostFocus();
    } catch (const MurvexError &error) {
        // Each step above tells its own failures and stops the click there; what comes here
        // was told by no box before.
        RecordTold(error);
        MsgBox(error.description());
    }
}

void frmMain::btnSearchQso_Click()
{
    if (!SaveChangesIfAny(true))
        return;
    if (!ShowModalWindow("frmSearchQso", this))
        return;
    if (!DialogResult)
        return;
    OpenSelectedQso();
    MenuItem("mnu_DeleteQso")->setEnabled(true);
}

void frmMain::btnVorlage_Click()
{
    DialogMode = "Vorlage";
    if (!ShowModalWindow("frmField", this))
        return;
    if (DialogResult)
        txtBemerkung1->setText(CurrentVorlage);
}

void frmMain::btnAddOrganisation_Click()
{
    if (CurrentQso->QsoNr() <= 0) {
        MsgBox("Sie müssen das aktuelle Qso erst speichern !!!", Vb::Exclamation,
               Settings().AppName());
        return;
    }
    SelectedQsoNr = CurrentQso->QsoNr();
    DialogMode = "OrganisationValueNew";
    if (!ShowModalWindow("frmOrganisationValue", this))
        return;
    if (DialogResult) {
        QsoOrganisationList->setQsoNr(CurrentQso->QsoNr());
        QsoOrganisationList->LoadListViewPunkte(lvwAfuOrganisationen);
    }
}
