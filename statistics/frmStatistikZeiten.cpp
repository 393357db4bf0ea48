#include "statistics/frmStatistikZeiten.h"

#include "output/ExportCommand.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSQLDateTime.h"
#include "statistics/StatistikWindows.h"
#include "statistics/StundenStatistik.h"
#include "statistics/StundenStatistikReport.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace StundenStatistik;

namespace {
const QString kAlleDaten = QStringLiteral(" Alle Daten");
// The background of the sum cells: light grey.
constexpr qint32 kSumColour = 12632256;
// The widest the grid may grow: up to the captions of the filter boxes.
constexpr int kGridRoom = 6000 - 120 - 60;

template <typename Step>
void IgnoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
    }
}
}

frmStatistikZeiten::frmStatistikZeiten(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatistikZeiten"));
    setWindowTitle(QStringLiteral("Anzahl Qso pro Wochentag und Uhrzeit"));
    Statistik::MakeFixedDialog(this, 8175, 6240);

    FormBuilder f(this);
    m_grid = f.add<FlexGrid>("FlexGrid", 120, 120, 4695, 6015);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    f.add<QLabel>("Label1", 6000, 120, 1695, 255, "Auswertungszeitraum :");
    cbZeitraum = f.add<QComboBox>("cbZeitraum", 6000, 360, 1695, 315, QString(),
                                  "Filter Zeitraum setzen.");
    btnNoZeitraum = AddClearFilterButton(f, "btnNoZeitraum", 7800, 360,
                                         "Filter Zeitraum aufheben.");
    f.add<QLabel>("lblFilterFrequenz", 6000, 840, 1695, 255, "Filter Frequenz :");
    cbFrequenz = AddFilterBox(f, "cbFrequenz", 6000, 1080, 1695, "Filter Frequenz setzen.");
    btnNoFilterFrequenz = AddClearFilterButton(f, "btnNoFilterFrequenz", 7800, 1080,
                                               "Filter Frequenz aufheben.");
    f.add<QLabel>("lblFilterBetriebsart", 6000, 1560, 1695, 255, "Filter Betriebsart :");
    cbBetriebsart = AddFilterBox(f, "cbBetriebsart", 6000, 1800, 1695,
                                 "Filter Betriebsart setzen.");
    btnNoFilterBetriebsart = AddClearFilterButton(f, "btnNoFilterBetriebsart", 7800, 1800,
                                                  "Filter Betriebsart aufheben.");
    btnSchliessen = f.add<QPushButton>(QStringLiteral("btnSchließen"), 6480, 2400, 1215, 375,
                                       QStringLiteral("&Schließen"), "Qso-Auswertung schließen.");
    btnPreview = f.add<QPushButton>("btnPreview", 6480, 3120, 1215, 375, "Seiten&ansicht",
                                    "Qso-Auswertung in Seitenansicht ansehen.");
    btnPrint = f.add<QPushButton>("btnPrint", 6480, 3840, 1215, 375, "&Drucken",
                                  "Qso-Auswertung drucken.");
    btnExport = f.add<QPushButton>("btnExport", 6480, 4560, 1215, 375, "&Exportieren",
                                   "Qso-Auswertung exportieren in Datei.");

    for (QPushButton *button : {btnPreview, btnPrint, btnExport})
        button->setAutoDefault(false);
    // "&Schließen" is the default button; Escape closes the dialog as well.
    btnSchliessen->setDefault(true);

    // A pick from a list refills the grid; typed text and text set by the window do not.
    connect(cbZeitraum, &QComboBox::activated, this, &frmStatistikZeiten::cbZeitraum_Click);
    connect(cbFrequenz, &QComboBox::activated, this, &frmStatistikZeiten::cbFrequenz_Click);
    connect(cbBetriebsart, &QComboBox::activated, this, &frmStatistikZeiten::cbBetriebsart_Click);
    connect(btnNoZeitraum, &QToolButton::clicked, this, &frmStatistikZeiten::btnNoZeitraum_Click);
    connect(btnNoFilterFrequenz, &QToolButton::clicked, this,
            &frmStatistikZeiten::btnNoFilterFrequenz_Click);
    connect(btnNoFilterBetriebsart, &QToolButton::clicked, this,
            &frmStatistikZeiten::btnNoFilterBetriebsart_Click);
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, &frmStatistikZeiten::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &frmStatistikZeiten::btnPrint_Click);
    connect(btnExport, &QPushButton::clicked, this, &frmStatistikZeiten::btnExport_Click);
    connect(m_grid, &FlexGrid::KeyDown, this, &frmStatistikZeiten::FlexGrid_KeyDown);

    // Until the first fill the grid shows its headings and empty cells.
    ShowGrid(nullptr);
    Form_Load();
}

