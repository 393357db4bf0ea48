#include "awards/frmZonen.h"

#include "awards/AwardFilterRow.h"
#include "awards/ZonesEvaluation.h"
#include "awards/ZonesReport.h"
#include "output/ExportCommand.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char *const kTitle = "Gearbeitete Zonen";

void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

frmZonen::frmZonen(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZonen"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", 3);
    FormBuilder form(this);
    form.clientSize(8055, 4935);
    setFixedSize(size());

    buildGrid();
    m_filters = new AwardFilterRow(this, 3960, 120, [this] { ShowWorkedZones(); });

    auto *frame = form.add<QGroupBox>("Frame1", 3960, 2280, 2055, 855, " Zonen-Art ");
    optCqZonen = form.add<QRadioButton>("optCqZonen", 120, 240, 1695, 255, "CQ-Zonen",
                                        QString(), frame);
    optItuZonen = form.add<QRadioButton>("optItuZonen", 120, 480, 1455, 255, "ITU-Zonen",
                                         QString(), frame);

    auto *btnSchliessen = form.add<QPushButton>(
        QString::fromUtf8("btnSchließen"), 6720, 360, 1215, 375, QString::fromUtf8("&Schließen"),
        "Auswertung Zonen-Stand schließen.");
    auto *btnPreview = form.add<QPushButton>("btnPreview", 6720, 1080, 1215, 375,
                                             "Seiten&ansicht",
                                             "Zonen-Auswertung in Seitenansicht ansehen.");
    auto *btnPrint = form.add<QPushButton>("btnPrint", 6720, 1800, 1215, 375, "&Drucken",
                                           "Zonen-Auswertung drucken.");
    auto *btnExport = form.add<QPushButton>("btnExport", 6720, 2520, 1215, 375, "&Exportieren",
                                            "Zonen-Auswertung exportieren in Datei.");

    form.add<QLabel>("Label11", 120, 3120, 2055, 255, "Gefundene Qso's für Zone :");
    lblSelectZone = form.add<QLabel>("lblSelectZone", 2160, 3120, 615, 255);
    lblSelectZone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LV = form.add<ListView>("LV", 120, 3360, 7815, 1455);

    // No default button: Enter closes nothing; Esc closes through the dialog's reject.
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { OutputZonesReport("4"); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { OutputZonesReport("3"); });
    connect(btnExport, &QPushButton::clicked, this, &frmZonen::btnExport_Click);
    connect(optCqZonen, &QRadioButton::clicked, this, [this] { chooseKind("Cq"); });
    connect(optItuZonen, &QRadioButton::clicked, this, [this] { chooseKind("Itu"); });
    AttachHelp(this);

    Form_Load();
}

frmZonen::~frmZonen() = default;

void frmZonen::buildGrid()
{
    FormBuilder form(this);
    for (int i = 0; i < ZoneButtons; ++i) {
        m_zones[i] = form.add<QPushButton>(QStringLiteral("btnDok_%1").arg(i),
                                           120 + 360 * (i % 10), 120 + 360 * (i / 10), 375, 375,
                                           QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')));
        connect(m_zones[i], &QPushButton::clicked, this, [this, i] { ShowZoneQsos(i + 1); });
    }
}

void frmZonen::Form_Load()
{
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    try {
        SetFieldColors();
    } catch (...) {
    }
    m_filters->Load();
    try {
        m_qsoList = MakeAwardQsoList(QStringLiteral("QsoZurZone"));
        m_qsoList->setSelZoneType(QStringLiteral("Cq"));
    } catch (...) {
    }
    lblSelectZone->clear();
    optCqZonen->setChecked(true);
    ShowWorkedZones();
}

void frmZonen::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    m_filters->SetFieldColors(colour);
    SetFieldColour(LV, colour);
}

const ZoneKind &frmZonen::Kind() const
{
    return optItuZonen->isChecked() ? ZoneKind::Itu() : ZoneKind::Cq();
}

void frmZonen::chooseKind(const char *zoneType)
{
    if (m_qsoList)
        m_qsoList->setSelZoneType(QString::fromLatin1(zoneType));
    ShowWorkedZones();
}

void frmZonen::emptyQsoList()
{
    LV->clearAll();
    lblSelectZone->clear();
}

void frmZonen::ShowWorkedZones()
{
    Hourglass hourglass(this);
    try {
        emptyQsoList();
        const ZoneKind &kind = Kind();
        const ZonesEvaluation result =
            ZonesEvaluation::Run(Settings().RunPathDB(), kind, m_filters->Current().SqlConditions());
        for (int i = 0; i < ZoneButtons; ++i) {
            SetBold(m_zones[i], result.Worked(i + 1));
            m_zones[i]->setVisible(i < kind.count);
        }
        setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral(" : ")
                       + QString::number(result.Count()));
    } catch (const std::exception &error) {
        // The zones are counted only once the query has been read: none so far.
        setWindowTitle(QString::fromLatin1(kTitle) + QStringLiteral(" : 0"));
        hourglass.restore();
        ShowErrorBox(error, Settings().AppName());
    }
}

void frmZonen::ShowZoneQsos(int zone)
{
    Hourglass hourglass(this);
    lblSelectZone->setText(QString::number(zone));
    if (!m_qsoList)
        return;
    m_filters->Current().ApplyTo(*m_qsoList);
    m_qsoList->setSelZone(zone);
    m_qsoList->LoadListView(LV);
}

bool frmZonen::OutputZonesReport(const QString &typeCode, const QString &file)
{
    return ZonesReport::Output(typeCode, file, Kind(), m_filters->Current(), Settings().RunPathDB());
}

void frmZonen::btnExport_Click()
{
    RunExportCommand(this, QString::fromUtf8(Kind().title),
                     [this](const QString &type, const QString &file) {
                         return OutputZonesReport(type, file);
                     });
}
