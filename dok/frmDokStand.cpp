/*
 * Shows the DOK status of one chosen district on two stacked pages under a three-tab strip. The
 * first tab shows page 0, with one button per DOK number, filter boxes, counts and a QSO list. The
 * second and third tabs share page 1, a grid filled by frequency ("F") or by mode ("B") as kept in
 * m_overviewKind. The district and year boxes sit above both pages and rerun whichever page
 * m_currentTab names. Every display and output first passes HasDistrict, which needs m_lists to be
 * ready; m_lists has ReadLists as its reader. Preview, print and export each build a report object
 * and write it into a ReportRun.
 */
#include "dok/frmDokStand.h"

#include "dok/clsDokDistrikt.h"
#include "dok/DokGridOverview.h"
#include "dok/DokGridReport.h"
#include "dok/DokSingleOverview.h"
#include "dok/DokSingleReport.h"
#include "logbook/clsQsoListen.h"
#include "output/ExportCommand.h"
#include "output/modOutput.h"
#include "output/ReportRun.h"
#include "platform/core/Errors.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

namespace {
const char *const kNoDistrictText = "Sie müssen erst einen Distrikt auswählen !!!";
const char *const kPreviewTip = "DOK-Auswertung in Seitenansicht ansehen.";
const char *const kPrintTip = "DOK-Auswertung drucken.";
const char *const kExportTip = "DOK-Auswertung exportieren in Datei.";

// Colours of the grid's count cells (stored colour values).
constexpr qint32 kWorked = 65280;   // green
constexpr qint32 kMissing = 255;    // red

// Adds a filter box through AddFilterBox and stores the sort flag as the dynamic property
// "Sorted", which SortIfSorted reads back after each load; the year and mode boxes are made sorted
// and the frequency box is not.
QComboBox *FilterBox(FormBuilder &f, const char *name, int left, int top, int width,
                     const char *toolTip, QWidget *parent, bool sorted)
{
    auto *box = AddFilterBox(f, name, left, top, width, QString::fromUtf8(toolTip), parent);
    box->setProperty("Sorted", sorted);
    return box;
}

// A sorted box keeps its entries in alphabetical order.
void SortIfSorted(QComboBox *box)
{
    // Sorts column 0 of the box's model in ascending order; it runs after each load in Form_Load
    // and ReadLists, so it sorts what that load put in.
    if (box->property("Sorted").toBool())
        box->model()->sort(0);
}
} // namespace

// The strip is built first because it creates picFrame, the parent of both pages; Form_Load runs
// last because it works on the widgets that all three builders made.
frmDokStand::frmDokStand(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDokStand"));
    setWindowTitle(QStringLiteral("Dok-Stand"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);

    buildStrip();
    buildSinglePage();
    buildGridPage();
    AttachHelp(this);

    Form_Load();
}

frmDokStand::~frmDokStand() = default;

// Picture1 holds the district box, the year filter and the close button; the tab bar and the two
// page frames lie below it.
void frmDokStand::buildStrip()
{
    FormBuilder f(this);
    Picture1 = f.add<QWidget>("Picture1", 0, 0, 8325, 780);
    f.add<QLabel>("lblDistrikt", 120, 60, 2895, 255,
                  QString::fromUtf8("Gewünschter Distrikt :"), QString(), Picture1);
    cbDistrikt = f.add<QComboBox>("cbDistrikt", 120, 300, 2895, 315, QString(), QString(),
                                  Picture1);
    // Not editable, so districtText is either the text of an entry that was loaded or empty.
    cbDistrikt->setEditable(false);
    f.add<QLabel>("lblJahr", 3240, 60, 1335, 255, "Filter Jahr :", QString(), Picture1);
    cbJahr = FilterBox(f, "cbJahr", 3240, 300, 1215, "Filter Jahr setzen.", Picture1, true);
    btnNoFilterJahr = AddClearFilterButton(f, "btnNoFilterJahr", 4500, 300,
                                           "Filter Jahr aufheben.", Picture1);
    btnSchliessen = f.add<QPushButton>(QString::fromUtf8("btnSchließen"), 6720, 240, 1455, 375,
                                       QString::fromUtf8("&Schließen"),
                                       QString::fromUtf8("Auswertung Dok-Stand schließen."),
                                       Picture1);
    btnSchliessen->setDefault(true);

    // Three tabs share two frames: TabStrip_Click shows picFrame[0] for the first tab and
    // picFrame[1] for the other two.
    TabStrip = f.add<QTabBar>("TabStrip", 90, 840, 8055, 360);
    TabStrip->addTab(QString::fromUtf8("Einzel&übersicht"));
    TabStrip->addTab(QStringLiteral("Gesamtübersicht nach &Frequenz"));
    TabStrip->addTab(QStringLiteral("Gesamtübersicht nach &Betriebsart"));
    TabStrip->setExpanding(false);
    TabStrip->setDrawBase(true);

    // Both frames lie on the same rectangle; showPage hides one and shows the other.
    for (int i = 0; i < 2; ++i) {
        picFrame[size_t(i)] = f.add<QWidget>(QStringLiteral("picFrame_%1").arg(i), 90, 1200,
                                             8055, 5535);
    }

    // District and year act on whichever page is shown, while the frequency and mode filters,
    // which sit on page 0, rerun only the single overview.
    connect(cbDistrikt, &QComboBox::activated, this, [this] { RerunShownPage(); });
    connect(cbJahr, &QComboBox::activated, this, [this] { RerunShownPage(); });
    ClearFilterOnClick(btnNoFilterJahr, cbJahr, [this] { RerunShownPage(); });
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::close);
    // currentChanged is connected after the tabs are added, so adding them calls no handler.
    connect(TabStrip, &QTabBar::currentChanged, this, &frmDokStand::TabStrip_Click);
}

