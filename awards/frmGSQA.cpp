#include "awards/frmGSQA.h"

#include "awards/AwardFilterRow.h"
#include "awards/SquaresEvaluation.h"
#include "awards/SquaresReport.h"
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

#include <QLabel>
#include <QPushButton>

namespace {

// The grid rows from top to bottom: field letters and the square's second digit.
struct GridRow {
    const char *field;
    int latitude;
};
const GridRow kGridRows[] = {{"JO", 5}, {"JO", 4}, {"JO", 3}, {"JO", 2}, {"JO", 1},
                             {"JO", 0}, {"JN", 9}, {"JN", 8}, {"JN", 7}};
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 7;

const char *const kOffSquares[] = {"JO25", "JO35", "JO55", "JO65", "JO75", "JO24", "JO23",
                                   "JO22", "JN29", "JN79", "JN28", "JN78", "JN27", "JN77"};

const QColor kLabelBlue(0, 0, 128);

void SetBold(QWidget *widget, bool bold)
{
    QFont font = widget->font();
    if (font.bold() == bold)
        return;
    font.setBold(bold);
    widget->setFont(font);
}

QLabel *BlueLabel(FormBuilder &form, const QString &name, int left, int top, int width,
                  const QString &text, double points)
{
    auto *label = form.add<QLabel>(name, left, top, width, 375, text);
    QFont font = label->font();
    font.setPointSizeF(points);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kLabelBlue);
    label->setPalette(palette);
    return label;
}

} // namespace

QStringList frmGSQA::OffSquares()
{
    QStringList off;
    for (const char *square : kOffSquares)
        off << QString::fromLatin1(square);
    return off;
}

QStringList frmGSQA::ActiveSquares()
{
    const QStringList off = OffSquares();
    QStringList active;
    for (const GridRow &row : kGridRows)
        for (int digit = kFirstColumn; digit <= kLastColumn; ++digit) {
            const QString square = QString::fromLatin1(row.field) + QString::number(digit)
                                   + QString::number(row.latitude);
            if (!off.contains(square))
                active << square;
        }
    return active;
}

