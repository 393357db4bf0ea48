#include "mainwindow/frmSearchQso.h"

#include "logbook/clsQsoListen.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

frmSearchQso::frmSearchQso(QWidget *parent)
    : QDialog(parent), m_qsoList(std::make_unique<clsQsoListen>())
{
    setObjectName("frmSearchQso");
    setWindowTitle("Qso suchen");
    MakeFixedDialog(this, 8055, 3675);

    FormBuilder form(this);
    //                              name           left  top   width height caption / tool tip
    form.add<QLabel>("Label1", 120, 120, 2775, 255, "Welches Rufzeichen soll's denn sein :");
    txtSearchCall = form.add<QLineEdit>("txtSearchCall", 2880, 120, 1575, 285, QString(),
                                        "Zu suchendes Rufzeichen oder Prefix eingeben.");
    btnSearch = form.add<QPushButton>("btnSearch", 4560, 120, 255, 255, "?",
                                      "Qso-Suche starten.");
    QFont bold = btnSearch->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    btnSearch->setFont(bold);
    chkSuche = form.add<QCheckBox>(
        "chkSuche", 4920, 120, 1575, 255, "&Erweiterte Suche",
        "Erweiterte Suche anwenden. Alle in Frage kommenden Qso's werden angezeigt.");
    chkPrefix = form.add<QCheckBox>(
        "chkPrefix", 4920, 360, 1575, 255, "&Prefix-Suche",
        "Suche nach Prefix anwenden. Alle in Frage kommenden Qso's werden angezeigt.");
    chkGegenstation = form.add<QCheckBox>("chkGegenstation", 4920, 600, 1575, 255,
                                          "&Gegenstation");
    btnShow = form.add<QPushButton>("btnShow", 6720, 120, 1215, 375, "&Anzeigen",
                                    "In Liste ausgewähltes Qso anzeigen.");
    btnSchliessen = form.add<QPushButton>(QString::fromUtf8("btnSchließen"), 6720, 600, 1215,
                                          375, QString::fromUtf8("&Schließen"),
                                          QString::fromUtf8("Qso-Suche schließen ohne Qso anzuzeigen."));
    LV = form.add<ListView>("LV", 60, 1080, 7935, 2535, QString(),
                            "Zum angegebenen Rufzeichen gefundene Qso's. Doppelklicken zum Anzeigen.");

    // Enter anywhere searches: "?" is the only default button.
    btnSearch->setDefault(true);
    btnShow->setAutoDefault(false);
    btnSchliessen->setAutoDefault(false);
    btnShow->setEnabled(false);

    connect(btnSearch, &QPushButton::clicked, this, &frmSearchQso::btnSearch_Click);
    connect(btnShow, &QPushButton::clicked, this, &frmSearchQso::btnShow_Click);
    connect(btnSchliessen, &QPushButton::clicked, this, &frmSearchQso::btnSchliessen_Click);
    connect(LV, &ListView::itemClick, this, &frmSearchQso::LV_ItemClick);
    connect(LV, &ListView::dblClick, this, &frmSearchQso::LV_DblClick);
    InstallSelData(txtSearchCall);
    txtSearchCall->installEventFilter(this);
    AttachHelp(this);

    FormLoad();
}

frmSearchQso::~frmSearchQso() = default;

void frmSearchQso::FormLoad()
{
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    DialogResult = false;
    SetFieldColors();
    m_qsoList->setPathDB(Settings().RunPathDB());
    m_qsoList->setShowInfoWhenBlank(true);
    m_qsoList->setListType("QsoZumCall");
    m_qsoList->setGridInLists(Settings().GridInLists());
}

void frmSearchQso::SetFieldColors()
{
    SetFieldColour(txtSearchCall, Settings().Feldfarbe());
    SetFieldColour(LV, Settings().Feldfarbe());
}

bool frmSearchQso::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearchCall && event->type() == QEvent::FocusOut)
        txtSearchCall_LostFocus();
    return QDialog::eventFilter(watched, event);
}

void frmSearchQso::txtSearchCall_LostFocus()
{
    txtSearchCall->setText(FormatCall(txtSearchCall->text().trimmed()));
}

void frmSearchQso::btnSearch_Click()
{
    Hourglass hourglass(this);
    btnShow->setEnabled(false);
    txtSearchCall_LostFocus();
    const QString text = txtSearchCall->text();
    m_qsoList->setSearchExtended(chkSuche->isChecked());
    // A "*" in the text asks for a prefix search whatever the box says.
    m_qsoList->setSearchPrefix(chkPrefix->isChecked() || text.contains('*'));
    m_qsoList->setSearchWorkedCall(chkGegenstation->isChecked());
    m_qsoList->setSearchCall(text);
    // The list object reports its own errors.
    m_qsoList->LoadListView(LV);
    setWindowTitle("Qso suchen - " + QLocale().toString(m_qsoList->SearchResultCount()) +
                   " Qso's gefunden");
}

void frmSearchQso::LV_ItemClick(int row)
{
    if (row < 0 || row >= LV->rowCount())
        return;
    if (LV->cell(row, 0) == QLatin1String(clsQsoListen::kNothingFound)) {
        btnShow->setEnabled(false);
        return;
    }
    bool isNumber = false;
    const qint32 qsoNr = LV->rowKey(row).mid(2).toInt(&isNumber);
    if (!isNumber)
        return;
    SelectedQsoNr = qsoNr;
    btnShow->setEnabled(true);
}

void frmSearchQso::LV_DblClick()
{
    if (btnShow->isEnabled())
        btnShow_Click();
}

void frmSearchQso::btnShow_Click()
{
    DialogResult = true;
    accept();
}

void frmSearchQso::btnSchliessen_Click()
{
    DialogResult = false;
    reject();
}
