#include "mainwindow/frmFastLog.h"

#include "logbook/clsLogbuch.h"
#include "logbook/clsQsoListen.h"
#include "logbook/clsVorgaben.h"
#include "mainwindow/LeaveRules.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFastLog::frmFastLog(QWidget *parent)
    : QDialog(parent), m_qso(std::make_unique<clsLogbuch>()),
      m_qsoList(std::make_unique<clsQsoListen>())
{
    setObjectName("frmFastLog");
    setWindowTitle("Qso-Schnell-Erfassung");
    MakeFixedDialog(this, 8175, 5745);

    FormBuilder form(this);
    //                         name        left  top   width height caption
    form.add<QLabel>("Label1", 120, 120, 975, 255, "Frequenz :");
    cbFrequenz = form.add<QComboBox>("cbFrequenz", 1320, 120, 1575, 315);
    form.add<QLabel>("Label2", 120, 480, 975, 255, "Betriebsart :");
    cbBetriebsart = form.add<QComboBox>("cbBetriebsart", 1320, 480, 1575, 315);
    form.add<QLabel>("Label4", 120, 840, 1215, 255, "Gegenstation :");
    txtCallVerkehrtMit = form.add<QLineEdit>("txtCallVerkehrtMit", 1320, 840, 1575, 315);
    auto *label3 = form.add<QLabel>(
        "Label3", 3240, 120, 3375, 495,
        QString::fromUtf8("Call, DOK, Locator, Station und Antenne werden aus den "
                          "Standardwerten übernommen."));
    FormBuilder::FitWrappedCaption(label3);
    form.add<QLabel>("Label7", 3240, 600, 3255, 255, "Bemerkung (für alle Qso's) :");
    txtBemerkung1 = form.add<QLineEdit>("txtBemerkung1", 3240, 840, 3375, 315);
    btnSchliessen = form.add<QPushButton>(QString::fromUtf8("btnSchließen"), 6840, 120, 1215,
                                          375, QString::fromUtf8("&Schließen"));
    auto *frame1 = form.add<QFrame>("Frame1", 120, 1200, 7935, 135);
    frame1->setFrameShape(QFrame::HLine);
    frame1->setFrameShadow(QFrame::Sunken);
    lvwWorked = form.add<ListView>("lvwWorked", 120, 1440, 7935, 1575);
    form.add<QLabel>("Label11", 120, 3120, 1215, 255, "Rufzeichen :");
    txtCallRuft = form.add<QLineEdit>("txtCallRuft", 120, 3360, 1335, 315);
    form.add<QLabel>("Label10", 1560, 3120, 1215, 255, "Qsl via :");
    txtQslVia = form.add<QLineEdit>("txtQslVia", 1560, 3360, 1335, 315);
    form.add<QLabel>("Label8", 3000, 3120, 855, 255, "Datum :");
    txtDatum = form.add<QLineEdit>("txtDatum", 3000, 3360, 1095, 315);
    form.add<QLabel>("Label9", 4200, 3120, 615, 255, "Zeit :");
    txtZeit = form.add<QLineEdit>("txtZeit", 4200, 3360, 1095, 315);
    form.add<QLabel>("Label5", 5400, 3120, 1095, 255, "Rapport :");
    txtRapport = form.add<QLineEdit>("txtRapport", 5400, 3360, 735, 315);
    btnLog = form.add<QPushButton>("btnLog", 7080, 3360, 975, 375, "&Log");
    form.add<QLabel>("Label6", 120, 3840, 3615, 255,
                     "Zur rufenden Station bereits vorhandene Qso's :");
    lvwQso = form.add<ListView>("lvwQso", 120, 4080, 7935, 1575);

    // Enter from any field logs. "&Log" keeps the focus where it is when clicked, so the
    // field being typed in runs its leave rule once, in btnLog_Click.
    btnLog->setDefault(true);
    btnLog->setFocusPolicy(Qt::TabFocus);
    btnSchliessen->setAutoDefault(false);
    // The earlier-QSO list sorts its "Datum" by the hidden column; the list of logged QSOs
    // has none and sorts the dates as text.
    lvwWorked->setDateSortRule(false);

    m_rules = new LeaveRules(this);
    m_rules->Watch(txtCallRuft, [this] { return txtCallRuft_LostFocus(); });
    for (QLineEdit *call : {txtCallVerkehrtMit, txtQslVia})
        m_rules->Watch(call, [call] {
            call->setText(FormatCall(call->text().trimmed()));
            return true;
        });
    m_rules->Watch(txtDatum, [this] { return m_rules->DateRule(txtDatum, false); });
    m_rules->Watch(txtZeit, [this] { return m_rules->TimeRule(txtZeit); });
    for (QLineEdit *field : {txtCallVerkehrtMit, txtBemerkung1, txtCallRuft, txtQslVia,
                             txtDatum, txtZeit, txtRapport})
        InstallSelData(field);

    connect(btnLog, &QPushButton::clicked, this, &frmFastLog::btnLog_Click);
    // Esc, the close button and the close box unload the window; an unlogged QSO is dropped.
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);

    FormLoad();
}

frmFastLog::~frmFastLog() = default;

