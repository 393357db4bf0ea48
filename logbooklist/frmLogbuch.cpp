// The logbook list window: its layout in twips, its load sequence in the three modes, the
// page switching and the buttons that close it or refresh the list.
#include "logbooklist/frmLogbuch.h"

#include "mainwindow/LeaveRules.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuIcons.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

namespace {
const char *const kCaption = "Logbuch - Listenansicht";
constexpr int kFieldHeight = 285;
constexpr int kComboHeight = 315;
constexpr int kButtonSize = 315;

QComboBox *editableCombo(QComboBox *box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}
}

frmLogbuch::frmLogbuch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogbuch"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildForm();
    connectHandlers();
    watchFields();
    AttachHelp(this);
    Form_Load();
}

frmLogbuch::~frmLogbuch() = default;

clsQslAbAn &frmLogbuch::ListQslCodes() const
{
    if (!m_listQslCodes)
        m_listQslCodes = std::make_unique<clsQslAbAn>();
    return *m_listQslCodes;
}

// ---------------------------------------------------------------------------------------
// Layout. Positions and sizes in twips; those of the pages are relative to the page.

void frmLogbuch::buildForm()
{
    FormBuilder form(this);
    // The profile row above the tabs.
    form.add<QLabel>("lblProfil", 120, 135, 1335, 255, QString::fromUtf8("Selektions-Profil :"));
    cbProfil = editableCombo(form.add<QComboBox>("cbProfil", 1440, 120, 5295, kComboHeight,
                                                 QString(), QString::fromUtf8("Selektions-Profil auswählen.")));
    const struct {
        QToolButton **button;
        const char *name;
        int left;
        const char *toolTip;
        QStyle::StandardPixmap picture;
    } profileButtons[] = {
        {&btnProfilLoad, "btnProfilLoad", 6840, "Selektions-Profil laden.", QStyle::SP_DialogOpenButton},
        {&btnProfilSave, "btnProfilSave", 7320, "Selektions-Profil speichern.", QStyle::SP_DialogSaveButton},
        {&btnProfilClear, "btnProfilClear", 7800, "Aktuelles Profil löschen.", QStyle::SP_DialogDiscardButton},
    };
    for (const auto &b : profileButtons) {
        *b.button = form.add<QToolButton>(b.name, b.left, 120, kButtonSize, kButtonSize, QString(),
                                          QString::fromUtf8(b.toolTip));
        (*b.button)->setIcon(style()->standardIcon(b.picture));
    }

    // The tab strip, its frame and the four pages on one spot inside it.
    auto *tabFrame = form.add<QFrame>("TabStripFrame", 120, 840, 7935, 4935);
    tabFrame->setFrameShape(QFrame::StyledPanel);
    TabStrip = form.add<QTabBar>("TabStrip", 120, 510, 7935, 345);
    TabStrip->setDrawBase(false);
    TabStrip->setExpanding(false);
    for (const char *tab : {"Selektions-Kriterien &1", "Selektions-Kriterien &2",
                            "Aus&gabe-Kriterien", "Selektierte Da&ten"})
        TabStrip->addTab(QString::fromUtf8(tab));
    m_pages = form.add<QStackedWidget>("picBoxes", 180, 900, 7815, 4755);
    for (int i = 0; i < 4; ++i) {
        picBox[i] = new QWidget;
        picBox[i]->setObjectName(QStringLiteral("picBox_%1").arg(i));
        m_pages->addWidget(picBox[i]);
    }
    buildCriteriaPage1(picBox[0]);
    buildCriteriaPage2(picBox[1]);
    buildOutputPage(picBox[2]);
    LV = FormBuilder(picBox[3]).add<ListView>("LV", 0, 0, 7815, 4755, QString(),
                                               QString::fromUtf8("Zu den angegebenen Kriterien gefundene Qso's"));

    // The button column right of the tabs.
    const struct {
        QPushButton **button;
        const char *name;
        int top;
        const char *caption;
        const char *toolTip;
    } buttons[] = {
        {&btnQuery, "btnQuery", 510, "Akt&ualisieren", "Listenansicht mit aktuellen Parametern aktualisieren."},
        {&btnClose, "btnClose", 990, "&Schließen", "Logbuch-Listenansicht schließen."},
        {&btnShow, "btnShow", 1470, "An&zeigen", "In Liste ausgewähltes Qso anzeigen."},
        {&btnPreview, "btnPreview", 2190, "Seiten&ansicht", "Selektierte Auswertung in Seitenansicht ansehen."},
        {&btnPrint, "btnPrint", 2670, "&Drucken", "Selektierte Auswertung drucken."},
        {&btnExport, "btnExport", 3150, "&Exportieren", "Selektierte Auswertung exportieren."},
    };
    for (const auto &b : buttons) {
        *b.button = form.add<QPushButton>(b.name, 8220, b.top, 1215, 375,
                                          QString::fromUtf8(b.caption), QString::fromUtf8(b.toolTip));
        // Enter starts nothing: no button is the default one.
        (*b.button)->setAutoDefault(false);
        (*b.button)->setDefault(false);
    }
}

