#include "mainwindow/frmMain.h"

#include "logbook/clsBackupCopy.h"
#include "logbook/clsLogbuch.h"
#include "logbook/clsQslAbAn.h"
#include "logbook/clsQsoListen.h"
#include "logbook/DokPlaceLookup.h"
#include "logbook/LogbookFieldSizes.h"
#include "mainwindow/frmCallbook.h"
#include "mainwindow/frmCopyright.h"
#include "mainwindow/frmEarthTime.h"
#include "mainwindow/frmFastLog.h"
#include "mainwindow/frmMerkzettel.h"
#include "mainwindow/frmSchedule.h"
#include "mainwindow/frmSearchQso.h"
#include "mainwindow/frmSysinfo.h"
#include "mainwindow/frmTipOfTheDay.h"
#include "mainwindow/frmUtc.h"
#include "mainwindow/KeptLists.h"
#include "mainwindow/MainMenu.h"
#include "options/clsAfuOrganisationen.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/desktop/KeyStates.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FirstPaintMarker.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
QPointer<frmMain> &instancePointer()
{
    static QPointer<frmMain> instance;
    return instance;
}

// What the main window showed of the logbook when it last closed.
KeptLists &Kept()
{
    static KeptLists kept;
    return kept;
}

// Label columns of the entry fields.
constexpr int kLeftLabelX = 120;
constexpr int kRightLabelX = 3360;
constexpr int kLabelHeight = 255;
constexpr int kFieldHeight = 315;
// Labels sit centred beside their 315 high fields.
constexpr int kLabelOffset = (kFieldHeight - kLabelHeight) / 2;
// The band of the tool bar along the top edge of the client area.
constexpr int kToolBarHeight = 360;
} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent), CurrentQso(std::make_unique<clsLogbuch>()),
      CallQsoList(std::make_unique<clsQsoListen>()),
      QsoOrganisationList(std::make_unique<clsAfuOrganisationen>()),
      m_dokPlaces(std::make_unique<DokPlaceLookup>())
{
    // No QSO is loaded until the user starts or opens one.
    CurrentQso->setQsoNr(-1);
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("frmMain");
    MarkFirstPaint(this);
    // Fixed single border with a minimise button and no maximise button.
    setProperty("BorderStyle", 1);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8("Murvex für Windows"));
    instancePointer() = this;
    buildForm();
    connectCommands();
    connectLists();
    AttachHelp(this);
    FormLoad();
}

frmMain::~frmMain()
{
    // A notes pad still open goes with the main window, as at the end of the program (it
    // has no owner that would take it along).
    if (auto *pad = qobject_cast<frmMerkzettel *>(m_notesWindow.data()))
        pad->CloseByProgram();
    if (instancePointer() == this)
        instancePointer() = nullptr;
}

frmMain *frmMain::Instance() { return instancePointer(); }

void frmMain::RegisterWindows()
{
    WindowFactory::Register("frmMain", [](QWidget *parent) { return new frmMain(parent); });
    WindowFactory::Register("frmUtc", [](QWidget *parent) { return new frmUtc(parent); });
    WindowFactory::Register("frmCopyright", &frmCopyright::Load);
    WindowFactory::Register("frmTipOfTheDay",
                            [](QWidget *parent) { return new frmTipOfTheDay(parent); });
    WindowFactory::Register("frmSysinfo", [](QWidget *parent) { return new frmSysinfo(parent); });
    WindowFactory::Register("frmSchedule",
                            [](QWidget *parent) { return new frmSchedule(parent); });
    WindowFactory::Register("frmEarthTime",
                            [](QWidget *parent) { return new frmEarthTime(parent); });
    WindowFactory::Register("frmFastLog", [](QWidget *parent) { return new frmFastLog(parent); });
    WindowFactory::Register("frmSearchQso",
                            [](QWidget *parent) { return new frmSearchQso(parent); });
    WindowFactory::Register("frmCallbook",
                            [](QWidget *parent) { return new frmCallbook(parent); });
    // The notes pad has no owner (see frmMerkzettel).
    WindowFactory::Register("frmMerkzettel", [](QWidget *) { return new frmMerkzettel; });
}

