#include "FixtureDb.h"
#include "HeldLogbookKit.h"
#include "HoldAfterTheLook.h"
#include "OtherProgramsLock.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "platform/db/DbEngine.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FlexGrid.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/frmStatistikQsoAllgemein.h"
#include "statistics/frmStatistikZeiten.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

using namespace HeldLogbookKit;

// The statistics windows opened while another program holds the logbook: one box at the
// opening, one for each command that would make something of the lists it could not read,
// and nothing made; once the hold has ended the command reads them and does its work.
class tst_StatistikHeldLogbook : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;

    static QString FiguresText()
    {
        return clsBackupCopy::InUseSentence()
               + "\r\nDie Logbuch-Statistik konnte nicht ermittelt werden.";
    }

    static std::unique_ptr<QDialog> Open(const QString &window)
    {
        if (window == "frmStatistikZeiten")
            return std::make_unique<frmStatistikZeiten>();
        if (window == "frmStatistikQso")
            return std::make_unique<frmStatistikQso>();
        return std::make_unique<frmStatistikQsoAllgemein>();
    }

    // A click on the button, or Ctrl+C over the whole grid.
    static void Command(QDialog &form, const QString &command)
    {
        if (command != "Strg+C") {
            form.findChild<QPushButton *>(command)->click();
            return;
        }
        auto *grid = form.findChild<FlexGrid *>("FlexGrid");
        grid->setFocus();
        grid->selectAll();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    }

    // The command while the hold lasts, `clicks` times: its one box `heldText` and nothing
    // made; what the user had on the clipboard stays there (an empty copy would replace it).
    // After `release` the command reads the lists and makes what `made` matches.
    static void CommandWaitsForTheHold(QDialog &form, const QString &command, const QString &heldText,
                                       const QString &made, int clicks, ScriptedResponder &answers,
                                       Outputs &outputs, const std::function<void()> &release)
    {
        const QString untouched("vom Benutzer kopiert");
        for (int click = 0; click < clicks; ++click) {
            EndAction();
            QGuiApplication::clipboard()->setText(untouched);
            answers.queue(Vb::OK);
            outputs.run([&] { Command(form, command); });
            QCOMPARE(TakeTexts(answers), QStringList(heldText));
            QCOMPARE(QGuiApplication::clipboard()->text(), untouched);
            QGuiApplication::clipboard()->clear();
            QCOMPARE(outputs.made(), QString());
        }

        release();
        EndAction();
        outputs.run([&] { Command(form, command); });
        QCOMPARE(TakeTexts(answers), QStringList());
        const QString text = outputs.made();
        QVERIFY2(QRegularExpression(made).match(text).hasMatch(), qPrintable(text));
    }

