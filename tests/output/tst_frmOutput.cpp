/*
 * Tests the export dialog frmOutput through the shared Output* globals, DialogResult and Settings.
 * On construction the dialog takes its title and option texts from those globals, and only an
 * accepted Ok writes format, file name and option flags back. The save dialog is replaced by a
 * handler that answers from a queue and records each call. Message boxes are answered by a
 * ScriptedResponder. init resets the globals before every test to values the dialog would not
 * produce, so a changed value proves the dialog wrote it.
 */
#include "TestRunner.h"

#include "FileDialogWatch.h"
#include "output/frmOutput.h"
#include "output/modOutput.h"
#include "platform/widgets/CommonDialog.h"
#include "ScriptedResponder.h"
#include "TypeText.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The export dialog and its hand-over through the shared variables.
class tst_frmOutput : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every CommonDialogCall the handler receives, in order, so tests can check how often and with
    // what title, filter and start path the save dialog was asked.
    QList<CommonDialogCall> m_dialogCalls;
    // Answers served in order; std::nullopt plays a cancelled save dialog.
    QList<std::optional<QString>> m_dialogAnswers;

    // The save dialog answers from a queue and records how it was asked.
    void answerSaveDialog(QList<std::optional<QString>> answers)
    {
        m_dialogAnswers = std::move(answers);
        // The handler stays installed after the test that set it, so a later test without answers
        // fails here if it opens the dialog; only saveDialogListsGermanDates swaps it out.
        SetCommonDialogHandler([this](const CommonDialogCall &call) -> std::optional<QString> {
            m_dialogCalls << call;
            if (m_dialogAnswers.isEmpty()) {
                // The failure is recorded, and the dialog then carries on as if cancelled.
                QTest::qFail("unexpected save dialog", __FILE__, __LINE__);
                return std::nullopt;
            }
            // For example, {path, path} hands the same file to the first dialog and to the one
            // reopened after a No.
            return m_dialogAnswers.takeFirst();
        });
    }

    // These lookups depend on the object names the dialog gives its widgets.
    static QComboBox *format(frmOutput &dlg) { return dlg.findChild<QComboBox *>("cbAusgabeformat"); }
    static QLineEdit *file(frmOutput &dlg) { return dlg.findChild<QLineEdit *>("txtOutputFile"); }
    static QCheckBox *option(frmOutput &dlg, int i)
    {
        // Option i (1 to 3) is the check box named chkOption1, chkOption2 or chkOption3.
        return dlg.findChild<QCheckBox *>(QString("chkOption%1").arg(i));
    }
    static void click(frmOutput &dlg, const char *name)
    {
        auto *button = dlg.findChild<QPushButton *>(name);
        // A missing button is recorded as a failure before it could be clicked through a null
        // pointer.
        QVERIFY(button);
        button->click();
    }
    // Creates or overwrites the file with the three bytes "alt", so a test can tell later whether
    // it was replaced. The file is closed when f leaves scope.
    QString existingFile(const QString &name)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("alt");
        return f.fileName();
    }

