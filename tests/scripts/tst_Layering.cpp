#include "TestRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The check of the includes (tools/layering/check-includes) over a small tree of its own: one
// file with one include, and whether the check lets it stand. The real tree is checked by the
// CTest "layering"; this shows that the check would catch each kind of include it forbids.
class tst_Layering : public QObject {
    Q_OBJECT

    static void Write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void includeAgainstThePlan_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("allowed");

        // The floors.
        QTest::newRow("a floor above") << "logbook/A.cpp" << "\"mainwindow/frmMain.h\"" << false;
        QTest::newRow("a floor beside") << "dok/A.cpp" << "\"awards/B.h\"" << false;
        QTest::newRow("a floor below") << "mainwindow/A.cpp" << "\"logbook/B.h\"" << true;
        QTest::newRow("from tests") << "logbook/A.cpp" << "\"tests/support/X.h\"" << false;
        // The rooms of platform/ that use no widget.
        QTest::newRow("files uses widgets/") << "platform/files/A.cpp"
                                             << "\"platform/widgets/MsgBox.h\"" << false;
        QTest::newRow("desktop uses widgets/") << "platform/desktop/A.cpp"
                                               << "\"platform/widgets/Help.h\"" << false;
        QTest::newRow("desktop uses a Qt widget") << "platform/desktop/A.cpp" << "<QDialog>"
                                                  << false;
        QTest::newRow("files uses desktop/") << "platform/files/A.cpp"
                                             << "\"platform/desktop/Shell.h\"" << true;
        QTest::newRow("pages uses widgets/") << "platform/pages/A.cpp"
                                             << "\"platform/widgets/FormBuilder.h\"" << false;
        QTest::newRow("files uses a Qt widget") << "platform/files/A.cpp" << "<QWidget>" << false;
        QTest::newRow("db detail uses a Qt widget") << "platform/db/detail/A.cpp"
                                                    << "<QtWidgets/QLabel>" << false;
        QTest::newRow("pages uses Qt's printer") << "platform/pages/A.cpp" << "<QPrinter>" << true;
        QTest::newRow("files uses Qt's core") << "platform/files/A.cpp" << "<QFile>" << true;
        QTest::newRow("db uses files/") << "platform/db/A.cpp" << "\"platform/files/FileOps.h\""
                                        << true;
        QTest::newRow("core uses files/") << "platform/core/A.cpp"
                                          << "\"platform/files/OsError.h\"" << false;
        // Paths beside the file, as the compiler reads them.
        QTest::newRow("files uses widgets/ by a relative path")
            << "platform/files/A.cpp" << "\"../widgets/MsgBox.h\"" << false;
        QTest::newRow("core uses files/ by a relative path")
            << "platform/core/A.cpp" << "\"../files/OsError.h\"" << false;
        QTest::newRow("widgets uses db/ by a relative path")
            << "platform/widgets/A.cpp" << "\"../db/Db.h\"" << true;
        // Every spelling of a path is judged as the file it names.
        QTest::newRow("files uses widgets/ by a doubled slash")
            << "platform/files/A.cpp" << "\"platform//widgets/MsgBox.h\"" << false;
        QTest::newRow("files uses widgets/ through a dot")
            << "platform/files/A.cpp" << "\"platform/./widgets/MsgBox.h\"" << false;
        QTest::newRow("files uses widgets/ through db/..")
            << "platform/files/A.cpp" << "\"platform/db/../widgets/MsgBox.h\"" << false;
        QTest::newRow("core uses files/ by a doubled slash")
            << "platform/core/A.cpp" << "\"platform//files/OsError.h\"" << false;
        QTest::newRow("logbook into db/detail by a doubled slash")
            << "logbook/A.cpp" << "\"platform//db/detail/Sqlite.h\"" << false;
        QTest::newRow("desktop uses a Qt widget through a dot") << "platform/desktop/A.cpp"
                                                                << "<./QWidget>" << false;
        QTest::newRow("widgets uses db/ by a doubled slash")
            << "platform/widgets/A.cpp" << "\"platform//db/Db.h\"" << true;
        // Qt's lower-case headers name the same classes.
        QTest::newRow("files uses Qt's qmessagebox.h") << "platform/files/A.cpp"
                                                       << "<qmessagebox.h>" << false;
        QTest::newRow("desktop uses Qt's qwidget.h") << "platform/desktop/A.cpp" << "<qwidget.h>"
                                                     << false;
        QTest::newRow("files uses Qt's qfile.h") << "platform/files/A.cpp" << "<qfile.h>" << true;
        QTest::newRow("files uses Qt's qaction.h of the GUI module")
            << "platform/files/A.cpp" << "<qaction.h>" << true;
        // Every file of platform/ stands in a room.
        QTest::newRow("a file directly in platform/") << "platform/A.cpp" << "<QString>" << false;
        QTest::newRow("a folder of platform/ that is no room") << "platform/misc/A.cpp"
                                                              << "<QString>" << false;
        // The engine's inside.
        QTest::newRow("widgets into db/detail") << "platform/widgets/A.cpp"
                                                << "\"platform/db/detail/Sqlite.h\"" << false;
        QTest::newRow("logbook into db/detail") << "logbook/A.cpp"
                                                << "\"platform/db/detail/Sqlite.h\"" << false;
        QTest::newRow("db into db/detail") << "platform/db/A.cpp"
                                           << "\"platform/db/detail/Sqlite.h\"" << true;
        QTest::newRow("widgets uses db/") << "platform/widgets/A.cpp"
                                          << "\"platform/db/Db.h\"" << true;
    }
    void includeAgainstThePlan()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(bool, allowed);

        QTemporaryDir tree;
        Write(tree.filePath("CMakeLists.txt"),
              "set(MURVEX_FOLDERS platform startup logbook mainwindow dok awards)\n");
        Write(tree.filePath(file), "#include " + include.toUtf8() + "\n");

        QProcess check;
        check.start("bash", {QStringLiteral(MURVEX_SOURCE_DIR) + "/tools/layering/check-includes",
                             tree.path()});
        QVERIFY(check.waitForFinished(30000));
        const QString said = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode() == 0, allowed);
        if (!allowed)
            QVERIFY2(said.startsWith(file + ":1: "), qPrintable(said));
    }
};

MURVEX_TEST(tst_Layering)
#include "tst_Layering.moc"