void frmDokStand::buildSinglePage()
{
    QWidget *page = picFrame[0];
    FormBuilder f(this);
    // Lays the buttons out ten to a row: button i sits in row i / 10 and column i % 10, so button
    // 23 is at left 120 + 360 * 3 = 1200 and top 720.
    for (int i = 0; i < DokSingleOverview::kButtons; ++i) {
        const int row = i / 10, column = i % 10;
        // The caption is (i + 1) % 100 with two digits: button 0 reads "01", button 98 reads "99"
        // and button 99 reads "00". A click passes i + 1, so the last button asks ShowDokQsos for
        // 100.
        auto *button = f.add<QPushButton>(QStringLiteral("btnDok_%1").arg(i), 120 + 360 * column,
                                          360 * row, 375, 375,
                                          QStringLiteral("%1").arg((i + 1) % 100, 2, 10, QChar('0')),
                                          QString(), page);
        // With auto-default off, a focused DOK button does not take Enter away from the close
        // button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { ShowDokQsos(i + 1); });
        btnDok[size_t(i)] = button;
    }

    f.add<QLabel>("lblFrequenz", 3960, 0, 1815, 255, "Filter Frequenz :", QString(), page);
    // Passed false, so its entries stay in the order the loader gives them.
    cbFrequenz = FilterBox(f, "cbFrequenz", 3960, 240, 1815, "Filter Frequenz setzen.", page,
                           false);
    btnNoFilterFrequenz = AddClearFilterButton(f, "btnNoFilterFrequenz", 5820, 240,
                                               "Filter Frequenz aufheben.", page);
    f.add<QLabel>("lblBetriebsart", 3960, 660, 1815, 255, "Filter Betriebsart :", QString(),
                  page);
    cbBetriebsart = FilterBox(f, "cbBetriebsart", 3960, 900, 1815,
                              "Filter Betriebsart setzen.", page, true);
    btnNoFilterBetriebsart = AddClearFilterButton(f, "btnNoFilterBetriebsart", 5820, 900,
                                                  "Filter Betriebsart aufheben.", page);

    // Each counter is two labels. One is a caption label at left 3960, named after the value label
    // plus "Caption". The other is a right-aligned value label at left 6420, which
    // ShowSingleOverview fills.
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
    // Holds the code of the last DOK button clicked; ShowDokQsos sets it and each new single
    // overview clears it.
    lblSelectDok = counter("lblSelectDok", "Gefundene Qso's für DOK :", 2340);

    btnPreview = f.add<QPushButton>("btnPreview", 3960, 3240, 1215, 375, "Seiten&ansicht",
                                    QString::fromUtf8(kPreviewTip), page);
    btnPrint = f.add<QPushButton>("btnPrint", 5280, 3240, 1215, 375, "&Drucken",
                                  QString::fromUtf8(kPrintTip), page);
    btnExport = f.add<QPushButton>("btnExport", 6600, 3240, 1335, 375, "&Exportieren",
                                   QString::fromUtf8(kExportTip), page);
    for (QPushButton *button : {btnPreview, btnPrint, btnExport})
        button->setAutoDefault(false);

    LV = f.add<ListView>("LV", 120, 3720, 7815, 1695, QString(), QString(), page);

    connect(cbFrequenz, &QComboBox::activated, this, [this] { ShowSingleOverview(); });
    connect(cbBetriebsart, &QComboBox::activated, this, [this] { ShowSingleOverview(); });
    ClearFilterOnClick(btnNoFilterFrequenz, cbFrequenz, [this] { ShowSingleOverview(); });
    ClearFilterOnClick(btnNoFilterBetriebsart, cbBetriebsart, [this] { ShowSingleOverview(); });
    // Output type "4" is the preview and "3" the printer. Export goes through btnExport_Click,
    // which asks for the type and the file.
    connect(btnPreview, &QPushButton::clicked, this, [this] { OutputSingleOverview("4"); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { OutputSingleOverview("3"); });
    connect(btnExport, &QPushButton::clicked, this, &frmDokStand::btnExport_Click);
}

// The grid fills the page above its own preview, print and export buttons.
void frmDokStand::buildGridPage()
{
    QWidget *page = picFrame[1];
    FormBuilder f(this);
    m_grid = f.add<FlexGrid>("FlexGrid", 120, 0, 7815, 4935, QString(), QString(), page);
    btnPreviewG = f.add<QPushButton>("btnPreviewG", 3960, 5040, 1215, 375, "Seiten&ansicht",
                                     QString::fromUtf8(kPreviewTip), page);
    btnPrintG = f.add<QPushButton>("btnPrintG", 5280, 5040, 1215, 375, "&Drucken",
                                   QString::fromUtf8(kPrintTip), page);
    btnExportG = f.add<QPushButton>("btnExportG", 6600, 5040, 1335, 375, "&Exportieren",
                                    QString::fromUtf8(kExportTip), page);
    for (QPushButton *button : {btnPreviewG, btnPrintG, btnExportG})
        button->setAutoDefault(false);
    // The kind is read when the button is clicked, so these buttons follow the grid tab that was
    // picked last.
    connect(btnPreviewG, &QPushButton::clicked, this,
            [this] { OutputGridOverview(m_overviewKind, "4"); });
    connect(btnPrintG, &QPushButton::clicked, this,
            [this] { OutputGridOverview(m_overviewKind, "3"); });
    connect(btnExportG, &QPushButton::clicked, this, &frmDokStand::btnExportG_Click);
}

// page must be 0 or 1: 1 - page names the other frame, which is hidden, and raise puts the shown
// frame on top.
void frmDokStand::showPage(int page)
{
    picFrame[size_t(1 - page)]->hide();
    picFrame[size_t(page)]->show();
    picFrame[size_t(page)]->raise();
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
        showPage(0);
    } catch (...) {
    }
    try {
        SetFieldColors();
    } catch (...) {
    }
    try {
        // The number of years is taken from the settings before the year box is filled, and the
        // box is sorted afterwards.
        LookupLists().setAnzahlJahre(Settings().AnzahlJahre());
        LookupLists().LoadComboBoxJahr(cbJahr);
        SortIfSorted(cbJahr);
    } catch (...) {
    }
    try {
        for (QComboBox *box : {cbFrequenz, cbBetriebsart, cbJahr, cbDistrikt})
            EmptyFilterBox(box);
    } catch (...) {
    }
    try {
        // The QSO list object gets its path, list type and display settings here; ShowDokQsos sets
        // its filters and DOK on each click before it loads LV.
        m_qsoListen = std::make_unique<clsQsoListen>();
        m_qsoListen->setPathDB(Settings().RunPathDB());
        m_qsoListen->setListType(QStringLiteral("QsoZumDok"));
        m_qsoListen->setShowInfoWhenBlank(true);
        m_qsoListen->setGridInLists(Settings().GridInLists());
    } catch (...) {
    }
    try {
        // The catalogue fills the district box in ReadLists, which tests it for null because its
        // creation here can fail.
        m_catalogue = std::make_unique<clsDokDistrikt>();
        m_catalogue->setPathDB(Settings().RunPathDB());
        m_catalogue->setGridInLists(Settings().GridInLists());
    } catch (...) {
    }
    lblSelectDok->clear();
    // Reads the lists through m_lists, which was built with ReadLists as its reader.
    m_lists.Read();
    // Tab 1 is the first tab, the one shown by showPage(0) above; TabStrip_Click ignores a pick of
    // the tab that is already current.
    m_currentTab = 1;
    // The grid starts with no rows or columns and is filled only when a grid tab is picked.
    m_grid->setFixedRows(0);
    m_grid->setFixedCols(0);
    m_grid->setRows(0);
    m_grid->setCols(0);
}