void frmStatistikZeiten::Form_Load()
{
    IgnoringErrors([&] { WindowPositions().CenterForm(this); });
    IgnoringErrors([&] { SetFieldColors(); });
    EmptyFilterBox(cbFrequenz);
    EmptyFilterBox(cbBetriebsart);
    m_lists.Read();
}

void frmStatistikZeiten::ReadLists()
{
    {
        const KeepTypedFilters typed({cbFrequenz, cbBetriebsart});
        IgnoringErrors([&] { LookupLists().LoadComboBoxZeitraum(cbZeitraum); });
        IgnoringErrors([&] { LookupLists().LoadComboBoxFrequenz(cbFrequenz); });
        IgnoringErrors([&] {
            LookupLists().LoadComboBoxBetriebsart(cbBetriebsart);
            cbBetriebsart->model()->sort(0);
        });
    }
    IgnoringErrors([&] { Settings().setActualForm(this); });
    // A period that the list no longer holds selects nothing, and the grid waits for the
    // user's choice.
    IgnoringErrors([&] {
        const int index = cbZeitraum->findText(Settings().Zeitraum());
        cbZeitraum->setCurrentIndex(index);
        if (index >= 0)
            cbZeitraum_Click();
    });
}

void frmStatistikZeiten::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    for (QWidget *field : {static_cast<QWidget *>(cbZeitraum), static_cast<QWidget *>(cbFrequenz),
                           static_cast<QWidget *>(cbBetriebsart), static_cast<QWidget *>(m_grid)})
        SetFieldColour(field, colour);
}

void frmStatistikZeiten::done(int result)
{
    // Escape and the window's close box end here too.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmStatistikZeiten::Form_Unload()
{
    // A period list that was never read holds no choice of the user's: the remembered one
    // stays.
    if (!m_lists.IsRead())
        return;
    IgnoringErrors([&] { Settings().setZeitraum(cbZeitraum->currentText()); });
}

bool frmStatistikZeiten::LoadHourGrid()
{
    if (!m_lists.Ready())
        return false;
    // Over a large logbook this takes a while: the closed drop-down is painted first.
    Hourglass hourglass(this);
    try {
        // An unknown period reports itself and leaves a range that matches no date.
        LookupLists().setZeitraum(cbZeitraum->currentText());
        const QString sql = Sql(SQLDate(LookupLists().DatumVon()), SQLDate(LookupLists().DatumBis()),
                                cbFrequenz->currentText(), cbBetriebsart->currentText());
        const Table table = Count(Settings().RunPathDB(), sql);
        ShowGrid(&table);
        return true;
    } catch (const std::exception &error) {
        m_grid->setRedraw(true);
        hourglass.restore();
        ShowErrorBox(error, Settings().AppName());
        return false;
    }
}

void frmStatistikZeiten::ShowGrid(const Table *table)
{
    const std::vector<QStringList> texts = GridTexts(table);
    FlexGrid &grid = *m_grid;
    grid.setRedraw(false);
    grid.setRows(kGridRows);
    grid.setCols(kGridCols);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setColWidth(0, 800);
    grid.setColAlignment(0, Qt::AlignLeft);
    for (int c = 1; c < kGridCols; ++c) {
        grid.setColWidth(c, 600);
        // The weekday headings stand over their counts.
        grid.setColAlignment(c, Qt::AlignRight);
    }
    for (int r = 0; r < kGridRows; ++r)
        grid.setRowHeight(r, 220);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < kGridCols; ++c) {
            grid.setTextMatrix(r, c, texts[size_t(r)][c]);
            if (r > 0 && c > 0)
                grid.setCellAlignment(r, c, Qt::AlignRight | Qt::AlignVCenter);
            if (table && IsSumCell(r, c))
                grid.setCellBackColor(r, c, kSumColour);
        }
    }
    // A heading or the sums of a large logbook can be wider than the cells in this platform's
    // font; those columns widen, and the grid with them as far as the window leaves room (then
    // it scrolls), so no text is cut.
    int extra = 0;
    for (int c = 1; c < kGridCols; ++c) {
        const int needed = grid.ColTextWidth(c);
        if (needed > 600) {
            grid.setColWidth(c, needed);
            extra += needed - 600;
        }
    }
    // Every cell shows without scrolling.
    grid.resize(Twips(5655 + qMin(extra, kGridRoom - 5655)), Twips(5910));
    grid.setRedraw(true);
}

