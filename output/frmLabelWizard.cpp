#include "output/frmLabelWizard.h"

#include "platform/core/Errors.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/UpDown.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>

namespace {

const char *const kSection = "Label-Parameter";
const char *const kLabelTypes[] = {
    "Zweckform No. 3477 - 2 Etiketten",
    "Zweckform No. 3477 - 12 Etiketten",
    "Zweckform No. 3477 - 14 Etiketten",
};
constexpr int kMarginMax = 2500;
constexpr int kArrowStep = 10;

QString AppTitle() { return Settings().AppName(); }

// The picture on the left: a QSL card in front of a sheet of labels, drawn for this window.
QPixmap WizardPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    sky.setColorAt(1, QColor(0x8e, 0xb8, 0xe5));
    p.fillRect(picture.rect(), sky);

    // A label sheet, the upper labels already printed.
    const QRectF sheet(w * 0.12, h * 0.08, w * 0.76, h * 0.62);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    const double gap = sheet.width() * 0.05;
    const double labelW = (sheet.width() - 3 * gap) / 2;
    const double labelH = (sheet.height() - 8 * gap) / 7;
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 2; ++col) {
            const QRectF label(sheet.left() + gap + col * (labelW + gap),
                               sheet.top() + gap + row * (labelH + gap), labelW, labelH);
            p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1));
            p.setBrush(QColor(0xfb, 0xf8, 0xe8));
            p.drawRoundedRect(label, 2, 2);
            if (row < 3) {
                p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1.5));
                p.drawLine(QPointF(label.left() + 3, label.top() + labelH * 0.35),
                           QPointF(label.right() - labelW * 0.3, label.top() + labelH * 0.35));
                p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
                p.drawLine(QPointF(label.left() + 3, label.top() + labelH * 0.7),
                           QPointF(label.right() - 3, label.top() + labelH * 0.7));
            }
        }
    }

    // The QSL card, turned a little, with an antenna and radio waves.
    p.save();
    p.translate(w * 0.5, h * 0.78);
    p.rotate(-12);
    const QRectF card(-w * 0.42, -h * 0.1, w * 0.84, h * 0.2);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(QColor(0xff, 0xe0, 0x8a));
    p.drawRoundedRect(card, 4, 4);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(8, int(card.height() * 0.42)));
    p.setFont(font);
    p.setPen(QColor(0xb0, 0x20, 0x20));
    p.drawText(card.adjusted(card.width() * 0.06, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("QSL"));
    const QPointF mast(card.right() - card.width() * 0.2, card.bottom() - card.height() * 0.15);
    const double mastHeight = card.height() * 0.55;
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.drawLine(mast, mast - QPointF(0, mastHeight));
    p.drawLine(mast - QPointF(card.width() * 0.06, 0), mast - QPointF(0, mastHeight));
    p.drawLine(mast + QPointF(card.width() * 0.06, 0), mast - QPointF(0, mastHeight));
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 1.2));
    p.setBrush(Qt::NoBrush);
    const QPointF top = mast - QPointF(0, mastHeight);
    for (int wave = 1; wave <= 2; ++wave) {
        const double r = card.height() * 0.12 * wave;
        p.drawArc(QRectF(top.x() - r, top.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
    }
    p.restore();
    return picture;
}

// One of the six margin and gap values: its settings key suffix, member, default, field,
// arrows and caption, and the row of step 2 it stands in. The table is in the order of the
// settings keys; step 2 shows the rows top to bottom.
struct ValueField {
    const char *suffix;
    int LabelMargins::*member;
    int defaultValue;
    const char *field;
    const char *arrows;
    const char *caption;
    int rowTop;
};
constexpr int kValueCount = 6;
const ValueField kValueFields[kValueCount] = {
    {"-Links", &LabelMargins::links, 600, "txtRandLinks", "udRandLinks", "Linker Rand :", 1920},
    {"-Rechts", &LabelMargins::rechts, 0, "txtRandRechts", "udRandRechts", "Rechter Rand :",
     2280},
    {"-Oben", &LabelMargins::oben, 600, "txtRandOben", "udRandOben", "Oberer Rand :", 1200},
    {"-Unten", &LabelMargins::unten, 0, "txtRandUnten", "udRandUnten", "Unterer Rand :", 1560},
    {"-TrennungH", &LabelMargins::trennungH, 300, "txtTrennungH", "udTrennungH",
     "Trennung Horizontal :", 2640},
    {"-TrennungV", &LabelMargins::trennungV, 300, "txtTrennungV", "udTrennungV",
     "Trennung Vertikal :", 3000},
};
// The rows of step 2 from top to bottom, as positions in kValueFields.
const int kScreenOrder[kValueCount] = {2, 3, 0, 1, 4, 5};

} // namespace