void frmFastLog::FormLoad()
{
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    SetFieldColors();
    LookupLists().LoadComboBoxFrequenz(cbFrequenz);
    LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
    cbBetriebsart->model()->sort(0);
    txtCallVerkehrtMit->clear();
    txtBemerkung1->clear();
    cbFrequenz->setCurrentIndex(cbFrequenz->findText(NewQsoDefaults().Frequenz()));
    cbBetriebsart->setCurrentIndex(cbBetriebsart->findText(NewQsoDefaults().Betriebsart()));
    txtBemerkung1->setText(CurrentVorlage);

    m_qsoList->setPathDB(Settings().RunPathDB());
    m_qsoList->setSearchExtended(true);
    m_qsoList->setShowInfoWhenBlank(false);
    m_qsoList->setListType("QsoZumCall");
    m_qsoList->setGridInLists(Settings().GridInLists());
    m_qso->setPathDB(Settings().RunPathDB());

    lvwWorked->clearRows();
    lvwWorked->setHeadersVisible(true);
    lvwWorked->setGridLines(Settings().GridInLists());
    lvwWorked->clearColumns();
    //                    caption        width
    lvwWorked->addColumn("Rufzeichen", 1400);
    lvwWorked->addColumn("Qsl via", 1400);
    lvwWorked->addColumn("Datum", 1200);
    lvwWorked->addColumn("Zeit", 1200);
    lvwWorked->addColumn("RST", 750);
    lvwWorked->addColumn("In Qso mit", 1400);

    m_qso->NewQso();
    ShowQsoInForm();
}

void frmFastLog::SetFieldColors()
{
    for (QWidget *field : std::initializer_list<QWidget *>{
             cbFrequenz, cbBetriebsart, lvwQso, lvwWorked, txtCallVerkehrtMit, txtCallRuft,
             txtQslVia, txtDatum, txtZeit, txtRapport, txtBemerkung1})
        SetFieldColour(field, Settings().Feldfarbe());
}

void frmFastLog::ShowQsoInForm()
{
    try {
        txtCallRuft->setText(m_qso->CallRuft());
        txtQslVia->setText(m_qso->QslVia());
        txtRapport->setText(m_qso->Rapport());
        txtDatum->setText(m_qso->Datum());
        txtZeit->setText(m_qso->Zeit());
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
}

void frmFastLog::GatherQsoFromForm()
{
    try {
        m_qso->setCallRuft(txtCallRuft->text());
        m_qso->setQslVia(txtQslVia->text());
        m_qso->setCallVerkehrtMit(txtCallVerkehrtMit->text());
        m_qso->setFrequenz(cbFrequenz->currentText());
        m_qso->setBetriebsart(cbBetriebsart->currentText());
        m_qso->setRapport(txtRapport->text());
        m_qso->setDatum(txtDatum->text());
        m_qso->setZeit(txtZeit->text());
        m_qso->setBemerkung1(txtBemerkung1->text());
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
}

bool frmFastLog::CheckQsoComplete()
{
    // A text counts as given when it is not empty; blanks pass.
    struct Test {
        bool passes;
        const char *message;
        QWidget *focus;
    };
    const Test tests[] = {
        {!txtCallRuft->text().isEmpty(), "Sie müssen ein Call angeben !!!", txtCallRuft},
        {!txtCallVerkehrtMit->text().isEmpty(), "Sie müssen das Call der Gegenstation angeben !!!",
         txtCallVerkehrtMit},
        {cbFrequenz->currentIndex() >= 0, "Sie müssen eine Frequenz angeben !!!", cbFrequenz},
        {cbBetriebsart->currentIndex() >= 0, "Sie müssen eine Betriebsart angeben !!!",
         cbBetriebsart},
        {!txtRapport->text().isEmpty(), "Sie müssen einen Rapport angeben !!!", txtRapport},
        {!txtDatum->text().isEmpty(), "Sie müssen ein Datum angeben !!!", txtDatum},
        {!txtZeit->text().isEmpty(), "Sie müssen eine Uhrzeit angeben !!!", txtZeit},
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
}

bool frmFastLog::SaveChangesIfAny()
{
    try {
        GatherQsoFromForm();
        if (!m_qso->IsChanged())
            return true;
        if (!CheckQsoComplete())
            return false;
        // A failed save has shown its own box; the QSO keeps number 0, so a retry adds it once.
        return m_qso->SaveQso();
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        return false;
    }
}

bool frmFastLog::txtCallRuft_LostFocus()
{
    if (txtCallRuft->text().isEmpty())
        return true;
    txtCallRuft->setText(FormatCall(txtCallRuft->text().trimmed()));
    m_qsoList->setSearchExtended(true);
    m_qsoList->setSearchCall(txtCallRuft->text());
    m_qsoList->LoadListView(lvwQso);
    return true;
}

void frmFastLog::btnLog_Click()
{
    // Enter leaves the focus in the field typed last: its rule runs first, and a date or time
    // it refuses stops the logging at its message.
    if (!m_rules->RunFocusedRule())
        return;
    if (!SaveChangesIfAny())
        return;
    lvwQso->clearColumns();
    lvwQso->setHeadersVisible(false);
    lvwQso->clearRows();
    if (!m_qso->IsChanged() && m_qso->QsoNr() > 0)
        AddWorkedRow();
    m_qso->NewQso();
    ShowQsoInForm();
    txtCallRuft->setFocus(Qt::OtherFocusReason);
}

void frmFastLog::AddWorkedRow()
{
    ListRow row;
    row.key = "IL" + QString::number(m_qso->QsoNr());
    row.cells = {m_qso->CallRuft(), m_qso->QslVia(),   m_qso->Datum(),
                 m_qso->Zeit(),     m_qso->Rapport(), m_qso->CallVerkehrtMit()};
    const int position = lvwWorked->addRow(std::move(row));
    lvwWorked->scrollTo(lvwWorked->rows()->index(position, 0));
}
