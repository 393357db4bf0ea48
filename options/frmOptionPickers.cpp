// The pickers of the options dialog: program paths, the database and workgroup files, the
// export folder and the field colour, each chosen in a standard dialog and put into the
// settings object at once; and the painting of the dialog's entry fields.
#include "options/frmOption.h"

#include "platform/widgets/CommonDialog.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsOptionen.h"
#include "startup/modBrowseForFolder.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Programs on this platform seldom end in ".exe", and "*.*" would need a dot in the name.
const char *const kPrograms = "Programme (*);;Ausführbare Dateien (*.exe);;Alle Dateien (*)";
const char *const kDatabase = "Microsoft Access DB (*.mdb);;Alle Dateien (*)";
const char *const kSystemDatabase = "System.mdw (System.mdw)";
} // namespace

// One file picker: its button, dialog, the setting it writes and the field that shows it.
struct frmOption::FilePicker {
    QPushButton *frmOption::*button;
    const char *title;
    const char *filter;
    const char *proposedName;
    QString (clsOptionen::*get)() const;
    void (clsOptionen::*set)(const QString &);
    QLineEdit *frmOption::*text;   // the text box that shows the value, or
    QLabel *frmOption::*label;     // the label that shows it
};

namespace {
using O = clsOptionen;
} // namespace

void frmOption::ConnectPickers()
{
    static const FilePicker pickers[] = {
        {&frmOption::btnBrowser, "Programm auswählen", kPrograms, "", &O::PathBrowser,
         &O::setPathBrowser, &frmOption::txtPathBrowser, nullptr},
        {&frmOption::btnEditor, "Programm auswählen", kPrograms, "", &O::PathEditor,
         &O::setPathEditor, &frmOption::txtPathEditor, nullptr},
        {&frmOption::btnCSV, "Programm auswählen", kPrograms, "", &O::PathCSV, &O::setPathCSV,
         &frmOption::txtPathCSV, nullptr},
        {&frmOption::btnGetPathQslRoutes, "Pfad zum Qsl-Routes-Programm auswählen", kPrograms,
         "QslRout.exe", &O::PathQslRoutes, &O::setPathQslRoutes, &frmOption::txtPathQslRoutes,
         nullptr},
        {&frmOption::btnGetPathQrzDatabase, "Pfad zum QRZ-Database-Programm auswählen",
         kPrograms, "QRZ.exe", &O::PathQrzDatabase, &O::setPathQrzDatabase,
         &frmOption::txtPathQrzDatabase, nullptr},
        {&frmOption::btnPathDB, "Pfad zur Murvex-Datenbank auswählen", kDatabase, "Murvex.mdb",
         &O::PathDB, &O::setPathDB, nullptr, &frmOption::lblPathDB},
        {&frmOption::btnSystemDB,
         "System.mdw (Datei für Jet-Sicherheitseinstellungen) auswählen", kSystemDatabase,
         "System.mdw", &O::SystemDB, &O::setSystemDB, nullptr, &frmOption::lblSystemDB},
    };
    for (const FilePicker &picker : pickers) {
        connect(this->*picker.button, &QPushButton::clicked, this, [this, &picker] {
            if (!SelectFile(picker))
                return;
            const QString value = (Settings().*picker.get)();
            if (picker.text)
                (this->*picker.text)->setText(value);
            else
                (this->*picker.label)->setText(value);
        });
    }
    connect(btnPathExport, &QPushButton::clicked, this, [this] {
        if (SelectPathExport())
            txtPathExport->setText(Settings().PathExport());
    });
    connect(btnFeldfarbe, &QPushButton::clicked, this, &frmOption::btnFeldfarbe_Click);
}

bool frmOption::SelectFile(const FilePicker &picker)
{
    // The dialog starts in the folder of the setting as it stands (not as typed since), with
    // the proposed name; a setting without a folder starts in the dialog's own folder.
    const QString folder = GetPath((Settings().*picker.get)());
    const QString proposed = QString::fromUtf8(picker.proposedName);
    const QString start = folder.isEmpty() ? proposed
                          : proposed.isEmpty() ? folder + '/'
                                               : folder + '/' + proposed;
    const std::optional<QString> chosen = ShowOpenFileDialog(
        this, QString::fromUtf8(picker.title), QString::fromUtf8(picker.filter), start);
    // Only a path is a choice; anything else counts as cancelled.
    if (!chosen || chosen->trimmed().isEmpty())
        return false;
    (Settings().*picker.set)(*chosen);
    return true;
}

bool frmOption::SelectPathExport()
{
    const QString folder = BrowseForFolder(
        this, QString::fromUtf8("Wählen Sie Ihren Export-Standard-Ordner aus :"),
        Settings().PathExport());
    if (folder.isEmpty())
        return false;
    Settings().setPathExport(folder);
    return true;
}

bool frmOption::SelectFeldfarbe()
{
    // The dialog starts at the colour in use; taking it as it is keeps the setting, also when
    // that is a system colour (the default follows the desktop's window background).
    const QColor current = VbColorToQColor(Settings().Feldfarbe(), palette());
    const std::optional<QColor> colour = ShowColorDialog(
        this, QString::fromUtf8("Farbe für Feldhintergrund auswählen"), current);
    if (!colour || !colour->isValid() || colour->rgb() == current.rgb())
        return false;
    Settings().setFeldfarbe(QColorToVbColor(*colour));
    return true;
}

void frmOption::btnFeldfarbe_Click()
{
    if (!SelectFeldfarbe())
        return;
    PaintColourSample();
    SetFieldColors();
    update();
}

void frmOption::PaintColourSample()
{
    QPalette palette = lblFeldfarbe->palette();
    palette.setColor(QPalette::Window, VbColorToQColor(Settings().Feldfarbe(), palette));
    lblFeldfarbe->setPalette(palette);
}

void frmOption::SetFieldColors()
{
    const qint32 colour = Settings().Feldfarbe();
    for (QWidget *field : std::initializer_list<QWidget *>{
             cbRufzeichen, cbDok, cbLocator, cbFrequenz, cbBetriebsart, cbStation, cbAntenne,
             txtVorlage, cbSommerWinter, txtJahre, txtPathBrowser, txtPathEditor, txtPathCSV,
             txtPathQslRoutes, txtPathQrzDatabase, txtPathExport, txtBackupPath,
             txtCompressRepair})
        SetFieldColour(field, colour);
}
