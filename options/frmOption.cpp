// The options dialog: its window, tabs and pages, loading, the multi-user switch, the account
// button, the check-and-save procedure and the closing buttons. The pickers are in
// frmOptionPickers.cpp, the master-data buttons in frmOptionMasterData.cpp.
#include "options/frmOption.h"

#include "logbook/clsVorgaben.h"
#include "platform/db/Db.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MenuIcons.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/PathLabel.h"
#include "platform/widgets/UpDown.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"
#include "startup/modSelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>

#include <optional>
#include <utility>

namespace {
// Runs one step; a step that fails is skipped and the next one runs.
template <typename F>
void Step(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}

// A label that only displays a value, in a single-line border.
QLabel *Bordered(QLabel *label)
{
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return label;
}

// The tabs in their order, with the number of their page.
struct Tab {
    const char *caption;
    int page;
};
constexpr Tab kTabs[] = {
    {"&Vorgaben", 0}, {"Op&tionen", 1}, {"&Pfade", 2}, {"&Externe Programme", 3},
    {"&Datensicherung", 5},
};

// The five tab captions take more room in the program's font than the strip has; narrower
// margins beside each caption keep all tabs in view without scroll arrows.
class CompactTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 3 : value;
    }
};

const char *const kSommerzeit = "Sommerzeit";
const char *const kWinterzeit = "Winterzeit";
} // namespace

// A default is an id of its box's entries, or (frequency and mode) the box's text.
struct frmOption::DefaultRow {
    QComboBox *frmOption::*box;
    bool byText;
    QVariant (*get)(const clsVorgaben &);
    void (*set)(clsVorgaben &, const QVariant &);

    QVariant shown(const frmOption &dialog) const
    {
        const QComboBox *b = dialog.*box;
        return byText ? QVariant(b->currentText()) : QVariant(b->currentData().toInt());
    }
};

const std::vector<frmOption::DefaultRow> &frmOption::DefaultRows()
{
    using V = clsVorgaben;
    static const std::vector<DefaultRow> rows = {
        {&frmOption::cbRufzeichen, false, [](const V &v) { return QVariant(v.Rufzeichen()); },
         [](V &v, const QVariant &x) { v.setRufzeichen(x.toInt()); }},
        {&frmOption::cbDok, false, [](const V &v) { return QVariant(v.Dok()); },
         [](V &v, const QVariant &x) { v.setDok(x.toInt()); }},
        {&frmOption::cbLocator, false, [](const V &v) { return QVariant(v.Locator()); },
         [](V &v, const QVariant &x) { v.setLocator(x.toInt()); }},
        {&frmOption::cbFrequenz, true, [](const V &v) { return QVariant(v.Frequenz()); },
         [](V &v, const QVariant &x) { v.setFrequenz(x.toString()); }},
        {&frmOption::cbBetriebsart, true, [](const V &v) { return QVariant(v.Betriebsart()); },
         [](V &v, const QVariant &x) { v.setBetriebsart(x.toString()); }},
        {&frmOption::cbStation, false, [](const V &v) { return QVariant(v.Station()); },
         [](V &v, const QVariant &x) { v.setStation(x.toInt()); }},
        {&frmOption::cbAntenne, false, [](const V &v) { return QVariant(v.Antenne()); },
         [](V &v, const QVariant &x) { v.setAntenne(x.toInt()); }},
    };
    return rows;
}

