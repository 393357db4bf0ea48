/*
 * Imports DOK data from Dok-Update.txt in the program folder into the logbook database when Import
 * is clicked. ImportDokFile opens the database and then the file, and hands both to clsDokImport,
 * which reads the file line by line. Each DOK name is shown in lblDokName as the import reaches
 * it, and the import's result text is shown at the end.
 */
#include "dok/frmDokUpdate.h"

#include "dok/clsDokImport.h"
#include "platform/db/Db.h"
#include "platform/files/TextDecoding.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

frmDokUpdate::frmDokUpdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDokUpdate"));
    setWindowTitle(QStringLiteral("Dok-Update"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(6030), Twips(2745));

    FormBuilder f(this);
    f.add<QLabel>("lblUpdate", 120, 120, 5775, 255, QString::fromUtf8("Update für Dok :"));
    lblDokName = f.add<QLabel>("lblDokName", 120, 480, 5775, 255);
    btnImport = f.add<QPushButton>("btnImport", 3000, 2160, 1335, 375, "&Import");
    btnSchliessen = f.add<QPushButton>(QString::fromUtf8("btnSchließen"), 4440, 2160, 1335, 375,
                                       QString::fromUtf8("&Schließen"));
    // Enter and Escape both close the dialog.
    btnImport->setAutoDefault(false);
    btnSchliessen->setDefault(true);

    connect(btnImport, &QPushButton::clicked, this, &frmDokUpdate::btnImport_Click);
    connect(btnSchliessen, &QPushButton::clicked, this, &frmDokUpdate::btnSchliessen_Click);
    AttachHelp(this);

    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
}

void frmDokUpdate::ImportDokFile()
{
    // The database is opened first; if that fails, the file is never opened.
    Database db;
    try {
        db = OpenDatabase(Settings().RunPathDB());
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
        return;
    }

    // AppPath is followed directly by the file name, with no separator added.
    const QString path = Settings().AppPath() + "Dok-Update.txt";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(QString::fromUtf8("Die Datei ") + path +
                   QString::fromUtf8(" kann nicht gelesen werden !!!"),
               Vb::Information);
        return;
    }

    // The file is read line by line as the import goes.
    TextLineReader lines(file, clsDokImport::kMaxLineLength);
    clsDokImport import;
    {
        Hourglass hourglass;
        try {
            import.Run(db, lines, [this](const QString &dok) {
                // Called for each DOK the import reaches. repaint draws the label at once, because
                // the import runs without returning to the event loop.
                lblDokName->setText(dok);
                if (lblDokName->isVisible())
                    lblDokName->repaint();
            });
        } catch (const MurvexError &error) {
            // The logbook is closed, whole and without its journal before the box shows.
            db.Close();
            hourglass.restore();
            // The first failure of the click: one that opening the logbook met ended it above.
            RecordTold(error);
            // The error number goes out with its text plus a note that no DOK was taken over.
            ShowErrorBox(error.number(),
                         error.description() + QStringLiteral(" Es wurde kein Dok übernommen."));
            return;
        }
    }
    // Reached only after the import ran without an error.
    MsgBox(import.ResultText(), Vb::OKOnly | Vb::Information,
           QStringLiteral("Ergebnis Import Dok's"));
}
