#include "options/frmOrganisationValue.h"

#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <optional>

namespace {
const char *const kMode = "OrganisationValueNew";

// The points as the decimal digits of a whole number from 0 to 2147483647; blanks at either
// end do not count, and an empty field means 0. Anything else is no number of points.
std::optional<QString> PointsDigits(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral("0");
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value > qulonglong(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return QString::number(value);
}
} // namespace

frmOrganisationValue::frmOrganisationValue(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrganisationValue"));
    // A fixed dialog frame without control box: no close button, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(4440), Twips(1785));

    FormBuilder f(this);
    Label2 = f.add<QLabel>("Label2", 120, 120, 4215, 255, "Organisationsname :");
    cbOrganisation = f.add<QComboBox>("cbOrganisation", 120, 360, 4215, 315);
    Label1 = f.add<QLabel>("Label1", 120, 840, 975, 255, "Mitgliedsnr. :");
    txtMitgliedsnr = f.add<QLineEdit>("txtMitgliedsnr", 1200, 840, 1095, 285);
    Label3 = f.add<QLabel>("Label3", 2400, 840, 735, 255, "Punkte :");
    txtPunkte = f.add<QLineEdit>("txtPunkte", 3240, 840, 1095, 285);
    btnOk = f.add<QPushButton>("btnOk", 840, 1320, 1215, 375, "&Ok");
    btnAbbrechen = f.add<QPushButton>("btnAbbrechen", 2400, 1320, 1215, 375, "&Abbrechen");
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &frmOrganisationValue::btnOk_Click);
    // Escape reaches reject(), the same as this button.
    connect(btnAbbrechen, &QPushButton::clicked, this, &frmOrganisationValue::btnAbbrechen_Click);
    InstallSelData(txtMitgliedsnr);
    InstallSelData(txtPunkte);

    Form_Load();
}

void frmOrganisationValue::Form_Load()
{
    if (DialogMode == QLatin1String(kMode)) {
        setWindowTitle(QStringLiteral("Neue Punkte / Mitgliedsnr. notieren"));
        txtPunkte->setText(QStringLiteral("0"));
    }
    FormBuilder::FitTitle(this);
    WindowPositions().CenterForm(this);
    SetFieldColors();
    LoadComboBoxOrganisation();
}

void frmOrganisationValue::SetFieldColors()
{
    for (QWidget *field : std::initializer_list<QWidget *>{txtMitgliedsnr, txtPunkte,
                                                           cbOrganisation})
        SetFieldColour(field, Settings().Feldfarbe());
}

void frmOrganisationValue::LoadComboBoxOrganisation()
{
    struct Entry {
        QString text;
        qint32 id;
    };
    std::vector<Entry> entries;
    try {
        Database db = OpenDatabase(Settings().RunPathDB(), false, true);
        Recordset rs = db.OpenRecordset(QStringLiteral("tblOrganisationen"), dbOpenDynaset);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            entries.push_back({rs.Fields("Organisation").toStringOrEmpty() + " - "
                                   + rs.Fields("Organisationsname").toStringOrEmpty(),
                               rs.Fields("IndexOrganisation").toInt()});
            rs.MoveNext();
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
    // Alphabetical by the user's language, without regard to case.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&collator](const Entry &a, const Entry &b) {
        return collator.compare(a.text, b.text) < 0;
    });
    cbOrganisation->clear();
    for (const Entry &entry : entries)
        cbOrganisation->addItem(entry.text, entry.id);
    cbOrganisation->setCurrentIndex(-1);
}

bool frmOrganisationValue::NewOrganisationValue(const QString &points)
{
    try {
        Database db = OpenDatabase(Settings().RunPathDB(), false, false);
        Recordset rs = db.OpenRecordset(QStringLiteral("tblOrganisationenPunkte"), dbOpenTable);
        rs.AddNew();
        rs.Fields("IndexLogbuch") = SelectedQsoNr;
        rs.Fields("IndexOrganisation") = cbOrganisation->currentData().toInt();
        rs.Fields("Mitgliedsnr") = txtMitgliedsnr->text();
        rs.Fields("Punkte") = points;
        rs.Update();
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        return false;
    }
}

void frmOrganisationValue::btnOk_Click()
{
    if (DialogMode == QLatin1String(kMode)) {
        if (cbOrganisation->currentIndex() < 0) {
            MsgBox(QString::fromUtf8("Sie müssen eine Organisation auswählen !!!"),
                   Vb::Information | Vb::OKOnly, Settings().AppName());
            cbOrganisation->setFocus();
            return;
        }
        const std::optional<QString> points = PointsDigits(txtPunkte->text());
        if (!points) {
            MsgBox(QString::fromUtf8("Sie müssen bei Punkte eine ganze Zahl eingeben !!!"),
                   Vb::Information | Vb::OKOnly, Settings().AppName());
            txtPunkte->setFocus();
            return;
        }
        if (!NewOrganisationValue(*points)) {
            // The dialog stays open with its entries.
            DialogResult = false;
            return;
        }
    }
    DialogResult = true;
    accept();
}

void frmOrganisationValue::btnAbbrechen_Click() { reject(); }

void frmOrganisationValue::done(int result)
{
    // Escape and a close by the window manager count as "&Abbrechen".
    if (result != QDialog::Accepted)
        DialogResult = false;
    QDialog::done(result);
}