frmOption::frmOption(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("Vorgaben / Optionen / Pfade einstellen"));
    setWindowIcon(ToolBarIcon(QStringLiteral("btnOption")));
    // The window of 6555 x 5400 twips leaves this client area inside its fixed dialog frame
    // and caption; the tables keep their margin of 120 twips on the right and at the bottom.
    MakeFixedDialog(this, 6495, 5055);

    FormBuilder f(this);
    TabStrip = f.add<QTabWidget>("TabStrip", 120, 120, 6255, 4335);
    auto *compact = new CompactTabs;
    compact->setParent(TabStrip);
    TabStrip->tabBar()->setStyle(compact);
    for (const Tab &tab : kTabs) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("frameOption_%1").arg(tab.page));
        frameOption[tab.page] = page;
        TabStrip->addTab(page, QString::fromUtf8(tab.caption));
    }
    BuildPageVorgaben(frameOption[0]);
    BuildPageOptionen(frameOption[1]);
    BuildPagePfade(frameOption[2]);
    BuildPageProgramme(frameOption[3]);
    BuildPageDatensicherung(frameOption[5]);
    for (QWidget *page : TabStrip->findChildren<QWidget *>(QRegularExpression("^frameOption_"))) {
        for (QCheckBox *box : page->findChildren<QCheckBox *>())
            FormBuilder::FitCaption(box);
        for (QLabel *label : page->findChildren<QLabel *>())
            if (label->frameShape() == QFrame::NoFrame)
                FormBuilder::FitCaption(label);
    }

    btnOk = f.add<QPushButton>("btnOk", 1920, 4560, 1335, 375, "&Ok",
                               "Einstellungen speichern und Optionen schließen.");
    btnAbbrechen = f.add<QPushButton>("btnAbbrechen", 3480, 4560, 1335, 375, "&Abbrechen",
                                      "Optionen schließen ohne Einstellungen zu speichern.");
    btnUebernehmen = f.add<QPushButton>("btnUebernehmen", 5040, 4560, 1335, 375,
                                        "Ü&bernehmen", "Einstellungen speichern.");
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &frmOption::btnOk_Click);
    // Escape reaches reject(), the same as this button.
    connect(btnAbbrechen, &QPushButton::clicked, this, &frmOption::btnAbbrechen_Click);
    connect(btnUebernehmen, &QPushButton::clicked, this, &frmOption::btnUebernehmen_Click);
    connect(TabStrip, &QTabWidget::currentChanged, this, &frmOption::TabStrip_Click);
    connect(chkMultiuser, &QCheckBox::toggled, this, &frmOption::chkMultiuser_Click);
    connect(btnAccount, &QPushButton::clicked, this, &frmOption::btnAccount_Click);
    ConnectPickers();
    ConnectMasterDataButtons(frameOption[0]);
    for (QLineEdit *field : {txtVorlage, txtJahre, txtPathBrowser, txtPathEditor, txtPathCSV,
                             txtPathQslRoutes, txtPathQrzDatabase, txtPathExport})
        InstallSelData(field);
    AttachHelp(this);

    Form_Load();
    cbRufzeichen->setFocus();
}

void frmOption::BuildPageVorgaben(QWidget *page)
{
    FormBuilder f(page);
    struct Row {
        const char *label;
        int labelWidth;
        const char *box;
        int top;
        int boxWidth;
        QComboBox *frmOption::*member;
    };
    // The buttons beside each box follow it (frmOptionMasterData.cpp), so the Tab key goes
    // through the page row by row.
    const Row rows[] = {
        {"Eigenes Call :", 1215, "cbRufzeichen", 240, 2055, &frmOption::cbRufzeichen},
        {"Eigener Dok :", 1215, "cbDok", 600, 2055, &frmOption::cbDok},
        {"Eigener Locator :", 1575, "cbLocator", 960, 2055, &frmOption::cbLocator},
        {"Frequenz :", 1215, "cbFrequenz", 1440, 2055, &frmOption::cbFrequenz},
        {"Betriebsart :", 1215, "cbBetriebsart", 1800, 2055, &frmOption::cbBetriebsart},
        {"Station :", 1215, "cbStation", 2280, 3015, &frmOption::cbStation},
        {"Antenne :", 1215, "cbAntenne", 2640, 3015, &frmOption::cbAntenne},
    };
    int index = 0;
    for (const Row &row : rows) {
        f.add<QLabel>(QStringLiteral("Label5_%1").arg(index++), 120, row.top, row.labelWidth,
                      255, QString::fromUtf8(row.label));
        this->*row.member = f.add<QComboBox>(row.box, 1800, row.top, row.boxWidth, 315);
    }
    f.add<QLabel>("Label6", 120, 3000, 1575, 255, "Vorlage Bemerkung :");
    txtVorlage = f.add<QLineEdit>("txtVorlage", 1800, 3000, 3015, 315, QString(),
                                  "Vorlage Bemerkung für Qso-Erfassung.");
    chkSaveVorlage = f.add<QCheckBox>("chkSaveVorlage", 1800, 3360, 3615, 255,
                                      "Vorlage Bemerkung beim Beenden speichern");
}

