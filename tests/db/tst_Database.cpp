#include "EngineErrors.h"
#include "FixtureDb.h"
#include "FullDisk.h"
#include "OtherProgramsLock.h"
#include "TestRunner.h"

#include "platform/db/Db.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <optional>
#include <sqlite3.h>

namespace {
// The numbers of a query's first column as SQLite's C API gives them, past the layer.
QList<qint64> RawNumbers(const QString &path, const QString &sql)
{
    QList<qint64> numbers;
    sqlite3 *raw = nullptr;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            numbers << sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(raw);
    return numbers;
}
}

class tst_Database : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { DBEngine::SetWriteProtectedProbe(nullptr); }

    void openFailsWithoutCreatingAnything_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::newRow("missing file") << "missing.mdb" << QByteArray() << int(DbError::FileNotFound);
        QTest::newRow("no database") << "text.mdb" << QByteArray("just some text, no database")
                                     << int(DbError::UnrecognizedFormat);
        QTest::newRow("missing folder") << "nofolder/x.mdb" << QByteArray() << int(DbError::InvalidPath);
    }
    void openFailsWithoutCreatingAnything()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + name;
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        for (bool readOnly : {true, false}) {
            QCOMPARE(ErrorOf([&] { OpenDatabase(path, false, readOnly); }), error);
            QCOMPARE(QFile::exists(path), !content.isEmpty());
        }
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    void writeProtectedFileOpensOnlyForReading()
    {
        FixtureDb fx;
        fx.insertQso();
        DBEngine::SetWriteProtectedProbe([&](const QString &p) { return p == fx.path(); });
        QCOMPARE(ErrorOf([&] { OpenDatabase(fx.path(), false, false); }), DbError::CannotOpenFile);
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT * FROM tblLogbuch");
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(ErrorOf([&] { rs.Edit(); }), DbError::ReadOnlyObject);
        QCOMPARE(ErrorOf([&] { rs.AddNew(); }), DbError::ReadOnlyObject);
    }

    void seekFindsRowByNamedIndex()
    {
        FixtureDb fx;
        fx.insertQso({{"CallRuft", "DL1AAA"}, {"Dok", "X-99"}});
        const qint64 second = fx.insertQso({{"CallRuft", "DL2BBB"}, {"Dok", "A-01"}});
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", second);
        QVERIFY(!rs.NoMatch());
        QCOMPARE(rs.Fields("callruft").toString(), QString("DL2BBB"));
        rs.Seek("=", 4711);
        QVERIFY(rs.NoMatch());
        QCOMPARE(ErrorOf([&] { rs.Fields("CallRuft").toString(); }), DbError::NoCurrentRecord);
        // Index "DOK" over the field spelled "Dok"; text keys match without case.
        rs.SetIndex("DOK");
        rs.Seek("=", "x-99");
        QVERIFY(!rs.NoMatch());
        QCOMPARE(rs.Fields("DOK").toString(), QString("X-99"));
        QCOMPARE(ErrorOf([&] { rs.SetIndex("NoSuchIndex"); }), DbError::NotAnIndex);
        QCOMPARE(ErrorOf([&] { rs.Fields("NoSuchField"); }), DbError::ItemNotFound);
    }

    void counterKnownBeforeUpdateAndNeverReused()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.AddNew();
        const qint64 first = rs.Fields("IndexLogbuch").toLongLong();
        QVERIFY(first > 0);
        rs.Fields("CallRuft") = "DL1AAA";
        rs.Update();
        QCOMPARE(fx.scalar("SELECT IndexLogbuch FROM tblLogbuch").toLongLong(), first);
        // Deleting the newest row does not free its number.
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", first);
        rs.Delete();
        rs.AddNew();
        const qint64 second = rs.Fields("IndexLogbuch").toLongLong();
        QVERIFY(second > first);
        rs.Update();
        QCOMPARE(fx.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong(), second);
        QCOMPARE(ErrorOf([&] { rs.AddNew(); rs.Fields("IndexLogbuch") = 5; }), DbError::FieldNotUpdatable);
    }

    void nullStaysApartFromEmptyText()
    {
        FixtureDb fx;
        const qint64 id = fx.insertQso({{"QslVia", ""}, {"Bemerkung1", DbValue::Null()},
                                        {"DatumQslAb", DbValue::Null()}});
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", id);
        QVERIFY(rs.Fields("QslVia").Value().isText());
        QCOMPARE(rs.Fields("QslVia").toString(), QString(""));
        QVERIFY(rs.Fields("Bemerkung1").isNull());
        QCOMPARE(rs.Fields("Bemerkung1").toStringOrEmpty(), QString());
        QCOMPARE(ErrorOf([&] { rs.Fields("Bemerkung1").toString(); }), DbError::InvalidUseOfNull);
        QCOMPARE(fx.count("tblLogbuch", "DatumQslAb IS NULL"), 1L);
        Recordset q = db.OpenRecordset(
            "SELECT * From tblLogbuch WHERE (((QslAb)='N') AND ((DatumQslAb) Is Null));");
        QCOMPARE(q.RecordCount(), 1L);
    }

    void datesAndTimesKeepTheProgramsTexts()
    {
        FixtureDb fx;
        const qint64 id = fx.insertQso({{"Datum", "29.02.2000"}, {"Zeit", "23:59:58"},
                                        {"DatumQslAn", QDate(2001, 1, 2)}});
        QCOMPARE(fx.scalar("SELECT Datum || ' ' || Zeit || ' ' || DatumQslAn FROM tblLogbuch")
                     .toString(),
                 QString("2000-02-29 23:59:58 2001-01-02"));
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", id);
        QCOMPARE(rs.Fields("Datum").Value().type(), DbValue::Type::Date);
        QCOMPARE(rs.Fields("Datum").toString(), QString("29.02.2000"));
        QCOMPARE(rs.Fields("Datum").toDate(), QDate(2000, 2, 29));
        QCOMPARE(rs.Fields("Zeit").toString(), QString("23:59:58"));
        QCOMPARE(rs.Fields("DatumQslAn").toString(), QString("02.01.2001"));
        rs.Edit();
        QCOMPARE(ErrorOf([&] { rs.Fields("Datum") = "31.02.2000"; rs.Update(); }), DbError::ConversionError);
        rs.Edit();
        rs.Fields("SwlModus") = true;
        rs.Update();
        QCOMPARE(rs.Fields("SwlModus").toBool(), true);
        QCOMPARE(fx.scalar("SELECT SwlModus FROM tblLogbuch").toLongLong(), -1LL);
    }

    void sizedTextsAreEnforced_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("size");
        QTest::newRow("CallVerkehrtMitSelect") << "CallVerkehrtMitSelect" << 13;
        QTest::newRow("CallRuftOp") << "CallRuftOp" << 50;
        QTest::newRow("CallRuftQth") << "CallRuftQth" << 50;
    }
    void sizedTextsAreEnforced()
    {
        QFETCH(QString, field);
        QFETCH(int, size);
        FixtureDb fx;
        const qint64 id = fx.insertQso();
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
        rs.SetIndex("PrimaryKey");
        rs.Seek("=", id);
        rs.Edit();
        rs.Fields(field) = QString(size, QChar(0xe4));   // umlauts count as one character each
        rs.Update();
        rs.Edit();
        rs.Fields(field) = QString(size + 1, 'X');
        QCOMPARE(ErrorOf([&] { rs.Update(); }), DbError::FieldTooSmall);
        QCOMPARE(fx.scalar("SELECT length(" + field + ") FROM tblLogbuch").toLongLong(),
                 qint64(size));
        QCOMPARE(db.TableField("tblLogbuch", field).Size, size);
    }

    void walkSurvivesDeleteThroughSecondOpen()
    {
        FixtureDb fx;
        for (int i = 0; i < 5; ++i)
            fx.insertQso({{"EigeneStation", i == 2 ? 7 : 1}});
        Database walkDb = OpenDatabase(fx.path(), false, false);
        Recordset walk = walkDb.OpenRecordset("tblLogbuch", dbOpenTable);
        int seen = 0;
        bool deleted = false;
        if (walk.RecordCount() > 0) walk.MoveFirst();
        while (!walk.Eof()) {
            ++seen;
            if (!deleted) {
                // Another open of the same file deletes a row while the walk is open.
                Database other = OpenDatabase(fx.path(), false, false);
                other.Execute("DELETE FROM tblStationen");
                Recordset rs = other.OpenRecordset("tblLogbuch", dbOpenTable);
                rs.SetIndex("PrimaryKey");
                rs.Seek("=", 5);
                rs.Delete();
                deleted = true;
            }
            walk.MoveNext();
        }
        // Rows already read stay in the walk; it goes on to its end without an error.
        QCOMPARE(seen, 5);
        QCOMPARE(fx.count("tblLogbuch"), 4L);
    }

    void dynasetRowsCanBeChanged()
    {
        FixtureDb fx;
        fx.insertQso({{"QslAb", "B"}});
        fx.insertQso({{"QslAb", "B"}, {"DatumQslAb", "01.01.2000"}});
        fx.insertQso({{"QslAb", "N"}});
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset(
            "SELECT * From tblLogbuch WHERE (((QslAb)='B') AND ((DatumQslAb) Is Null));");
        QCOMPARE(rs.RecordCount(), 1L);
        rs.MoveFirst();
        rs.Edit();
        rs.Fields("DatumQslAb") = "14.12.2026";
        rs.Update();
        QCOMPARE(rs.Fields("DatumQslAb").toString(), QString("14.12.2026"));
        QCOMPARE(fx.count("tblLogbuch", "DatumQslAb = '2026-12-14'"), 1L);
        Recordset grouped = db.OpenRecordset("SELECT QslAb, Count(*) AS n FROM tblLogbuch GROUP BY QslAb");
        QCOMPARE(ErrorOf([&] { grouped.Edit(); }), DbError::ReadOnlyObject);
    }

    void movingFollowsTheRules()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset empty = db.OpenRecordset("SELECT * FROM tblLogbuch");
        QVERIFY(empty.Eof());
        QVERIFY(empty.Bof());
        QCOMPARE(empty.RecordCount(), 0L);
        QCOMPARE(ErrorOf([&] { empty.MoveFirst(); }), DbError::NoCurrentRecord);
        QCOMPARE(ErrorOf([&] { empty.MoveNext(); }), DbError::NoCurrentRecord);
        fx.insertQso({{"CallRuft", "A"}});
        fx.insertQso({{"CallRuft", "B"}});
        fx.insertQso({{"CallRuft", "C"}});
        Recordset rs = db.OpenRecordset("SELECT * FROM tblLogbuch ORDER BY CallRuft DESC");
        QCOMPARE(rs.Fields("CallRuft").toString(), QString("C"));
        rs.MoveLast();
        QCOMPARE(rs.Fields("CallRuft").toString(), QString("A"));
        const DbBookmark last = rs.Bookmark();
        rs.MoveFirst();
        rs.SetBookmark(last);
        QCOMPARE(rs.Fields("CallRuft").toString(), QString("A"));
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(ErrorOf([&] { rs.Fields("CallRuft").Value(); }), DbError::NoCurrentRecord);
    }

    void tableRecordsetAddNewThenLastModified()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset("tblMerkzettel", dbOpenTable);
        QCOMPARE(rs.RecordCount(), 0L);
        rs.AddNew();
        rs.Fields("Info") = "Note 1";
        const qint64 id = rs.Fields("InfoId").toLongLong();
        rs.Update();
        rs.SetBookmark(rs.LastModified());
        QCOMPARE(rs.Fields("InfoId").toLongLong(), id);
        QCOMPARE(rs.Fields("Info").toString(), QString("Note 1"));
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(ErrorOf([&] { rs.Update(); }), DbError::UpdateWithoutEdit);
        QCOMPARE(ErrorOf([&] { rs.Fields("Info") = "x"; }), DbError::UpdateWithoutEdit);
    }

    void missingTableGivesEngineError()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, true);
        QCOMPARE(ErrorOf([&] { db.OpenRecordset("tblNothing", dbOpenTable); }), DbError::TableNotFound);
        QCOMPARE(ErrorOf([&] { db.OpenRecordset("SELECT * FROM tblNothing"); }), DbError::TableNotFound);
        QCOMPARE(ErrorOf([&] { db.OpenRecordset("SELECT Unbekannt FROM tblLogbuch"); }), DbError::TooFewParameters);
    }

    void transactionRollsBack()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, false);
        db.BeginTrans();
        Recordset rs = db.OpenRecordset("tblMerkzettel", dbOpenTable);
        rs.AddNew();
        rs.Fields("Info") = "gone";
        rs.Update();
        db.Rollback();
        QCOMPARE(fx.count("tblMerkzettel"), 0L);
        db.BeginTrans();
        db.Execute("INSERT INTO tblMerkzettel (Info) VALUES ('kept')");
        db.CommitTrans();
        QCOMPARE(fx.count("tblMerkzettel"), 1L);
    }

    // A transaction keeps its rows only when it is committed. A failure that leaves its scope,
    // a commit refused too (another program reads the file past the busy timeout), or the
    // engine ending it on a full disk leaves the file as it was; the failure told is the
    // work's or the commit's, and the open writes on, outside any transaction.
    void transactionEndsRolledBackUnlessCommitted_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("error");
        QTest::newRow("committed") << "none" << 0;
        QTest::newRow("the work fails") << "work" << int(DbError::TableNotFound);
        QTest::newRow("the commit is refused") << "commit" << int(DbError::CouldNotUpdateLocked);
        QTest::newRow("the disk is full") << "disk" << int(DbError::DiskFull);
    }
    void transactionEndsRolledBackUnlessCommitted()
    {
        QFETCH(QString, failure);
        QFETCH(int, error);
        FixtureDb fx;
        fx.insert("tblMerkzettel", {{"Info", "before"}});
        DBEngine::SetBusyTimeout(100);
        Database db;
        {
            std::optional<FullDisk> disk;
            if (failure == "disk")
                disk.emplace(2);
            db = OpenDatabase(fx.path(), false, false);
        }
        QCOMPARE(ErrorOf([&] {
                     Transaction rows(db);
                     db.Execute("INSERT INTO tblMerkzettel (Info) VALUES ('inside')");
                     if (failure == "work")
                         db.OpenRecordset("tblNothing", dbOpenTable);
                     for (int i = 0; failure == "disk" && i < 1000; ++i)
                         db.Execute(QString("INSERT INTO tblDoks (Dok, Ortskenner) VALUES "
                                            "('K-%1', '%2')")
                                        .arg(i)
                                        .arg(QString(2000, QChar('a' + i % 26))));
                     OtherProgramsLock reader(fx.path(), OtherProgramsLock::Read);
                     if (failure == "commit")
                         QVERIFY(reader.held());
                     else
                         reader.release();
                     rows.Commit();
                 }),
                 error);
        QCOMPARE(fx.count("tblMerkzettel"), failure == "none" ? 2L : 1L);
        QCOMPARE(fx.count("tblDoks"), 0L);
        QVERIFY(sqlite3_get_autocommit(db.Handle()));
        QCOMPARE(ErrorOf([&] { db.Rollback(); }), int(DbError::NoTransaction));
        db.Execute("INSERT INTO tblMerkzettel (Info) VALUES ('after')");
        QCOMPARE(fx.count("tblMerkzettel"), failure == "none" ? 3L : 2L);
    }

    // A full disk makes SQLite end the transaction and throw its rows away. Every later write
    // of that open is refused until Rollback, so nothing lands outside the transaction; after
    // Rollback the file is as before and writes work again.
    void transactionEndedByTheEngineRefusesWrites()
    {
        FixtureDb fx;
        fx.insert("tblMerkzettel", {{"Info", "before"}});
        Database db;
        {
            FullDisk disk(2);
            db = OpenDatabase(fx.path(), false, false);
        }
        db.BeginTrans();
        // Single-row inserts: SQLite then ends the whole transaction, as on a full disk.
        int error = 0;
        for (int i = 0; i < 1000 && error == 0; ++i)
            error = ErrorOf([&] {
                db.Execute(QString("INSERT INTO tblDoks (Dok, Ortskenner) VALUES ('K-%1', '%2')")
                               .arg(i)
                               .arg(QString(2000, QChar('a' + i % 26))));
            });
        QCOMPARE(error, int(DbError::DiskFull));
        QVERIFY(sqlite3_get_autocommit(db.Handle()));
        Recordset rs = db.OpenRecordset("tblMerkzettel", dbOpenTable);
        const auto refused = [](const std::function<void()> &write) {
            return ErrorOf(write) == DbError::TransactionEnded;
        };
        QVERIFY(refused([&] {
            rs.AddNew();
            rs.Fields("Info") = "outside";
            rs.Update();
        }));
        QVERIFY(refused([&] { db.Execute("INSERT INTO tblMerkzettel (Info) VALUES ('x')"); }));
        QVERIFY(refused([&] { db.Execute("DELETE FROM tblMerkzettel"); }));
        QVERIFY(refused([&] { db.BeginTrans(); }));
        QVERIFY(refused([&] { db.CommitTrans(); }));
        QCOMPARE(fx.count("tblMerkzettel"), 1L);
        rs.Close();
        db.Rollback();
        QCOMPARE(ErrorOf([&] { db.Rollback(); }), DbError::NoTransaction);
        db.Execute("INSERT INTO tblMerkzettel (Info) VALUES ('after')");
        QCOMPARE(fx.count("tblMerkzettel"), 2L);
    }

    void schemaChangesReportTheirErrors()
    {
        FixtureDb fx;
        Database db = OpenDatabase(fx.path(), false, false);
        QCOMPARE(ErrorOf([&] { db.AppendField("tblLogbuch", Database::CreateField("SwlModus", dbBoolean)); }),
                 DbError::FieldDefinedTwice);
        QCOMPARE(ErrorOf([&] { db.AppendField("tblNothing", Database::CreateField("X", dbText, 5)); }),
                 DbError::TableDoesNotExist);
        QCOMPARE(ErrorOf([&] { db.DeleteIndex("tblLogbuch", "Nothing"); }), DbError::ItemNotFound);
        IndexDef idx = Database::CreateIndex("CallVerkehrtMit");
        idx.Fields << "CallVerkehrtMit";
        QCOMPARE(ErrorOf([&] { db.AppendIndex("tblLogbuch", idx); }), DbError::IndexExists);
        db.DeleteIndex("tblLogbuch", "CallVerkehrtMit");
        db.AppendIndex("tblLogbuch", idx);
        FieldDef f = Database::CreateField("Extra", dbText, 5);
        db.AppendField("tblDoks", f);
        QCOMPARE(db.TableField("tbldoks", "extra").Size, 5);
        fx.exec("INSERT INTO tblDoks (Dok) VALUES ('A-01')");
        Recordset rs = db.OpenRecordset("tblDoks", dbOpenTable);
        rs.Edit();
        rs.Fields("Extra") = "123456";
        QCOMPARE(ErrorOf([&] { rs.Update(); }), DbError::FieldTooSmall);
    }

    // A function of the program registered on the file: every kind of value goes in and comes
    // back as the file stores it, it runs in action queries and queries, and one that throws
    // fails its statement and changes nothing.
    void registeredFunctionRunsInSql()
    {
        FixtureDb fx;
        const qint64 text = fx.insertQso({{"Bemerkung1", "abc"}});
        const qint64 number = fx.insertQso({{"Bemerkung1", "42"}, {"QslAbNr", 7}});
        const qint64 none = fx.insertQso({{"Bemerkung1", DbValue()}});
        Database db = OpenDatabase(fx.path(), false, false);
        QStringList seen;
        db.RegisterFunction("twice", [&](const DbValue &v) -> DbValue {
            seen << v.debugText();
            if (v.isNull())
                return DbValue();
            if (v.type() == DbValue::Type::Int)
                return DbValue(v.toLongLong() * 2);
            if (v.toString() == "42")
                return DbValue(true);
            return DbValue(v.toString() + v.toString());
        });
        QCOMPARE(db.Execute("UPDATE tblLogbuch SET Bemerkung2 = twice(Bemerkung1), "
                            "QslAbNr = twice(QslAbNr)"), 3L);
        const auto where = [](qint64 id) { return QString(" WHERE IndexLogbuch = %1").arg(id); };
        QCOMPARE(fx.scalar("SELECT Bemerkung2 FROM tblLogbuch" + where(text)), DbValue("abcabc"));
        QCOMPARE(fx.scalar("SELECT Bemerkung2 FROM tblLogbuch" + where(number)), DbValue("-1"));
        QCOMPARE(fx.scalar("SELECT QslAbNr FROM tblLogbuch" + where(number)), DbValue(14));
        QCOMPARE(fx.count("tblLogbuch", "Bemerkung2 IS NULL"), 1L);
        QCOMPARE(fx.scalar("SELECT IndexLogbuch FROM tblLogbuch WHERE Bemerkung2 IS NULL"),
                 DbValue(none));
        QVERIFY2(seen.contains("Null") && seen.contains("'abc'") && seen.contains("7"),
                 qPrintable(seen.join(' ')));

        Recordset rs = db.OpenRecordset("SELECT twice(Bemerkung1) AS T FROM tblLogbuch "
                                        "WHERE twice(Bemerkung1) = 'abcabc'");
        QCOMPARE(rs.RecordCount(), 1L);
        QCOMPARE(rs.Fields("T").Value(), DbValue("abcabc"));
        rs.Close();

        db.RegisterFunction("twice", [](const DbValue &v) -> DbValue {
            if (!v.isNull() && v.toString() == "42")
                throw MurvexError(13, "Typen unverträglich");
            return v;
        });
        QVERIFY(ErrorOf([&] { db.Execute("UPDATE tblLogbuch SET Bemerkung2 = twice(Bemerkung1)"); })
                != 0);
        QCOMPARE(fx.scalar("SELECT Bemerkung2 FROM tblLogbuch" + where(text)), DbValue("abcabc"));
    }

    void securedFileOpensOnlyAfterSignOn()
    {
        FixtureDb fx;
        fx.exec("PRAGMA application_id = " + QString::number(DBEngine::kSecuredApplicationId));
        QCOMPARE(ErrorOf([&] { OpenDatabase(fx.path(), false, true); }), DbError::InvalidAccount);
        DBEngine::SetSecuredOpenCheck([] { return false; });
        QCOMPARE(ErrorOf([&] { OpenDatabase(fx.path(), false, false); }), DbError::InvalidAccount);
        DBEngine::SetSecuredOpenCheck([] { return true; });
        QVERIFY(OpenDatabase(fx.path(), false, true).IsOpen());
        DBEngine::SetSecuredOpenCheck(nullptr);
    }

    void longTableWalkPassesRowsDeletedMeanwhile()
    {
        // More rows than one batch read, so later rows are read after the deletion.
        FixtureDb fx;
        QString sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                      "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, 'Note ' || i FROM n;";
        fx.exec(sql);
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset walk = db.OpenRecordset("tblMerkzettel", dbOpenTable);
        walk.SetIndex("InfoId");
        QCOMPARE(walk.RecordCount(), 500L);
        walk.MoveFirst();
        QCOMPARE(walk.Fields("Info").toString(), QString("Note 1"));
        fx.exec("DELETE FROM tblMerkzettel WHERE InfoId IN (2, 450)");
        int seen = 0;
        bool saw450 = false;
        while (!walk.Eof()) {
            ++seen;
            saw450 = saw450 || walk.Fields("InfoId").toInt() == 450;
            walk.MoveNext();
        }
        QVERIFY(!saw450);
        QVERIFY(seen == 498 || seen == 499);   // row 2 may have been read with the first rows
        walk.MoveLast();
        QCOMPARE(walk.Fields("InfoId").toInt(), 500);
    }

    // A walk over a whole table meets every row once in the table's order, whether rows were
    // deleted from it (gaps in the ids) or not.
    void wholeTableWalkMeetsEveryRow_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("deleted");
        for (const char *select : {"*", "InfoId, Info"}) {
            QTest::addRow("%s, no gaps", select) << select << "";
            QTest::addRow("%s, a gap inside", select) << select << "250";
            QTest::addRow("%s, first and last rows", select) << select << "1, 500";
            QTest::addRow("%s, every row", select) << select << "SELECT InfoId FROM tblMerkzettel";
        }
    }

    void wholeTableWalkMeetsEveryRow()
    {
        QFETCH(QString, select);
        QFETCH(QString, deleted);
        FixtureDb fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, 'Note ' || i FROM n;");
        if (!deleted.isEmpty())
            fx.exec("DELETE FROM tblMerkzettel WHERE InfoId IN (" + deleted + ")");
        QList<int> expected;
        for (int i = 1; i <= 500; ++i)
            if (fx.count("tblMerkzettel", QString("InfoId = %1").arg(i)) > 0)
                expected << i;
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT " + select + " FROM tblMerkzettel;", dbOpenDynaset);
        QCOMPARE(rs.RecordCount(), long(expected.size()));
        QList<int> walked;
        for (; !rs.Eof(); rs.MoveNext()) {
            walked << rs.Fields("InfoId").toInt();
            QCOMPARE(rs.Fields("Info").toString(), QString("Note %1").arg(walked.last()));
        }
        QCOMPARE(walked, expected);
    }

    // A long walk reads its rows in large windows; a change made while it is inside one (by
    // another open of the file, or by this one) is still seen when the walk reaches the row.
    void longWalkSeesChangesMadeDuringIt_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("sameOpen");
        QTest::newRow("table order, other open") << "SELECT * FROM tblMerkzettel" << false;
        QTest::newRow("sorted, other open")
            << "SELECT * FROM tblMerkzettel ORDER BY Info DESC" << false;
        QTest::newRow("table order, same open") << "SELECT * FROM tblMerkzettel" << true;
        QTest::newRow("named columns, other open") << "SELECT InfoId, Info FROM tblMerkzettel"
                                                   << false;
        QTest::newRow("sorted, same open") << "SELECT * FROM tblMerkzettel ORDER BY Info DESC"
                                           << true;
    }

    void longWalkSeesChangesMadeDuringIt()
    {
        QFETCH(QString, sql);
        QFETCH(bool, sameOpen);
        FixtureDb fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, printf('Note %05d', i) "
                "FROM n;");
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        QCOMPARE(rs.RecordCount(), 5000L);
        const bool sorted = sql.contains("ORDER BY");
        // The ids of the rows the walk meets at 3000 and 4000 (and at 100: already passed).
        const auto idAt = [sorted](int position) { return sorted ? 5000 - position : position + 1; };
        int seen = 0;
        QStringList changedSeen;
        bool deletedSeen = false;
        for (; !rs.Eof(); rs.MoveNext(), ++seen) {
            const int id = rs.Fields("InfoId").toInt();
            const QString info = rs.Fields("Info").toString();
            if (seen == 600) {
                const QString update = QString("UPDATE tblMerkzettel SET Info = Info %1 ' neu' "
                                               "WHERE InfoId IN (%2, %3)")
                                           .arg(sameOpen ? "&" : "||")
                                           .arg(idAt(100))
                                           .arg(idAt(3000));
                const QString remove =
                    QString("DELETE FROM tblMerkzettel WHERE InfoId = %1").arg(idAt(4000));
                for (const QString &change : {update, remove}) {
                    if (sameOpen)
                        db.Execute(change);
                    else
                        fx.exec(change);
                }
            }
            if (info.endsWith(" neu"))
                changedSeen << info;
            deletedSeen = deletedSeen || id == idAt(4000);
        }
        QCOMPARE(seen, 4999);
        QCOMPARE(changedSeen, QStringList{QString("Note %1 neu").arg(idAt(3000), 5, 10, QChar('0'))});
        QVERIFY(!deletedSeen);
    }

    // A row is found again by its bookmark after the rows beside it were deleted, whether the
    // recordset reads its rows by their ids (in table order or another) or holds them all.
    void rowFoundAfterNeighboursDeleted_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("ids, table order") << "SELECT * FROM tblMerkzettel";
        QTest::newRow("ids, other order") << "SELECT * FROM tblMerkzettel ORDER BY InfoId DESC";
        QTest::newRow("named columns") << "SELECT InfoId, Info FROM tblMerkzettel";
    }

    void rowFoundAfterNeighboursDeleted()
    {
        QFETCH(QString, sql);
        FixtureDb fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, 'Note ' || i FROM n;");
        Database db = OpenDatabase(fx.path(), false, false);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        QCOMPARE(rs.RecordCount(), 500L);
        DbBookmark kept = 0;
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const int id = rs.Fields("InfoId").toInt();
            if (id == 200)
                kept = rs.Bookmark();
            else if (id == 199 || id == 201 || id == 1 || id == 500)
                rs.Delete();
        }
        rs.SetBookmark(kept);
        QCOMPARE(rs.Fields("Info").toString(), QString("Note 200"));
        rs.Edit();
        rs.Fields("Info") = "geändert";
        rs.Update();
        QCOMPARE(fx.scalar("SELECT Info FROM tblMerkzettel WHERE InfoId = 200").toString(),
                 QString("geändert"));
        QCOMPARE(fx.count("tblMerkzettel"), 496L);
        // The walk passes the deleted rows, and the changed row is read as it is now.
        int seen = 0;
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            ++seen;
            if (rs.Fields("InfoId").toInt() == 200)
                QCOMPARE(rs.Fields("Info").toString(), QString("geändert"));
        }
        QCOMPARE(seen, 496);
    }

    // Rows of a query without an order come in the order of SQLite's plan for the query, also
    // where the ids alone would be read over an index in another order.
    void unorderedQueryKeepsItsRowOrder_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("whole table") << "";
        QTest::newRow("range over an index") << " WHERE Dok > 'A'";
        QTest::newRow("condition a covering index answers") << " WHERE Dok <> 'X-1'";
        QTest::newRow("field without an index") << " WHERE CallSelect = 'DL1ABC'";
        QTest::newRow("value over an index") << " WHERE CallVerkehrtMit = 'DE0XQZ'";
    }

    void unorderedQueryKeepsItsRowOrder()
    {
        QFETCH(QString, where);
        FixtureDb fx;
        // DOKs and partners in the reverse order of the rows, so a walk over their indexes
        // differs from the table's order.
        for (int i = 0; i < 30; ++i)
            fx.insertQso({{"Dok", QString("Z-%1").arg(99 - i)},
                          {"CallVerkehrtMit", i % 2 ? QString("DE0XQZ") : QString("DL%1X").arg(9 - i / 4)},
                          {"CallSelect", "DL1ABC"}});
        const QList<qint64> expected =
            RawNumbers(fx.path(), "SELECT IndexLogbuch, * FROM tblLogbuch" + where);
        QVERIFY(!expected.isEmpty());
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT * FROM tblLogbuch" + where + ";", dbOpenDynaset);
        QList<qint64> walked;
        for (; !rs.Eof(); rs.MoveNext())
            walked << rs.Fields("IndexLogbuch").toLongLong();
        QCOMPARE(walked, expected);
    }

    // A search over a column without an index, with a result larger than a recordset keeps in
    // memory at once: the table is searched once (the ids), its rows are then read by id, and
    // the walk meets every row in the plan's order with its values, also after a change made
    // through another open meanwhile. A result ordered by a column alias cannot have its ids
    // alone: its one walk keeps the rows while they fit and then only the ids.
    void largeSearchWalksTheTableOnce_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("searches");
        QTest::newRow("condition without an index")
            << "SELECT * FROM tblLogbuch WHERE ((CallSelect='DL1ABC'));"
            << "SELECT IndexLogbuch FROM tblLogbuch WHERE CallSelect = 'DL1ABC'" << 1;
        QTest::newRow("ordered by a column alias")
            << "SELECT *, Bemerkung2 AS Folge FROM tblLogbuch WHERE CallSelect = 'DL1ABC' "
               "ORDER BY Folge DESC;"
            << "SELECT IndexLogbuch FROM tblLogbuch WHERE CallSelect = 'DL1ABC' "
               "ORDER BY Bemerkung2 DESC" << 1;
    }

    void largeSearchWalksTheTableOnce()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(int, searches);
        FixtureDb fx;
        // About 22 MB of matching rows, every third row another station.
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45000) "
                "INSERT INTO tblLogbuch (CallRuft, CallSelect, Bemerkung1, Bemerkung2) "
                "SELECT CASE i % 3 WHEN 0 THEN 'DK9XY' ELSE 'DL1ABC' END, "
                "CASE i % 3 WHEN 0 THEN 'DK9XY' ELSE 'DL1ABC' END, "
                "printf('%05d ', i) || replace(hex(zeroblob(700)), '00', 'x'), "
                "printf('%05d', (i * 7919) % 45000) FROM n;");
        const QList<qint64> ids = RawNumbers(fx.path(), expected);
        QCOMPARE(ids.size(), 30000);
        Database db = OpenDatabase(fx.path(), false, true);
        // Every statement that searches the table by its condition (plans aside).
        QStringList statements;
        sqlite3_trace_v2(
            db.Handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *context, void *, void *text) {
                const QString sqlText = QString::fromUtf8(static_cast<const char *>(text));
                if (sqlText.contains("DL1ABC") && !sqlText.startsWith("EXPLAIN"))
                    static_cast<QStringList *>(context)->append(sqlText);
                return 0;
            },
            &statements);
        Recordset rs = db.OpenRecordset(sql, dbOpenDynaset);
        QCOMPARE(statements.size(), searches);
        QCOMPARE(rs.RecordCount(), long(ids.size()));
        // One row among those read first, one among the rest.
        const QList<qint64> changed{ids[20000], ids[28000]};
        fx.exec(QString("UPDATE tblLogbuch SET CallRuft = 'DL1ABC/P' WHERE IndexLogbuch IN (%1, %2)")
                    .arg(changed[0])
                    .arg(changed[1]));
        int seen = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++seen) {
            const qint64 id = rs.Fields("IndexLogbuch").toLongLong();
            QCOMPARE(id, ids[seen]);
            QCOMPARE(rs.Fields("Bemerkung1").toString().left(5),
                     QString("%1").arg(id, 5, 10, QChar('0')));
            QCOMPARE(rs.Fields("CallRuft").toString(),
                     QString(changed.contains(id) ? "DL1ABC/P" : "DL1ABC"));
        }
        QCOMPARE(seen, ids.size());
        QCOMPARE(statements.size(), searches);
        sqlite3_trace_v2(db.Handle(), 0, nullptr, nullptr);
    }

    void repairAndCompact()
    {
        FixtureDb fx;
        fx.insertQso();
        const DBEngine::RepairResult check = DBEngine::RepairDatabase(fx.path());
        QCOMPARE(check.findings, QStringList());
        QVERIFY(check.sound() && !check.repaired);
        DBEngine::CompactInPlace(fx.path());
        Database db = OpenDatabase(fx.path(), false, true);
        QCOMPARE(db.OpenRecordset("SELECT * FROM tblLogbuch").RecordCount(), 1L);
    }

    void savedQueriesAreViews()
    {
        FixtureDb fx;
        fx.exec("CREATE VIEW qryAlle AS SELECT * FROM tblLogbuch");
        Database db = OpenDatabase(fx.path(), false, false);
        QCOMPARE(db.QueryDefNames(), QStringList({"qryAlle"}));
        db.DeleteQueryDef("QRYALLE");
        QCOMPARE(db.QueryDefNames(), QStringList());
        QCOMPARE(ErrorOf([&] { db.DeleteQueryDef("qryAlle"); }), DbError::ItemNotFound);
    }

    void largeResultsAndLongTextsReadBack()
    {
        // Rows spread over several memory blocks, one of them larger than a block by itself.
        FixtureDb fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, printf('Notiz %05d', i) FROM n;"
                "UPDATE tblMerkzettel SET Info = Info || ' ' || replace(hex(zeroblob(20000)), '00', 'xy') "
                "WHERE InfoId = 1500;");
        Database db = OpenDatabase(fx.path(), false, true);
        Recordset rs = db.OpenRecordset("SELECT * FROM tblMerkzettel ORDER BY Info DESC");
        QCOMPARE(rs.RecordCount(), 3000L);
        int expected = 3000;
        while (!rs.Eof()) {
            const QString info = rs.Fields("Info").toString();
            QCOMPARE(info.left(11), QString("Notiz %1").arg(expected, 5, 10, QChar('0')));
            QCOMPARE(info.size(), expected == 1500 ? 11 + 1 + 40000 : 11);
            QCOMPARE(rs.Fields("InfoId").toInt(), expected);
            --expected;
            rs.MoveNext();
        }
        QCOMPARE(expected, 0);
    }

    void numbersOfAQueryComeInItsOrder()
    {
        // Enough rows that the list outgrows a block of the size mapped on its own.
        FixtureDb fx;
        fx.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                "INSERT INTO tblMerkzettel (InfoId, Info) SELECT i, printf('N%06d', (i * 7919) % 300000) "
                "FROM n;"
                "UPDATE tblMerkzettel SET Info = NULL WHERE InfoId = 5;");
        Database db = OpenDatabase(fx.path(), false, true);
        // The engine's dialect is translated: its wildcard, and Null ordered first.
        const LargeVector<qint64> ids =
            db.ReadNumbers("SELECT InfoId FROM tblMerkzettel WHERE Info Like 'N*' OR Info Is Null "
                           "ORDER BY Info DESC");
        Recordset rs = db.OpenRecordset("SELECT InfoId FROM tblMerkzettel WHERE Info Like 'N*' OR "
                                        "Info Is Null ORDER BY Info DESC");
        QCOMPARE(qint64(ids.size()), qint64(rs.RecordCount()));
        QCOMPARE(ids.size(), size_t(300000));
        for (qint64 id : ids) {
            QCOMPARE(id, rs.Fields(0).toLongLong());
            rs.MoveNext();
        }
        QCOMPARE(ids.back(), 5);
        // Null counts as 0; an unknown field is the engine's error, as for a recordset.
        QCOMPARE(db.ReadNumbers("SELECT Info FROM tblMerkzettel WHERE InfoId = 5").front(), 0);
        QCOMPARE(ErrorOf([&] { db.ReadNumbers("SELECT Keines FROM tblMerkzettel"); }),
                 ErrorOf([&] { db.OpenRecordset("SELECT Keines FROM tblMerkzettel"); }));
    }

    // A reader gets every row as a field of a recordset would give it, and the query is
    // finished when the call returns, also when the reader fails: the file can be written.
    void rowsAreHandedToAReaderAsFieldsGiveThem()
    {
        FixtureDb fx;
        fx.exec("INSERT INTO tblLogbuch (IndexLogbuch, CallRuft, Datum, Zeit, QslAbNr, Bemerkung1) "
                "VALUES (1, 'DL1ABC', '2024-03-05', '07:05:00', 12, 'Grüße 📻'), "
                "(2, 'DL2XYZ', NULL, '23:59:59', NULL, '');");
        Database db = OpenDatabase(fx.path(), false, true);
        const QString sql = "SELECT * FROM tblLogbuch WHERE CallRuft Like 'DL*' ORDER BY CallRuft;";
        Recordset rs = db.OpenRecordset(sql);
        int rows = 0;
        QString buffer;   // one for every text, long and short, as a list's reader keeps it
        db.ReadRows(sql, [&](const DbRowView &row) {
            ++rows;
            QCOMPARE(row.ColumnCount(), rs.FieldCount());
            QCOMPARE(row.ColumnOf("callruft"), 1);
            QCOMPARE(row.ColumnOf("Keines"), -1);
            for (int c = 0; c < row.ColumnCount(); ++c) {
                const DbValue field = rs.Fields(c).Value();
                QCOMPARE(row.Value(c), field);
                QCOMPARE(row.IsNull(c), field.isNull());
                using T = DbValue::Type;
                const T type = field.type();
                QCOMPARE(row.IsText(c), type == T::Text || type == T::Date || type == T::Time
                                            || type == T::DateTime);
                if (row.IsText(c)) {
                    QCOMPARE(row.Text(c).toString(), field.storedText());
                    row.TextInto(c, buffer);
                    QCOMPARE(buffer, field.storedText());
                }
            }
            QCOMPARE(row.Integer(row.ColumnOf("QslAbNr")), rs.Fields("QslAbNr").Value().toLongLongOrZero());
            rs.MoveNext();
        });
        QCOMPARE(rows, 2);

        const auto fail = [&] {
            db.ReadRows(sql, [](const DbRowView &) { throw MurvexError(5, "Abbruch"); });
        };
        QVERIFY_THROWS_EXCEPTION(MurvexError, fail());
        Database writer = OpenDatabase(fx.path(), false, false);
        QCOMPARE(writer.Execute("DELETE FROM tblLogbuch WHERE IndexLogbuch = 2"), 1L);
        QCOMPARE(ErrorOf([&] { db.ReadRows("SELECT Keines FROM tblLogbuch", {}); }),
                 ErrorOf([&] { db.OpenRecordset("SELECT Keines FROM tblLogbuch"); }));
    }

    void emptyFileIsNoDatabase()
    {
        QTemporaryDir dir;
        QFile f(dir.path() + "/empty.mdb");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(ErrorOf([&] { OpenDatabase(f.fileName(), false, false); }), DbError::UnrecognizedFormat);
        QCOMPARE(QFileInfo(f.fileName()).size(), 0);
    }
};
MURVEX_TEST(tst_Database)
#include "tst_Database.moc"
