#include "MainWindowKit.h"
#include "TestRunner.h"

#include "logbook/frmBackup.h"
#include "options/frmField.h"
#include "options/frmOption.h"
#include "options/frmOrganisationen.h"
#include "options/frmOrganisationValue.h"
#include "options/OptionsWindows.h"
#include "platform/db/Db.h"
#include "platform/desktop/EndProgram.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/CommonDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QScopeGuard>

// The main window with the real windows of the options part.
class tst_frmMainOptionWindows : public QObject {
    Q_OBJECT

    // Runs `act` on the modal dialog as soon as it is shown.
    template <typename Dialog, typename Act>
    static void OnModal(Act act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            act(dialog);
        });
    }

private slots:
    void init() { Options::RegisterWindows(); }
    void cleanup()
    {
        for (const char *name : {"frmField", "frmOption", "frmOrganisationen",
                                 "frmOrganisationValue"})
            WindowFactory::Unregister(name);
        SetCommonDialogHandler([](const CommonDialogCall &call) -> std::optional<QString> {
            QTest::qFail(qPrintable("unexpected common dialog: " + call.title), __FILE__,
                         __LINE__);
            return std::nullopt;
        });
    }

    // The template button opens the field dialog; Ok fills the first remark.
    void templateButton()
    {
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.get<QPushButton>("btnVorlage")->isEnabled());
        kit.click("btnNewQso");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("Tnx fer QSO"));
        OnModal<frmField>([](frmField *dialog) {
            QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Vorlage für Bemerkung"));
            auto *text = dialog->findChild<QLineEdit *>("txtText");
            QCOMPARE(text->text(), QString("Tnx fer QSO"));
            text->setText("pse QSL via Büro");
            dialog->btnOk_Click();
        });
        kit.click("btnVorlage");
        QCOMPARE(CurrentVorlage, QString::fromUtf8("pse QSL via Büro"));
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString::fromUtf8("pse QSL via Büro"));

        // Abbrechen leaves the remark alone.
        kit.text("txtBemerkung1")->setText("eigene Bemerkung");
        OnModal<frmField>([](frmField *dialog) {
            dialog->findChild<QLineEdit *>("txtText")->setText("anders");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        kit.click("btnVorlage");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("eigene Bemerkung"));
        QCOMPARE(CurrentVorlage, QString::fromUtf8("pse QSL via Büro"));
        QCOMPARE(kit.answers.boxes().size(), 0);
    }

    void optionsCommandIsAvailable()
    {
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.item("mnu_Option")->isEnabled());
        QVERIFY(kit.item("btnOption")->isEnabled());
    }

    // A database picked in the dialog and a field dialog's Ok, then the close box: the dialog
    // ends as cancelled, so the main window drops the picked path and asks for no restart.
    void closeBoxDropsPicks()
    {
        MainWindowKit kit;
        Settings().SaveOptionen();
        SetCommonDialogHandler([](const CommonDialogCall &) -> std::optional<QString> {
            return QString("/anderswo/Murvex.mdb");
        });
        kit.open();
        OnModal<frmOption>([](frmOption *dialog) {
            dialog->findChild<QPushButton *>("btnPathDB")->click();
            QCOMPARE(Settings().PathDB(), QString("/anderswo/Murvex.mdb"));
            OnModal<frmField>([](frmField *field) {
                field->findChild<QLineEdit *>("txtText")->setText("Beam");
                field->btnOk_Click();
            });
            dialog->findChild<QPushButton *>("btnAddAntenne")->click();
            QCOMPARE(DialogResult, true);
            dialog->close();
        });
        kit.item("mnu_Option")->trigger();
        QCOMPARE(DialogResult, false);
        QCOMPARE(Settings().PathDB(), kit.db.path());
        QCOMPARE(kit.answers.boxes().size(), 0);
        QVERIFY(kit.window->isVisible());
        // The antenna added there is offered here.
        QVERIFY(kit.box("cbAntenne")->findText("Beam") >= 0);
    }

    // Whatever ends the dialog, the own-data boxes show what is stored, each keeping its
    // entry; an entry deleted there leaves its box without selection, and the QSO stays as
    // unchanged as it was.
    void ownDataBoxesAfterTheDialog()
    {
        MainWindowKit kit;
        Settings().SaveOptionen();
        kit.db.insert("tblAntennen", {{"Antenne", "Dipol"}});
        kit.open();
        kit.click("btnNewQso");
        kit.type("txtCallRuft", "dl1abc");
        kit.type("txtCallVerkehrtMit", "dk0aa");
        kit.type("txtRapport", "59");
        kit.pick("cbAntenne", "Dipol");
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.box("cbStation")->currentText(), QString::fromUtf8("Empfänger A"));
        QCOMPARE(kit.box("cbAntenne")->currentText(), QString("Langdraht"));
        OnModal<frmOption>([](frmOption *dialog) {
            // A new station, and the default antenna deleted (no saved QSO uses it).
            OnModal<frmField>([](frmField *field) {
                field->findChild<QLineEdit *>("txtText")->setText("Mobil");
                field->btnOk_Click();
            });
            dialog->findChild<QPushButton *>("btnAddStation")->click();
            auto *antennas = dialog->findChild<QComboBox *>("cbAntenne");
            antennas->setCurrentIndex(antennas->findText("Langdraht"));
            OnModal<frmField>([](frmField *field) { field->btnOk_Click(); });
            dialog->findChild<QPushButton *>("btnDeleteAntenne")->click();
            QCOMPARE(DialogResult, true);
            dialog->btnAbbrechen_Click();
        });
        kit.item("mnu_Option")->trigger();
        QCOMPARE(kit.db.count("tblAntennen"), 1L);
        QVERIFY(kit.box("cbStation")->findText("Mobil") >= 0);
        QCOMPARE(kit.box("cbStation")->currentText(), QString::fromUtf8("Empfänger A"));
        QCOMPARE(kit.box("cbAntenne")->count(), 1);
        QCOMPARE(kit.box("cbAntenne")->currentIndex(), -1);
        // The QSO was not changed by the refill: a new QSO asks nothing.
        kit.click("btnNewQso");
        QCOMPARE(kit.takeTexts(), QStringList());
    }

    // Another running copy stores another database while this one runs: Ok without a change
    // in this copy's dialog is no choice of a database, so no restart is asked for, and the
    // other copy's path stays stored.
    void pathStoredByAnotherCopyIsNoChoice()
    {
        MainWindowKit kit;
        Settings().SaveOptionen();
        kit.open();
        const QString other = QStringLiteral("/anderswo/Anderes.mdb");
        {
            QFile file(SettingsFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            file.close();
            const QByteArray old = "PathDB=" + kit.db.path().toUtf8();
            QVERIFY(bytes.contains(old));
            bytes.replace(old, "PathDB=" + other.toUtf8());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        OnModal<frmOption>([](frmOption *dialog) { dialog->btnOk_Click(); });
        kit.item("mnu_Option")->trigger();
        QCOMPARE(kit.takeTexts(), QStringList());
        QVERIFY(kit.window->isVisible());
        QCOMPARE(GetSetting("Parameter", "PathDB"), other);
        QCOMPARE(Settings().RunPathDB(), kit.db.path());
    }

    // Another database picked and confirmed, the restart refused: the run goes on with the
    // database it started with, the end-of-run backup copies that one, and a template save
    // keeps the new path stored for the next start.
    void runPathStaysForTheRun()
    {
        MainWindowKit kit;
        FixtureDb other(FixtureDb::SchemaOnly, "Anderes.mdb");
        Settings().SaveOptionen();
        Settings().setSaveVorlage(true);
        SetCommonDialogHandler([&other](const CommonDialogCall &) -> std::optional<QString> {
            return other.path();
        });
        kit.open();
        OnModal<frmOption>([](frmOption *dialog) {
            dialog->findChild<QCheckBox *>("chkSaveVorlage")->setChecked(true);
            dialog->findChild<QPushButton *>("btnPathDB")->click();
            dialog->btnOk_Click();
        });
        kit.answers.queue(Vb::OK);
        kit.answers.queue(Vb::No);
        kit.item("mnu_Option")->trigger();
        QCOMPARE(kit.takeTexts(),
                 (QStringList{QString::fromUtf8("Sie haben eine andere Ziel-Datenbank "
                                                "ausgewählt.\r\nMurvex muß jetzt neu gestartet "
                                                "werden."),
                              "Wollen Sie Murvex wirklich beenden ???"}));
        QVERIFY(kit.window->isVisible());
        QCOMPARE(Settings().PathDB(), other.path());
        QCOMPARE(GetSetting("Parameter", "PathDB"), other.path());
        QCOMPARE(Settings().RunPathDB(), kit.db.path());

        kit.click("btnNewQso");
        kit.type("txtCallRuft", "dl1abc");
        kit.type("txtCallVerkehrtMit", "dk0aa");
        kit.type("txtRapport", "59");
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        QCOMPARE(kit.db.count("tblLogbuch"), 1L);
        QCOMPARE(other.count("tblLogbuch"), 0L);

        OnModal<frmField>([](frmField *field) {
            field->findChild<QLineEdit *>("txtText")->setText("73");
            field->btnOk_Click();
        });
        kit.click("btnVorlage");
        QCOMPARE(GetSetting("Parameter", "Vorlage"), QString("73"));
        QCOMPARE(GetSetting("Parameter", "PathDB"), other.path());

        const QString backup = other.folder() + "Sicherung.mdb";
        Settings().setBackupPath(backup);
        EndAfterMaintenance = true;
        SetEndProgramIntercepted(true);
        {
            frmBackup dialog;
            try {
                dialog.btnSichern_Click();
            } catch (const ProgramEnded &) {
            }
        }
        Database copy = OpenDatabase(backup, false, true);
        QCOMPARE(copy.OpenRecordset("SELECT * FROM tblLogbuch").RecordCount(), 1L);
    }

    // The organisations window from the menu and the tool bar; "+" notes points for the QSO
    // on screen with the real points dialog, and the list of the QSO shows them.
    void organisationWindows()
    {
        MainWindowKit kit;
        const qint64 darc = kit.db.insert(
            "tblOrganisationen", {{"Organisation", "DARC"}, {"Organisationsname", "Verband"}});
        kit.open();
        QVERIFY(kit.item("mnu_Organisationen")->isEnabled());
        QVERIFY(kit.item("btnAfuOrganisationen")->isEnabled());
        QVERIFY(kit.get<QPushButton>("btnAddOrganisation")->isEnabled());
        QString listed;
        OnModal<frmOrganisationen>([&listed](frmOrganisationen *window) {
            listed = window->findChild<ListView *>("LV")->cell(0, 0);
            window->btnClose_Click();
        });
        kit.item("mnu_Organisationen")->trigger();
        QCOMPARE(listed, QString("DARC"));

        kit.click("btnNewQso");
        kit.type("txtCallRuft", "dl1abc");
        kit.type("txtCallVerkehrtMit", "dk0aa");
        kit.type("txtRapport", "59");
        kit.click("btnSaveQso");
        QCOMPARE(kit.takeTexts(), QStringList());
        const qint64 qso = kit.db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong();
        for (const char *points : {"12", "3"}) {
            OnModal<frmOrganisationValue>([points](frmOrganisationValue *dialog) {
                auto *box = dialog->findChild<QComboBox *>("cbOrganisation");
                box->setCurrentIndex(0);
                dialog->findChild<QLineEdit *>("txtPunkte")->setText(points);
                dialog->btnOk_Click();
            });
            kit.click("btnAddOrganisation");
        }
        QCOMPARE(kit.db.count("tblOrganisationenPunkte",
                              QString("IndexLogbuch = %1 AND IndexOrganisation = %2")
                                  .arg(qso)
                                  .arg(darc)),
                 2L);
        ListView *points = kit.list("lvwAfuOrganisationen");
        QCOMPARE(points->rowCount(), 2);
        QCOMPARE(points->cell(0, 0), QString("DARC - Verband"));
        QCOMPARE(QStringList({points->cell(0, 1), points->cell(1, 1)}),
                 (QStringList{"12", "3"}));
    }
};
MURVEX_TEST(tst_frmMainOptionWindows)
#include "tst_frmMainOptionWindows.moc"