void frmOption::BuildPageOptionen(QWidget *page)
{
    FormBuilder f(page);
    struct Switch {
        const char *name;
        int top;
        int width;
        const char *caption;
        QCheckBox *frmOption::*member;
    };
    const Switch switches[] = {
        {"chkTestDruck", 240, 3555, "Testdruck Qsl-Label aktivieren / vorbelegen",
         &frmOption::chkTestDruck},
        {"chkStartCopyright", 480, 2415, "Copyright bei Start anzeigen",
         &frmOption::chkStartCopyright},
        {"chkUtcOnTop", 720, 3675, "Formular UTC immer im Vordergrund anzeigen",
         &frmOption::chkUtcOnTop},
        {"chkSaveZeitraum", 960, 3195, "Letzten Zeitraum bei Statistiken merken",
         &frmOption::chkSaveZeitraum},
        {"chkSelectData", 1200, 3675, "Werte in Textfeldern beim Hingehen markieren",
         &frmOption::chkSelectData},
        {"chkGridInLists", 1440, 2955, "In Tabellen Gitternetzlinien anzeigen",
         &frmOption::chkGridInLists},
        {"chkOpenAfterExport", 1680, 3195, "Exportierte Dateien automatisch öffnen",
         &frmOption::chkOpenAfterExport},
        {"chkQslCounter", 1920, 3315, "Qsl-Aufkleber-Zähler immer aktualisieren",
         &frmOption::chkQslCounter},
        {"chkSwlModus", 2160, 1155, "Swl-Modus", &frmOption::chkSwlModus},
    };
    for (const Switch &s : switches)
        this->*s.member = f.add<QCheckBox>(s.name, 120, s.top, s.width, 255,
                                           QString::fromUtf8(s.caption));

    f.add<QLabel>("Label12", 120, 2520, 2895, 255, "Anzahl Jahre in Jahreslisten :");
    txtJahre = f.add<QLineEdit>("txtJahre", 2280, 2520, 1335, 285);
    txtJahre->setAlignment(Qt::AlignRight);
    udJahre = new UpDown(txtJahre, 1, 1, 20, page);
    FormBuilder::place(udJahre, "udJahre", 3600, 2520, 240, 285);

    f.add<QLabel>("Label4_2", 120, 2880, 1815, 255, "Farbe für Datenfelder :");
    lblFeldfarbe = Bordered(f.add<QLabel>("lblFeldfarbe", 2280, 2880, 1095, 255, "Farbmuster",
                                          "Farbmuster für Darstellung der Eingabefelder."));
    lblFeldfarbe->setAutoFillBackground(true);
    btnFeldfarbe = f.add<QPushButton>(
        "btnFeldfarbe", 3480, 2880, 375, 255, "...",
        "Hintergrundfarbe für Darstellung der Eingabefelder einstellen.");

    f.add<QLabel>("Label4_3", 120, 3360, 1575, 255, "Sommer-Winter-Zeit :");
    // The UTC clock follows the system's UTC; the choice is kept for the settings only.
    cbSommerWinter = f.add<QComboBox>(
        "cbSommerWinter", 2280, 3240, 1575, 315, QString(),
        "Wird nur gespeichert: die UTC-Uhr folgt der UTC-Zeit des Systems.");
}