void frmLogbuch::buildCriteriaPage1(QWidget *page)
{
    FormBuilder f(page);
    //                      caption        top   field             width
    const struct {
        const char *label;
        int top;
    } labels[] = {{"Frequenz :", 240}, {"Betriebsart :", 660}, {"CQ-Zone :", 1080},
                  {"ITU-Zone :", 1500}, {"DOK :", 1920}, {"Locator :", 2340}};
    for (const auto &l : labels)
        f.add<QLabel>(QString(), 120, l.top, 1155, 255, QString::fromUtf8(l.label));

    cbFrequenz = editableCombo(f.add<QComboBox>("cbFrequenz", 1320, 180, 1575, kComboHeight, QString(),
                                                QStringLiteral("Filter Frequenz setzen.")));
    cbBetriebsart = editableCombo(f.add<QComboBox>("cbBetriebsart", 1320, 600, 1575, kComboHeight,
                                                   QString(), QStringLiteral("Filter Betriebsart setzen.")));
    txtCqZone = f.add<QLineEdit>("txtCqZone", 1320, 1020, 615, kFieldHeight);
    txtItuZone = f.add<QLineEdit>("txtItuZone", 1320, 1440, 615, kFieldHeight);
    txtDok = f.add<QLineEdit>("txtDok", 1320, 1860, 1095, kFieldHeight);
    txtLocator = f.add<QLineEdit>("txtLocator", 1320, 2280, 1095, kFieldHeight);
    addClearButton(page, "btnNoFilterFrequenz", 2940, 180, "Parameter Frequenz löschen.", cbFrequenz);
    addClearButton(page, "btnNoFilterBetriebsart", 2940, 600, "Parameter Betriebsart löschen.", cbBetriebsart);
    addClearButton(page, "btnNoFilterCqZone", 1980, 1005, "Parameter CQ-Zone löschen.", txtCqZone);
    addClearButton(page, "btnNoFilterItuZone", 1980, 1425, "Parameter ITU-Zone löschen.", txtItuZone);
    addClearButton(page, "btnNoFilterDok", 2460, 1845, "Parameter Dok löschen.", txtDok);
    addClearButton(page, "btnNoFilterLocator", 2460, 2265, "Parameter Locator löschen.", txtLocator);

    auto *dateFrame = f.add<QGroupBox>("fraDatum", 3600, 60, 4095, 1575, " Zeitraum - Datum ");
    m_datum = addRange(dateFrame, QString(), 0, false);
    auto *timeFrame = f.add<QGroupBox>("fraZeit", 3600, 1740, 4095, 1575, " Zeitraum - UTC ");
    m_zeit = addRange(timeFrame, QString(), 0, true);
}