frmLabelWizard::frmLabelWizard(QWidget *parent) : QDialog(parent), m_sheet(QString())
{
    setObjectName(QStringLiteral("frmLabelWizard"));
    setWindowTitle(QStringLiteral("Qsl-Label-Assistent"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", 3);

    FormBuilder form(this);
    form.clientSize(7920, 4815);
    setFixedSize(size());

    auto *picture = form.add<QLabel>("imgAssistent", 120, 120, 1815, 3525);
    picture->setPixmap(WizardPicture(picture->size()));
    buildPages();
    auto *separator = form.add<QFrame>("Line1", 120, 3720, 7575, 135);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    btnAbbrechen = form.add<QPushButton>("btnAbbrechen", 2040, 3960, 1335, 375, "&Abbrechen");
    btnZurueck = form.add<QPushButton>(QString::fromUtf8("btnZurück"), 3480, 3960, 1335, 375,
                                       "< &Zurück");
    btnWeiter = form.add<QPushButton>("btnWeiter", 4920, 3960, 1335, 375, "&Weiter >");
    btnFertig = form.add<QPushButton>("btnFertig", 6360, 3960, 1335, 375, "&Fertig");
    // No button is the default button, not even the one that has the focus: Enter in a
    // field of step 2 keeps the wizard open with what was typed.
    for (QPushButton *button : {btnAbbrechen, btnZurueck, btnWeiter, btnFertig}) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }

    connect(btnAbbrechen, &QPushButton::clicked, this, &frmLabelWizard::btnAbbrechen_Click);
    connect(btnZurueck, &QPushButton::clicked, this, &frmLabelWizard::btnZurueck_Click);
    connect(btnWeiter, &QPushButton::clicked, this, &frmLabelWizard::btnWeiter_Click);
    connect(btnFertig, &QPushButton::clicked, this, &frmLabelWizard::btnFertig_Click);
    // A type is chosen by the user's pick of an entry (click, or keys that select it), not
    // by the current row the list takes itself when it gets the focus.
    connect(lstEtikettentyp, &QListWidget::itemSelectionChanged, this,
            &frmLabelWizard::lstEtikettentyp_Click);
    connect(lstEtikettentyp, &QListWidget::itemDoubleClicked, this,
            &frmLabelWizard::lstEtikettentyp_DblClick);
    lstEtikettentyp->installEventFilter(this);
    AttachHelp(this);

    Form_Load();
}

void frmLabelWizard::buildPages()
{
    FormBuilder form(this);
    const int left = 2040;
    const int top = 120;

    // Step 1: the label type.
    frameEtikettentyp = form.add<QGroupBox>("frameEtikettentyp", left, top, 5655, 3495,
                                            "Welcher Etiketten-Typ soll's denn sein ???");
    lstEtikettentyp = form.add<QListWidget>("lstEtikettentyp", 120, 240, 5415, 2010, QString(),
                                            QString(), frameEtikettentyp);
    auto *hint = form.add<QLabel>(
        "lblHinweis", 120, 2280, 5415, 840,
        QString::fromUtf8("Bei manchen Druckern ( hauptsächlich bei Tintenstrahldruckern ) kann "
                          "aufgrund des großen unteren Randes die letzte Etikettenzeile nicht "
                          "komplett bedruckt werden. In diesem Fall sollten Sie den "
                          "Etikettenbogen  in 2 Durchgängen bedrucken."),
        QString(), frameEtikettentyp);
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAnzahlEtiketten = form.add<QLabel>("lblAnzahlEtiketten", 120, 3120, 5415, 255, QString(),
                                          QString(), frameEtikettentyp);

    // Step 2: margins and gaps.
    frameFormat = form.add<QGroupBox>("frameFormat", left, top, 5655, 3495,
                                      "Etiketten einrichten");
    auto *text1 = form.add<QLabel>(
        "lblFormat1", 120, 240, 5415, 435,
        "Jeder Drucker gibt Dokumente etwas anders aus. Die Unterschiede betragen im "
        "Allgemeinen weniger als 1 mm pro Seite. ",
        QString(), frameFormat);
    auto *text2 = form.add<QLabel>(
        "lblFormat2", 120, 720, 5415, 435,
        QString::fromUtf8("Bei Bedarf können Sie hier noch einige Druckparameter an Ihren "
                          "Drucker anpassen. Die Angaben beziehen sich auf 1/100 mm !"),
        QString(), frameFormat);
    for (QLabel *text : {text1, text2}) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    // Made top to bottom, so the Tab key follows the screen.
    for (const int i : kScreenOrder) {
        const ValueField &row = kValueFields[i];
        form.add<QLabel>(QString(), 120, row.rowTop, 1635, 285, QString::fromUtf8(row.caption),
                         QString(), frameFormat);
        m_fields[i] = form.add<QLineEdit>(row.field, 1800, row.rowTop, 615, 285, QString(),
                                          QString(), frameFormat);
        m_fields[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        InstallSelData(m_fields[i]);
        auto *arrows = new UpDown(m_fields[i], kArrowStep, 0, kMarginMax, frameFormat);
        FormBuilder::place(arrows, row.arrows, 2400, row.rowTop, 240, 285);
    }

    // Step 3: the print.
    frameDruckStarten = form.add<QGroupBox>("frameDruckStarten", left, top, 5655, 3495,
                                            "Etiketten-Druck starten");
    lblEtikettenformat = form.add<QLabel>("lblEtikettenformat", 120, 240, 5415, 255, QString(),
                                          QString(), frameDruckStarten);
    const struct {
        const char *name;
        int top;
        int height;
        const char *text;
    } printTexts[] = {
        {"lblDruck1", 600, 255,
         "Legen Sie nun Etiketten in Ihren Drucker ein und klicken Sie auf Fertig."},
        {"lblDruck2", 960, 675,
         "Falls der Ausdruck fehlerhaft ist, bestätigen Sie bitte die erscheinende "
         "Sicherheitsabfrage mit Nein. Es erfolgt kein Logbuch-Update und Sie können die "
         "Etiketten nochmal drucken."},
        {"lblDruck3", 1680, 675,
         "Falls Sie nur ein Probedruck machen möchten, markieren Sie bitte die "
         "Testdruck-Checkbox. Es erfolgt dann kein Logbuch-Update"},
    };
    for (const auto &entry : printTexts) {
        auto *text = form.add<QLabel>(entry.name, 120, entry.top, 5415, entry.height,
                                      QString::fromUtf8(entry.text), QString(),
                                      frameDruckStarten);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    chkTestdruck = form.add<QCheckBox>("chkTestdruck", 120, 3120, 5415, 255,
                                       "Testdruck ( kein Logbuch-Update )", QString(),
                                       frameDruckStarten);
}

void frmLabelWizard::Form_Load()
{
    WindowPositions().CenterForm(this);
    m_logbuch.setPathDB(Settings().RunPathDB());
    m_sheet = QslLabelSheet(Settings().RunPathDB());
    for (const char *type : kLabelTypes)
        lstEtikettentyp->addItem(QString::fromUtf8(type));
    lstEtikettentyp->setCurrentRow(-1);
    SetFieldColors();
    m_wizardStep = 1;
    m_labelType.clear();
    btnWeiter->setEnabled(false);
    ShowWizardStep();
    // A count that failed has been told; the wizard then names no number.
    if (const auto count = m_logbuch.CountQslLabel())
        lblAnzahlEtiketten->setText(QStringLiteral("Es sind ") + QString::number(*count)
                                    + QStringLiteral(" Qsl-Aufkleber zu drucken."));
}

void frmLabelWizard::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    SetFieldColour(lstEtikettentyp, colour);
    for (QLineEdit *field : m_fields)
        SetFieldColour(field, colour);
}

void frmLabelWizard::showPage(QGroupBox *page)
{
    for (QGroupBox *each : {frameEtikettentyp, frameFormat, frameDruckStarten})
        each->setVisible(each == page);
}

void frmLabelWizard::ShowWizardStep()
{
    switch (m_wizardStep) {
    case 1:
        showPage(frameEtikettentyp);
        btnZurueck->setEnabled(false);
        btnFertig->setEnabled(false);
        break;
    case 2:
        showPage(frameFormat);
        btnZurueck->setEnabled(true);
        btnWeiter->setEnabled(true);
        btnFertig->setEnabled(false);
        chkTestdruck->setChecked(Settings().TestDruck());
        LoadValues();
        break;
    case 3:
        SaveValues();
        showPage(frameDruckStarten);
        btnZurueck->setEnabled(true);
        btnWeiter->setEnabled(false);
        btnFertig->setEnabled(true);
        btnFertig->setFocus();
        lblEtikettenformat->setText(QStringLiteral("Gewählter Etikettentyp : ") + m_labelType);
        // A sheet that could not be stored has been told of and prints nothing: "Zurück" and
        // "Weiter" fill it again.
        if (!FillLabelTable()) {
            btnFertig->setEnabled(false);
            btnZurueck->setFocus();
        }
        break;
    default:
        break;
    }
}

bool frmLabelWizard::IsMarginValue(const QString &text, int *value)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch())
        return false;
    const int number = trimmed.toInt();
    if (number > kMarginMax)
        return false;
    if (value)
        *value = number;
    return true;
}