// Each box load is tried on its own, so a failing frequency or mode load still lets the district
// box and the title run.
void frmDokStand::ReadLists()
{
    try {
        const KeepTypedFilters typed({cbFrequenz, cbBetriebsart});
        LookupLists().LoadComboBoxFrequenz(cbFrequenz);
        LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
        SortIfSorted(cbFrequenz);
        SortIfSorted(cbBetriebsart);
    } catch (...) {
    }
    try {
        if (m_catalogue)
            m_catalogue->LoadComboBoxDistrikt(cbDistrikt);
    } catch (...) {
    }
    // A count that another program's hold (or a full disk, a size limit) stopped shows no
    // total, as when the hold kept the window from reading at all: the next reading counts.
    qint32 count = 0;
    // Only an error with an outside cause clears this flag. Any other MurvexError still sets the
    // title, with count 0: "Dok-Stand - Gearbeitete Dok's Gesamt : 0".
    bool counted = true;
    {
        // The hourglass ends with this block, before the title is set.
        Hourglass hourglass(this);
        try {
            count = CountConfirmedDoks(Settings().RunPathDB());
        } catch (const MurvexError &error) {
            counted = !error.hasOutsideCause();
            // The wait cursor is restored before the error box appears, so the box does not show
            // under it.
            hourglass.restore();
            ShowErrorBox(error);
        }
    }
    if (counted)
        setWindowTitle("Dok-Stand - Gearbeitete Dok's Gesamt : " + QString::number(count));
}