frmLogbuch::Range frmLogbuch::addRange(QWidget *frame, const QString &prefix, int top, bool time)
{
    // One range: the pair of options, the from field beside "nur ...", the "bis" box and the
    // to field beside it.
    FormBuilder f(frame);
    const QString what = time ? QStringLiteral("Time") : QStringLiteral("Date");
    const QString field = time ? QStringLiteral("Zeit") : QStringLiteral("Datum");
    Range range;
    range.all = f.add<QRadioButton>("opt" + prefix + "All" + what, 240, top + 300, 1455, 255,
                                    time ? "alle Zeiten" : "alle Daten");
    range.only = f.add<QRadioButton>("opt" + prefix + "One" + what, 240, top + 660, 1455, 255,
                                     time ? "nur Zeit" : "nur Datum");
    range.from = f.add<QLineEdit>("txt" + prefix + field + "Von", 1800, top + 645, 1215, kFieldHeight);
    range.bis = f.add<QCheckBox>("chk" + prefix + field + "Bis", 240, top + 1020, 1455, 255,
                                 time ? "bis Zeit" : "bis Datum");
    range.to = f.add<QLineEdit>("txt" + prefix + field + "Bis", 1800, top + 1005, 1215, kFieldHeight);
    range.from->setAlignment(Qt::AlignCenter);
    range.to->setAlignment(Qt::AlignCenter);
    return range;
}

void frmLogbuch::buildCriteriaPage2(QWidget *page)
{
    FormBuilder f(page);
    auto *qslAb = f.add<QGroupBox>("fraQslAb", 120, 60, 3735, 1995, " Qsl Ab ");
    cbQslAb = editableCombo(FormBuilder(qslAb).add<QComboBox>(
        "cbQslAb", 240, 300, 2895, kComboHeight, QString(),
        QString::fromUtf8("Qsl-Status für abgehende Qsl's.")));
    addClearButton(qslAb, "btnNoFilterKzQslAb", 3240, 300, "Parameter Kz Qsl Ab löschen.", cbQslAb);
    m_qslAbDatum = addRange(qslAb, QStringLiteral("QslAb"), 420, false);

    auto *qslAn = f.add<QGroupBox>("fraQslAn", 3960, 60, 3735, 1995, " Qsl An ");
    cbQslAn = editableCombo(FormBuilder(qslAn).add<QComboBox>(
        "cbQslAn", 240, 300, 2895, kComboHeight, QString(),
        QString::fromUtf8("Qsl-Status für ankommende Qsl's.")));
    addClearButton(qslAn, "btnNoFilterKzQslAn", 3240, 300, "Parameter Kz Qsl An löschen.", cbQslAn);
    m_qslAnDatum = addRange(qslAn, QStringLiteral("QslAn"), 420, false);

    //  label            name              top   clear button             tool tip
    const struct {
        const char *label;
        QLineEdit **field;
        const char *name;
        int top;
        const char *clear;
        const char *toolTip;
    } texts[] = {
        {"OP-Name :", &txtCallRuftOp, "txtCallRuftOp", 2220, "btnNoFilterCallRuftOp", "Parameter OP-Name löschen."},
        {"QTH :", &txtCallRuftQth, "txtCallRuftQth", 2580, "btnNoFilterCallRuftQth", "Parameter QTH löschen."},
        {"Bemerkung 1 :", &txtBemerkung1, "txtBemerkung1", 2940, "btnNoFilterBemerkung1", "Parameter Bemerkung 1 löschen."},
        {"Bemerkung 2 :", &txtBemerkung2, "txtBemerkung2", 3300, "btnNoFilterBemerkung2", "Parameter Bemerkung 2 löschen."},
    };
    for (const auto &t : texts) {
        f.add<QLabel>(QString(), 120, t.top + 15, 1155, 255, QString::fromUtf8(t.label));
        *t.field = f.add<QLineEdit>(t.name, 1320, t.top, 5895, kFieldHeight);
        addClearButton(page, t.clear, 7275, t.top - 15, QString::fromUtf8(t.toolTip), *t.field);
    }
    f.add<QLabel>(QString(), 120, 3675, 1155, 495, QStringLiteral("Notizen zum Profil :"))->setWordWrap(true);
    txtNotizen = f.add<QPlainTextEdit>("txtNotizen", 1320, 3660, 5895, 1005);
}

