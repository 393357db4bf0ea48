#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/desktop/Shell.h"
#include "platform/files/AppPath.h"
#include "platform/widgets/CommonDialog.h"
#include "startup/clsOptionen.h"
#include "startup/modBrowseForFolder.h"
#include "startup/modCharChange.h"
#include "startup/modFiles.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"
#include "startup/modSQLDateTime.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

class tst_FileRoutines : public QObject {
    Q_OBJECT

    QList<ShellCall> m_calls;
    bool m_shellSucceeds = true;

    void recordShell()
    {
        m_calls.clear();
        m_shellSucceeds = true;
        SetShellHandler([this](const ShellCall &call) {
            m_calls << call;
            return m_shellSucceeds;
        });
    }

    static void touch(const QString &path)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void init()
    {
        recordShell();
        Settings().setOpenAfterExport(true);
        Settings().setPathEditor("/usr/bin/editor");
        Settings().setPathCSV("/usr/bin/calc");
        Settings().setPathBrowser("");
        Settings().setSelectData(true);
    }

    void fileExists()
    {
        const QString folder = AppPath();
        touch(folder + "Murvex.mdb");
        touch(folder + ".hidden.mdb");
        QVERIFY(FileExists(folder + "Murvex.mdb"));
        QVERIFY(!FileExists(""));
        QVERIFY(!FileExists(folder));
        QVERIFY(!FileExists(folder + "nothing.mdb"));
        QVERIFY(!FileExists(folder + ".hidden.mdb"));
        QVERIFY(!FileExists(folder + "Murvex.mdb/inside"));
    }

