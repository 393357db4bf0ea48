#include "FixtureDb.h"
#include "HotJournal.h"
#include "OtherProgramsLock.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "platform/db/Db.h"
#include "platform/db/detail/Connection.h"
#include "platform/files/HoldWait.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"

#include <QFile>
#include <QTest>
#include <optional>
#include <sqlite3.h>

// What the layer must survive: a schema change under an open recordset, a write of an earlier
// run that was cut off, another program's hold on the file, and odd values in the dialect's
// functions.

class tst_DatabaseRobustness : public QObject {
    Q_OBJECT

    // The row's "expression" read through a query gives the row's "expected" text.
    static void ExpressionGivesText()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        FixtureDb fx;
        fx.insertQso();
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT " + expression + " AS X FROM tblLogbuch");
        QCOMPARE(rs.Fields("X").Value().toStringOrEmpty(), expected);
    }

private slots:
    void cleanup()
    {
        DBEngine::SetWriteProtectedProbe(nullptr);
        DBEngine::SetBusyTimeout(5000);
    }

    // A table recordset keeps using its table's description after a field was appended to
    // the table through the same database.
    void recordsetOutlivesSchemaChangeOfItsTable()
    {
        FixtureDb fx;
        fx.insertQso({{"CallRuft", "DL1AAA"}});
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        QCOMPARE(rs.RecordCount(), 1L);
        db.AppendField("tblLogbuch", Database::CreateField("Neu", dbText, 10));
        rs.AddNew();
        const qint64 id = rs.Fields("IndexLogbuch").toLongLong();
        rs.Fields("CallRuft") = "DL2BBB";
        rs.Update();
        rs.MoveFirst();
        QCOMPARE(rs.Fields("CallRuft").toString(), QString("DL1AAA"));
        QCOMPARE(fx.scalar("SELECT CallRuft FROM tblLogbuch WHERE IndexLogbuch = " + QString::number(id))
                     .toString(),
                 QString("DL2BBB"));
        // A recordset opened afterwards sees the new field.
        Recordset again = db.OpenRecordset("tblLogbuch", dbOpenTable);
        QVERIFY(again.HasField("Neu"));
        QVERIFY(!rs.HasField("Neu"));
    }

    // A statement that a caller holds stays valid when the connection drops its caches.
    void heldStatementOutlivesCacheReset()
    {
        FixtureDb fx;
        fx.insertQso({{"CallRuft", "DL1AAA"}});
        fx.insertQso({{"CallRuft", "DL2BBB"}});
        dbdetail::Connection conn(
            dbdetail::OpenSqlite(fx.path(), SQLITE_OPEN_READWRITE, 1000), fx.path(), false);
        dbdetail::Stmt held = conn.prepare("SELECT CallRuft FROM tblLogbuch ORDER BY CallRuft");
        QVERIFY(held.step());
        conn.exec("CREATE INDEX tblLogbuch_x ON tblLogbuch (CallRuft)");
        conn.schemaChanged();
        // The same text prepared while the first is held: a statement of its own.
        dbdetail::Stmt second = conn.prepare("SELECT CallRuft FROM tblLogbuch ORDER BY CallRuft");
        QVERIFY(second.get() != held.get());
        QVERIFY(second.step());
        QVERIFY(held.step());
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(held, 0))),
                 QString("DL2BBB"));
        QVERIFY(!held.step());
    }

    // A write of an earlier run that was cut off leaves its rollback journal beside the file.
    // A read-only open rolls it back first (the file can be written) and reads the rows as
    // they were committed.
    void readOnlyOpenBesideInterruptedWrite()
    {
        FixtureDb fx;
        HotJournal::AddCommittedRows(fx.path(), 2000);
        QVERIFY(HotJournal::LeaveBesideFile(fx.path()));
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset(
            "SELECT Count(*) AS N FROM tblLogbuch WHERE Bemerkung1 = 'committed'");
        QCOMPARE(rs.Fields("N").toLongLong(), 2000LL);
        QVERIFY(!HotJournal::Present(fx.path()));
    }

    // A file that really cannot be written cannot be rolled back: the open says why and
    // leaves the file and its journal as they are.
    void writeProtectedFileBesideInterruptedWrite()
    {
        FixtureDb fx;
        HotJournal::AddCommittedRows(fx.path(), 2000);
        QVERIFY(HotJournal::LeaveBesideFile(fx.path()));
        DBEngine::SetWriteProtectedProbe([&](const QString &p) { return p == fx.path(); });
        try {
            OpenDatabase(fx.path(), false, true);
            QFAIL("opened");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), int(DbError::InterruptedWrite));
            QVERIFY2(error.description().contains("unterbrochen")
                         && error.description().contains("schreibgeschützt"),
                     qPrintable(error.description()));
        }
        QVERIFY(HotJournal::Present(fx.path()));
        DBEngine::SetWriteProtectedProbe(nullptr);
        QCOMPARE(HotJournal::CommittedRows(fx.path()), 2000L);
    }

    // Only a hold that keeps readers out counts as the file being in use by another program;
    // a writer that lets others read, or a file that fails for another reason, does not.
    void inUseByAnotherProgram_data()
    {
        QTest::addColumn<int>("hold");   // -1 none, else OtherProgramsLock::Kind
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("begin exclusive") << int(OtherProgramsLock::Exclusive) << false << true;
        QTest::newRow("begin immediate") << int(OtherProgramsLock::Immediate) << false << false;
        QTest::newRow("no hold") << -1 << false << false;
        QTest::newRow("no file") << -1 << true << false;
    }
    void inUseByAnotherProgram()
    {
        QFETCH(int, hold);
        QFETCH(bool, missing);
        QFETCH(bool, inUse);
        DBEngine::SetBusyTimeout(100);
        FixtureDb fx;
        const QString path = missing ? fx.folder() + "fehlt.mdb" : fx.path();
        std::optional<OtherProgramsLock> lock;
        if (hold >= 0) {
            lock.emplace(path, OtherProgramsLock::Kind(hold));
            QVERIFY(lock->held());
        }
        QCOMPARE(DBEngine::InUseByAnotherProgram(path), inUse);
    }

    // A hold is told by the first box of the action that shows it, wherever the failure came
    // from: after a wait that ran out without a box, after none at all (SQLite answers a write
    // at once where waiting could only deadlock). Later failures of the same hold in the action
    // show no box; another file's hold, or the next action ("Wiederholen"), gets its own.
    void heldFileGetsOneBoxPerAction()
    {
        DBEngine::SetBusyTimeout(100);
        FixtureDb fx;
        FixtureDb other;
        const auto failure = [](const QString &path) -> MurvexError {
            try {
                Database db = OpenDatabase(path, false, false);
                db.Execute("DELETE FROM tblMerkzettel");
            } catch (const MurvexError &error) {
                return error;
            }
            return MurvexError(0, "no failure");
        };
        // A write on a connection that reads: SQLite gives up at once, without a wait.
        const auto failureWithoutWait = [](const QString &path) -> MurvexError {
            dbdetail::Connection conn(dbdetail::OpenSqlite(path, SQLITE_OPEN_READWRITE, 100),
                                      path, false);
            conn.exec("BEGIN");
            dbdetail::Stmt read = conn.prepare("SELECT count(*) FROM tblLogbuch");
            read.step();
            try {
                conn.exec("DELETE FROM tblMerkzettel");
            } catch (const MurvexError &error) {
                return error;
            }
            return MurvexError(0, "no failure");
        };
        int pauses = 0;
        HoldWait::SetPauseCall([&](std::chrono::milliseconds pause) {
            ++pauses;
            QTest::qSleep(int(pause.count()));
        });
        QList<MsgBoxCall> boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            return int(Vb::OK);
        });
        // The boxes the error box shows for a failure; -1 for another error than a hold.
        const auto boxesFor = [&](const MurvexError &error) -> qsizetype {
            if (error.number() != DbError::CouldNotUpdateLocked)
                return -1;
            const qsizetype before = boxes.size();
            ShowErrorBox(error, "Test");
            return boxes.size() - before;
        };

        OtherProgramsLock lock(fx.path(), OtherProgramsLock::Immediate);
        OtherProgramsLock otherLock(other.path(), OtherProgramsLock::Read);
        QVERIFY(lock.held() && otherLock.held());

        // Nobody shows the first failure: its wait ran out untold.
        failure(fx.path());
        QVERIFY(pauses > 0);
        const int waited = pauses;
        // The next one comes at once, and it is the one the user sees.
        QCOMPARE(boxesFor(failure(fx.path())), 1);
        QCOMPARE(pauses, waited);
        QCOMPARE(boxesFor(failure(fx.path())), 0);
        QCOMPARE(boxesFor(failureWithoutWait(fx.path())), 0);
        // Another file's hold is another cause.
        QCOMPARE(boxesFor(failure(other.path())), 1);
        // "Wiederholen": a new wait, and its failure is told again.
        HoldWait::ForgetTimeouts();
        const int pausesBefore = pauses;
        const MurvexError again = failureWithoutWait(fx.path());
        QCOMPARE(pauses, pausesBefore);
        QCOMPARE(boxesFor(again), 1);
        QCOMPARE(boxes.size(), 3);
        for (const MsgBoxCall &box : boxes)
            QVERIFY2(box.text.contains("wird gerade von einem anderen Programm verwendet"),
                     qPrintable(box.text));
        TestEnvironment::ResetSeams();
    }

    // Odd values in the dialect's functions give a plain result, never undefined behaviour.
    void functionsTakeOddValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("day with many digits")
            << "Format('99999999999.01.2000','yyyy')" << "99999999999.01.2000";
        QTest::newRow("month with many digits")
            << "Format('01.99999999999.2000','yyyy')" << "01.99999999999.2000";
        QTest::newRow("hour with many digits") << "Format('99999999999:00','hh')" << "99999999999:00";
        QTest::newRow("InStr from the smallest start") << "InStr(-2147483648, 'abc', 'b')" << "2";
        QTest::newRow("InStr from a huge start") << "InStr(9223372036854775807, 'abc', 'b')" << "0";
        QTest::newRow("Mid from a huge start") << "Mid('abc', 9223372036854775807, 2)" << "";
        QTest::newRow("Left of a huge length") << "Left('abc', 9223372036854775807)" << "abc";
    }
    void functionsTakeOddValues() { ExpressionGivesText(); }

    // Format's numbers and date parts as the engine writes them: whole numbers padded to the
    // pattern's zeros (from digits or a number, anything else as before), weeks that begin
    // on Sunday with week 1 holding 1 January, the day of the year, names.
    void formatGivesTheEnginesText_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("digits padded") << "Format('5','00')" << "05";
        QTest::newRow("number padded") << "Format(7,'000')" << "007";
        QTest::newRow("zero without zeros") << "Format(0,'#')" << "";
        QTest::newRow("zero with zeros") << "Format('0','00')" << "00";
        QTest::newRow("more digits than zeros") << "Format('123','#0')" << "123";
        QTest::newRow("sixteen digits") << "Format('1234567890123456','0')" << "1234567890123456";
        QTest::newRow("digits after a blank") << "Format(' 5','00')" << "05";
        QTest::newRow("negative") << "Format('-3','00')" << "-03";
        QTest::newRow("decimal comma") << "Format('2,5','0.0')" << "2,5";
        QTest::newRow("no number") << "Format('12a','00')" << "12a";
        QTest::newRow("empty text") << "Format('','00')" << "";
        QTest::newRow("week of 1 January") << "Format('2021-01-01','ww')" << "1";
        QTest::newRow("week from the first Sunday") << "Format('2021-01-03','ww')" << "2";
        QTest::newRow("week 53") << "Format('2020-12-31','ww')" << "53";
        QTest::newRow("week padded") << "Format(Format('2020-02-01','ww'),'00')" << "05";
        QTest::newRow("weekday Sunday") << "Format('2021-01-03','w')" << "1";
        QTest::newRow("weekday Saturday") << "Format('02.01.2021','w')" << "7";
        QTest::newRow("day of the year") << "Format('2020-12-31','y')" << "366";
        QTest::newRow("names") << "Format('2021-03-15 08:05:09','dddd, d. mmm yy hh:nn:ss')"
                               << QString::fromUtf8("Montag, 15. Mär 21 08:05:09");
        QTest::newRow("time alone") << "Format('7:05','yyyy q hh:nn')" << "1899 4 07:05";
    }
    void formatGivesTheEnginesText() { ExpressionGivesText(); }

    // Pivot values of both kinds: the numbers first in numeric order, then the texts.
    void crosstabOrdersMixedPivotValues()
    {
        FixtureDb fx;
        fx.exec("CREATE TABLE tblMix (Gruppe TEXT, Wert);"
                "INSERT INTO tblMix VALUES ('g', 10), ('g', 'b'), ('g', 9), ('g', 'A'), "
                "('g', 100), ('g', 2.5), ('g', '10x'), ('g', -1), ('g', 'Zeta'), ('g', 'alpha'), "
                "('g', 1e3), ('g', 'B2'), ('g', 7), ('g', '7a'), ('g', 0), ('g', 'a0'), "
                "('g', 55), ('g', 'c'), ('g', 3), ('g', 'd');");
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset(
            "TRANSFORM Count(*) AS N SELECT Gruppe FROM tblMix GROUP BY Gruppe PIVOT Wert");
        QCOMPARE(rs.FieldNames().mid(1),
                 QStringList({"-1", "0", "2,5", "3", "7", "9", "10", "55", "100", "1000", "10x",
                              "7a", "A", "a0", "alpha", "b", "B2", "c", "d", "Zeta"}));
    }
};
MURVEX_TEST(tst_DatabaseRobustness)
#include "tst_DatabaseRobustness.moc"
