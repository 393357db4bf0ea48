#include "output/frmOutput.h"

#include "output/ExportTarget.h"
#include "output/modOutput.h"
#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Handler.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Any existing file counts here, hidden ones too: it is about to be replaced.
bool fileWouldBeReplaced(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

struct FormatEntry {
    const char *name;
    const char *extension;
    const char *filter;
};
const FormatEntry kFormats[] = {
    {"Text", ".txt", "Textdateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*"},
    {"Text/CSV", ".csv", "Textdateien/CSV (*.csv)|*.csv|Alle Dateien (*.*)|*.*"},
    {"Html", ".htm", "Html-Dateien (*.htm)|*.htm|Alle Dateien (*.*)|*.*"},
};
const char *const kAllFormatsFilter = "Textdateien (*.txt)|*.txt|Textdateien/CSV (*.csv)|*.csv|"
                                      "Html-Dateien (*.htm)|*.htm|Alle Dateien (*.*)|*.*";

// The save dialog takes "description (patterns)" entries separated by ";;". "*.*" means every
// file, which on this platform is "*".
QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        if (parts[i + 1] == QLatin1String("*.*"))
            description.replace(QLatin1String("(*.*)"), QLatin1String("(*)"));
        entries << description;
    }
    return entries.join(QLatin1String(";;"));
}
}

frmOutput::frmOutput(QWidget *parent) : QDialog(parent)
{
    DialogResult = false;

    setObjectName("frmOutput");
    setWindowTitle("Ausgabe in Datei");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", 3);
    FormBuilder form(this);
    form.clientSize(5190, 2775);
    setFixedSize(size());

    form.add<QLabel>("lblAusgabeformat", 120, 120, 1335, 255, "Ausgabeformat :");
    m_format = form.add<QComboBox>("cbAusgabeformat", 1440, 120, 1215, 315);
    form.add<QLabel>("lblAusgabedatei", 120, 480, 1335, 255, "Ausgabedatei :");
    m_file = form.add<QLineEdit>("txtOutputFile", 120, 720, 4455, 285);
    auto *btnOutputFile = form.add<QPushButton>("btnOutputFile", 4680, 720, 375, 255, "...",
                                                "Ausgabedatei auswählen.");
    m_options[0] = form.add<QCheckBox>("chkOption1", 120, 1080, 4935, 255);
    m_options[1] = form.add<QCheckBox>("chkOption2", 120, 1440, 4935, 255);
    m_options[2] = form.add<QCheckBox>("chkOption3", 120, 1800, 4935, 255);
    auto *btnOk = form.add<QPushButton>("btnOk", 1200, 2280, 1215, 375, "&Ok");
    auto *btnAbbrechen = form.add<QPushButton>("btnAbbrechen", 2760, 2280, 1215, 375, "&Abbrechen");

    btnOutputFile->setAutoDefault(false);
    btnAbbrechen->setAutoDefault(false);
    btnOk->setDefault(true);
    connect(btnOutputFile, &QPushButton::clicked, this, Handler(this, &frmOutput::btnOutputFile_Click));
    connect(btnOk, &QPushButton::clicked, this, Handler(this, &frmOutput::btnOk_Click));
    connect(btnAbbrechen, &QPushButton::clicked, this, Handler(this, &frmOutput::btnAbbrechen_Click));
    InstallSelData(m_file);

    WindowPositions().CenterForm(this);
    SetFieldColors();

    for (const FormatEntry &entry : kFormats)
        m_format->addItem(QString::fromUtf8(entry.name));
    m_format->setCurrentIndex(-1);

    const QString captions[3] = {OutputOption1Text, OutputOption2Text, OutputOption3Text};
    for (int i = 0; i < 3; ++i) {
        m_options[i]->setChecked(false);
        if (captions[i].isEmpty())
            m_options[i]->hide();
        else
            m_options[i]->setText(captions[i]);
    }
}

void frmOutput::SetFieldColors()
{
    const qint32 color = Settings().Feldfarbe();
    SetFieldColour(m_format, color);
    SetFieldColour(m_file, color);
}

QString frmOutput::ReplaceQuestion()
{
    return QStringLiteral("Die Datei existiert bereits. Soll sie ersetzt werden ?");
}

bool frmOutput::SelectOutputFile()
{
    const int format = m_format->currentIndex();
    QString proposed = OutputTitle;
    QString filter = QString::fromUtf8(kAllFormatsFilter);
    if (format >= 0 && format < 3) {
        proposed += QString::fromUtf8(kFormats[format].extension);
        filter = QString::fromUtf8(kFormats[format].filter);
    }
    const QString folder = Settings().PathExport();
    QString start = folder.isEmpty() ? proposed : QDir(folder).filePath(proposed);
    for (;;) {
        const auto chosen = ShowSaveFileDialog(this, OutputTitle + QStringLiteral(" exportieren"),
                                               dialogFilter(filter), start);
        if (!chosen)
            return false;
        // The logbook and the workgroup file are never export targets; back to the choice.
        if (IsProgramDatabase(*chosen)) {
            RefuseProgramDatabaseTarget();
            start = *chosen;
            continue;
        }
        // The save dialog asks before an existing file is replaced; No goes back to it.
        if (fileWouldBeReplaced(*chosen)
            && MsgBox(ReplaceQuestion(), Vb::YesNo | Vb::Exclamation, QStringLiteral("Export"))
                   != Vb::Yes) {
            start = *chosen;
            continue;
        }
        OutputFileName = *chosen;
        return true;
    }
}

void frmOutput::btnOutputFile_Click()
{
    if (!SelectOutputFile())
        return;
    m_file->setText(OutputFileName);
    m_chosenPath = OutputFileName;
    const QString extension = OutputFileName.right(3);
    for (int i = 0; i < 3; ++i)
        if (extension == QString::fromUtf8(kFormats[i].extension).mid(1))
            m_format->setCurrentIndex(i);
}

void frmOutput::btnOk_Click()
{
    const QString path = m_file->text();
    if (IsProgramDatabase(path)) {
        RefuseProgramDatabaseTarget();
        m_file->setFocus();
        return;
    }
    // A typed path to an existing file is replaced only when the user agrees.
    if (path != m_chosenPath && fileWouldBeReplaced(path)
        && MsgBox(ReplaceQuestion(), Vb::YesNo | Vb::Exclamation, QStringLiteral("Export"))
               != Vb::Yes) {
        m_file->setFocus();
        return;
    }
    OutputFileName = path;
    OutputFormat = m_format->currentIndex() >= 0 ? m_format->currentText() : QString();
    OutputOption1 = !m_options[0]->isHidden() && m_options[0]->isChecked();
    OutputOption2 = !m_options[1]->isHidden() && m_options[1]->isChecked();
    OutputOption3 = !m_options[2]->isHidden() && m_options[2]->isChecked();
    DialogResult = true;
    accept();
}

void frmOutput::btnAbbrechen_Click()
{
    DialogResult = false;
    reject();
}
