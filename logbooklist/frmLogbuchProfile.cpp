// Selection profiles of the logbook list: the whole set-up of the window kept in a ".MLP" file
// of the program folder, saved, loaded through the file dialogs or picked from the profile box.
#include "logbooklist/frmLogbuch.h"

#include "logbooklist/SelectionProfile.h"
#include "output/frmOutput.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {
const char *const kFilter = "Logbuch-Profile (*.mlp *.MLP)";

QString yesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }
bool isYes(const QString &value) { return value == QLatin1String("Yes"); }

QString textValue(const QString &text)
{
    return text.isEmpty() ? QString::fromLatin1(SelectionProfile::kNoSelection) : text;
}
QString textOf(const QString &value)
{
    return value == QLatin1String(SelectionProfile::kNoSelection) ? QString() : value;
}

void setBoxText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

bool isProfileFile(const QFileInfo &file)
{
    return file.suffix().compare(QLatin1String("mlp"), Qt::CaseInsensitive) == 0
           && file.fileName().size() > 4;
}
}

QList<frmLogbuch::ProfileField> frmLogbuch::ProfileFields()
{
    QList<ProfileField> fields;
    auto check = [&fields](const QString &key, QCheckBox *box) {
        fields.append({key, [box] { return yesNo(box->isChecked()); },
                       [box](const QString &v) { box->setChecked(isYes(v)); }});
    };
    auto option = [this, &fields](const QString &key, QRadioButton *button) {
        fields.append({key, [button] { return yesNo(button->isChecked()); },
                       [this, button](const QString &v) {
                           if (isYes(v))
                               SelectOption(button);
                       }});
    };
    auto page = [&fields](const QString &key, QToolButton *button) {
        fields.append({key, [button] { return yesNo(button->isChecked()); },
                       [button](const QString &v) {
                           if (isYes(v))
                               button->setChecked(true);
                       }});
    };
    auto text = [&fields](const QString &key, QLineEdit *field) {
        fields.append({key, [field] { return textValue(field->text()); },
                       [field](const QString &v) { field->setText(textOf(v)); }});
    };
    auto box = [&fields](const QString &key, QComboBox *combo) {
        fields.append({key, [combo] { return textValue(combo->currentText()); },
                       [combo](const QString &v) { setBoxText(combo, textOf(v)); }});
    };
    // A status box keeps the letter of its entry; a typed text that is no entry keeps nothing.
    auto status = [this, &fields](const QString &key, QComboBox *combo, bool sent) {
        fields.append({key,
                       [this, combo, sent] {
                           if (combo->currentText().isEmpty())
                               return QString::fromLatin1(SelectionProfile::kNoSelection);
                           const int index = ListIndex(combo);
                           return sent ? ListQslCodes().GetKzQslAb(index)
                                       : ListQslCodes().GetKzQslAn(QString::number(index));
                       },
                       [this, combo, sent](const QString &v) {
                           const int index =
                               v == QLatin1String(SelectionProfile::kNoSelection) ? -1
                               : sent ? ListQslCodes().GetNrQslAb(v)
                                      : ListQslCodes().GetNrQslAn(v);
                           combo->setCurrentIndex(index);
                           if (index < 0)
                               combo->setEditText(QString());
                       }});
    };
    auto range = [&](const char *prefix, const Range &r, bool time) {
        const QString p = QString::fromLatin1(prefix);
        const QString what = time ? QStringLiteral("Times") : QStringLiteral("Dates");
        const QString one = time ? QStringLiteral("Time") : QStringLiteral("Date");
        const QString field = time ? QStringLiteral("Zeit") : QStringLiteral("Datum");
        option("[" + p + "All " + what + "]", r.all);
        option("[" + p + "One " + one + "]", r.only);
        check("[" + p + field + " Bis Enabled]", r.bis);
        text("[" + p + field + " Von]", r.from);
        text("[" + p + field + " Bis]", r.to);
    };

    check(QString::fromLatin1(SelectionProfile::kAutoLoad), chkAutoLoad);
    box("[Frequenz]", cbFrequenz);
    box("[Betriebsart]", cbBetriebsart);
    text("[CQ-Zone]", txtCqZone);
    text("[ITU-Zone]", txtItuZone);
    text("[Dok]", txtDok);
    text("[Locator]", txtLocator);
    range("", m_datum, false);
    range("", m_zeit, true);
    status("[KzQslAb]", cbQslAb, true);
    range("QslAb ", m_qslAbDatum, false);
    status("[KzQslAn]", cbQslAn, false);
    range("QslAn ", m_qslAnDatum, false);
    text("[CallRuftOp]", txtCallRuftOp);
    text("[CallRuftQth]", txtCallRuftQth);
    text("[Bemerkung1]", txtBemerkung1);
    text("[Bemerkung2]", txtBemerkung2);
    text("[Berichtstitel]", txtBerichtstitel);
    option("[Kriterien Alle]", optKriterienAlle);
    option("[Kriterien Selektion]", optKriterienSelektion);
    option("[Kriterien Keine]", optKriterienKeine);
    check("[Berichtstitel Ausgeben]", chkBerichtstitel);
    check("[Notizen Ausgeben]", chkNotizen);
    check("[Neue Seite]", chkNeueSeite);
    page("[Seite Hochformat]", optPortrait);
    page("[Seite Querformat]", optLandscape);
    for (int position = 0; position < OutputFieldCount; ++position) {
        const QString key = "[OutputField " + QString::fromUtf8(OutputFieldAt(position).listText) + "]";
        fields.append({key,
                       [this, position] {
                           const QListWidgetItem *item = lstAusgabefelder->item(position);
                           return yesNo(item && item->checkState() == Qt::Checked);
                       },
                       [this, position](const QString &v) {
                           if (QListWidgetItem *item = lstAusgabefelder->item(position))
                               item->setCheckState(isYes(v) ? Qt::Checked : Qt::Unchecked);
                       }});
    }
    return fields;
}

