#include "statistics/frmStatistikQso.h"

#include "platform/db/Db.h"
#include "platform/widgets/ChartControl.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsDaten.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSQLDateTime.h"
#include "statistics/QsoStatistik.h"
#include "statistics/StatistikFormat.h"
#include "statistics/StatistikWindows.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

namespace {
// Runs one step of a procedure whose steps ignore their own errors.
template <typename Step>
void IgnoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
    }
}
}

frmStatistikQso::frmStatistikQso(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatistikQso"));
    setWindowTitle(QStringLiteral("Qso-Statistiken mit Diagrammen"));
    Statistik::MakeFixedDialog(this, 8550, 5205);

    FormBuilder f(this);
    f.add<QLabel>("lblAuswertung", 120, 120, 1695, 255, "Auswertung :");
    cbAuswertung = f.add<QComboBox>("cbAuswertung", 1800, 120, 1695, 315);
    f.add<QLabel>("lblZeitraum", 120, 480, 1695, 255, "Auswertungszeitraum :");
    cbZeitraum = f.add<QComboBox>("cbZeitraum", 1800, 480, 1695, 315);
    f.add<QLabel>("lblDiagrammTyp", 120, 840, 1335, 255, "Diagramm-Typ :");
    cbDiagrammTyp = f.add<QComboBox>("cbDiagrammTyp", 1800, 840, 1695, 315);
    btnCopyDiagramm = f.add<QPushButton>("btnCopyDiagramm", 3720, 120, 4695, 315,
                                         "Kopiere Diagramm in &Zwischenablage");
    LV = f.add<ListView>("LV", 120, 1200, 3375, 3495);
    MSChart = f.add<ChartControl>("MSChart", 3720, 480, 4695, 4575);
    f.add<QLabel>("lblGesamtsumme", 120, 4800, 1695, 255, "Gesamtsumme Qso's :");
    lblQsoSumme = f.add<QLabel>("lblQsoSumme", 1725, 4800, 735, 255, "0");
    lblQsoSumme->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PictureBox = f.add<QLabel>("PictureBox", 0, 0, 375, 375);
    PictureBox->setVisible(false);
    LV->setSortByLeftColumn(QsoStatistik::HeadingsSortedByLeftColumn());

    connect(cbAuswertung, &QComboBox::activated, this, &frmStatistikQso::cbAuswertung_Click);
    connect(cbZeitraum, &QComboBox::activated, this, &frmStatistikQso::cbZeitraum_Click);
    connect(cbDiagrammTyp, &QComboBox::activated, this, &frmStatistikQso::cbDiagrammTyp_Click);
    connect(btnCopyDiagramm, &QPushButton::clicked, this, &frmStatistikQso::btnCopyDiagramm_Click);

    Form_Load();
}

void frmStatistikQso::Form_Load()
{
    IgnoringErrors([&] { WindowPositions().CenterForm(this); });
    IgnoringErrors([&] { SetFieldColors(); });
    m_loading = true;
    IgnoringErrors([&] {
        cbAuswertung->addItems(QsoStatistik::AuswertungTexte());
        cbAuswertung->setCurrentIndex(QsoStatistik::ProBand);
    });
    IgnoringErrors([&] {
        cbDiagrammTyp->addItems(QsoStatistik::DiagrammTypTexte());
        cbDiagrammTyp->setCurrentIndex(0);
    });
    m_loading = false;
    m_lists.Read();
}

void frmStatistikQso::ReadLists()
{
    m_loading = true;
    IgnoringErrors([&] { LookupLists().LoadComboBoxZeitraum(cbZeitraum); });
    IgnoringErrors([&] { Settings().setActualForm(this); });
    IgnoringErrors([&] { cbZeitraum->setCurrentIndex(cbZeitraum->findText(Settings().Zeitraum())); });
    m_loading = false;
    IgnoringErrors([&] { LoadQsoStatistics(); });
}

void frmStatistikQso::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    for (QWidget *field : {static_cast<QWidget *>(cbAuswertung), static_cast<QWidget *>(cbZeitraum),
                           static_cast<QWidget *>(cbDiagrammTyp), static_cast<QWidget *>(LV)})
        SetFieldColour(field, colour);
}