void frmLogbuch::buildOutputPage(QWidget *page)
{
    FormBuilder f(page);
    f.add<QLabel>(QString(), 120, 135, 1155, 255, QStringLiteral("Berichtstitel :"));
    txtBerichtstitel = f.add<QLineEdit>("txtBerichtstitel", 1320, 120, 5895, kFieldHeight);
    addClearButton(page, "btnNoBerichtstitel", 7275, 105, QString::fromUtf8("Berichtstitel löschen."),
                   txtBerichtstitel);
    f.add<QLabel>(QString(), 120, 540, 3375, 255,
                  QStringLiteral("Liste und Reihenfolge der Ausgabefelder :"));
    lstAusgabefelder = f.add<QListWidget>("lstAusgabefelder", 120, 780, 3375, 3855);

    auto *criteria = f.add<QGroupBox>("fraKriterien", 3720, 480, 3975, 1335,
                                      " Selektionskriterien ( Druck / Vorschau / Export ) ");
    FormBuilder c(criteria);
    optKriterienAlle = c.add<QRadioButton>("optKriterienAlle", 240, 300, 3615, 255,
                                           "Alle Selektionskriterien ausgeben");
    optKriterienSelektion = c.add<QRadioButton>("optKriterienSelektion", 240, 630, 3615, 255,
                                                "nur selektierte Kriterien ausgeben");
    optKriterienKeine = c.add<QRadioButton>("optKriterienKeine", 240, 960, 3615, 255,
                                            "Keine Selektionskriterien ausgeben");
    chkBerichtstitel = f.add<QCheckBox>("chkBerichtstitel", 3720, 1920, 3975, 255, "Berichtstitel ausgeben");
    chkNotizen = f.add<QCheckBox>("chkNotizen", 3720, 2220, 3975, 255, "Notizen ausgeben");
    chkNeueSeite = f.add<QCheckBox>("chkNeueSeite", 3720, 2520, 3975, 255,
                                    "Neue Seite nach Selektionskriterien");

    auto *orientation = f.add<QGroupBox>("fraSeitenausrichtung", 3720, 2850, 3975, 1335,
                                         " Seitenausrichtung ");
    FormBuilder o(orientation);
    optPortrait = o.add<QToolButton>("optPortrait", 600, 300, 1215, 915, "Hochformat");
    optLandscape = o.add<QToolButton>("optLandscape", 2160, 300, 1215, 915, "Querformat");
    auto *orientationGroup = new QButtonGroup(this);
    for (QToolButton *option : {optPortrait, optLandscape}) {
        option->setCheckable(true);
        option->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        option->setIconSize(QSize(32, 32));
        option->setIcon(PageOrientationIcon(option == optLandscape));
        orientationGroup->addButton(option);
    }
    orientationGroup->setExclusive(true);
    chkAutoLoad = f.add<QCheckBox>("chkAutoLoad", 3720, 4320, 3975, 255,
                                   "Dieses Profil automatisch laden");
}

QToolButton *frmLogbuch::addClearButton(QWidget *page, const QString &name, int left, int top,
                                        const QString &toolTip, QWidget *field)
{
    FormBuilder builder(page);
    QToolButton *button = AddClearFilterButton(builder, name, left, top, toolTip);
    // Empties its field and nothing more: no check runs, the list stays as it is.
    ClearFilterOnClick(button, field);
    return button;
}

