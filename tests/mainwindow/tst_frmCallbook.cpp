#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "mainwindow/frmCallbook.h"
#include "platform/db/DbEngine.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The callbook: lookups, the manager chain, and a logbook that cannot be written or opened.
class tst_frmCallbook : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;

    static QString Text(frmCallbook &window, const char *name)
    {
        if (auto *line = window.findChild<QLineEdit *>(name))
            return line->text();
        return window.findChild<QPlainTextEdit *>(name)->toPlainText();
    }
    static QPushButton *Button(frmCallbook &window, const char *name)
    {
        return window.findChild<QPushButton *>(name);
    }
    // Shows the window active, so that focus changes reach it.
    static void Show(frmCallbook &window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Types a call into txtCall and clicks "?" (which takes the focus from the field first).
    static void LookUp(frmCallbook &window, const QString &call)
    {
        auto *field = window.findChild<QLineEdit *>("txtCall");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, call);
        Button(window, "btnSearch")->setFocus();
        QTest::mouseClick(Button(window, "btnSearch"), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>();
        m_db->insert("tblCallbook", {{"Callsign", "DL1ABC"}, {"QslVia", "DK5XY"},
                                     {"Name", "Hans Muster"}, {"Adresse", "Weg 1\r\n12345 Ort"},
                                     {"eMail", "hans@example.org"}, {"Notizen", "nur SSB"}});
        m_db->insert("tblCallbook", {{"Callsign", "DK5XY"}, {"QslVia", "DK5XY"},
                                     {"Name", "Manager"}});
        m_db->insert("tblCallbook", {{"Callsign", "DF0XX"}, {"Name", "Ohne Manager"}});
        m_db->insert("tblCallbook", {{"Callsign", "DA1YY"}, {"QslVia", "ZZ9ZZ"}});
        m_db->insert("tblCallbook", {{"Callsign", "DL2ABC/p"}, {"Name", "Portabel"}});
        Settings().LoadOptionen();
        m_db->usePathDB();
    }
    void cleanup()
    {
        DBEngine::SetWriteProtectedProbe(nullptr);
        m_db.reset();
    }

    void entryIsFoundAndTheManagerChainFollowed()
    {
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        QCOMPARE(window.windowTitle(), QString("Callbook"));
        QCOMPARE(HelpContextID(&window), 210);
        QVERIFY(!Button(window, "btnLoadQslVia")->isEnabled());
        LookUp(window, "dl1abc");
        QCOMPARE(Text(window, "txtCall"), QString("DL1ABC"));
        QCOMPARE(Text(window, "txtQslVia"), QString("DK5XY"));
        QCOMPARE(Text(window, "txtName"), QString("Hans Muster"));
        QCOMPARE(Text(window, "txtAdresse"), QString("Weg 1\n12345 Ort"));
        QCOMPARE(Text(window, "txtEMail"), QString("hans@example.org"));
        QCOMPARE(Text(window, "txtNotizen"), QString("nur SSB"));
        QVERIFY(Button(window, "btnLoadQslVia")->isEnabled());

        // "!" shows the manager, whose manager is the manager himself.
        QTest::mouseClick(Button(window, "btnLoadQslVia"), Qt::LeftButton);
        QCOMPARE(Text(window, "txtCall"), QString("DK5XY"));
        QCOMPARE(Text(window, "txtName"), QString("Manager"));
        QCOMPARE(Text(window, "txtEMail"), QString());
        QCOMPARE(Text(window, "txtAdresse"), QString());
        QVERIFY(Button(window, "btnLoadQslVia")->isEnabled());
        QVERIFY(answers.boxes().isEmpty());
    }

    // The starter logbook's callbook speaks German like every other text of the program.
    void starterEntriesAreGerman()
    {
        FixtureDb starter(FixtureDb::WithSeed);
        starter.usePathDB();
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        LookUp(window, "DL0XQA");
        QCOMPARE(Text(window, "txtName"), QString("Anna Beispiel"));
        QCOMPARE(Text(window, "txtNotizen"), QString("Beispieleintrag"));
        QVERIFY(answers.boxes().isEmpty());
    }

    void managerWithoutEntryDisablesTheChain_data()
    {
        QTest::addColumn<QString>("call");
        QTest::newRow("no manager") << "DF0XX";
        QTest::newRow("manager without an entry") << "DA1YY";
    }
    void managerWithoutEntryDisablesTheChain()
    {
        QFETCH(QString, call);
        frmCallbook window;
        Show(window);
        LookUp(window, "DL1ABC");
        QVERIFY(Button(window, "btnLoadQslVia")->isEnabled());
        LookUp(window, call);
        QCOMPARE(Text(window, "txtCall"), call);
        QVERIFY(!Button(window, "btnLoadQslVia")->isEnabled());
    }

    void callWithSuffixIsLookedUpAsWritten()
    {
        frmCallbook window;
        Show(window);
        LookUp(window, " dl2abc/P ");
        QCOMPARE(Text(window, "txtName"), QString("Portabel"));
        QCOMPARE(Text(window, "txtCall"), QString("DL2ABC/p"));
    }

    void callWithoutEntryKeepsTheFields()
    {
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        LookUp(window, "DL1ABC");
        answers.queue(Vb::OK);
        LookUp(window, "xx1xx");
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text, QString("Keinen Callbook-Eintrag gefunden !!!"));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Exclamation));
        QCOMPARE(Text(window, "txtCall"), QString("XX1XX"));
        QCOMPARE(Text(window, "txtName"), QString("Hans Muster"));
        QCOMPARE(Text(window, "txtQslVia"), QString("DK5XY"));
        QVERIFY(Button(window, "btnLoadQslVia")->isEnabled());
    }

    void enterStartsNoLookupAndEscCloses()
    {
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        auto *field = window.findChild<QLineEdit *>("txtCall");
        field->setFocus();
        QTest::keyClicks(field, "DL1ABC");
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(window.isVisible());
        QCOMPARE(Text(window, "txtName"), QString());
        QVERIFY(answers.boxes().isEmpty());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void writeProtectedLogbookIsStillRead()
    {
        DBEngine::SetWriteProtectedProbe([this](const QString &path) { return path == m_db->path(); });
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        LookUp(window, "DL1ABC");
        QCOMPARE(Text(window, "txtName"), QString("Hans Muster"));
        QVERIFY(answers.boxes().isEmpty());
    }

    void unopenableLogbookShowsTheErrorBox()
    {
        ScriptedResponder answers;
        frmCallbook window;
        Show(window);
        LookUp(window, "DL1ABC");
        QVERIFY(Button(window, "btnLoadQslVia")->isEnabled());
        // A path below a regular file cannot be opened, also for root.
        Settings().setRunPathDB(m_db->path() + "/Murvex.mdb");
        answers.queue(Vb::OK);
        LookUp(window, "DK5XY");
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(answers.boxes()[0].text.contains(", "));
        QCOMPARE(Text(window, "txtName"), QString("Hans Muster"));
        QVERIFY(!Button(window, "btnLoadQslVia")->isEnabled());
    }
};
MURVEX_TEST(tst_frmCallbook)
#include "tst_frmCallbook.moc"
