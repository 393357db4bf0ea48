#include "dok/frmDokStand.h"

#include "dok/DokSingleOverview.h"
#include "dok/clsDokDistrikt.h"
#include "logbook/clsQsoListen.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/FormBuilder.h"
#include "platform/Hourglass.h"
#include "platform/ListView.h"
#include "platform/MsgBox.h"
#include "platform/VbColor.h"
#include "startup/ContextIDs.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {
const char *const kNoDistrictText = "Sie müssen erst einen Distrikt auswählen !!!";
const char *const kReportTip = "DOK-Auswertung in Seitenansicht ansehen.";

QComboBox *FilterBox(FormBuilder &f, const char *name, int left, int top, int width,
                     const char *toolTip, QWidget *parent, bool sorted)
{
    auto *box = f.add<QComboBox>(name, left, top, width, 315, QString(),
                                 QString::fromUtf8(toolTip), parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty("Sorted", sorted);
    return box;
}

QToolButton *ClearButton(FormBuilder &f, const char *name, int left, int top,
                         const char *toolTip, QWidget *parent)
{
    auto *button = f.add<QToolButton>(name, left, top, 315, 315, QString(),
                                      QString::fromUtf8(toolTip), parent);
    button->setText(QStringLiteral("X"));
    return button;
}

// Empties a filter box's text without choosing an entry.
void ClearBox(QComboBox *box)
{
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->clearEditText();
}

// A sorted box keeps its entries in alphabetical order.
void SortIfSorted(QComboBox *box)
{
    if (box->property("Sorted").toBool())
        box->model()->sort(0);
}
} // namespace

frmDokStand::frmDokStand(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDokStand"));
    setWindowTitle(QStringLiteral("Dok-Stand"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);

    buildStrip();
    buildSinglePage();
    AttachHelp(this);

    Form_Load();
}

frmDokStand::~frmDokStand() = default;

void frmDokStand::buildStrip()
{
    FormBuilder f(this);
    Picture1 = f.add<QWidget>("Picture1", 0, 0, 8325, 780);
    f.add<QLabel>("lblDistrikt", 120, 60, 2895, 255,
                  QString::fromUtf8("Gewünschter Distrikt :"), QString(), Picture1);
    cbDistrikt = f.add<QComboBox>("cbDistrikt", 120, 300, 2895, 315, QString(), QString(),
                                  Picture1);
    cbDistrikt->setEditable(false);
    f.add<QLabel>("lblJahr", 3240, 60, 1335, 255, "Filter Jahr :", QString(), Picture1);
    cbJahr = FilterBox(f, "cbJahr", 3240, 300, 1215, "Filter Jahr setzen.", Picture1, true);
    btnNoFilterJahr = ClearButton(f, "btnNoFilterJahr", 4500, 300, "Filter Jahr aufheben.",
                                  Picture1);
    btnSchliessen = f.add<QPushButton>(QString::fromUtf8("btnSchließen"), 6720, 240, 1455, 375,
                                       QString::fromUtf8("&Schließen"),
                                       QString::fromUtf8("Auswertung Dok-Stand schließen."),
                                       Picture1);
    btnSchliessen->setDefault(true);

    TabStrip = f.add<QTabBar>("TabStrip", 90, 840, 8055, 360);
    TabStrip->addTab(QString::fromUtf8("Einzel&übersicht"));
    TabStrip->addTab(QStringLiteral("Gesamtübersicht nach &Frequenz"));
    TabStrip->addTab(QStringLiteral("Gesamtübersicht nach &Betriebsart"));
    TabStrip->setExpanding(false);
    TabStrip->setDrawBase(true);
    // The grid pages come with the crosstab.
    TabStrip->setTabEnabled(1, false);
    TabStrip->setTabEnabled(2, false);

    for (int i = 0; i < 2; ++i) {
        picFrame[size_t(i)] = f.add<QWidget>(QStringLiteral("picFrame_%1").arg(i), 90, 1200,
                                             8055, 5535);
    }

    connect(cbDistrikt, &QComboBox::activated, this, [this] { RerunShownPage(); });
    connect(cbJahr, &QComboBox::activated, this, [this] { RerunShownPage(); });
    connect(btnNoFilterJahr, &QToolButton::clicked, this, [this] {
        ClearBox(cbJahr);
        RerunShownPage();
    });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::close);
    connect(TabStrip, &QTabBar::currentChanged, this, &frmDokStand::TabStrip_Click);
}