void frmLogbuch::connectHandlers()
{
    connect(TabStrip, &QTabBar::currentChanged, this, &frmLogbuch::TabStrip_Click);
    connect(btnQuery, &QPushButton::clicked, this, &frmLogbuch::btnQuery_Click);
    connect(btnShow, &QPushButton::clicked, this, &frmLogbuch::btnShow_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmLogbuch::reject);
    connect(LV, &ListView::itemClick, this, &frmLogbuch::LV_ItemClick);
    connect(LV, &ListView::dblClick, this, &frmLogbuch::LV_DblClick);
    // Each range follows its options and its "bis" box, by the user's click or the program.
    for (Range *range : {&m_datum, &m_zeit, &m_qslAbDatum, &m_qslAnDatum}) {
        const Range r = *range;
        connect(r.all, &QRadioButton::toggled, this, [this, r] { RangeChanged(r); });
        connect(r.only, &QRadioButton::toggled, this, [this, r] { RangeChanged(r); });
        connect(r.bis, &QCheckBox::toggled, this, [this, r] { RangeChanged(r); });
    }
    connect(btnPreview, &QPushButton::clicked, this, &frmLogbuch::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmLogbuch::btnPrint_Click);
    connect(btnExport, &QPushButton::clicked, this, &frmLogbuch::btnExport_Click);
    connect(btnProfilLoad, &QToolButton::clicked, this, &frmLogbuch::btnProfilLoad_Click);
    connect(btnProfilSave, &QToolButton::clicked, this, &frmLogbuch::btnProfilSave_Click);
    connect(btnProfilClear, &QToolButton::clicked, this, &frmLogbuch::btnProfilClear_Click);
    // Only a pick from the list loads a profile; typing into the box does nothing.
    connect(cbProfil, &QComboBox::activated, this, &frmLogbuch::cbProfil_Click);
    btnShow->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Life cycle.

void frmLogbuch::Form_Load()
{
    DialogResult = false;
    SetFieldColors();
    setFixedSize(Twips(9665), Twips(6215));
    WindowPositions().CenterForm(this);
    m_pages->setCurrentIndex(0);

    LookupLists().LoadComboBoxFrequenz(cbFrequenz);
    LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
    cbBetriebsart->model()->sort(0);
    for (QComboBox *box : {cbFrequenz, cbBetriebsart}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    ListQslCodes().LoadComboBoxQslAb(cbQslAb);
    ListQslCodes().LoadComboBoxQslAn(cbQslAn);

    ClearProfil();
    LoadComboBoxProfil();

    const QString mode = DialogMode;
    const bool laterEdit = mode == QString::fromUtf8("QsoSpäterBearbeiten");
    const bool newCards = mode == QLatin1String("QslNochZuErstellen");
    if (laterEdit || newCards) {
        txtBerichtstitel->setText(
            laterEdit ? QStringLiteral("Noch zu bearbeitende Qso's ( Kz-Qsl-Ab = Später bearbeiten )")
                      : QStringLiteral("Noch zu erstellende Qsl's ( Kz-Qsl-Ab = Neue Qsl )"));
        cbQslAb->setCurrentIndex(ListQslCodes().GetNrQslAb(laterEdit ? "S" : "N"));
        btnQuery_Click();
        TabStrip->setCurrentIndex(3);
    }
}

void frmLogbuch::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    const QList<QWidget *> fields = {
        cbProfil, m_datum.from, m_datum.to, m_zeit.from, m_zeit.to, cbFrequenz, cbBetriebsart,
        txtCqZone, txtItuZone, txtDok, txtLocator, cbQslAb, m_qslAbDatum.from, m_qslAbDatum.to,
        cbQslAn, m_qslAnDatum.from, m_qslAnDatum.to, txtCallRuftOp, txtCallRuftQth,
        txtBemerkung1, txtBemerkung2, txtNotizen, lstAusgabefelder, txtBerichtstitel, LV};
    for (QWidget *field : fields)
        SetFieldColour(field, colour);
}

void frmLogbuch::TabStrip_Click(int index)
{
    m_pages->setCurrentIndex(index);
    if (index == 0)
        btnShow->setEnabled(false);
}

void frmLogbuch::btnQuery_Click()
{
    // A field whose leave rule has not run (a key shortcut leaves the focus in it) is left now.
    if (!m_rules->RunFocusedRule())
        return;
    ShowQsoList();
}

void frmLogbuch::btnShow_Click()
{
    DialogResult = true;
    accept();
}

void frmLogbuch::reject()
{
    // "&Schließen", Esc and the close box: nothing was picked.
    DialogResult = false;
    QDialog::reject();
}