void frmDokStand::SetFieldColors()
{
    // All five fields take the same colour from the settings.
    for (QWidget *field : std::initializer_list<QWidget *>{cbDistrikt, cbFrequenz, cbBetriebsart,
                                                           cbJahr, LV})
        SetFieldColour(field, Settings().Feldfarbe());
}

QString frmDokStand::districtText() const { return cbDistrikt->currentText(); }

// When m_lists is not ready, it returns false without the district message; otherwise any
// non-empty district text is enough.
bool frmDokStand::HasDistrict()
{
    if (!m_lists.Ready())
        return false;
    if (!districtText().isEmpty())
        return true;
    TellNoDistrict();
    return false;
}

// Nothing of the window runs without a district: the user is told and taken to the box.
void frmDokStand::TellNoDistrict()
{
    MsgBox(QString::fromUtf8(kNoDistrictText), Vb::Information, QStringLiteral("Dok-Stand"));
    cbDistrikt->setFocus();
}

// index runs from 0, so tab runs from 1 to 3. The -1 that QTabBar reports when it has no current
// tab becomes 0 and is ignored. Example: index 2 gives tab 3, which shows page 1 with kind "B".
void frmDokStand::TabStrip_Click(int index)
{
    const int tab = index + 1;
    if (tab == m_currentTab || tab < 1)
        return;
    m_currentTab = tab;
    if (tab == 1) {
        showPage(0);
        ShowSingleOverview();
        return;
    }
    showPage(1);
    m_overviewKind = tab == 2 ? QStringLiteral("F") : QStringLiteral("B");
    ShowGridOverview(m_overviewKind);
}

// Tabs 2 and 3 both rerun the grid with the kind stored when their tab was picked.
void frmDokStand::RerunShownPage()
{
    if (m_currentTab == 1)
        ShowSingleOverview();
    else
        ShowGridOverview(m_overviewKind);
}