void frmLabelWizard::LoadValues()
{
    const bool knownType = QslLabelSheet::LabelsPerSheet(m_labelType) > 0;
    for (int i = 0; i < kValueCount; ++i) {
        const ValueField &row = kValueFields[i];
        int &value = m_margins.*row.member;
        if (knownType)
            value = row.defaultValue;
        const QString stored = GetSetting(QString::fromLatin1(kSection),
                                          m_labelType + QString::fromLatin1(row.suffix),
                                          QString::number(value));
        // A stored text that is no margin value shows the default.
        int number = 0;
        value = IsMarginValue(stored, &number) ? number : row.defaultValue;
        m_fields[i]->setText(QString::number(value));
    }
}

bool frmLabelWizard::TakeValues()
{
    for (const int i : kScreenOrder) {
        if (!IsMarginValue(m_fields[i]->text())) {
            MsgBox(QStringLiteral("Bitte geben Sie eine ganze Zahl von 0 bis 2500 ein !!!"),
                   Vb::Information, AppTitle());
            m_fields[i]->setFocus();
            return false;
        }
    }
    for (int i = 0; i < kValueCount; ++i)
        IsMarginValue(m_fields[i]->text(), &(m_margins.*kValueFields[i].member));
    return true;
}

void frmLabelWizard::SaveValues()
{
    // The six margins reach the settings file in one write. Where it cannot take them (a full
    // disk) the error box says so and none is stored; this print uses them all the same.
    try {
        SettingsBatch batch;
        for (const ValueField &row : kValueFields)
            SaveSetting(QString::fromLatin1(kSection),
                        m_labelType + QString::fromLatin1(row.suffix),
                        QString::number(m_margins.*row.member));
        batch.Commit();
    } catch (const MurvexError &error) {
        ShowErrorBox(error, AppTitle());
    }
}

