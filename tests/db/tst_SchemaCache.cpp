#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/db/Db.h"
#include "platform/db/detail/Connection.h"

#include <QFile>
#include <QTest>
#include <sqlite3.h>

// Table descriptions and index columns are kept for the file and shared by its connections;
// what another connection changes in the schema is seen by the next open all the same.

namespace {
using dbdetail::Connection;

std::unique_ptr<Connection> Connect(const QString &path)
{
    return std::make_unique<Connection>(
        dbdetail::OpenSqlite(path, SQLITE_OPEN_READWRITE, 1000), path, false);
}

IndexDef IndexOn(const QString &name, const QString &field)
{
    IndexDef index = Database::CreateIndex(name);
    index.Fields = {field};
    return index;
}
}

class tst_SchemaCache : public QObject {
    Q_OBJECT
private slots:
    // A field or an index added between two opens, through another database object on the
    // file or through another program's connection, is there for the next open.
    void changeBetweenOpensIsSeen_data()
    {
        QTest::addColumn<bool>("index");
        QTest::addColumn<bool>("byOtherProgram");
        QTest::addColumn<bool>("wal");   // the file's header lags behind its log
        QTest::newRow("field, other database object") << false << false << false;
        QTest::newRow("field, other program") << false << true << false;
        QTest::newRow("index, other database object") << true << false << false;
        QTest::newRow("index, other program") << true << true << false;
        QTest::newRow("field, other program, WAL") << false << true << true;
        QTest::newRow("index, other program, WAL") << true << true << true;
    }
    void changeBetweenOpensIsSeen()
    {
        QFETCH(bool, index);
        QFETCH(bool, byOtherProgram);
        QFETCH(bool, wal);
        FixtureDb fx;
        if (wal)
            fx.exec("PRAGMA journal_mode = WAL");
        fx.insertQso({{"CallRuft", "DL1AAA"}, {"Bemerkung1", "b"}});
        fx.insertQso({{"CallRuft", "DL2BBB"}, {"Bemerkung1", "a"}});
        Database db = OpenDatabase(fx.path(), false, false);
        {
            Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
            QVERIFY(!rs.HasField("Neu"));
            QVERIFY_THROWS_EXCEPTION(MurvexError, rs.SetIndex("Bemerkung"));
        }
        Database other = OpenDatabase(fx.path(), false, false);
        QVERIFY(other.OpenRecordset("tblLogbuch", dbOpenTable).FieldCount() > 0);
        if (index && byOtherProgram)
            fx.exec("CREATE INDEX \"tblLogbuch.Bemerkung\" ON tblLogbuch (Bemerkung1)");
        else if (index)
            other.AppendIndex("tblLogbuch", IndexOn("Bemerkung", "Bemerkung1"));
        else if (byOtherProgram)
            fx.exec("ALTER TABLE tblLogbuch ADD COLUMN Neu VARCHAR(10) COLLATE NOCASE");
        else
            other.AppendField("tblLogbuch", Database::CreateField("Neu", dbText, 10));

        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        if (index) {
            rs.SetIndex("Bemerkung");
            rs.MoveFirst();
            QCOMPARE(rs.Fields("CallRuft").toString(), QString("DL2BBB"));
        } else {
            QVERIFY(rs.HasField("Neu"));
            rs.AddNew();
            rs.Fields("CallRuft") = "DL3CCC";
            rs.Fields("Neu") = "x";
            rs.Update();
            QCOMPARE(fx.count("tblLogbuch", "Neu = 'x'"), 1L);
            Recordset query = db.OpenRecordset("SELECT * FROM tblLogbuch WHERE Neu = 'X'");
            QCOMPARE(query.RecordCount(), 1L);   // compared case-blind as a text field is
        }
    }

    // Two connections to the file share one description until the schema changes; it is the
    // description a connection to a copy of the file makes for itself. A description that is
    // held stays as it was after the change.
    void connectionsShareTheFilesDescription()
    {
        FixtureDb fx;
        const auto first = Connect(fx.path());
        const auto second = Connect(fx.path());
        const auto held = first->findTable("tblLogbuch");
        QVERIFY(held);
        QCOMPARE(second->findTable("TBLLOGBUCH"), held);
        QCOMPARE(first->indexColumns("tblLogbuch", "PrimaryKey"), QStringList{"IndexLogbuch"});
        QVERIFY(second->indexColumns("tblLogbuch", "Keiner").isEmpty());
        QVERIFY(!second->findTable("tblKeine"));

        const QString copy = fx.folder() + "Kopie.mdb";
        QVERIFY(QFile::copy(fx.path(), copy));
        const auto fresh = Connect(copy)->findTable("tblLogbuch");
        QVERIFY(fresh && fresh != held);
        QCOMPARE(fresh->name, held->name);
        QCOMPARE(fresh->counterColumn, held->counterColumn);
        QCOMPARE(fresh->columns.size(), held->columns.size());
        for (size_t c = 0; c < held->columns.size(); ++c) {
            const dbdetail::ColumnInfo &a = fresh->columns[c], &b = held->columns[c];
            QCOMPARE(a.name, b.name);
            QCOMPARE(a.declType, b.declType);
            QVERIFY(a.kind == b.kind);
            QCOMPARE(a.counter, b.counter);
            QCOMPARE(a.notNull, b.notNull);
            QCOMPARE(a.nocase, b.nocase);
        }

        const size_t columns = held->columns.size();
        second->exec("ALTER TABLE tblLogbuch ADD COLUMN Neu INTEGER");
        const auto changed = first->findTable("tblLogbuch");
        QVERIFY(changed != held);
        QCOMPARE(changed->columns.size(), columns + 1);
        QCOMPARE(held->columns.size(), columns);
        QCOMPARE(second->findTable("tblLogbuch"), changed);
        second->exec("CREATE INDEX \"tblLogbuch.PrimaryKey2\" ON tblLogbuch (Neu, IndexLogbuch)");
        QCOMPARE(first->indexColumns("tblLogbuch", "primarykey2"),
                 (QStringList{"Neu", "IndexLogbuch"}));
    }

    // A change made in a transaction that is rolled back leaves no trace in what is known of
    // the file, also when another change then gives the schema the same version number.
    void rolledBackChangeIsForgotten()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, false);
        QVERIFY(!db.OpenRecordset("tblLogbuch", dbOpenTable).HasField("Neu"));
        db.BeginTrans();
        db.AppendField("tblLogbuch", Database::CreateField("Neu", dbText, 10));
        {
            // Others do not see it meanwhile.
            Database reader = OpenDatabase(fx.path(), false, true);
            QVERIFY(!reader.OpenRecordset("tblLogbuch", dbOpenTable).HasField("Neu"));
        }
        QVERIFY(db.OpenRecordset("tblLogbuch", dbOpenTable).HasField("Neu"));
        db.Rollback();

        fx.exec("ALTER TABLE tblLogbuch ADD COLUMN Andere INTEGER");
        Database later = OpenDatabase(fx.path(), false, true);
        Recordset rs = later.OpenRecordset("tblLogbuch", dbOpenTable);
        QVERIFY(rs.HasField("Andere"));
        QVERIFY(!rs.HasField("Neu"));
        QVERIFY(!db.OpenRecordset("tblLogbuch", dbOpenTable).HasField("Neu"));
    }
};

MURVEX_TEST(tst_SchemaCache)
#include "tst_SchemaCache.moc"