// ---------------------------------------------------------------------------------------
// Layout. Positions and sizes in twips, as the window was drawn.

QLabel *frmMain::addLabel(int left, int top, int width, const QString &caption)
{
    auto *label = new QLabel(caption, m_client);
    FormBuilder::place(label, QString(), left, top, width, kLabelHeight);
    label->setObjectName(QString());
    return label;
}

QComboBox *frmMain::addCombo(const QString &name, int left, int top, int width,
                             const QString &toolTip)
{
    FormBuilder form(m_client);
    auto *box = form.add<QComboBox>(name, left, top, width, kFieldHeight, QString(), toolTip);
    box->setEditable(false);
    return box;
}

QLineEdit *frmMain::addText(const QString &name, int left, int top, int width,
                            const QString &toolTip, bool centred)
{
    FormBuilder form(m_client);
    auto *field = form.add<QLineEdit>(name, left, top, width, kFieldHeight, QString(), toolTip);
    if (centred)
        field->setAlignment(Qt::AlignCenter);
    return field;
}

void frmMain::buildForm()
{
    // The client area keeps the coordinates it was drawn in, the tool bar's band along the
    // top edge included; that band is the main window's own tool-bar area, so the user can
    // move the tool bar. The view shows the client area below the band.
    auto *view = new QWidget(this);
    view->setObjectName("frmMainView");
    view->setFixedSize(Twips(9960), Twips(7830 - kToolBarHeight));
    setCentralWidget(view);
    m_client = new QWidget(view);
    m_client->setObjectName("frmMainClient");
    FormBuilder form(m_client);
    form.clientSize(9960, 7830);
    m_client->setFixedSize(Twips(9960), Twips(7830));
    m_client->move(0, -Twips(kToolBarHeight));

    // Tool bar docked along the top edge.
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("Toolbar");
    m_toolBar->setWindowTitle("Toolbar");
    m_toolBar->setMovable(true);
    m_toolBar->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_menu = std::make_unique<MainMenu>(this, m_toolBar);

    // Own station.            name              left  top   width  tool tip
    cbRufzeichen = addCombo("cbRufzeichen", 1560, 600, 1575,
                            "Eigenes verwendetes Rufzeichen bei diesem Qso.");
    cbDok = addCombo("cbDok", 1560, 960, 1575, "Eigener verwendeter Dok bei diesem Qso.");
    cbLocator = addCombo("cbLocator", 1560, 1320, 1575,
                         "Eigener verwendeter Locator bei diesem Qso.");
    cbStation = addCombo("cbStation", 4320, 600, 3735,
                         "Eigene verwendete Station bei diesem Qso.");
    cbAntenne = addCombo("cbAntenne", 4320, 960, 3735,
                         "Eigene verwendete Antenne bei diesem Qso.");
    addLabel(kLeftLabelX, 600 + kLabelOffset, 1395, "Eigenes Call :");
    addLabel(kLeftLabelX, 960 + kLabelOffset, 1395, "Eigener Dok :");
    addLabel(kLeftLabelX, 1320 + kLabelOffset, 1395, "Eigener Locator :");
    addLabel(kRightLabelX, 600 + kLabelOffset, 915, "Station :");
    addLabel(kRightLabelX, 960 + kLabelOffset, 915, "Antenne :");

    auto *frame1 = form.add<QFrame>("Frame1", 120, 1680, 7935, 135);
    frame1->setFrameShape(QFrame::HLine);
    frame1->setFrameShadow(QFrame::Sunken);

    // The QSO, left column.
    txtCallRuft = addText("txtCallRuft", 1560, 1920, 1575, "Rufzeichen der rufenden Station.");
    txtQslVia = addText("txtQslVia", 1560, 2280, 1575, "Qsl-Manager der rufenden Station.");
    txtCallVerkehrtMit =
        addText("txtCallVerkehrtMit", 1560, 2640, 1575, "Rufzeichen der Gegenstation.");
    cbFrequenz = addCombo("cbFrequenz", 1560, 3000, 1575, "Frequenz des Qso's.");
    // The mode box is sorted (see FormLoad).
    cbBetriebsart = addCombo("cbBetriebsart", 1560, 3360, 1575, "Betriebsart des Qso's.");
    txtRapport = addText("txtRapport", 1560, 3720, 1095, "Rapport für die rufende Station");
    txtDatum = addText("txtDatum", 1560, 4080, 1095, "Datum in UTC des gehörten Qso's.");
    txtZeit = addText("txtZeit", 1560, 4440, 1095, "Zeit in UTC des gehörten Qso's.");
    addLabel(kLeftLabelX, 1920 + kLabelOffset, 1395, "Rufzeichen :");
    addLabel(kLeftLabelX, 2280 + kLabelOffset, 1395, "Qsl via :");
    addLabel(kLeftLabelX, 2640 + kLabelOffset, 1395, "In Qso mit :");
    addLabel(kLeftLabelX, 3000 + kLabelOffset, 1395, "Frequenz :");
    addLabel(kLeftLabelX, 3360 + kLabelOffset, 1395, "Betriebsart :");
    addLabel(kLeftLabelX, 3720 + kLabelOffset, 1395, "Rapport :");
    addLabel(kLeftLabelX, 4080 + kLabelOffset, 1395, "Datum :");
    addLabel(kLeftLabelX, 4440 + kLabelOffset, 1395, "Zeit :");

    // The QSO, right column.
    cbQslAb = addCombo("cbQslAb", 4320, 1920, 2415,
                       "Qsl-Status für abgehende Qsl des aktuellen Qso's.");
    txtDatumQslAb = addText("txtDatumQslAb", 6840, 1920, 1215,
                            "Datum der Versendung der abgehenden Qsl.", true);
    cbQslAn = addCombo("cbQslAn", 4320, 2280, 2415,
                       "Qsl-Status für ankommende Qsl des aktuellen Qso's.");
    txtDatumQslAn = addText("txtDatumQslAn", 6840, 2280, 1215,
                            "Datum der Eintreffens der ankommenden Qsl.", true);
    txtCallRuftOp = addText("txtCallRuftOp", 4320, 2640, 3735,
                            "Operator-Name der rufenden Station.");
    txtCallRuftQth = addText("txtCallRuftQth", 4320, 3000, 3735, "Standort der rufenden Station.");
    addLabel(kRightLabelX, 1920 + kLabelOffset, 915, "Qsl Ab :");
    addLabel(kRightLabelX, 2280 + kLabelOffset, 915, "Qsl An :");
    addLabel(kRightLabelX, 2640 + kLabelOffset, 915, "OP-Name :");
    addLabel(kRightLabelX, 3000 + kLabelOffset, 915, "QTH :");
    addLabel(kRightLabelX, 3360 + kLabelOffset, 1095, "Bemerkung :")->lower();
    txtBemerkung1 = addText("txtBemerkung1", 4320, 3360, 3375,
                            "Bemerkung zum aktuellen Qso. Steht mit auf Qsl-Label.");
    btnVorlage = form.add<QPushButton>("btnVorlage", 7740, 3360, 315, 315, "...",
                                       "Vorlage für Bemerkung festlegen.");
    txtBemerkung2 = addText("txtBemerkung2", 4320, 3720, 3735, "Bemerkung zum aktuellen Qso.");
    txtDok = addText("txtDok", 4320, 4080, 800,
                     "Dok der rufenden Station. Im Format X-99 eingaben !");
    lblDok = form.add<QLabel>("lblDok", 5160, 4080 + kLabelOffset, 2895, 255);
    txtLocator = addText("txtLocator", 4320, 4440, 800, "Locator der rufenden Station.", true);
    txtCqZone = addText("txtCqZone", 6000, 4440, 375, "CQ-Zone der rufenden Station.", true);
    txtItuZone = addText("txtItuZone", 7320, 4440, 375, "ITU-Zone der rufenden Station.", true);
    addLabel(kRightLabelX, 4080 + kLabelOffset, 915, "Dok :");
    addLabel(kRightLabelX, 4440 + kLabelOffset, 915, "Locator :");
    addLabel(5205, 4440 + kLabelOffset, 795, "CQ-Zone :");
    addLabel(6480, 4440 + kLabelOffset, 840, "ITU-Zone :");
    btnAddOrganisation = form.add<QPushButton>("btnAddOrganisation", 7740, 4440, 315, 315, "+",
                                               "Amateurfunk-Organisation hinzufügen.");
    QFont bold = btnAddOrganisation->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    btnAddOrganisation->setFont(bold);

    // The two lists.
    lvwAfuOrganisationen = form.add<ListView>(
        "lvwAfuOrganisationen", 4305, 4800, 3750, 975, QString(),
        "Zum aktuellen Qso gehörende sonstige Punkte und Mitgliedschaften.");
    lvwAfuOrganisationen->setDateSortRule(false);
    addLabel(120, 5640, 3615, "Zur rufenden Station bereits vorhandene Qso's :");
    lvwQso = form.add<ListView>("lvwQso", 120, 5880, 7935, 1575, QString(),
                                "Zum aktuellen rufenden Call gefundene weitere Qso's. "
                                "Doppelklicken zum Anzeigen des gewünschten Qso's.");

    // The four large buttons with a picture above their caption.
    struct BigButton {
        QToolButton **button;
        const char *name;
        int top;
        const char *caption;
        const char *toolTip;
        QStyle::StandardPixmap picture;
    };
    const BigButton bigButtons[] = {
        {&btnNewQso, "btnNewQso", 600, "&Neues Qso", "Neues Qso erfassen.",
         QStyle::SP_FileIcon},
        {&btnSaveQso, "btnSaveQso", 1560, "Qso &speichern", "Aktuelles Qso speichern.",
         QStyle::SP_DialogSaveButton},
        {&btnDuplicateQso, "btnDuplicateQso", 2520, "Qso d&uplizieren",
         "Aktuelles Qso speichern und duplizieren mit vertauschten Rufzeichen.",
         QStyle::SP_BrowserReload},
        {&btnSearchQso, "btnSearchQso", 3480, "Qso suc&hen", "Qso suchen und anzeigen.",
         QStyle::SP_FileDialogContentsView},
    };
    for (const BigButton &big : bigButtons) {
        auto *button = form.add<QToolButton>(big.name, 8280, big.top, 1575, 855,
                                             QString::fromUtf8(big.caption),
                                             QString::fromUtf8(big.toolTip));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Like every button, it takes the focus when clicked, so the field left runs its rule.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setIcon(style()->standardIcon(big.picture));
        button->setIconSize(QSize(32, 32));
        *big.button = button;
    }

    buildStatusBar();

    tmrUtc = new QTimer(this);
    tmrUtc->setObjectName("tmrUtc");
    tmrUtc->setInterval(1000);
    connect(tmrUtc, &QTimer::timeout, this, Handler(this, &frmMain::UtcTick));

    m_keyStates = std::make_unique<KeyStates>();
    watchFields();
    qApp->installEventFilter(this);

    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmMain::buildStatusBar()
{
    m_statusBar = new QStatusBar(m_client);
    FormBuilder::place(m_statusBar, "StatusBar", 0, 7530, 9960, 300);
    m_statusBar->setSizeGripEnabled(false);
    auto panel = [this](const QString &name, int widthTwips, const QString &toolTip) {
        auto *label = new QLabel(m_statusBar);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setToolTip(toolTip);
        if (widthTwips > 0) {
            label->setFixedWidth(Twips(widthTwips));
            label->setAlignment(Qt::AlignCenter);
            m_statusBar->addPermanentWidget(label);
        } else {
            m_statusBar->addWidget(label, 1);
        }
        return label;
    };
    // The information panel takes what the fixed panels leave of the window's width.
    pnlInfo = panel("pnlInfo", 0, QString());
    pnlUtcDate = panel("pnlUtcDate", 1000, "Datum in UTC");
    pnlUtcTime = panel("pnlUtcTime", 1000, "Zeit in UTC");
    pnlInsert = panel("pnlInsert", 700, QString());
    pnlCaps = panel("pnlCaps", 700, QString());
    pnlNum = panel("pnlNum", 700, QString());

    m_progressBar = new QProgressBar(m_client);
    FormBuilder::place(m_progressBar, "ProgressBar", 0, 7575, 5715, 240);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    m_progressBar->raise();
    LendProgressBar(m_progressBar);
    // The bar stands over the information panel only: the status bar may draw its panels
    // wider than the layout gave them, and the date beside must stay readable.
    pnlInfo->installEventFilter(this);
}

void frmMain::FitProgressBar()
{
    const int infoRight = pnlInfo->mapTo(m_client, QPoint(pnlInfo->width(), 0)).x();
    const int width = qMin(Twips(5715), infoRight - m_progressBar->x());
    if (width > 0)
        m_progressBar->resize(width, m_progressBar->height());
}

QAction *frmMain::MenuItem(const QString &name) const { return m_menu->item(name); }

void frmMain::connectCommands()
{
    auto onClick = [this](QToolButton *button, void (frmMain::*handler)()) {
        connect(button, &QToolButton::clicked, this, Handler(this, handler));
    };
    onClick(btnNewQso, &frmMain::btnNewQso_Click);
    onClick(btnSaveQso, &frmMain::btnSaveQso_Click);
    onClick(btnDuplicateQso, &frmMain::btnDuplicateQso_Click);
    onClick(btnSearchQso, &frmMain::btnSearchQso_Click);
    connect(btnVorlage, &QPushButton::clicked, this, Handler(this, &frmMain::btnVorlage_Click));
    connect(btnAddOrganisation, &QPushButton::clicked, this,
            Handler(this, &frmMain::btnAddOrganisation_Click));

    // The status rules run on every change of selection, also one made by the program.
    connect(cbQslAb, &QComboBox::currentIndexChanged, this, Handler(this, &frmMain::cbQslAb_Click));
    connect(cbQslAn, &QComboBox::currentIndexChanged, this, Handler(this, &frmMain::cbQslAn_Click));
    // A pick by the user replaces a stored value that the box could not show.
    for (QComboBox *box : {cbRufzeichen, cbDok, cbLocator, cbStation, cbAntenne, cbFrequenz,
                           cbBetriebsart})
        connect(box, &QComboBox::activated, this, [this, box] { m_keepsLoadedValue.remove(box); });

    btnVorlage->setEnabled(WindowFactory::Has("frmField"));
    btnAddOrganisation->setEnabled(WindowFactory::Has("frmOrganisationValue"));

    // The menu items and tool-bar buttons (frmMainMenu.cpp).
    connectMenuCommands();
}

// ---------------------------------------------------------------------------------------
// Life cycle.

void frmMain::FormLoad()
{
    try {
        InitHelp(this);
        WindowPositions().setMainForm(this);
        WindowPositions().LoadWindowPos(this);

        CallQsoList->setPathDB(Settings().RunPathDB());
        CallQsoList->setSearchExtended(true);
        CallQsoList->setShowInfoWhenBlank(false);
        CallQsoList->setGridInLists(Settings().GridInLists());
        CallQsoList->setListType("QsoZumCall");
        CurrentQso->setPathDB(Settings().RunPathDB());
        QsoOrganisationList->setPathDB(Settings().RunPathDB());
        m_dokPlaces->setPathDB(Settings().RunPathDB());
        QsoOrganisationList->setGridInLists(Settings().GridInLists());

        // Another program that holds the logbook beyond the busy timeout would stop each read
        // on its own, with a box each after the full wait: then the window shows what it
        // showed before, after one wait. What that program changes shows at the next load,
        // as any change another program makes while the window is open.
        const bool inUse = DBEngine::InUseByAnotherProgram(Settings().RunPathDB());
        if (inUse) {
            ShowKeptLists();
        } else {
            // A hold that began just after the look stops the loaders, each with its box:
            // such lists are not the logbook's and are neither shown as read nor kept.
            const OutsideCauseWatch reading;
            m_textSizes = LogbookTextSizes(Settings().RunPathDB());
            LoadLookupLists();
            m_listsShown = !reading.met();
        }
        LimitFieldLengths();

        // The fillers select no entry, so no status rule runs here.
        QslCodes().LoadComboBoxQslAb(cbQslAb);
        QslCodes().LoadComboBoxQslAn(cbQslAn);

        CurrentQso->setQsoNr(-1);
        EndAfterMaintenance = true;
        SetFieldColors();

        if (Settings().ShowMerkzettel() && WindowFactory::Has("frmMerkzettel")) {
            m_notesWindow = WindowFactory::Create("frmMerkzettel", this);
            if (m_notesWindow)
                m_notesWindow->show();
            m_menu->item("mnu_Merkzettel")->setChecked(true);
            m_menu->item("btnMerkzettel")->setToolTip(QString::fromUtf8("Merkzettel schließen"));
        }
        if (Settings().ShowUtc()) {
            ShowUtcWindow();
            m_menu->item("mnu_ShowUtc")->setChecked(true);
            m_menu->item("btnUtc")->setToolTip(QString::fromUtf8("UTC schließen"));
        }
        if (!inUse)
            ShowQslLabelCount();
        SetSaveCommandsEnabled(false);
        m_menu->item("mnu_DeleteQso")->setEnabled(false);
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
    UpdateKeyPanels();
    tmrUtc->start();
    m_loaded = true;
}

void frmMain::LoadLookupLists()
{
    LookupLists().LoadComboBoxRufzeichen(cbRufzeichen);
    LookupLists().LoadComboBoxDok(cbDok);
    LookupLists().LoadComboBoxLocator(cbLocator);
    LookupLists().LoadComboBoxFrequenz(cbFrequenz);
    LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
    LookupLists().LoadComboBoxStation(cbStation);
    LookupLists().LoadComboBoxAntenne(cbAntenne);
    // The mode box lists its entries sorted.
    cbBetriebsart->model()->sort(0);
}

QList<QComboBox *> frmMain::LookupBoxes() const
{
    return {cbRufzeichen, cbDok, cbLocator, cbFrequenz, cbBetriebsart, cbStation, cbAntenne};
}

void frmMain::ShowKeptLists()
{
    QString status;
    if (Kept().Restore(Settings().RunPathDB(), LookupBoxes(), &m_textSizes, &status)) {
        pnlInfo->setText(status);
        m_listsShown = true;
        return;
    }
    // Rebuilt after a copy or a compact that told the hold, the window adds no second box.
    clsBackupCopy::TellListsNotLoaded(Settings().RunPathDB());
}

void frmMain::ShowQslLabelCount()
{
    // A count that failed has been told; the line keeps the number it showed.
    if (const auto count = CurrentQso->CountQslLabel())
        pnlInfo->setText("Es sind " + QString::number(*count) + " Qsl-Aufkleber zu drucken.");
}

void frmMain::FormActivate()
{
    if (Settings().TipOfTheDay() != "Yes")
        return;
    // The tip window is not there yet: nothing to show, and the day is not marked as done.
    if (!WindowFactory::Has("frmTipOfTheDay"))
        return;
    const QString today = ClockTodayText();
    if (today == Settings().TipOfTheDayTag())
        return;
    Settings().setTipOfTheDayTag(today);
    if (QWidget *tip = WindowFactory::Create("frmTipOfTheDay", this)) {
        tip->setAttribute(Qt::WA_DeleteOnClose);
        tip->show();
        m_tipWindow = tip;
    }
}

bool frmMain::QueryUnload()
{
    const int answer = MsgBox("Wollen Sie Murvex wirklich beenden ???",
                              Vb::Question | Vb::YesNo, Settings().AppName());
    // A changed QSO is offered for saving whatever the answer was.
    const bool saved = SaveChangesIfAny(true);
    return answer == Vb::Yes && saved;
}

void frmMain::FormUnload()
{
    tmrUtc->stop();
    QuitHelp();
    WindowPositions().SaveWindowPos(this);
    UnloadUtcWindow();
    CloseNotesWindow();
    // Empty lists of a window that could not read them are no lists of the logbook: what an
    // earlier window kept stays, or nothing is kept.
    if (m_listsShown)
        Kept().Keep(Settings().RunPathDB(), LookupBoxes(), m_textSizes, pnlInfo->text());
    const char *maintenance = nullptr;
    if (DialogMode == "CompressRepair")
        maintenance = "frmCompressRepair";
    else if (Settings().BackupOnEnd() || !EndAfterMaintenance)
        maintenance = "frmBackup";
    if (maintenance) {
        if (QWidget *dialog = WindowFactory::Create(maintenance, nullptr))
            dialog->show();
    }
    DialogMode = "Backup";
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    FormUnload();
    event->accept();
}

void frmMain::FormResize()
{
    if (!m_menu->item("mnu_ShowUtc")->isChecked())
        return;
    if (isMinimized())
        UnloadUtcWindow();
    else
        ShowUtcWindow();
}

void frmMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && m_loaded)
        FormResize();
    QMainWindow::changeEvent(event);
}