QString frmLogbuch::ProfileFile(const QString &name) const
{
    // The profile of that name in the program folder: written ".MLP", but a file whose
    // extension has another letter case is the same profile.
    const QDir folder(Settings().AppPath());
    const QString written = name + QStringLiteral(".MLP");
    if (QFileInfo(folder.filePath(written)).isFile())
        return folder.filePath(written);
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files, QDir::Name))
        if (isProfileFile(file) && file.completeBaseName() == name)
            return file.filePath();
    return folder.filePath(written);
}

bool frmLogbuch::TakeProfileName(const QString &chosenPath, const QString &procedure)
{
    // The chosen file names the profile; its folder is not kept.
    QString name = QFileInfo(chosenPath).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (!SelectionProfile::IsValidName(name)) {
        MsgBox(QStringLiteral("Ungültiger Profilname !!!"), Vb::OKOnly | Vb::Information,
               Settings().AppName() + procedure);
        return false;
    }
    ProfilName = name;
    m_profileFile = ProfileFile(name);
    return true;
}

bool frmLogbuch::OpenProfil()
{
    const auto chosen = ShowOpenFileDialog(this, QStringLiteral("Murvex-Logbuch-Profil auswählen"),
                                           QString::fromLatin1(kFilter), Settings().AppPath());
    return chosen && TakeProfileName(*chosen, QStringLiteral(" - OpenProfil"));
}

