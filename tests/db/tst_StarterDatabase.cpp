#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/db/Db.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The build tool that makes the starter database next to the program.
class tst_StarterDatabase : public QObject {
    Q_OBJECT

    static QString Tool() { return QStringLiteral(MURVEX_BINARY_DIR "/tools/mkdb/murvex-mkdb"); }
    static int Run(const QString &target)
    {
        return QProcess::execute(Tool(), {target, FixtureDb::schemaFile(), FixtureDb::seedFile()});
    }

private slots:
    void init()
    {
        if (!QFileInfo::exists(Tool()))
            QSKIP("murvex-mkdb is not built");
    }

    void makesAStarterDatabaseTheProgramCanRead()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + "/Murvex.mdb";
        QCOMPARE(Run(target), 0);
        Database db = OpenDatabase(target, false, false);
        QCOMPARE(db.TableNames().size(), 17);
        Recordset rs = db.OpenRecordset("tblFrequenzen", dbOpenTable);
        rs.SetIndex("Frequenz");
        rs.Seek("=", "7 MHz");
        QVERIFY(!rs.NoMatch());
        QCOMPARE(db.OpenRecordset("SELECT * FROM tblBetriebsarten WHERE Betriebsart='SSB'").RecordCount(), 1L);
        QCOMPARE(db.OpenRecordset("SELECT * FROM tblZeitraum WHERE ZeitraumLang=' Alle Daten'").RecordCount(), 1L);
        QCOMPARE(db.OpenRecordset("SELECT * FROM tblDistrikte WHERE IndexDistrikt=22").RecordCount(), 1L);
        QVERIFY(db.OpenRecordset("SELECT * FROM tblLogbuch INNER JOIN tblEigeneCalls ON "
                                 "tblLogbuch.EigenesCall = tblEigeneCalls.IndexEigenesCall "
                                 "WHERE tblEigeneCalls.EigenesCall='DE0XQZ'").RecordCount() > 0);
        QVERIFY(!QFile::exists(target + ".new"));
    }

    void leavesAnExistingFileAlone()
    {
        QTemporaryDir dir;
        const QString target = dir.path() + "/Murvex.mdb";
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's logbook");
        file.close();
        QCOMPARE(Run(target), 0);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's logbook"));
    }
};
MURVEX_TEST(tst_StarterDatabase)
#include "tst_StarterDatabase.moc"