bool frmLabelWizard::FillLabelTable()
{
    return m_sheet.Fill(QslLabelSheet::LabelsPerSheet(m_labelType));
}

bool frmLabelWizard::PrintLabels()
{
    // The failed fill has been told of.
    if (!m_sheet.Filled())
        return false;
    const QString failure = m_sheet.Print(m_margins);
    if (failure.isEmpty())
        return true;
    MsgBox(failure, Vb::OKOnly, AppTitle());
    return false;
}

void frmLabelWizard::MarkLabelsSent() { m_sheet.MarkSent(); }

void frmLabelWizard::btnAbbrechen_Click() { reject(); }

void frmLabelWizard::btnZurueck_Click()
{
    --m_wizardStep;
    ShowWizardStep();
}

void frmLabelWizard::btnWeiter_Click()
{
    // Step 2 goes on only with six values that can be saved.
    if (m_wizardStep == 2 && !TakeValues())
        return;
    ++m_wizardStep;
    ShowWizardStep();
}

void frmLabelWizard::btnFertig_Click()
{
    // A failed print has been reported; there is nothing to confirm.
    if (PrintLabels() && !chkTestdruck->isChecked()
        && MsgBox(QStringLiteral("Ausdruck ok ???"), Vb::YesNo | Vb::Question, AppTitle())
               == Vb::Yes)
        MarkLabelsSent();
    accept();
}

void frmLabelWizard::lstEtikettentyp_Click()
{
    const QList<QListWidgetItem *> picked = lstEtikettentyp->selectedItems();
    if (picked.isEmpty())
        return;
    m_labelType = picked.first()->text();
    btnWeiter->setEnabled(true);
}

bool frmLabelWizard::eventFilter(QObject *watched, QEvent *event)
{
    // With nothing picked yet, the first arrow key picks the row the list marks as its own
    // (the first one, once it has the focus) rather than moving past it.
    if (watched == lstEtikettentyp && event->type() == QEvent::KeyPress
        && lstEtikettentyp->selectedItems().isEmpty() && lstEtikettentyp->count() > 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            lstEtikettentyp->setCurrentRow(qMax(0, lstEtikettentyp->currentRow()),
                                           QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLabelWizard::lstEtikettentyp_DblClick()
{
    lstEtikettentyp_Click();
    if (btnWeiter->isEnabled())
        btnWeiter_Click();
}