bool frmMain::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded)
        FormActivate();
    return handled;
}

// ---------------------------------------------------------------------------------------
// UTC clock and the UTC and notes windows.

void frmMain::UtcTick()
{
    // The clock's own UTC: right in every season and time zone.
    const QDateTime now = ClockNowUtc();
    UtcDate = now.date().toString("dd.MM.yyyy");
    UtcTime = now.time().toString("HH:mm:ss");
    const QString minute = UtcTime.left(5);
    if (minute != pnlUtcTime->text()) {
        pnlUtcTime->setText(minute);
        pnlUtcDate->setText(UtcDate);
    }
    UpdateKeyPanels();
}

void frmMain::ShowUtcWindow()
{
    if (!m_utcWindow)
        m_utcWindow = new frmUtc(this);
    m_utcWindow->show();
}

void frmMain::UnloadUtcWindow()
{
    // Closed by the program: the switch and the menu stay with the caller.
    if (auto *utc = qobject_cast<frmUtc *>(m_utcWindow.data()))
        utc->CloseByProgram();
}

void frmMain::SetUtcSwitch(bool on)
{
    m_menu->item("mnu_ShowUtc")->setChecked(on);
    m_menu->item("btnUtc")->setToolTip(on ? QString::fromUtf8("UTC schließen")
                                          : QStringLiteral("UTC anzeigen"));
    Settings().setShowUtc(on);
}