frmGSQA::frmGSQA(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGSQA"));
    setWindowTitle(QStringLiteral("German Squares Award"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", 3);
    FormBuilder form(this);
    form.clientSize(6975, 5535);
    setFixedSize(size());

    buildGrid();
    m_filters = new AwardFilterRow(this, 2880, 360, [this] { ShowWorkedSquares(); });

    form.add<QLabel>("Label13", 2880, 2520, 1455, 255, "Gefundene Felder :");
    lblAnzahlFelder = form.add<QLabel>(
        "lblAnzahlFelder", 4320, 2520, 615, 255, QString(),
        "Zu den gewählten Filterbedingungen gefundene Anzahl gearbeiteter Locator.");
    form.add<QLabel>("Label14", 2880, 2760, 1455, 255, "Gefundene Qso's :");
    lblAnzahlQso = form.add<QLabel>(
        "lblAnzahlQso", 4320, 2760, 615, 255, QString(),
        "Zu den gewählten Filterbedingungen gefundene Anzahl gearbeiteter Qso's.");
    for (QLabel *count : {lblAnzahlFelder, lblAnzahlQso})
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnSchliessen = form.add<QPushButton>(QString::fromUtf8("btnSchließen"), 5640, 600, 1215,
                                          375, QString::fromUtf8("&Schließen"),
                                          QString::fromUtf8("Diplom-Auswertung schließen."));
    btnPreview = form.add<QPushButton>("btnPreview", 5640, 1320, 1215, 375,
                                       QString::fromUtf8("Seiten&ansicht"),
                                       "Diplom-Auswertung in Seitenansicht ansehen.");
    btnPrint = form.add<QPushButton>("btnPrint", 5640, 2040, 1215, 375, "&Drucken",
                                     "Diplom-Auswertung drucken.");
    btnExport = form.add<QPushButton>("btnExport", 5640, 2760, 1215, 375, "&Exportieren",
                                      "Diplom-Auswertung exportieren in Datei.");
    // Enter and Esc both close the window.
    btnSchliessen->setDefault(true);
    for (QPushButton *button : {btnPreview, btnPrint, btnExport})
        button->setAutoDefault(false);

    // Drawn 2175 wide; the caption needs two pixels more in this font, which the gap before
    // the square's label leaves.
    form.add<QLabel>("Label11", 120, 3720, 2220, 255, "Gefundene Qso's für Locator :");
    lblSelectLocator = form.add<QLabel>("lblSelectLocator", 2280, 3720, 615, 255);
    lblSelectLocator->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LV = form.add<ListView>("LV", 120, 3960, 6735, 1455);

    connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPreview, &QPushButton::clicked, this, [this] { OutputSquaresReport("4"); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { OutputSquaresReport("3"); });
    connect(btnExport, &QPushButton::clicked, this, &frmGSQA::btnExport_Click);
    AttachHelp(this);

    Form_Load();
}

frmGSQA::~frmGSQA() = default;

void frmGSQA::buildGrid()
{
    FormBuilder form(this);
    BlueLabel(form, "lblMittelfelder", 120, 0, 2775, "Locator Mittelfelder", 12)
        ->setAlignment(Qt::AlignCenter);
    const QStringList off = OffSquares();
    for (int r = 0; r < int(std::size(kGridRows)); ++r) {
        const GridRow &row = kGridRows[r];
        BlueLabel(form, QStringLiteral("lblReihe%1").arg(r), 120, 360 + 360 * r, 495,
                  QString::fromLatin1(row.field), 13.5);
        for (int digit = kFirstColumn; digit <= kLastColumn; ++digit) {
            const QString caption = QString::number(digit) + QString::number(row.latitude);
            const QString square = QString::fromLatin1(row.field) + caption;
            auto *button = form.add<QPushButton>(square, 600 + 360 * (digit - kFirstColumn),
                                                 360 + 360 * r, 375, 375, caption);
            button->setAutoDefault(false);
            if (off.contains(square)) {
                button->setEnabled(false);
                continue;
            }
            m_squares.insert(square, button);
            connect(button, &QPushButton::clicked, this,
                    [this, square] { ShowSquareQsos(square); });
        }
    }
}

void frmGSQA::Form_Load()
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
        m_qsoList = MakeAwardQsoList(QStringLiteral("QsoZumLocator"));
    } catch (...) {
    }
    ShowWorkedSquares();
}

void frmGSQA::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    m_filters->SetFieldColors(colour);
    SetFieldColour(LV, colour);
}

void frmGSQA::emptyQsoList()
{
    LV->clearAll();
    lblSelectLocator->clear();
}

void frmGSQA::ShowWorkedSquares()
{
    Hourglass hourglass(this);
    try {
        emptyQsoList();
        const SquaresEvaluation result =
            SquaresEvaluation::Run(Settings().RunPathDB(), m_filters->Current().SqlConditions());
        for (auto it = m_squares.cbegin(); it != m_squares.cend(); ++it)
            SetBold(it.value(), result.Worked(it.key()));
        lblAnzahlQso->setText(QString::number(result.QsoCount()));
        lblAnzahlFelder->setText(QString::number(result.FieldCount()));
    } catch (const std::exception &error) {
        hourglass.restore();
        ShowErrorBox(error, Settings().AppName());
    }
}

void frmGSQA::ShowSquareQsos(const QString &square)
{
    lblSelectLocator->setText(square);
    if (!m_qsoList)
        return;
    m_filters->Current().ApplyTo(*m_qsoList);
    m_qsoList->setSelMittelfeld(square);
    m_qsoList->LoadListView(LV);
}

bool frmGSQA::OutputSquaresReport(const QString &typeCode, const QString &file)
{
    return SquaresReport::Output(typeCode, file, m_filters->Current(), Settings().RunPathDB());
}

void frmGSQA::btnExport_Click()
{
    RunExportCommand(this, QStringLiteral("Diplom German Squares Award"),
                     [this](const QString &type, const QString &file) {
                         return OutputSquaresReport(type, file);
                     });
}
