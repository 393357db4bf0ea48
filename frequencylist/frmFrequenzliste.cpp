#include "frequencylist/frmFrequenzliste.h"

#include "frequencylist/clsFrequenzliste.h"
#include "frequencylist/FrequenzlisteReport.h"
#include "frequencylist/FrequenzText.h"
#include "output/ExportCommand.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>

namespace {
// The window's own width around its pages; its height is set when it loads.
constexpr int kClientWidth = 8540;
constexpr int kClientHeight = 5800;

const char *const kSaveQuestion = "Änderungen am aktuellen Eintrag speichern ???";

// The id in a list key: the digits after the two-letter prefix, up to the first other
// character; none give 0.
qint32 IdOfKey(const QString &key)
{
    qint64 id = 0;
    for (qsizetype i = 2; i < key.size() && key[i].isDigit() && id <= INT_MAX; ++i)
        id = id * 10 + key[i].digitValue();
    return id <= INT_MAX ? qint32(id) : 0;
}
}

frmFrequenzliste::frmFrequenzliste(QWidget *parent)
    : QDialog(parent), m_station(std::make_unique<clsFrequenzliste>())
{
    setObjectName(QStringLiteral("frmFrequenzliste"));
    setWindowTitle(QStringLiteral("Frequenzliste"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);

    FormBuilder f(this);
    TabStrip = f.add<QTabBar>("TabStrip", 120, 120, 8300, 360);
    TabStrip->addTab(QStringLiteral("Station s&uchen"));
    TabStrip->addTab(QStringLiteral("Station &bearbeiten"));
    TabStrip->setDrawBase(false);
    picListe_0 = f.add<QWidget>("picListe_0", 180, 480, 8180, 4815);
    picListe_1 = f.add<QWidget>("picListe_1", 180, 480, 8180, 4815);

    LV = f.add<ListView>("LV", 0, 0, 8180, 4815, QString(),
                         "Doppelklicken, um einen Listeneintrag zu bearbeiten.", picListe_0);

    // The edit page: two columns of fields, the commands at the right edge.
    FormBuilder e(picListe_1);
    e.add<QLabel>("lblStation", 120, 120, 3000, 255, "Stationsname :");
    txtStation = e.add<QLineEdit>("txtStation", 120, 360, 3000, 315);
    e.add<QLabel>("lblDienst", 120, 780, 3000, 255, "Funkdienstname :");
    txtDienst = e.add<QLineEdit>("txtDienst", 120, 1020, 3000, 315);
    e.add<QLabel>("lblSendungsart", 120, 1440, 3000, 255, "Art der Sendung :");
    txtSendungsart = e.add<QPlainTextEdit>("txtSendungsart", 120, 1680, 3000, 975);
    e.add<QLabel>("lblBemerkung", 120, 2760, 3000, 255, "Bemerkung :");
    txtBemerkung = e.add<QPlainTextEdit>("txtBemerkung", 120, 3000, 3000, 975);
    e.add<QLabel>("lblFrequenz", 3360, 120, 2520, 255, "Frequenz (KHz) :");
    txtFrequenz = e.add<QLineEdit>("txtFrequenz", 3360, 360, 2520, 315);
    txtFrequenz->setAlignment(Qt::AlignRight);
    e.add<QLabel>("lblBetriebsart", 3360, 780, 2520, 255, "Betriebsart :");
    txtBetriebsart = e.add<QLineEdit>("txtBetriebsart", 3360, 1020, 2520, 315);
    e.add<QLabel>("lblModus", 3360, 1440, 2520, 255, "Betriebsmodus :");
    txtModus = e.add<QLineEdit>("txtModus", 3360, 1680, 2520, 315);
    e.add<QLabel>("lblKanal", 3360, 2100, 2520, 255, "Empfänger-Kanal :");
    txtKanal = e.add<QLineEdit>("txtKanal", 3360, 2340, 2520, 315);
    btnNewStation = e.add<QPushButton>("btnNewStation", 6240, 120, 1815, 375, "&Neue Station");
    btnSaveStation = e.add<QPushButton>("btnSaveStation", 6240, 600, 1815, 375, "Station &speichern");
    btnDeleteStation = e.add<QPushButton>("btnDeleteStation", 6240, 1080, 1815, 375, "Station &löschen");
    btnPreview = e.add<QPushButton>("btnPreview", 6240, 2040, 1815, 375, "Seiten&ansicht",
                                    "Frequenzliste in Seitenansicht ansehen.");
    btnPrint = e.add<QPushButton>("btnPrint", 6240, 2520, 1815, 375, "&Drucken",
                                  "Frequenzliste drucken.");
    btnExport = e.add<QPushButton>("btnExport", 6240, 3000, 1815, 375, "&Exportieren",
                                   "Frequenzliste exportieren in Datei.");

    for (QPlainTextEdit *box : {txtSendungsart, txtBemerkung})
        box->setTabChangesFocus(true);
    for (QWidget *field : {static_cast<QWidget *>(txtStation), static_cast<QWidget *>(txtDienst),
                           static_cast<QWidget *>(txtSendungsart),
                           static_cast<QWidget *>(txtBemerkung), static_cast<QWidget *>(txtFrequenz),
                           static_cast<QWidget *>(txtBetriebsart), static_cast<QWidget *>(txtModus),
                           static_cast<QWidget *>(txtKanal)})
        InstallSelData(field);
    // The window has no default button: Enter in a field starts no command.
    for (QPushButton *button : picListe_1->findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(TabStrip, &QTabBar::currentChanged, this, &frmFrequenzliste::TabStrip_Click);
    connect(LV, &ListView::itemClick, this, &frmFrequenzliste::LV_ItemClick);
    connect(LV, &ListView::dblClick, this, &frmFrequenzliste::LV_DblClick);
    connect(btnNewStation, &QPushButton::clicked, this, &frmFrequenzliste::btnNewStation_Click);
    connect(btnSaveStation, &QPushButton::clicked, this, &frmFrequenzliste::btnSaveStation_Click);
    connect(btnDeleteStation, &QPushButton::clicked, this, &frmFrequenzliste::btnDeleteStation_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmFrequenzliste::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmFrequenzliste::btnPrint_Click);
    connect(btnExport, &QPushButton::clicked, this, &frmFrequenzliste::btnExport_Click);
    AttachHelp(this);

    Form_Load();
}

frmFrequenzliste::~frmFrequenzliste() = default;

void frmFrequenzliste::Form_Load()
{
    FormBuilder(this).clientSize(kClientWidth, kClientHeight);
    setFixedSize(size());
    WindowPositions().CenterForm(this);
    SetFieldColors();
    m_station->setAppName(Settings().AppName());
    m_station->setPathDB(Settings().RunPathDB());
    m_station->setGridInLists(Settings().GridInLists());
    m_station->LoadListFrequenzliste(LV);
    m_station->NewStation();
    StationToFields();
    ShowPage(0);
}

void frmFrequenzliste::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    for (QWidget *field : {static_cast<QWidget *>(LV), static_cast<QWidget *>(txtStation),
                           static_cast<QWidget *>(txtDienst), static_cast<QWidget *>(txtSendungsart),
                           static_cast<QWidget *>(txtBemerkung), static_cast<QWidget *>(txtFrequenz),
                           static_cast<QWidget *>(txtBetriebsart), static_cast<QWidget *>(txtModus),
                           static_cast<QWidget *>(txtKanal)})
        SetFieldColour(field, colour);
}

void frmFrequenzliste::ShowPage(int index)
{
    {
        const QSignalBlocker block(TabStrip);
        TabStrip->setCurrentIndex(index);
    }
    QWidget *front = index == 0 ? picListe_0 : picListe_1;
    QWidget *back = index == 0 ? picListe_1 : picListe_0;
    front->setVisible(true);
    front->raise();
    back->setVisible(false);
}

bool frmFrequenzliste::FieldsToStation()
{
    const std::optional<double> frequenz = ParseFrequenz(txtFrequenz->text());
    if (!frequenz) {
        MsgBox(QStringLiteral("Die Frequenz muss eine Zahl sein !!!"), Vb::Information,
               Settings().AppName());
        ShowPage(1);
        txtFrequenz->setFocus();
        return false;
    }
    m_station->setStation(txtStation->text());
    m_station->setDienst(txtDienst->text());
    m_station->setFrequenz(*frequenz);
    m_station->setBetriebsart(txtBetriebsart->text());
    m_station->setModus(txtModus->text());
    m_station->setKanal(txtKanal->text());
    m_station->setBemerkung(txtBemerkung->toPlainText());
    m_station->setSendungsart(txtSendungsart->toPlainText());
    return true;
}

void frmFrequenzliste::StationToFields()
{
    txtStation->setText(m_station->Station());
    txtDienst->setText(m_station->Dienst());
    txtSendungsart->setPlainText(m_station->Sendungsart());
    txtBemerkung->setPlainText(m_station->Bemerkung());
    txtFrequenz->setText(FrequenzText(m_station->Frequenz()));
    txtBetriebsart->setText(m_station->Betriebsart());
    txtModus->setText(m_station->Modus());
    txtKanal->setText(m_station->Kanal());
}

bool frmFrequenzliste::OfferToSave()
{
    if (!FieldsToStation())
        return false;
    if (!m_station->IsChanged())
        return true;
    if (MsgBox(QString::fromUtf8(kSaveQuestion), Vb::YesNo | Vb::Question, Settings().AppName())
        != Vb::Yes)
        return true;
    // A save that failed keeps the edits on the screen: the command stops.
    return m_station->SaveStation();
}

void frmFrequenzliste::TabStrip_Click(int index)
{
    if (index == 0 && !OfferToSave()) {
        ShowPage(1);   // the edit page stays in front
        return;
    }
    ShowPage(index);
    if (index == 0)
        m_station->LoadListFrequenzliste(LV);
}

void frmFrequenzliste::LV_ItemClick(int row)
{
    if (row < 0 || row >= LV->rowCount())
        return;
    m_station->setStationId(IdOfKey(LV->rowKey(row)));
    m_station->LoadStation();
    StationToFields();
}

void frmFrequenzliste::LV_DblClick() { ShowPage(1); }

void frmFrequenzliste::btnNewStation_Click()
{
    if (!OfferToSave())
        return;
    m_station->NewStation();
    StationToFields();
    txtStation->setFocus();
}

void frmFrequenzliste::btnSaveStation_Click()
{
    if (txtStation->text().isEmpty()) {
        MsgBox(QStringLiteral("Sie müssen eine Station eingeben !!!"), Vb::Information,
               Settings().AppName());
        txtStation->setFocus();
        return;
    }
    if (!FieldsToStation())
        return;
    if (m_station->IsChanged())
        m_station->SaveStation();
}

void frmFrequenzliste::btnDeleteStation_Click()
{
    // The fields show the record again only when the row was deleted; otherwise the edits
    // not yet taken over stay on the screen.
    if (m_station->DeleteStation())
        StationToFields();
}

void frmFrequenzliste::btnPreview_Click() { OutputFrequenzliste(QStringLiteral("4")); }

void frmFrequenzliste::btnPrint_Click() { OutputFrequenzliste(QStringLiteral("3")); }

void frmFrequenzliste::btnExport_Click()
{
    RunExportCommand(this, QStringLiteral("Frequenzliste"),
                     [](const QString &type, const QString &file) {
                         return OutputFrequenzliste(type, file);
                     });
}

bool frmFrequenzliste::Form_QueryUnload() { return OfferToSave(); }

void frmFrequenzliste::done(int result)
{
    // Escape and the window's close box end here too; a station that could not be taken over
    // or saved keeps the window open.
    if (!m_closed) {
        if (!Form_QueryUnload())
            return;
        m_closed = true;
    }
    QDialog::done(result);
}