void frmDokStand::ShowSingleOverview()
{
    // The QSO list and the selected DOK are cleared before the district test, so even a refused
    // run leaves no QSOs from an earlier pick on screen.
    LV->clearAll();
    lblSelectDok->clear();
    if (!HasDistrict())
        return;
    Hourglass hourglass(this);
    const QString district = districtText();
    DokSingleOverview overview;
    try {
        // Only the district's first character goes to the reader; HasDistrict has already made
        // sure the text is not empty. The filters go in as their box texts.
        overview = DokSingleOverview::Read(
            Settings().RunPathDB(), district[0],
            {cbFrequenz->currentText(), cbBetriebsart->currentText(), cbJahr->currentText()});
    } catch (const MurvexError &error) {
        hourglass.restore();
        ShowErrorBox(error);
        // On a read error, the buttons and counts keep what the last successful run set.
        return;
    }
    for (int i = 0; i < DokSingleOverview::kButtons; ++i) {
        QPushButton *button = btnDok[size_t(i)];
        QFont font = button->font();
        font.setBold(overview.bold[size_t(i)]);
        button->setFont(font);
        // A hidden button keeps its earlier tooltip; only the visible ones get the new one.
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
    // The code is the district's first character, a dash, and the number with at least two digits.
    // For a district starting "P": number 7 gives "P-07" and number 100 gives "P-100". An empty
    // district with number 7 gives "-07".
    const QString code = (district.isEmpty() ? QString() : QString(district[0])) + "-" +
                         QStringLiteral("%1").arg(number, 2, 10, QChar('0'));
    lblSelectDok->setText(code);
    // The filters are read from the boxes at click time and set before LoadListView fills LV.
    m_qsoListen->setSelFrequenz(cbFrequenz->currentText());
    m_qsoListen->setSelBetriebsart(cbBetriebsart->currentText());
    m_qsoListen->setSelJahr(cbJahr->currentText());
    m_qsoListen->setSelDok(code);
    m_qsoListen->LoadListView(LV);
}

bool frmDokStand::OutputSingleOverview(const QString &outputType, const QString &fileName,
                                       bool /*option: this report has none*/)
{
    if (!HasDistrict())
        return false;
    // The run is made before the try, so End runs both after a written report and after a caught
    // error; its result is what the method returns.
    ReportRun run(outputType, fileName);
    try {
        const QString district = districtText();
        // Unlike the screen overview, the report is given the whole district text together with
        // the three filter texts.
        const DokSingleReport report(
            district, {cbFrequenz->currentText(), cbBetriebsart->currentText(),
                       cbJahr->currentText()});
        report.Write(run, Settings().RunPathDB());
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
    return run.End();
}

void frmDokStand::ShowGridOverview(const QString &kind)
{
    if (!HasDistrict())
        return;
    Hourglass hourglass(this);
    // Any kind other than "F" is laid out as modes, with wider columns and the "Betriebsart"
    // heading.
    const bool byFrequency = kind == QLatin1String("F");
    const qint32 feldfarbe = Settings().Feldfarbe();
    FlexGrid &grid = *m_grid;
    // Drawing is off while the grid is filled, and it is turned back on in both the error path and
    // the normal path.
    grid.setRedraw(false);
    try {
        // The district is chosen by the id stored as the box entry's data, not by its text.
        const DokGridOverview overview = DokGridOverview::Read(
            Settings().RunPathDB(), kind,
            DokGridOverview::OneDistrict(cbDistrikt->currentData().toInt()),
            cbJahr->currentText());
        // Row 0 holds the headings, column 0 the DOK and column 1 its name, and the counts start
        // in column 2: five rows with three columns give a grid of 6 rows by 5 columns.
        const int columns = int(overview.columns.size());
        grid.Clear();
        grid.setRows(int(overview.rows.size()) + 1);
        grid.setCols(columns + 2);
        grid.setTextMatrix(0, 0, QStringLiteral("DOK"));
        grid.setColWidth(0, 500);
        grid.setColWidth(1, 1350);
        grid.setTextMatrix(0, 1, byFrequency ? QStringLiteral("Frequenz in MHz")
                                             : QStringLiteral("Betriebsart"));
        grid.setColAlignment(0, Qt::AlignLeft);
        grid.setColAlignment(1, Qt::AlignLeft);
        for (int c = 0; c < columns; ++c) {
            grid.setColWidth(c + 2, byFrequency ? 360 : 540);
            grid.setColAlignment(c + 2, Qt::AlignHCenter);
            grid.setTextMatrix(0, c + 2, DokGridOverview::Heading(kind, overview.columns[c]));
        }
        grid.setRowHeight(0, 220);
        // With no rows the loop below does nothing, so a single body row says "Keine Daten" in the
        // field colour.
        if (overview.rows.empty()) {
            grid.setRows(2);
            grid.setRowHeight(1, 220);
            grid.setTextMatrix(1, 0, QString());
            grid.setTextMatrix(1, 1, QStringLiteral("Keine Daten"));
            grid.setCellBackColor(1, 1, feldfarbe);
        }
        // Data rows start at 1, under the headings.
        int j = 1;
        for (const DokGridOverview::Row &row : overview.rows) {
            grid.setRowHeight(j, 220);
            grid.setTextMatrix(j, 0, row.dok);
            grid.setTextMatrix(j, 1, row.name);
            grid.setCellBackColor(j, 1, feldfarbe);
            for (int c = 0; c < columns; ++c) {
                // A positive count shows its number on green, while zero or less leaves the cell
                // empty on red: 3 gives "3" on green and 0 gives an empty red cell.
                const qint64 count = row.counts[size_t(c)];
                grid.setTextMatrix(j, c + 2, count > 0 ? QString::number(count) : QString());
                grid.setCellBackColor(j, c + 2, count > 0 ? kWorked : kMissing);
            }
            ++j;
        }
        // Only the heading row and the DOK column are fixed; the name column scrolls with the
        // counts.
        grid.setFixedRows(1);
        grid.setFixedCols(1);
        // A heading or count wider than its column in this platform's font ("1296" in 360
        // twips) widens the column, so no text is cut.
        for (int c = 2; c < columns + 2; ++c)
            if (const int needed = grid.ColTextWidth(c); needed > grid.ColWidth(c))
                grid.setColWidth(c, needed);
        grid.setCurrentCell(0, 0);
    } catch (const std::exception &error) {
        grid.setRedraw(true);
        hourglass.restore();
        ShowErrorBox(error);
        return;
    }
    grid.setRedraw(true);
    grid.setCurrentCell(0, 0);
}

bool frmDokStand::OutputGridOverview(const QString &kind, const QString &outputType,
                                     const QString &fileName, bool allDistricts)
{
    if (!HasDistrict())
        return false;
    // Made before the try, so End runs both after a written report and after a caught error, and
    // its result is returned.
    ReportRun run(outputType, fileName);
    try {
        const QString district = districtText();
        // For all districts, the filter is AllDistricts and the title "Alle Distrikte"; otherwise
        // they are the box's data id and its text. A chosen district is needed either way, because
        // HasDistrict runs first.
        const DokGridReport report(
            kind,
            allDistricts ? DokGridOverview::AllDistricts()
                         : DokGridOverview::OneDistrict(cbDistrikt->currentData().toInt()),
            allDistricts ? QStringLiteral("Alle Distrikte") : district, cbJahr->currentText());
        report.Write(run, Settings().RunPathDB());
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
    return run.End();
}

void frmDokStand::btnExportG_Click()
{
    // No file is asked for that nothing could be written to.
    if (!m_lists.Ready())
        return;
    // The title follows the kind of the grid tab picked last.
    const QString title = m_overviewKind == QLatin1String("F")
                              ? QStringLiteral("Dok-Stand nach Frequenz")
                              : QStringLiteral("Dok-Stand nach Betriebsart");
    // The one option label is offered with the export, and the callback passes OutputOption1 on as
    // allDistricts.
    RunExportCommand(
        this, title,
        [this](const QString &type, const QString &file) {
            return OutputGridOverview(m_overviewKind, type, file, OutputOption1);
        },
        {QStringLiteral("Alle Distrikte ausgeben")});
}

void frmDokStand::btnExport_Click()
{
    if (!m_lists.Ready())
        return;
    // No option label is offered here; OutputOption1 is still passed, but the single report
    // ignores that argument.
    RunExportCommand(this, QString::fromUtf8(DokSingleReport::kTitle),
                     [this](const QString &type, const QString &file) {
                         return OutputSingleOverview(type, file, OutputOption1);
                     });
}