private slots:
    void init()
    {
        SettingsFixture::Clear();
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_db->exec("DELETE FROM tblLogbuch");
        m_db->addPeriod("Jahr 2000", "2000-01-01", "2000-12-31");
        // Three QSOs on a Sunday of 2000, one in 2001.
        for (const char *call : {"DL1A", "DL1B", "DL1C"})
            m_db->insertQso({{"CallRuft", call}, {"Datum", "02.01.2000"}, {"Zeit", "10:00:00"}});
        m_db->insertQso({{"CallRuft", "DL1D"}, {"Datum", "01.01.2001"}, {"Zeit", "10:00:00"}});
        m_db->usePathDB();
        Settings().setSaveZeitraum(true);
        for (const char *window : {"frmStatistikZeiten", "frmStatistikQso"})
            SaveSetting("Parameter\\Zeitraum", window, "Jahr 2000");
        Settings().setOpenAfterExport(false);
        DBEngine::SetBusyTimeout(200);
    }
    void cleanup() { m_db.reset(); }

    void commandsOfAWindowOpenedUnderAHold_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("heldText");
        QTest::addColumn<QString>("made"); // a pattern of what the command makes after the hold
        const QString lists = clsBackupCopy::ListsNotLoadedText();
        // The sums of the remembered period, chosen when the lists are read: the three QSOs of
        // 2000, all on a Sunday.
        const QString hours("\\b3(\\s+0){6}\\s+3\\b");
        QTest::newRow("Qso pro Stunde und Tag, Seitenansicht")
            << "frmStatistikZeiten" << "btnPreview" << lists << hours;
        QTest::newRow("Qso pro Stunde und Tag, Drucken")
            << "frmStatistikZeiten" << "btnPrint" << lists << hours;
        QTest::newRow("Qso pro Stunde und Tag, Exportieren")
            << "frmStatistikZeiten" << "btnExport" << lists << hours;
        QTest::newRow("Qso pro Stunde und Tag, Strg+C")
            << "frmStatistikZeiten" << "Strg+C" << lists << hours;
        QTest::newRow("Qso-Statistiken, Diagramm kopieren")
            << "frmStatistikQso" << "btnCopyDiagramm" << lists << "<Bild>";
        QTest::newRow("Logbuch-Statistik, Kopieren")
            << "frmStatistikQsoAllgemein" << "btnCopy" << FiguresText()
            << "Anzahl Qso's gesamt :\\s+4\\s";
    }
    void commandsOfAWindowOpenedUnderAHold()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(QString, heldText);
        QFETCH(QString, made);
        ScriptedResponder answers;
        Outputs outputs;
        OtherProgramsLock lock(m_db->path());
        QVERIFY(lock.held());
        answers.queue(Vb::OK);
        const std::unique_ptr<QDialog> form = Open(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(TakeTexts(answers), QStringList(heldText));
        QCOMPARE(answers.boxes().size(), 0);

        CommandWaitsForTheHold(*form, command, heldText, made, 2, answers, outputs,
                               [&] { lock.release(); });
    }

    // A hold that begins right after the window looked at the logbook and found it free: the
    // reading tells it in one box and the lists stay unread. While the hold lasts each command
    // says so and makes nothing; after it the command reads the lists and does its work.
    void aHoldThatBeginsAfterTheLook_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("heldText");
        QTest::addColumn<QString>("made");
        const QString lists = clsBackupCopy::ListsNotLoadedText();
        const QString hours("\\b3(\\s+0){6}\\s+3\\b");
        QTest::newRow("Logbuch-Statistik, Kopieren")
            << "frmStatistikQsoAllgemein" << "btnCopy" << FiguresText()
            << "Anzahl Qso's gesamt :\\s+4\\s";
        QTest::newRow("Qso pro Stunde und Tag, Exportieren")
            << "frmStatistikZeiten" << "btnExport" << lists << hours;
        QTest::newRow("Qso pro Stunde und Tag, Strg+C")
            << "frmStatistikZeiten" << "Strg+C" << lists << hours;
        QTest::newRow("Qso-Statistiken, Diagramm kopieren")
            << "frmStatistikQso" << "btnCopyDiagramm" << lists << "<Bild>";
    }
    void aHoldThatBeginsAfterTheLook()
    {
        QFETCH(QString, window);
        QFETCH(QString, command);
        QFETCH(QString, heldText);
        QFETCH(QString, made);
        ScriptedResponder answers;
        Outputs outputs;
        HoldAfterTheLook hold(m_db->path());
        answers.queue(Vb::OK);
        const std::unique_ptr<QDialog> form = Open(window);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(hold.held());
        const QStringList opening = TakeTexts(answers);
        QCOMPARE(opening.size(), 1);
        QVERIFY2(opening.first().contains("von einem anderen Programm verwendet"),
                 qPrintable(opening.first()));

        CommandWaitsForTheHold(*form, command, heldText, made, 1, answers, outputs,
                               [&] { hold.release(); });
        if (QTest::currentTestFailed())
            return;
        if (window == "frmStatistikQso")
            QCOMPARE(form->findChild<QLabel *>("lblQsoSumme")->text(), QString("3"));
    }

    // Closing a window whose period list could not be read forgets no period the user chose
    // before: the next opening chooses it again. Also when the hold began after the look.
    void theRememberedPeriodOutlastsAHold_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("afterTheLook");
        QTest::newRow("Qso pro Stunde und Tag") << "frmStatistikZeiten" << false;
        QTest::newRow("Qso-Statistiken") << "frmStatistikQso" << false;
        QTest::newRow("Qso pro Stunde und Tag, nach dem Blick") << "frmStatistikZeiten" << true;
        QTest::newRow("Qso-Statistiken, nach dem Blick") << "frmStatistikQso" << true;
    }
    void theRememberedPeriodOutlastsAHold()
    {
        QFETCH(QString, window);
        QFETCH(bool, afterTheLook);
        ScriptedResponder answers;
        {
            HoldAfterTheLook later(m_db->path());
            std::unique_ptr<OtherProgramsLock> now;
            if (!afterTheLook) {
                now = std::make_unique<OtherProgramsLock>(m_db->path());
                QVERIFY(now->held());
            }
            answers.queue(Vb::OK);
            const std::unique_ptr<QDialog> form = Open(window);
            QCOMPARE(later.held(), afterTheLook);
            const QStringList texts = TakeTexts(answers);
            QCOMPARE(texts.size(), 1);
            if (!afterTheLook)
                QCOMPARE(texts.first(), clsBackupCopy::ListsNotLoadedText());
            form->reject();
        }
        QCOMPARE(GetSetting("Parameter\\Zeitraum", window, "nichts"), QString("Jahr 2000"));
        const std::unique_ptr<QDialog> again = Open(window);
        QCOMPARE(again->findChild<QComboBox *>("cbZeitraum")->currentText(), QString("Jahr 2000"));
        QCOMPARE(answers.boxes().size(), 0);
    }
};

MURVEX_TEST(tst_StatistikHeldLogbook)
#include "tst_StatistikHeldLogbook.moc"