    void pathParts_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("full name") << "/home/log/Murvex.mdb" << "/home/log" << "Murvex.mdb";
        QTest::newRow("root") << "/Murvex.mdb" << "" << "Murvex.mdb";
        QTest::newRow("no slash") << "Murvex.mdb" << "" << "Murvex.mdb";
        QTest::newRow("ends with slash") << "/home/log/" << "/home/log" << "";
        QTest::newRow("blanks only") << "   " << "" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("blanks kept") << " /a b/c d " << " /a b" << "c d ";
    }
    void pathParts()
    {
        QFETCH(QString, fullName);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(GetPath(fullName), path);
        QCOMPARE(GetFileName(fullName), name);
    }

    void comboIndex()
    {
        QComboBox box;
        QCOMPARE(GetComboIndex(&box, 3), 0);
        box.addItem("a", 5);
        box.addItem("b", 3);
        box.addItem("c", 7);
        box.addItem("d", 3);
        QCOMPARE(GetComboIndex(&box, 7), 2);
        QCOMPARE(GetComboIndex(&box, 3), 3); // the later of two
        QCOMPARE(GetComboIndex(&box, 99), 0);

        // An entry without item data carries the id 0, as every entry of a box filled
        // with texts only: the id 0 then finds the last entry.
        QComboBox texts;
        texts.addItem("7 MHz");
        texts.addItem("14 MHz");
        texts.addItem("21 MHz");
        QCOMPARE(GetComboIndex(&texts, 0), 2);
        QCOMPARE(GetComboIndex(&texts, 1), 0);
    }

    void charChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("all occurrences") << "1999/1999" << "1999" << "2000" << "2000/2000";
        QTest::newRow("replacement holds search") << "99" << "99" << "1999" << "1999";
        QTest::newRow("no overlap") << "aaa" << "aa" << "b" << "ba";
        QTest::newRow("case counts") << "Abc abc" << "abc" << "x" << "Abc x";
        QTest::newRow("empty search") << "2.07" << "" << "x" << "2.07";
        QTest::newRow("remove points") << "2.07" << "." << "" << "207";
    }
    void charChange()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(CharChange(text, search, replacement), result);
    }

    void charChangeOfNull()
    {
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        QCOMPARE(CharChange(QVariant(), "a", "b"), QString());
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].icon(), 0);
    }

    void sqlLiterals_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("date") << QVariant(QDate(1999, 12, 31)) << "#12/31/1999#" << "";
        QTest::newRow("3 July") << QVariant(QDate(2000, 7, 3)) << "#07/03/2000#" << "";
        QTest::newRow("time") << QVariant(QTime(14, 5, 9)) << "" << "#14:05:09#";
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0, 1)))
                                       << "#01/02/2024#" << "#00:00:01#";
        QTest::newRow("text date") << QVariant("24.03.2023") << "#03/24/2023#" << "";
        QTest::newRow("text time") << QVariant("23:59:58") << "" << "#23:59:58#";
        QTest::newRow("no date") << QVariant("morgen") << "" << "";
        QTest::newRow("null") << QVariant() << "" << "";
    }
    void sqlLiterals()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QCOMPARE(SQLDate(value), date);
        QCOMPARE(SQLTime(value), time);
    }

    void openExportFile_data()
    {
        QTest::addColumn<bool>("openAfterExport");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("call"); // "start:<program>", "open", or "" for nothing
        QTest::newRow("text") << true << "1" << "start:/usr/bin/editor";
        QTest::newRow("csv") << true << "5" << "start:/usr/bin/calc";
        QTest::newRow("html, no browser set") << true << "2" << "open";
        QTest::newRow("printer") << true << "3" << "";
        QTest::newRow("preview") << true << "4" << "";
        QTest::newRow("switched off") << false << "1" << "";
        QTest::newRow("switched off, html") << false << "2" << "";
    }
    void openExportFile()
    {
        QFETCH(bool, openAfterExport);
        QFETCH(QString, type);
        QFETCH(QString, call);
        Settings().setOpenAfterExport(openAfterExport);
        const QString file = "/tmp/Liste mit Blanks; und rm -rf.txt";
        OpenExportFile(nullptr, type, file);
        if (call.isEmpty()) {
            QVERIFY(m_calls.isEmpty());
        } else if (call == "open") {
            QCOMPARE(m_calls.size(), 1);
            QCOMPARE(m_calls[0].kind, ShellCall::Open);
            QCOMPARE(m_calls[0].program, file);
        } else {
            // The file reaches the program as one argument, whatever it holds.
            QCOMPARE(m_calls.size(), 1);
            QCOMPARE(m_calls[0].kind, ShellCall::Start);
            QCOMPARE(m_calls[0].program, call.mid(6));
            QCOMPARE(m_calls[0].arguments, QStringList{file});
        }
    }

    void openExportFileFailure()
    {
        m_shellSucceeds = false;
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        OpenExportFile(nullptr, "1", "/tmp/x.txt");
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("Murvex - OpenExportFile"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
    }

    void cdPrograms()
    {
        Settings().setPathQrzDatabase(AppPath() + "qrz");
        Settings().setPathQslRoutes("");
        touch(AppPath() + "qrz");
        StartQrzDatabase();
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(m_calls[0].program, AppPath() + "qrz");
        QVERIFY(m_calls[0].arguments.isEmpty());

        ScriptedResponder responder;
        responder.queue(Vb::OK);
        responder.queue(Vb::OK);
        responder.queue(Vb::OK);
        StartQslRoutes();
        Settings().setPathQrzDatabase(AppPath() + "missing");
        StartQrzDatabase();
        QCOMPARE(m_calls.size(), 1);
        QCOMPARE(responder.boxes()[0].text, QString("CD Qsl-Routes nicht eingelegt !!!"));
        QCOMPARE(responder.boxes()[0].title, QString("Schwerwiegender Fehler !!!"));
        QCOMPARE(responder.boxes()[1].text, QString("CD QRZ! Ham Radio nicht eingelegt !!!"));

        Settings().setPathQrzDatabase(AppPath() + "qrz");
        m_shellSucceeds = false;
        StartQrzDatabase();
        QCOMPARE(responder.boxes()[2].title, QString("Schwerwiegender Fehler"));
        QCOMPARE(responder.boxes()[2].icon(), int(Vb::Critical));
    }

    void selData()
    {
        QLineEdit field("DL1ABC");
        Settings().setSelectData(true);
        SelData(&field);
        QCOMPARE(field.selectedText(), QString("DL1ABC"));
        field.deselect();
        Settings().setSelectData(false);
        SelData(&field);
        QVERIFY(!field.hasSelectedText());
        Settings().setSelectData(true);
        QWidget notAField;
        SelData(&notAField);
        SelData(nullptr);
    }

    void folderPicker()
    {
        QCOMPARE(StripNull(QString("/home/log") + QChar(0) + "rest"), QString("/home/log"));
        QCOMPARE(StripNull(QString(QChar(0)) + "rest"), QString());
        QString asked;
        SetCommonDialogHandler([&](const CommonDialogCall &call) -> std::optional<QString> {
            asked = call.title;
            return call.kind == CommonDialogCall::Folder ? std::optional<QString>("/home/export")
                                                         : std::nullopt;
        });
        QCOMPARE(BrowseForFolder(nullptr, "Export-Verzeichnis"), QString("/home/export"));
        QCOMPARE(asked, QString("Export-Verzeichnis"));
        SetCommonDialogHandler([](const CommonDialogCall &) { return std::nullopt; });
        QCOMPARE(BrowseForFolder(nullptr, "Export-Verzeichnis"), QString());
    }
};
MURVEX_TEST(tst_FileRoutines)
#include "tst_FileRoutines.moc"