bool frmLogbuch::SaveProfil()
{
    QString start = QDir(Settings().AppPath()).filePath(ProfilName);
    for (;;) {
        const auto chosen = ShowSaveFileDialog(this, QStringLiteral("Murvex-Logbuch-Profil speichern"),
                                               QString::fromLatin1(kFilter), start);
        if (!chosen)
            return false;
        const QString formerName = ProfilName;
        const QString formerFile = m_profileFile;
        if (!TakeProfileName(*chosen, QStringLiteral(" - SaveProfil")))
            return false;
        // The file really written is asked about, wherever the dialog was.
        if (!QFileInfo(m_profileFile).isFile()
            || MsgBox(frmOutput::ReplaceQuestion(), Vb::YesNo | Vb::Exclamation,
                      Settings().AppName() + QStringLiteral(" - SaveProfil"))
                   == Vb::Yes)
            return true;
        ProfilName = formerName;
        m_profileFile = formerFile;
        start = *chosen;
    }
}

void frmLogbuch::ReadProfil()
{
    const QString title = Settings().AppName() + QStringLiteral(" - ReadProfil");
    try {
        QFile file(m_profileFile);
        if (!file.exists())
            throw MurvexError(53, QStringLiteral("Datei nicht gefunden: %1").arg(m_profileFile));
        if (!file.open(QIODevice::ReadOnly))
            throw MurvexError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\" (%2)")
                                      .arg(m_profileFile, OsError::TextOf(file)));
        const QByteArray bytes = file.readAll();
        file.close();

        const QList<ProfileField> fields = ProfileFields();
        QHash<QString, const ProfileField *> byKey;
        for (const ProfileField &field : fields)
            byKey.insert(field.key, &field);
        const SelectionProfile::Contents contents =
            SelectionProfile::Parse(bytes, QSet<QString>(byKey.keyBegin(), byKey.keyEnd()),
                                    m_profileFile);
        for (const SelectionProfile::Entry &entry : contents.entries)
            byKey.value(entry.key)->apply(entry.value);
        if (contents.hasNotes)
            txtNotizen->setPlainText(QString(contents.notes).replace(QLatin1String("\r\n"),
                                                                     QLatin1String("\n")));
        if (contents.valueMissing)
            throw MurvexError(62, QStringLiteral("Einlesen hinter Dateiende"));
    } catch (const std::exception &error) {
        ShowErrorBox(error, title);
    }
}

void frmLogbuch::WriteProfil()
{
    try {
        QList<SelectionProfile::Entry> entries;
        for (const ProfileField &field : ProfileFields())
            entries.append({field.key, field.value()});
        const QString timestamp = ClockNowLocal().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        FileOps::WriteWhole(m_profileFile,
                            SelectionProfile::Compose(timestamp, entries, txtNotizen->toPlainText()));
    } catch (const std::exception &error) {
        ShowErrorBox(error, Settings().AppName() + QStringLiteral(" - WriteProfil"));
    }
}

void frmLogbuch::LoadComboBoxProfil()
{
    // Each profile marked for the box, under its name; the entry keeps its real file.
    const QDir folder(Settings().AppPath());
    for (const QFileInfo &info : folder.entryInfoList(QDir::Files, QDir::Name)) {
        if (!isProfileFile(info))
            continue;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The mark is near the top; a large stray file costs no more than its head.
        if (SelectionProfile::ListedInBox(file.read(SelectionProfile::kBoxHead)))
            cbProfil->addItem(info.fileName().chopped(4), info.filePath());
    }
    cbProfil->setCurrentIndex(-1);
    cbProfil->setEditText(QString());
}

void frmLogbuch::btnProfilLoad_Click()
{
    if (!OpenProfil())
        return;
    ClearProfil();
    cbProfil->setEditText(ProfilName);
    ReadProfil();
}

void frmLogbuch::btnProfilSave_Click()
{
    if (!SaveProfil())
        return;
    WriteProfil();
    cbProfil->setEditText(ProfilName);
}

void frmLogbuch::btnProfilClear_Click()
{
    cbProfil->setCurrentIndex(-1);
    cbProfil->setEditText(QString());
    ClearProfil();
}

void frmLogbuch::cbProfil_Click(int index)
{
    if (index < 0)
        return;
    ProfilName = cbProfil->itemText(index);
    m_profileFile = cbProfil->itemData(index).toString();
    ClearProfil();
    ReadProfil();
}
