#include "statistics/frmStatistikQsoAllgemein.h"

#include "logbook/clsBackupCopy.h"
#include "platform/core/Clock.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "statistics/LogbuchStatistik.h"
#include "statistics/StatistikWindows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using namespace LogbuchStatistik;

namespace {
// A figure row: its caption on screen, where the caption begins and the row's top (twips),
// and the name the three value fields are made from.
struct FigureRow {
    const char *caption;
    int left;
    int top;
    const char *name;
};

const FigureRow kRows[RowCount] = {
    {"Anzahl Qso's gesamt :", 120, 120, "QsoGesamt"},
    {"davon noch Qsl erstellen :", 240, 480, "QslOffen"},
    {"davon Qsl später bearbeiten :", 240, 720, "QslSpäter"},
    {"davon keine Qsl :", 240, 960, "QslKeine"},
    {"davon Qsl versendet :", 240, 1320, "QslOut"},
    {"davon via Büro versendet :", 360, 1560, "QslOutBüro"},
    {"davon Direkt versendet :", 360, 1800, "QslOutDirekt"},
    {"davon Qsl erhalten :", 240, 2160, "QslIn"},
    {"davon via Büro erhalten :", 360, 2400, "QslInBüro"},
    {"davon Direkt erhalten :", 360, 2640, "QslInDirekt"},
    {"davon Qsl-Rückläufer :", 240, 3000, "QslReturn"},
    {"davon nicht im Log :", 360, 3240, "QslNotInLog"},
    {"davon Piraten :", 360, 3480, "QslPirat"},
    {"davon Silent Key :", 360, 3720, "QslSilentKey"},
    {"davon Call unbekannt :", 360, 3960, "QslCallUnbekannt"},
};

constexpr int kCountLeft = 2520;
constexpr int kPercentLeft = 3360;
constexpr int kShareLeft = 4200;
constexpr int kValueWidth = 735;
constexpr int kRowHeight = 255;

template <typename Step>
void IgnoringErrors(Step step)
{
    try {
        step();
    } catch (...) {
    }
}
}

frmStatistikQsoAllgemein::frmStatistikQsoAllgemein(QWidget *parent)
    : QDialog(parent),
      m_figures([this] { ComputeLogbookStatistics(); },
                clsBackupCopy::InUseSentence()
                    + QStringLiteral("\r\nDie Logbuch-Statistik konnte nicht ermittelt werden."))
{
    setObjectName(QStringLiteral("frmStatistikQsoAllgemein"));
    setWindowTitle(QStringLiteral("Logbuch-Statistik"));
    Statistik::MakeFixedDialog(this, 5055, 5400);

    FormBuilder f(this);
    for (int r = 0; r < RowCount; ++r) {
        const FigureRow &row = kRows[r];
        const QString name = QString::fromUtf8(row.name);
        f.add<QLabel>(QStringLiteral("lblCaption%1").arg(r + 1), row.left, row.top,
                      kCountLeft - row.left, kRowHeight, QString::fromUtf8(row.caption));
        m_count[size_t(r)] = f.add<QLabel>("lbl" + name, kCountLeft, row.top, kValueWidth, kRowHeight);
        m_percent[size_t(r)] =
            f.add<QLabel>("lblPrz" + name, kPercentLeft, row.top, kValueWidth, kRowHeight);
        if (HasShare(Row(r)))
            m_share[size_t(r)] =
                f.add<QLabel>("lblPrzSub" + name, kShareLeft, row.top, kValueWidth, kRowHeight);
    }
    for (auto *fields : {&m_count, &m_percent, &m_share})
        for (QLabel *field : *fields)
            if (field)
                field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wider than the 3255 twips of the layout, so the captions fit in this platform's font.
    chkTimestamp = f.add<QCheckBox>("chkTimestamp", 1200, 4320, 3735, 255,
                                    "Beim Kopieren &Zeitstempel mit ausgeben");
    chkHtmlTag = f.add<QCheckBox>("chkHtmlTag", 1200, 4560, 3735, 255,
                                  "Beim Kopieren &Html-Tag mit ausgeben");
    btnCopy = f.add<QPushButton>("btnCopy", 1200, 4920, 1215, 375, "&Kopieren");
    btnSchliessen = f.add<QPushButton>("btnSchließen", 2640, 4920, 1215, 375, "&Schließen");
    btnCopy->setAutoDefault(false);
    // "&Schließen" is the default button; Escape closes the dialog as well.
    btnSchliessen->setDefault(true);

    connect(btnCopy, &QPushButton::clicked, this, &frmStatistikQsoAllgemein::btnCopy_Click);
    connect(btnSchliessen, &QPushButton::clicked, this, &frmStatistikQsoAllgemein::btnSchliessen_Click);
    AttachHelp(this);

    Form_Load();
}

void frmStatistikQsoAllgemein::Form_Load()
{
    IgnoringErrors([&] { WindowPositions().CenterForm(this); });
    IgnoringErrors([&] { m_figures.Read(); });
}

void frmStatistikQsoAllgemein::ComputeLogbookStatistics()
{
    Hourglass hourglass(this);
    m_statistikText.clear();
    try {
        const Counts counts = Count(Settings().RunPathDB());
        for (int r = 0; r < RowCount; ++r) {
            const Row row = Row(r);
            m_count[size_t(r)]->setText(CountText(counts, row));
            m_percent[size_t(r)]->setText(PercentText(counts, row));
            if (m_share[size_t(r)])
                m_share[size_t(r)]->setText(ShareText(counts, row));
        }
        m_statistikText = LogbuchStatistik::StatistikText(counts);
    } catch (const std::exception &error) {
        // The value fields stay empty.
        hourglass.restore();
        ShowErrorBox(error, Settings().AppName());
    }
}

void frmStatistikQsoAllgemein::btnCopy_Click()
{
    if (!m_figures.Ready())
        return;
    QString text;
    IgnoringErrors([&] {
        text = ClipboardText(m_statistikText, chkTimestamp->isChecked(), chkHtmlTag->isChecked(),
                             ClockNowLocal().date());
    });
    QClipboard *clipboard = QGuiApplication::clipboard();
    IgnoringErrors([&] { clipboard->clear(); });
    IgnoringErrors([&] { clipboard->setText(text); });
}

void frmStatistikQsoAllgemein::btnSchliessen_Click()
{
    IgnoringErrors([&] { reject(); });
}