void frmMain::mnu_ShowUtc_Click(bool isOpen)
{
    if (isOpen)
        UnloadUtcWindow();
    else
        ShowUtcWindow();
    SetUtcSwitch(!isOpen);
}

void frmMain::UtcClosed() { SetUtcSwitch(false); }

void frmMain::mnu_Merkzettel_Click(bool isOpen)
{
    if (isOpen) {
        CloseNotesWindow();
    } else {
        if (!m_notesWindow)
            m_notesWindow = WindowFactory::Create("frmMerkzettel", this);
        if (m_notesWindow)
            m_notesWindow->show();
    }
    SetMerkzettelSwitch(!isOpen);
}

void frmMain::CloseNotesWindow()
{
    // Closed by the program: the pad leaves the switch and the menu to the caller.
    if (auto *pad = qobject_cast<frmMerkzettel *>(m_notesWindow.data()))
        pad->CloseByProgram();
    else if (m_notesWindow)
        m_notesWindow->close();
}

void frmMain::SetMerkzettelSwitch(bool on)
{
    m_menu->item("mnu_Merkzettel")->setChecked(on);
    m_menu->item("btnMerkzettel")->setToolTip(on ? QString::fromUtf8("Merkzettel schließen")
                                                 : QStringLiteral("Merkzettel anzeigen"));
    Settings().setShowMerkzettel(on);
}

void frmMain::MerkzettelClosed() { SetMerkzettelSwitch(false); }

void frmMain::mnu_Maintenance_Click(const QString &mode)
{
    // The request lives only as long as the close it asks for: a close refused by the user
    // leaves the run as it was, so a later plain end does not run the maintenance dialog.
    const bool endAfter = EndAfterMaintenance;
    const QString dialogMode = DialogMode;
    EndAfterMaintenance = false;
    DialogMode = mode;
    if (!close()) {
        EndAfterMaintenance = endAfter;
        DialogMode = dialogMode;
    }
}

// ---------------------------------------------------------------------------------------
// Key-state panels.

void frmMain::UpdateKeyPanels()
{
    auto show = [](QLabel *panel, std::optional<bool> state, const QString &caption) {
        if (!state) {
            panel->clear();
            return;
        }
        panel->setText(caption);
        panel->setEnabled(*state);
    };
    show(pnlInsert, m_keyStates->InsertToggled(), "EINFG");
    show(pnlCaps, m_keyStates->CapsLock(), "FEST");
    show(pnlNum, m_keyStates->NumLock(), "NUM");
}