void frmOption::BuildPagePfade(QWidget *page)
{
    FormBuilder f(page);
    f.add<QLabel>("Label1", 120, 240, 5295, 255, "Pfad zur Murvex-Datenbank :");
    lblPathDB = Bordered(f.add<PathLabel>("lblPathDB", 120, 480, 5295, 255));
    btnPathDB = f.add<QPushButton>("btnPathDB", 5520, 480, 375, 255, "...",
                                   "Pfad zur Murvex-Datenbank einstellen.");
    f.add<QLabel>("Label4_4", 120, 840, 2895, 255, "Mehrbenutzerbetrieb :");
    chkMultiuser = f.add<QCheckBox>("chkMultiuser", 3120, 840, 255, 255, QString(),
                                    "Mehrbenutzerbetrieb ein- oder ausschalten.");

    frameMultiuser = f.add<QGroupBox>("frameMultiuser", 120, 1080, 5775, 1455,
                                      " Angaben zur Mehrbenutzer-Umgebung ");
    FormBuilder g(frameMultiuser);
    lbllblSystemDB = g.add<QLabel>("lbllblSystemDB", 120, 240, 5055, 255,
                                   "Pfad zur Microsoft Access-Systemdatenbank :");
    lblSystemDB = Bordered(g.add<PathLabel>("lblSystemDB", 120, 480, 5055, 255));
    btnSystemDB = g.add<QPushButton>("btnSystemDB", 5280, 480, 375, 255, "...",
                                     "Pfad zur System-Datenbank einstellen.");
    lbllblAccount = g.add<QLabel>("lbllblAccount", 120, 840, 5055, 255,
                                  "Microsoft Access-Benutzerkonto :");
    lblAccount = Bordered(g.add<QLabel>("lblAccount", 120, 1080, 5055, 255));
    btnAccount = g.add<QPushButton>("btnAccount", 5280, 1080, 375, 255, "...",
                                    "Access-Benutzer-Konto einstellen.");

    f.add<QLabel>("Label15", 120, 2640, 5295, 255, "Standardpfad für exportierte Dateien :");
    txtPathExport = f.add<QLineEdit>("txtPathExport", 120, 2880, 5295, 285);
    btnPathExport = f.add<QPushButton>("btnPathExport", 5520, 2880, 375, 255, "...",
                                       "Standardpfad für exportierte Dateien einstellen.");
}

void frmOption::BuildPageProgramme(QWidget *page)
{
    FormBuilder f(page);
    struct Program {
        const char *label;
        const char *labelText;
        int top;
        const char *field;
        QLineEdit *frmOption::*text;
        const char *button;
        const char *toolTip;
        QPushButton *frmOption::*picker;
    };
    const Program programs[] = {
        {"Label8", "Html-Dateien mit folgenden Programm öffnen :", 240, "txtPathBrowser",
         &frmOption::txtPathBrowser, "btnBrowser", "Pfad zum Webbrowser einstellen.",
         &frmOption::btnBrowser},
        {"Label13", "Text-Dateien mit folgenden Programm öffnen :", 840, "txtPathEditor",
         &frmOption::txtPathEditor, "btnEditor", "Pfad zum Text-Editor einstellen.",
         &frmOption::btnEditor},
        {"Label3", "Text/CSV-Dateien mit folgenden Programm öffnen :", 1440, "txtPathCSV",
         &frmOption::txtPathCSV, "btnCSV", "Pfad zum Text-Editor einstellen.",
         &frmOption::btnCSV},
        {"Label7", "Pfad zum Qsl-Routes-Programm :", 2040, "txtPathQslRoutes",
         &frmOption::txtPathQslRoutes, "btnGetPathQslRoutes",
         "Pfad zum Qsl-Routes-Programm einstellen.", &frmOption::btnGetPathQslRoutes},
        {"Label10", "Pfad zum QRZ-Database-Programm :", 2640, "txtPathQrzDatabase",
         &frmOption::txtPathQrzDatabase, "btnGetPathQrzDatabase",
         "Pfad zum QRZ-Database-Programm einstellen.", &frmOption::btnGetPathQrzDatabase},
    };
    for (const Program &p : programs) {
        f.add<QLabel>(p.label, 120, p.top, 5295, 255, QString::fromUtf8(p.labelText));
        this->*p.text = f.add<QLineEdit>(p.field, 120, p.top + 240, 5295, 285);
        this->*p.picker = f.add<QPushButton>(p.button, 5520, p.top + 240, 375, 255, "...",
                                             QString::fromUtf8(p.toolTip));
    }
}

void frmOption::BuildPageDatensicherung(QWidget *page)
{
    FormBuilder f(page);
    f.add<QLabel>("Label14", 120, 240, 5775, 255,
                  "Name und Pfad der Sicherungsdatei beim Backup (z.Bsp. A:\\Murvex.mdb) :");
    txtBackupPath = f.add<QLineEdit>("txtBackupPath", 120, 480, 5775, 285);
    f.add<QLabel>("Label2", 120, 840, 5775, 255,
                  "Name und Pfad der Sicherungsdatei vor Komprimierung (z.Bsp. A:\\Murvex.mdb) :");
    txtCompressRepair = f.add<QLineEdit>("txtCompressRepair", 120, 1080, 5775, 285);
    chkBackupOnEnd = f.add<QCheckBox>("chkBackupOnEnd", 120, 1560, 3855, 255,
                                      "Beim Beenden Datenbank-Sicherung anfragen");
    chkDropQueryDefs = f.add<QCheckBox>("chkDropQueryDefs", 120, 1800, 3855, 255,
                                        "Vor Komprimierung temporäre Abfragen löschen");
}