void frmDokStand::buildSinglePage()
{
    QWidget *page = picFrame[0];
    FormBuilder f(this);
    for (int i = 0; i < DokSingleOverview::kButtons; ++i) {
        const int row = i / 10, column = i % 10;
        auto *button = f.add<QPushButton>(QStringLiteral("btnDok_%1").arg(i), 120 + 360 * column,
                                          360 * row, 375, 375,
                                          QStringLiteral("%1").arg((i + 1) % 100, 2, 10, QChar('0')),
                                          QString(), page);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { ShowDokQsos(i + 1); });
        btnDok[size_t(i)] = button;
    }

    f.add<QLabel>("lblFrequenz", 3960, 0, 1815, 255, "Filter Frequenz :", QString(), page);
    cbFrequenz = FilterBox(f, "cbFrequenz", 3960, 240, 1815, "Filter Frequenz setzen.", page,
                           false);
    btnNoFilterFrequenz = ClearButton(f, "btnNoFilterFrequenz", 5820, 240,
                                      "Filter Frequenz aufheben.", page);
    f.add<QLabel>("lblBetriebsart", 3960, 660, 1815, 255, "Filter Betriebsart :", QString(),
                  page);
    cbBetriebsart = FilterBox(f, "cbBetriebsart", 3960, 900, 1815,
                              "Filter Betriebsart setzen.", page, true);
    btnNoFilterBetriebsart = ClearButton(f, "btnNoFilterBetriebsart", 5820, 900,
                                         "Filter Betriebsart aufheben.", page);

    auto counter = [&](const char *name, const char *caption, int top) {
        f.add<QLabel>(QString::fromLatin1(name) + "Caption", 3960, top, 2415, 255,
                      QString::fromUtf8(caption), QString(), page);
        auto *label = f.add<QLabel>(name, 6420, top, 1455, 255, QString(), QString(), page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    lblVorhandeneDok = counter("lblVorhandeneDok", "Vorhandene Dok :", 1440);
    lblAnzahlDok = counter("lblAnzahlDok", "Gefundene Dok :", 1740);
    lblAnzahlQso = counter("lblAnzahlQso", "Gefundene Qso's :", 2040);
    lblSelectDok = counter("lblSelectDok", "Gefundene Qso's für DOK :", 2340);

    btnPreview = f.add<QPushButton>("btnPreview", 3960, 3240, 1215, 375, "Seiten&ansicht",
                                    QString::fromUtf8(kReportTip), page);
    btnPrint = f.add<QPushButton>("btnPrint", 5280, 3240, 1215, 375, "&Drucken",
                                  QStringLiteral("DOK-Auswertung drucken."), page);
    btnExport = f.add<QPushButton>("btnExport", 6600, 3240, 1335, 375, "&Exportieren",
                                   QStringLiteral("DOK-Auswertung exportieren in Datei."), page);
    for (QPushButton *button : {btnPreview, btnPrint, btnExport})
        button->setAutoDefault(false);

    LV = f.add<ListView>("LV", 120, 3720, 7815, 1695, QString(), QString(), page);

    connect(cbFrequenz, &QComboBox::activated, this, [this] { ShowSingleOverview(); });
    connect(cbBetriebsart, &QComboBox::activated, this, [this] { ShowSingleOverview(); });
    connect(btnNoFilterFrequenz, &QToolButton::clicked, this, [this] {
        ClearBox(cbFrequenz);
        ShowSingleOverview();
    });
    connect(btnNoFilterBetriebsart, &QToolButton::clicked, this, [this] {
        ClearBox(cbBetriebsart);
        ShowSingleOverview();
    });
    connect(btnPreview, &QPushButton::clicked, this, [this] { OutputSingleOverview("4"); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { OutputSingleOverview("3"); });
    connect(btnExport, &QPushButton::clicked, this, &frmDokStand::btnExport_Click);
}

void frmDokStand::Form_Load()
{
    // Each step on its own: a failing one leaves the others to run.
    try {
        setFixedSize(Twips(8325), Twips(7290));
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    try {
        picFrame[1]->hide();
        picFrame[0]->show();
        picFrame[0]->raise();
    } catch (...) {
    }
    try {
        SetFieldColors();
    } catch (...) {
    }
    try {
        LookupLists().setAnzahlJahre(Settings().AnzahlJahre());
        LookupLists().LoadComboBoxJahr(cbJahr);
        LookupLists().LoadComboBoxFrequenz(cbFrequenz);
        LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
        for (QComboBox *box : {cbJahr, cbFrequenz, cbBetriebsart})
            SortIfSorted(box);
    } catch (...) {
    }
    try {
        for (QComboBox *box : {cbFrequenz, cbBetriebsart, cbJahr, cbDistrikt})
            ClearBox(box);
    } catch (...) {
    }
    try {
        m_qsoListen = std::make_unique<clsQsoListen>();
        m_qsoListen->setPathDB(Settings().RunPathDB());
        m_qsoListen->setListType(QStringLiteral("QsoZumDok"));
        m_qsoListen->setShowInfoWhenBlank(true);
        m_qsoListen->setGridInLists(Settings().GridInLists());
    } catch (...) {
    }
    try {
        m_catalogue = std::make_unique<clsDokDistrikt>();
        m_catalogue->setPathDB(Settings().RunPathDB());
        m_catalogue->setGridInLists(Settings().GridInLists());
        m_catalogue->LoadComboBoxDistrikt(cbDistrikt);
    } catch (...) {
    }
    lblSelectDok->clear();
    qint32 count = 0;
    {
        Hourglass hourglass;
        try {
            count = CountConfirmedDoks(Settings().RunPathDB());
        } catch (const MurvexError &error) {
            hourglass.restore();
            ShowErrorBox(error);
        }
    }
    setWindowTitle("Dok-Stand - Gearbeitete Dok's Gesamt : " + QString::number(count));
    m_currentTab = 1;
}

void frmDokStand::SetFieldColors()
{
    for (QWidget *field : std::initializer_list<QWidget *>{cbDistrikt, cbFrequenz, cbBetriebsart,
                                                           cbJahr, LV})
        SetFieldColour(field, Settings().Feldfarbe());
}

QString frmDokStand::districtText() const { return cbDistrikt->currentText(); }

void frmDokStand::TabStrip_Click(int index)
{
    const int tab = index + 1;
    if (tab == m_currentTab || tab < 1)
        return;
    m_currentTab = tab;
    if (tab == 1) {
        picFrame[1]->hide();
        picFrame[0]->show();
        picFrame[0]->raise();
        ShowSingleOverview();
    }
}

void frmDokStand::RerunShownPage()
{
    if (m_currentTab == 1)
        ShowSingleOverview();
}

void frmDokStand::ShowSingleOverview()
{
    Hourglass hourglass;
    LV->setHeadersVisible(false);
    LV->clearColumns();
    LV->clearRows();
    LV->setGridLines(false);
    lblSelectDok->clear();

    const QString district = districtText();
    if (district.isEmpty()) {
        hourglass.restore();
        MsgBox(QString::fromUtf8(kNoDistrictText), Vb::Information, QStringLiteral("Dok-Stand"));
        cbDistrikt->setFocus();
        return;
    }
    DokSingleOverview overview;
    try {
        overview = DokSingleOverview::Read(
            Settings().RunPathDB(), district[0],
            {cbFrequenz->currentText(), cbBetriebsart->currentText(), cbJahr->currentText()});
    } catch (const MurvexError &error) {
        hourglass.restore();
        ShowErrorBox(error);
        return;
    }
    for (int i = 0; i < DokSingleOverview::kButtons; ++i) {
        QPushButton *button = btnDok[size_t(i)];
        QFont font = button->font();
        font.setBold(overview.bold[size_t(i)]);
        button->setFont(font);
        if (overview.visible[size_t(i)])
            button->setToolTip(overview.toolTips[size_t(i)]);
        button->setVisible(overview.visible[size_t(i)]);
    }
    lblVorhandeneDok->setText(QString::number(overview.vorhandeneDok));
    lblAnzahlQso->setText(QString::number(overview.gefundeneQso));
    lblAnzahlDok->setText(QString::number(overview.gefundeneDok));
}

void frmDokStand::ShowDokQsos(int number)
{
    const QString district = districtText();
    const QString code = (district.isEmpty() ? QString() : QString(district[0])) + "-" +
                         QStringLiteral("%1").arg(number, 2, 10, QChar('0'));
    lblSelectDok->setText(code);
    m_qsoListen->setSelFrequenz(cbFrequenz->currentText());
    m_qsoListen->setSelBetriebsart(cbBetriebsart->currentText());
    m_qsoListen->setSelJahr(cbJahr->currentText());
    m_qsoListen->setSelDok(code);
    m_qsoListen->LoadListView(LV);
}

bool frmDokStand::OutputSingleOverview(const QString &, const QString &, bool)
{
    return false;
}

void frmDokStand::btnExport_Click() {}