private slots:
    void init()
    {
        // Qt Test calls init before every test function, and each data row counts as a separate
        // run.
        m_dialogCalls.clear();
        m_dialogAnswers.clear();
        OutputTitle = "Frequenzliste";
        OutputOption1Text.clear();
        OutputOption2Text.clear();
        OutputOption3Text.clear();
        // All true, so a false after Ok shows the dialog wrote the unchecked or hidden options.
        OutputOption1 = OutputOption2 = OutputOption3 = true;
        // A value the combo box never offers, so it still standing after Cancel shows nothing was
        // written.
        OutputFormat = "unberührt";
        OutputFileName.clear();
        // Set to true so loadsEmpty can see that merely constructing the dialog resets it to
        // false.
        DialogResult = true;
        // The save dialog's proposal is built inside this folder.
        Settings().setPathExport(m_dir.path());
    }

    // Reloads the stored options, undoing the field colour and folders the tests set through
    // Settings.
    void cleanupTestCase() { Settings().LoadOptionen(); }

    void loadsEmpty()
    {
        // Read as BBGGRR, 0x00CCEEFF gives red FF, green EE and blue CC, which is the QColor(0xFF,
        // 0xEE, 0xCC) expected below.
        Settings().setFeldfarbe(0x00CCEEFF); // stored as 0x00BBGGRR
        frmOutput dlg;
        QCOMPARE(DialogResult, false);
        QCOMPARE(dlg.windowTitle(), QString("Ausgabe in Datei"));
        QCOMPARE(format(dlg)->count(), 3);
        QCOMPARE(format(dlg)->itemText(0), QString("Text"));
        QCOMPARE(format(dlg)->itemText(1), QString("Text/CSV"));
        QCOMPARE(format(dlg)->itemText(2), QString("Html"));
        // No format is chosen at the start.
        QCOMPARE(format(dlg)->currentIndex(), -1);
        QVERIFY(!format(dlg)->isEditable());
        QCOMPARE(file(dlg)->text(), QString());
        QCOMPARE(file(dlg)->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xCC));
        QCOMPARE(format(dlg)->palette().color(QPalette::Base), QColor(0xFF, 0xEE, 0xCC));
        QCOMPARE(dlg.findChild<QPushButton *>("btnOutputFile")->toolTip(),
                 QString("Ausgabedatei auswählen."));
        QVERIFY(dlg.findChild<QPushButton *>("btnOk")->isDefault());
        // With every option text empty, no option box is shown.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(option(dlg, i)->isHidden());
    }

    void optionsHandOver()
    {
        OutputOption1Text = "Alle Distrikte ausgeben";
        OutputOption3Text = "Dritte";
        frmOutput dlg;
        // Shown so that the typed keys reach the line edit.
        dlg.show();
        QVERIFY(!option(dlg, 1)->isHidden());
        QCOMPARE(option(dlg, 1)->text(), QString("Alle Distrikte ausgeben"));
        // Option 2 has no text, so it stays hidden even though option 3 has one.
        QVERIFY(option(dlg, 2)->isHidden());
        // The boxes start unchecked although init set the globals to true.
        QVERIFY(!option(dlg, 1)->isChecked());
        option(dlg, 1)->setChecked(true);
        format(dlg)->setCurrentIndex(2);
        // Typed whole, whatever letters the path holds (an umlaut in its name, and any in the
        // temporary folder's).
        TypeText(file(dlg), m_dir.filePath(QString::fromUtf8("Prüfliste.htm")));
        click(dlg, "btnOk");
        QCOMPARE(DialogResult, true);
        QCOMPARE(OutputFormat, QString("Html"));
        QCOMPARE(OutputFileName, m_dir.filePath(QString::fromUtf8("Prüfliste.htm")));
        QCOMPARE(OutputOption1, true);
        // Hidden options are handed over as false.
        QCOMPARE(OutputOption2, false);
        QCOMPARE(OutputOption3, false);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // A typed path is taken as it is; its name does not choose the format.
    void okTakesTypedPathUnchecked_data()
    {
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("format");
        // Index -1 hands over an empty format, and the .csv in the name does not pick the CSV
        // format.
        QTest::newRow("no format") << -1 << "liste.csv" << "";
        QTest::newRow("text") << 0 << "liste.htm" << "Text";
        // Even an empty path is accepted as it stands.
        QTest::newRow("empty path") << 1 << "" << "Text/CSV";
    }
    void okTakesTypedPathUnchecked()
    {
        QFETCH(int, formatIndex);
        QFETCH(QString, typed);
        QFETCH(QString, format);
        frmOutput dlg;
        // format_ is used because the QFETCH above declares a local QString named format, which
        // hides the static format().
        format_(dlg, formatIndex);
        file(dlg)->setText(typed);
        click(dlg, "btnOk");
        QCOMPARE(DialogResult, true);
        QCOMPARE(OutputFormat, format);
        QCOMPARE(OutputFileName, typed);
        // The box was left unchecked, so the true set by init is overwritten.
        QCOMPARE(OutputOption1, false);
    }

    void cancelWritesNothing()
    {
        frmOutput dlg;
        format(dlg)->setCurrentIndex(0);
        file(dlg)->setText("x.txt");
        // btnAbbrechen is the cancel button.
        click(dlg, "btnAbbrechen");
        QCOMPARE(DialogResult, false);
        QCOMPARE(OutputFormat, QString("unberührt"));
        QCOMPARE(OutputFileName, QString());
        QCOMPARE(OutputOption1, true);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void saveDialogProposal_data()
    {
        QTest::addColumn<int>("formatIndex");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("filter");
        // With no format, the filter offers all three types plus all files, and the proposal is
        // the bare title without an extension.
        QTest::newRow("none") << -1 << "Frequenzliste"
                              << "Textdateien (*.txt);;Textdateien/CSV (*.csv);;"
                                 "Html-Dateien (*.htm);;Alle Dateien (*)";
        // With a format chosen, the filter narrows to that type and the proposal gains its
        // extension.
        QTest::newRow("text") << 0 << "Frequenzliste.txt" << "Textdateien (*.txt);;Alle Dateien (*)";
        QTest::newRow("csv") << 1 << "Frequenzliste.csv"
                             << "Textdateien/CSV (*.csv);;Alle Dateien (*)";
        QTest::newRow("html") << 2 << "Frequenzliste.htm" << "Html-Dateien (*.htm);;Alle Dateien (*)";
    }
    void saveDialogProposal()
    {
        QFETCH(int, formatIndex);
        QFETCH(QString, proposed);
        QFETCH(QString, filter);
        // A single cancel answer.
        answerSaveDialog({std::nullopt});
        frmOutput dlg;
        format_(dlg, formatIndex);
        // The proposal ignores this typed text, and the text must survive the cancel.
        file(dlg)->setText("getippt");
        click(dlg, "btnOutputFile");
        QCOMPARE(m_dialogCalls.size(), 1);
        QCOMPARE(m_dialogCalls[0].kind, CommonDialogCall::SaveFile);
        QCOMPARE(m_dialogCalls[0].title, QString("Frequenzliste exportieren"));
        QCOMPARE(m_dialogCalls[0].filter, filter);
        // QDir::filePath joins the export folder and the proposal, for example the folder followed
        // by /Frequenzliste.txt in the text row.
        QCOMPARE(m_dialogCalls[0].initialPath, QDir(m_dir.path()).filePath(proposed));
        // Cancelled: nothing changes.
        QCOMPARE(file(dlg)->text(), QString("getippt"));
        QCOMPARE(format(dlg)->currentIndex(), formatIndex);
        QCOMPARE(OutputFileName, QString());
    }

    void noExportFolderProposesBareName()
    {
        // With no export folder, the proposal is the bare title.
        Settings().setPathExport(QString());
        answerSaveDialog({std::nullopt});
        frmOutput dlg;
        click(dlg, "btnOutputFile");
        QCOMPARE(m_dialogCalls[0].initialPath, QString("Frequenzliste"));
    }

    // The chosen file's last three letters choose the format, exactly as written.
    void chosenFileSetsFormat_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("after");
        QTest::newRow("csv") << -1 << "liste.csv" << 1;
        // The chosen file's extension replaces the format chosen before.
        QTest::newRow("txt over html") << 2 << "liste.txt" << 0;
        QTest::newRow("htm") << 0 << "liste.htm" << 2;
        // The match is case-sensitive, so CSV leaves the index at 0.
        QTest::newRow("capitals change nothing") << 0 << "LISTE.CSV" << 0;
        // The last three letters of liste.html are "tml", which match no format.
        QTest::newRow("html changes nothing") << 1 << "liste.html" << 1;
        QTest::newRow("no extension") << -1 << "liste" << -1;
    }
    void chosenFileSetsFormat()
    {
        QFETCH(int, before);
        QFETCH(QString, chosen);
        QFETCH(int, after);
        const QString path = m_dir.filePath(chosen);
        // No file exists at this path, so no replace question comes up.
        answerSaveDialog({path});
        frmOutput dlg;
        format_(dlg, before);
        click(dlg, "btnOutputFile");
        QCOMPARE(file(dlg)->text(), path);
        QCOMPARE(OutputFileName, path);
        QCOMPARE(format(dlg)->currentIndex(), after);
    }

    // An existing file chosen in the save dialog is replaced only after a Yes; No goes back to
    // the save dialog. A file confirmed there is not asked about again on Ok.
    void existingChosenFileAsks()
    {
        const QString path = existingFile("alt.txt");
        // The first save dialog answer meets the No and reopens the save dialog, and the second
        // meets the Yes.
        answerSaveDialog({path, path});
        ScriptedResponder responder;
        responder.queue(Vb::No);
        responder.queue(Vb::Yes);
        frmOutput dlg;
        click(dlg, "btnOutputFile");
        QCOMPARE(m_dialogCalls.size(), 2);
        // The reopened dialog starts at the file just refused.
        QCOMPARE(m_dialogCalls[1].initialPath, path);
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(responder.boxes()[0].text,
                 QString("Die Datei existiert bereits. Soll sie ersetzt werden ?"));
        QCOMPARE(responder.boxes()[0].title, QString("Export"));
        QCOMPARE(responder.boxes()[0].style, int(Vb::YesNo | Vb::Exclamation));
        QCOMPARE(file(dlg)->text(), path);
        click(dlg, "btnOk");
        // Still two boxes: the Yes given in the save dialog step is remembered, so Ok does not ask
        // again.
        QCOMPARE(responder.boxes().size(), 2);
        QCOMPARE(DialogResult, true);
        // Set from the .txt extension of the chosen file.
        QCOMPARE(OutputFormat, QString("Text"));
    }

    void existingTypedFileAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Vb::Yes);
        QTest::newRow("no") << int(Vb::No);
    }
    void existingTypedFileAsks()
    {
        QFETCH(int, answer);
        const QString path = existingFile("vorhanden.txt");
        ScriptedResponder responder;
        responder.queue(answer);
        frmOutput dlg;
        // Shown so that the focus can be checked.
        dlg.show();
        format(dlg)->setCurrentIndex(0);
        file(dlg)->setText(path);
        // Focus is moved away first, so the later check proves that a No puts it back on the file
        // field.
        format(dlg)->setFocus();
        click(dlg, "btnOk");
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("Export"));
        if (answer == Vb::Yes) {
            QCOMPARE(DialogResult, true);
            QCOMPARE(OutputFileName, path);
        } else {
            QCOMPARE(DialogResult, false);
            // After a No the dialog stays open and writes none of the globals.
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.focusWidget(), file(dlg));
            QCOMPARE(OutputFileName, QString());
            QCOMPARE(OutputFormat, QString("unberührt"));
        }
    }

    // The logbook in use and the workgroup file are refused as targets, whether typed (also
    // through a link) or chosen in the save dialog; nothing is asked about replacing them,
    // they keep their bytes and the dialog stays open.
    void programDatabaseIsNoTarget_data()
    {
        // db is the logbook file, db-link a symbolic link to it, and system the workgroup file.
        QTest::addColumn<QString>("target"); // "db", "db-link", "system"
        QTest::addColumn<bool>("typed");
        QTest::newRow("logbook typed") << "db" << true;
        QTest::newRow("logbook through a link, typed") << "db-link" << true;
        QTest::newRow("workgroup file typed") << "system" << true;
        QTest::newRow("logbook chosen") << "db" << false;
        QTest::newRow("workgroup file chosen") << "system" << false;
    }
    void programDatabaseIsNoTarget()
    {
        QFETCH(QString, target);
        QFETCH(bool, typed);
        // Both files hold "alt", so the end of the test can check they were not overwritten.
        const QString db = existingFile("Murvex.mdb");
        const QString system = existingFile("System.mdw");
        const QString link = m_dir.filePath("Verweis.txt");
        // QFile::link returns false if the link name already exists, and an earlier row created
        // it.
        QFile::remove(link);
        QVERIFY(QFile::link(db, link));
        Settings().setPathDB(db);
        Settings().setSystemDB(system);
        // The "/./" makes the typed text differ from the stored path, so the refusal must compare
        // normalised paths; the link row must be resolved to its target to match.
        const QString path = target == "db" ? m_dir.path() + "/./Murvex.mdb"
                           : target == "db-link" ? link : system;
        ScriptedResponder responder;
        // The single OK acknowledges the critical message box.
        responder.queue(Vb::OK);
        frmOutput dlg;
        dlg.show();
        format(dlg)->setCurrentIndex(0);
        if (typed) {
            file(dlg)->setText(path);
            click(dlg, "btnOk");
        } else {
            // The refused choice reopens the save dialog, and the second answer cancels it.
            answerSaveDialog({path, std::nullopt});
            click(dlg, "btnOutputFile");
            QCOMPARE(m_dialogCalls.size(), 2); // back to the save dialog, then cancelled
            QCOMPARE(file(dlg)->text(), QString());
        }
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].text,
                 QString("Die Exportdatei darf nicht die Murvex-Datenbank selbst sein !!!"));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        // The icon part of the message box style is checked.
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(dlg.isVisible());
        QCOMPARE(DialogResult, false);
        QCOMPARE(OutputFileName, QString());
        // Both files still hold exactly their three bytes.
        for (const QString &kept : {db, system}) {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("alt"));
        }
        // Restored here because the logbook and workgroup paths changed, and cleanupTestCase runs
        // only at the end.
        Settings().LoadOptionen();
    }

    void looks()
    {
        OutputOption1Text = "Alle Distrikte ausgeben";
        frmOutput dlg;
        dlg.show();
        format(dlg)->setCurrentIndex(1);
        file(dlg)->setText("/home/funk/Export/DOK-Status.csv");
        // If MURVEX_PAGE_IMAGES names a folder, the rendered dialog is saved there as a PNG;
        // otherwise only its size is checked.
        const QString keep = qEnvironmentVariable("MURVEX_PAGE_IMAGES");
        const QImage image = dlg.grab().toImage();
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath("frmOutput.png"));
        QCOMPARE(image.size(), dlg.size());
    }

    // Qt's own save dialog lists the export folder with the program's German dates, not with
    // the system's locale (the tests run under LC_ALL=C.UTF-8), and no heading of its list is
    // cut.
    void saveDialogListsGermanDates()
    {
        FileDialogWatch::KeepQtDialogSettingsApart();
        // An empty handler, so Qt's own save dialog opens instead of the queue.
        SetCommonDialogHandler({});
        {
            // The inner block closes the file once its modification time is set.
            QFile earlier(existingFile("Frequenzliste.txt"));
            QVERIFY(earlier.open(QIODevice::ReadWrite));
            // A fixed time, so the expected list entry in German day.month.year hours:minutes form
            // is known.
            QVERIFY(earlier.setFileTime(QDateTime(QDate(2023, 12, 15), QTime(14, 30)),
                                        QFileDevice::FileModificationTime));
        }
        QStringList row, cut;
        // Runs once the dialog is open, reads the file's row and any cut headings, then rejects,
        // so the dialog returns as if cancelled.
        FileDialogWatch::WhenOpen([&](QFileDialog *dialog) {
            row = FileDialogWatch::RowOf(dialog, "Frequenzliste.txt");
            cut = FileDialogWatch::CutHeadings(dialog);
            dialog->reject();
        });
        frmOutput dlg;
        format_(dlg, 0);
        click(dlg, "btnOutputFile");
        // The fourth column of Qt's file list is the modification date.
        QCOMPARE(row.value(3), QString("15.12.2023 14:30"));
        // An empty list means no column heading is cut.
        QCOMPARE(cut, QStringList());
        // The rejected dialog leaves the file name unwritten.
        QCOMPARE(OutputFileName, QString());
    }

private:
    // The trailing underscore avoids the name clash with a local variable called format in the
    // data-driven tests.
    static void format_(frmOutput &dlg, int index) { format(dlg)->setCurrentIndex(index); }
};
MURVEX_TEST(tst_frmOutput)
#include "tst_frmOutput.moc"