namespace {
// Why the logbook's lists cannot be read now, or nothing when they can.
std::optional<MurvexError> ReadRefusal(const QString &pathDB)
{
    try {
        OpenDatabase(pathDB, false, true);
    } catch (const MurvexError &error) {
        return error;
    }
    return std::nullopt;
}

// Selects the entry of exactly this text, or none.
void SelectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
}

void frmOption::Form_Load()
{
    // What another running copy of the program stored meanwhile is shown, and stays stored
    // unless it is changed here.
    Step([&] { Settings().Refresh(); });
    Step([&] { NewQsoDefaults().LoadVorgaben(); });
    Step([&] { WindowPositions().CenterForm(this); });
    Step([&] { TabStrip->setCurrentIndex(0); });
    Step([&] { SetFieldColors(); });

    // "murvex -o" shows this dialog before the sign-on, when a secured logbook cannot be
    // read; another program may hold the logbook. Then its lists are not asked for (one
    // refusal each), the defaults' boxes and buttons are disabled and the defaults stay as
    // they are, so that the other settings can still be changed and saved. A hold is told
    // once, as lists that could not be loaded; "&Ok" and "Ü&bernehmen" read them again.
    std::optional<MurvexError> refusal;
    Step([&] { refusal = ReadRefusal(Settings().RunPathDB()); });
    m_signOnMissing = refusal && refusal->number() == DbError::InvalidAccount;
    Step([&] {
        cbSommerWinter->addItem(QString::fromLatin1(kSommerzeit));
        cbSommerWinter->addItem(QString::fromLatin1(kWinterzeit));
    });
    if (!m_signOnMissing)
        Step([&] { m_lists.Read(); });
    if (!m_lists.IsRead())
        LockDefaults();
    for (const DefaultRow &row : DefaultRows())
        m_defaultsAsLoaded << row.get(NewQsoDefaults());

    const clsOptionen &s = Settings();
    Step([&] { txtVorlage->setText(s.Vorlage()); });
    Step([&] {
        chkSaveVorlage->setChecked(s.SaveVorlage());
        chkTestDruck->setChecked(s.TestDruck());
        chkSelectData->setChecked(s.SelectData());
        chkStartCopyright->setChecked(s.StartCopyright());
        chkUtcOnTop->setChecked(s.UtcOnTop());
        chkSaveZeitraum->setChecked(s.SaveZeitraum());
        chkGridInLists->setChecked(s.GridInLists());
        chkOpenAfterExport->setChecked(s.OpenAfterExport());
        chkQslCounter->setChecked(s.QslCounter());
        chkSwlModus->setChecked(s.SwlModus());
    });
    Step([&] { PaintColourSample(); });
    Step([&] { SelectText(cbSommerWinter, s.SommerWinter()); });
    Step([&] { txtJahre->setText(QString::number(s.AnzahlJahre())); });
    Step([&] { lblPathDB->setText(s.PathDB()); });
    Step([&] { chkMultiuser->setChecked(s.MultiUser() == QLatin1String("Yes")); });
    Step([&] { lblSystemDB->setText(s.SystemDB()); });
    Step([&] { lblAccount->setText(UnscrambleText(s.Account())); });
    Step([&] { chkMultiuser_Click(); });
    Step([&] {
        txtPathBrowser->setText(s.PathBrowser());
        txtPathEditor->setText(s.PathEditor());
        txtPathCSV->setText(s.PathCSV());
        txtPathExport->setText(s.PathExport());
        txtPathQslRoutes->setText(s.PathQslRoutes());
        txtPathQrzDatabase->setText(s.PathQrzDatabase());
    });
    Step([&] {
        txtBackupPath->setText(s.BackupPath());
        txtCompressRepair->setText(s.CompressRepairPath());
        chkBackupOnEnd->setChecked(s.BackupOnEnd());
        chkDropQueryDefs->setChecked(s.DropQueryDefs());
    });
}