bool frmStatistikZeiten::OutputHourStatistics(const QString &typeCode, const QString &file)
{
    if (!m_lists.Ready())
        return false;
    // Typed filter text counts from the report on, so the table is counted with it.
    if (cbZeitraum->currentIndex() >= 0 && !LoadHourGrid())
        return false;
    std::vector<QStringList> texts;
    for (int r = 0; r < m_grid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->Cols(); ++c)
            row << m_grid->TextMatrix(r, c);
        texts.push_back(row);
    }
    return ::OutputHourStatistics(
        typeCode, file, texts,
        {cbZeitraum->currentText(), cbFrequenz->currentText(), cbBetriebsart->currentText()});
}

void frmStatistikZeiten::cbZeitraum_Click()
{
    IgnoringErrors([&] { LoadHourGrid(); });
}

void frmStatistikZeiten::cbFrequenz_Click()
{
    IgnoringErrors([&] { LoadHourGrid(); });
}

void frmStatistikZeiten::cbBetriebsart_Click()
{
    IgnoringErrors([&] { LoadHourGrid(); });
}

void frmStatistikZeiten::btnNoZeitraum_Click()
{
    IgnoringErrors([&] {
        const int index = cbZeitraum->findText(kAlleDaten);
        if (index < 0)
            return;
        cbZeitraum->setCurrentIndex(index);
        cbZeitraum_Click();
    });
}

void frmStatistikZeiten::btnNoFilterFrequenz_Click()
{
    IgnoringErrors([&] { EmptyFilterBox(cbFrequenz); });
    IgnoringErrors([&] { LoadHourGrid(); });
}

void frmStatistikZeiten::btnNoFilterBetriebsart_Click()
{
    IgnoringErrors([&] { EmptyFilterBox(cbBetriebsart); });
    IgnoringErrors([&] { LoadHourGrid(); });
}

void frmStatistikZeiten::btnPreview_Click()
{
    IgnoringErrors([&] { OutputHourStatistics(QStringLiteral("4")); });
}

void frmStatistikZeiten::btnPrint_Click()
{
    IgnoringErrors([&] { OutputHourStatistics(QStringLiteral("3")); });
}

void frmStatistikZeiten::btnExport_Click()
{
    IgnoringErrors([&] {
        // No file is asked for that nothing could be written to.
        if (!m_lists.Ready())
            return;
        RunExportCommand(this, QStringLiteral("Anzahl Qso pro Stunde und Tag"),
                         [this](const QString &type, const QString &file) {
                             return OutputHourStatistics(type, file);
                         });
    });
}

void frmStatistikZeiten::FlexGrid_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (shift != Qt::ControlModifier || (key != Qt::Key_C && key != Qt::Key_Insert))
        return;
    if (!m_lists.IsRead()) {
        // Reading the lists fills the grid anew, which drops the selection: the same cells
        // are chosen again, now with their counts.
        const QModelIndexList chosen = m_grid->selectionModel()->selectedIndexes();
        QList<std::pair<int, int>> cells;
        for (const QModelIndex &index : chosen)
            cells.append({index.row(), index.column()});
        if (!m_lists.Ready())
            return;
        QItemSelection selection;
        for (const auto &[row, column] : cells) {
            const QModelIndex index = m_grid->model()->index(row, column);
            selection.select(index, index);
        }
        m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    IgnoringErrors([&] { clipboard->clear(); });
    IgnoringErrors([&] { clipboard->setText(m_grid->Clip()); });
}