void frmStatistikQso::done(int result)
{
    // Escape and the window's close box end here too.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
    }
    QDialog::done(result);
}

void frmStatistikQso::Form_Unload()
{
    // A period list that was never read holds no choice of the user's: the remembered one
    // stays.
    if (!m_lists.IsRead())
        return;
    IgnoringErrors([&] { Settings().setZeitraum(cbZeitraum->currentText()); });
}

void frmStatistikQso::LoadQsoStatistics()
{
    if (m_loading || !m_lists.Ready())
        return;
    // Over a large logbook this takes a while: the closed drop-down is painted first.
    Hourglass hourglass(this);
    std::vector<ListRow> rows;
    try {
        // An unknown period reports itself and leaves a range that matches no date.
        LookupLists().setZeitraum(cbZeitraum->currentText());
        const QString von = SQLDate(LookupLists().DatumVon());
        const QString bis = SQLDate(LookupLists().DatumBis());

        // List and chart are emptied together, so no chart of an earlier evaluation stands
        // beside this one's list.
        LV->clearColumns();
        LV->clearRows();
        LV->setHeadersVisible(true);
        LV->setGridLines(Settings().GridInLists());
        MSChart->clear();

        const int auswertung = cbAuswertung->currentIndex();
        for (const ListColumn &column : QsoStatistik::Columns(auswertung))
            LV->addColumn(column.caption, column.widthTwips, column.alignment);

        const std::vector<QsoStatistik::GroupCount> counts =
            QsoStatistik::Count(Settings().RunPathDB(), auswertung, von, bis);
        if (counts.empty()) {
            LV->clearColumns();
            LV->addColumn(QStringLiteral("Hinweis zum Suchergebnis"), 3000);
            LV->addRow(QString(), QStringLiteral("Keine Werte für Auswertungszeitraum."));
            lblQsoSumme->setText(QStringLiteral("0"));
            return;
        }

        // The total first, so that every share is taken of the whole.
        double total = 0;
        for (const QsoStatistik::GroupCount &count : counts)
            total += double(count.qso);
        const qint32 groups = qint32(counts.size());

        MSChart->setChartType(QsoStatistik::DiagrammTypCode(cbDiagrammTyp->currentIndex()));
        MSChart->setColumnCount(1);
        MSChart->setRowCount(groups);
        MSChart->setShowLegend(false);

        // Chart rows and list rows in the order of the result.
        rows.reserve(size_t(groups));
        qint32 row = 0;
        for (const QsoStatistik::GroupCount &count : counts) {
            QsoStatistik::Group group = QsoStatistik::ReadGroup(auswertung, count, total);
            ++row;
            MSChart->setRow(row);
            MSChart->setData(double(group.qso));
            MSChart->setRowLabel(group.chartLabel);
            rows.push_back(std::move(group.row));
        }
        LV->appendRows(std::move(rows));
        lblQsoSumme->setText(StatistikFormat::Grouped(total));
    } catch (const std::exception &error) {
        // What was filled so far stays.
        LV->appendRows(std::move(rows));
        hourglass.restore();
        ShowErrorBox(error, Settings().AppName());
    }
}

void frmStatistikQso::cbAuswertung_Click()
{
    IgnoringErrors([&] { LoadQsoStatistics(); });
}

void frmStatistikQso::cbZeitraum_Click()
{
    IgnoringErrors([&] { LoadQsoStatistics(); });
}

void frmStatistikQso::cbDiagrammTyp_Click()
{
    IgnoringErrors([&] {
        MSChart->setChartType(QsoStatistik::DiagrammTypCode(cbDiagrammTyp->currentIndex()));
    });
}

void frmStatistikQso::btnCopyDiagramm_Click()
{
    if (!m_lists.Ready())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    IgnoringErrors([&] { clipboard->clear(); });
    IgnoringErrors([&] { MSChart->EditCopy(); });
    IgnoringErrors([&] { PictureBox->setPixmap(QPixmap::fromImage(clipboard->image())); });
    IgnoringErrors([&] { clipboard->clear(); });
    IgnoringErrors([&] { clipboard->setImage(PictureBox->pixmap().toImage()); });
}