void frmOption::ReadLists()
{
    Step([&] { LookupLists().LoadComboBoxRufzeichen(cbRufzeichen); });
    Step([&] { LookupLists().LoadComboBoxDok(cbDok); });
    Step([&] { LookupLists().LoadComboBoxLocator(cbLocator); });
    Step([&] { LookupLists().LoadComboBoxFrequenz(cbFrequenz); });
    Step([&] {
        LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
        // The mode box keeps its entries in alphabetical order.
        cbBetriebsart->model()->sort(0);
    });
    Step([&] { LookupLists().LoadComboBoxStation(cbStation); });
    Step([&] { LookupLists().LoadComboBoxAntenne(cbAntenne); });

    // A default id not among the entries selects the first entry; an empty box stays empty.
    auto selectId = [](QComboBox *box, qint32 id) {
        box->setCurrentIndex(box->count() > 0 ? GetComboIndex(box, id) : -1);
    };
    Step([&] { selectId(cbRufzeichen, NewQsoDefaults().Rufzeichen()); });
    Step([&] { selectId(cbDok, NewQsoDefaults().Dok()); });
    Step([&] { selectId(cbLocator, NewQsoDefaults().Locator()); });
    Step([&] { SelectText(cbFrequenz, NewQsoDefaults().Frequenz()); });
    Step([&] { SelectText(cbBetriebsart, NewQsoDefaults().Betriebsart()); });
    Step([&] { selectId(cbStation, NewQsoDefaults().Station()); });
    Step([&] { selectId(cbAntenne, NewQsoDefaults().Antenne()); });
}

void frmOption::LockDefaults()
{
    m_defaultsLocked = true;
    for (QWidget *control : frameOption[0]->findChildren<QWidget *>()) {
        if ((qobject_cast<QComboBox *>(control) || qobject_cast<QPushButton *>(control))
            && control->isEnabled()) {
            control->setEnabled(false);
            m_lockedControls << control;
        }
    }
}

void frmOption::UnlockDefaults()
{
    m_defaultsLocked = false;
    for (const QPointer<QWidget> &control : std::as_const(m_lockedControls))
        if (control)
            control->setEnabled(true);
    m_lockedControls.clear();
}

void frmOption::TabStrip_Click()
{
    Step([&] {
        SetHelpContextID(this, OptionTabHelpTopic(TabStrip->tabText(TabStrip->currentIndex())));
    });
}

void frmOption::chkMultiuser_Click()
{
    // The workgroup file and the account can be changed only while the switch is on.
    const bool on = chkMultiuser->isChecked();
    for (QWidget *control : std::initializer_list<QWidget *>{
             frameMultiuser, lblSystemDB, lblAccount, lbllblSystemDB, lbllblAccount, btnAccount,
             btnSystemDB})
        control->setEnabled(on);
}

void frmOption::btnAccount_Click()
{
    Step([&] { ShowModalWindow(QStringLiteral("frmAccount"), this); });
    Step([&] { lblAccount->setText(UnscrambleText(Settings().Account())); });
}

bool frmOption::CheckAndSaveSettings()
{
    struct Check {
        bool failed;
        const char *message;
        QWidget *focus;
    };
    // Lists that could not be read are read now; while they still cannot be, the one box
    // says so and the other settings are stored all the same.
    if (m_defaultsLocked && !m_signOnMissing && m_lists.Ready())
        UnlockDefaults();
    const QString sommerWinter = cbSommerWinter->currentText();
    // Defaults that cannot be read are neither checked nor stored.
    const auto missing = [this](const QComboBox *box) {
        return !m_defaultsLocked && box->currentText().isEmpty();
    };
    const Check checks[] = {
        {missing(cbRufzeichen), "Sie müssen ein Call auswählen !!!", cbRufzeichen},
        {missing(cbDok), "Sie müssen einen DOK auswählen !!!", cbDok},
        {missing(cbLocator), "Sie müssen einen Locator auswählen !!!", cbLocator},
        {missing(cbFrequenz), "Sie müssen eine Frequenz auswählen !!!", cbFrequenz},
        {missing(cbBetriebsart), "Sie müssen eine Betriebsart auswählen !!!", cbBetriebsart},
        {missing(cbStation), "Sie müssen eine Station auswählen !!!", cbStation},
        {missing(cbAntenne), "Sie müssen eine Antenne auswählen !!!", cbAntenne},
        {sommerWinter != QLatin1String(kSommerzeit) && sommerWinter != QLatin1String(kWinterzeit),
         "Sie müssen eine Zeit auswählen !!!", cbSommerWinter},
    };
    for (const Check &check : checks) {
        if (!check.failed)
            continue;
        MsgBox(QString::fromUtf8(check.message), Vb::Information | Vb::OKOnly,
               Settings().AppName());
        // The focus goes to the box even when its page lies behind another one.
        check.focus->setFocus();
        return false;
    }

    // A default whose box shows what was loaded keeps what the store holds (the box of a
    // default whose entry is gone shows the first entry: that one is stored).
    clsVorgaben &defaults = NewQsoDefaults();
    if (!m_defaultsLocked) {
        for (qsizetype i = 0; i < m_defaultsAsLoaded.size(); ++i) {
            const QVariant shown = DefaultRows()[size_t(i)].shown(*this);
            if (shown != m_defaultsAsLoaded[i])
                DefaultRows()[size_t(i)].set(defaults, shown);
        }
    }

    clsOptionen &s = Settings();
    s.setVorlage(txtVorlage->text());
    CurrentVorlage = s.Vorlage();
    s.setSaveVorlage(chkSaveVorlage->isChecked());
    s.setTestDruck(chkTestDruck->isChecked());
    s.setSelectData(chkSelectData->isChecked());
    s.setStartCopyright(chkStartCopyright->isChecked());
    s.setUtcOnTop(chkUtcOnTop->isChecked());
    s.setSaveZeitraum(chkSaveZeitraum->isChecked());
    s.setGridInLists(chkGridInLists->isChecked());
    s.setOpenAfterExport(chkOpenAfterExport->isChecked());
    s.setQslCounter(chkQslCounter->isChecked());
    s.setSwlModus(chkSwlModus->isChecked());
    s.setSommerWinter(sommerWinter);
    // A text that is no whole number leaves the number of years as it was.
    bool isNumber = false;
    const int years = txtJahre->text().trimmed().toInt(&isNumber);
    if (isNumber)
        s.setAnzahlJahre(years);
    s.setMultiUser(chkMultiuser->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
    s.setPathBrowser(txtPathBrowser->text().trimmed());
    s.setPathEditor(txtPathEditor->text().trimmed());
    s.setPathCSV(txtPathCSV->text().trimmed());
    s.setPathExport(txtPathExport->text().trimmed());
    s.setPathQslRoutes(txtPathQslRoutes->text().trimmed());
    s.setPathQrzDatabase(txtPathQrzDatabase->text().trimmed());
    s.setBackupPath(txtBackupPath->text());
    s.setCompressRepairPath(txtCompressRepair->text());
    s.setBackupOnEnd(chkBackupOnEnd->isChecked());
    s.setDropQueryDefs(chkDropQueryDefs->isChecked());

    // All three saves run and each reports its own failure. Together they are one change:
    // they reach the settings file as one write, and after any failure nothing of them is
    // written and a password already put into the credential store goes back.
    bool saved = false;
    {
        SettingsBatch batch;
        saved = defaults.SaveVorgaben();
        saved = s.SaveOptionen() && saved;
        saved = s.SaveBackup() && saved;
        try {
            if (saved)
                batch.Commit();
        } catch (const std::exception &error) {
            ShowErrorBox(error);
            saved = false;
        }
    }
    if (!saved)
        s.UndoSave();
    else if (!m_defaultsLocked)
        for (qsizetype i = 0; i < m_defaultsAsLoaded.size(); ++i)
            m_defaultsAsLoaded[i] = DefaultRows()[size_t(i)].shown(*this);
    // The defaults not changed here follow the store again, which the write brought up to
    // date with what another running copy stored meanwhile.
    Step([&] { defaults.LoadVorgaben(); });
    return saved;
}

void frmOption::btnOk_Click()
{
    if (!CheckAndSaveSettings()) {
        // The dialog stays open; an earlier field dialog's True is no answer of this one.
        DialogResult = false;
        return;
    }
    DialogResult = true;
    accept();
}

void frmOption::btnUebernehmen_Click()
{
    if (CheckAndSaveSettings())
        DialogResult = false;
}

void frmOption::btnAbbrechen_Click() { reject(); }

void frmOption::done(int result)
{
    // Escape and the close box count as "&Abbrechen".
    if (result != QDialog::Accepted)
        DialogResult = false;
    QDialog::done(result);
}
