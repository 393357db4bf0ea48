#include "EngineErrors.h"
#include "FileKit.h"
#include "FullDisk.h"
#include "OldSchemaFixture.h"
#include "ScriptedResponder.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsDbUpdate.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/DbEngine.h"
#include "platform/files/AppPath.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

namespace {
using Lines = QStringList;

const Lines kHead = {
    "Beginn DB-Update",
    "Festgestellte letzte Programmversion : %1",
    "Aktuelle Programmversion             : 2.07 Build-Id 2070",
    "",
    "Datenbank erfolgreich eröffnet : %2",
    "",
};

Lines Step204(const Lines &fillNotes = {})
{
    return Lines{"Beginne mit Modifikationen für Version 2.04",
                 "Füge Feld CallVerkehrtMitSelect an Tabelle tblLogbuch an",
                 "Anfügen erfolgreich",
                 "Modifiziere Feld CallVerkehrtMitSelect in Tabelle tblLogbuch",
                 "Modifizieren erfolgreich",
                 "Füge Index für Feld CallVerkehrtMit an Tabelle tblLogbuch an",
                 "Anfügen erfolgreich",
                 "Füge Index für Feld CallVerkehrtMitSelect an Tabelle tblLogbuch an",
                 "Anfügen erfolgreich",
                 "Füge Daten in Feld CallVerkehrtMitSelect in Tabelle tblLogbuch ein"}
           + fillNotes
           + Lines{"Anfügen erfolgreich", "Modifikationen für Version 2.04 beendet", ""};
}

const Lines kStep205 = {"Beginne mit Modifikationen für Version 2.05",
                        "Füge Feld CallRuftOp an Tabelle tblLogbuch an",
                        "Anfügen erfolgreich",
                        "Füge Feld CallRuftQth an Tabelle tblLogbuch an",
                        "Anfügen erfolgreich",
                        "Modifikationen für Version 2.05 beendet",
                        ""};

Lines Step206(bool fill)
{
    Lines lines{"Beginne mit Modifikationen für Version 2.06",
                "Füge Feld NeverChange an Tabelle tblDoks an", "Anfügen erfolgreich"};
    if (fill)
        lines << "Füge Daten in Feld NeverChange in Tabelle tblDoks ein" << "Anfügen erfolgreich";
    return lines << "Modifikationen für Version 2.06 beendet" << "";
}

Lines Step207(bool fill)
{
    Lines lines{"Beginne mit Modifikationen für Version 2.07",
                "Füge Feld SwlModus an Tabelle tblLogbuch an", "Anfügen erfolgreich"};
    if (fill)
        lines << "Füge Daten in Feld SwlModus in Tabelle tblLogbuch ein" << "Anfügen erfolgreich";
    return lines << "Modifikationen für Version 2.07 beendet" << "";
}

const QString kEndOk = "Ende DB-Update - ohne Fehler";
const QString kEndFailed = "Ende DB-Update - nach Fehler !!!!!";
}

class tst_DbUpdate : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_db;
    QList<qint64> m_qsos;   // counters of the rows added by makeDb, in order
    QStringList m_status;

    QString dir() const { return m_dir.path() + "/"; }

    Lines head(const QString &lastVersion) const
    {
        Lines lines = kHead;
        lines[1] = lines[1].arg(lastVersion);
        lines[4] = lines[4].arg(m_db);
        return lines;
    }

    bool makeDb(int version)
    {
        QString error;
        QFile::remove(m_db);
        if (!OldSchemaFixture::Create(m_db, version, &error)) {
            qWarning("fixture: %s", qPrintable(error));
            return false;
        }
        m_qsos.clear();
        const QVariantList calls = {"dl1abc/p", " ea8/dl2xyz ", QVariant(), "",
                                    "DL1ABCDEFGHIJKLMN"};
        for (const QVariant &call : calls)
            m_qsos << OldSchemaFixture::AddRow(m_db, "tblLogbuch",
                                               {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", call}});
        return OldSchemaFixture::AddRow(m_db, "tblDoks", {{"Dok", "Z-99"}}) != -1
               && !m_qsos.contains(-1);
    }

    bool run(clsDbUpdate &update)
    {
        m_status.clear();
        update.setStatusHandler([this](const QString &text) { m_status << text; });
        return update.DbUpdate();
    }

    Lines logOf(const clsDbUpdate &update) const
    {
        QFile file(update.UpdateLogFileName());
        if (!file.open(QIODevice::ReadOnly))
            return {"<no log>"};
        const QString text = QString::fromUtf8(file.readAll());
        if (!text.endsWith("\r\n"))
            return {"<log does not end with CR LF>"};
        Lines lines = text.chopped(2).split("\r\n");
        return lines;
    }

    static QString lastQsoNote(qint64 qso)
    {
        return "Qso " + QString::number(qso)
               + ": Basis-Rufzeichen länger als 13 Zeichen, CallVerkehrtMitSelect bleibt leer";
    }

    static bool isTrue(const QVariant &v) { return !v.isNull() && v.toLongLong() != 0; }

private slots:
    void init()
    {
        if (!QFile::exists(MURVEX_SOURCE_DIR "/data/schema.sql"))
            QSKIP("data/schema.sql fehlt");
        m_db = dir() + "Murvex.mdb";
        Settings().setRunPathDB(m_db);
        SetClockOverride(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4), Qt::UTC));
    }
    void cleanup()
    {
        SetClockOverride(std::nullopt);
        for (const QString &log : QDir(AppPath()).entryList({"DB-Update-Protokoll*"}))
            QFile::remove(AppPath() + log);
    }

    void versionNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("error");
        QTest::newRow("2.03") << "2.03" << 203 << 0;
        QTest::newRow("2.07") << "2.07" << 207 << 0;
        QTest::newRow("2.1") << "2.1" << 21 << 0;
        QTest::newRow("letters") << "zwei" << 0 << int(DbError::TypeMismatch);
        QTest::newRow("empty") << "" << 0 << int(DbError::TypeMismatch);
        QTest::newRow("overflow") << "99.999.999.999" << 0 << 6;
    }
    void versionNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(int, error);
        try {
            QCOMPARE(clsDbUpdate::VersionNumber(text), number);
            QCOMPARE(error, 0);
        } catch (const MurvexError &e) {
            QCOMPARE(e.number(), error);
        }
    }

    // The steps are cumulative from the recorded version; the log holds every line in order.
    void updateFromOlderVersion_data()
    {
        QTest::addColumn<QString>("lastVersion");
        QTest::addColumn<int>("schema");
        QTest::newRow("2.03") << "2.03" << 203;
        QTest::newRow("2.04") << "2.04" << 204;
        QTest::newRow("2.05") << "2.05" << 205;
        QTest::newRow("2.06") << "2.06" << 206;
    }
    void updateFromOlderVersion()
    {
        QFETCH(QString, lastVersion);
        QFETCH(int, schema);
        QVERIFY(makeDb(schema));
        Settings().setLastVersion(lastVersion);
        clsDbUpdate update;
        QVERIFY(run(update));

        QCOMPARE(update.UpdateLogFileName(),
                 AppPath() + "DB-Update-Protokoll vom "
                     + ClockNowLocal().toString("dd.MM.yyyy HH.mm.ss") + ".txt");
        Lines expected = head(lastVersion);
        if (schema < 204)
            expected += Step204({lastQsoNote(m_qsos[4])});
        if (schema < 205)
            expected += kStep205;
        if (schema < 206)
            expected += Step206(true);
        expected += Step207(true);
        expected << kEndOk;
        QCOMPARE(logOf(update), expected);
        QCOMPARE(m_status.last(), kEndOk);
        QVERIFY(m_status.contains("Füge Feld SwlModus an Tabelle tblLogbuch an"));

        // The file now has the current schema, as the layer sees it.
        Database db = OpenDatabase(m_db, false, true);
        const FieldDef select = db.TableField("tblLogbuch", "CallVerkehrtMitSelect");
        QCOMPARE(select.Type, int(dbText));
        QCOMPARE(select.Size, 13);
        QVERIFY(!select.Required);
        QVERIFY(select.AllowZeroLength);
        for (const char *field : {"CallRuftOp", "CallRuftQth"}) {
            const FieldDef def = db.TableField("tblLogbuch", field);
            QCOMPARE(def.Size, 50);
            QVERIFY(def.AllowZeroLength);
        }
        QCOMPARE(db.TableField("tblLogbuch", "SwlModus").Type, int(dbBoolean));
        QCOMPARE(db.TableField("tblDoks", "NeverChange").Type, int(dbBoolean));
        QStringList indexes;
        for (const IndexDef &index : db.Indexes("tblLogbuch"))
            indexes << index.Name + "(" + index.Fields.join(",") + ")";
        QVERIFY2(indexes.contains("CallVerkehrtMit(CallVerkehrtMit)"), qPrintable(indexes.join(" ")));
        QVERIFY2(indexes.contains("CallVerkehrtMitSelect(CallVerkehrtMitSelect)"), qPrintable(indexes.join(" ")));
        QVERIFY2(indexes.contains("QslAb(QslAb)"), qPrintable(indexes.join(" ")));
        db.Close();

        if (schema < 204) {
            const QVariantList selects =
                OldSchemaFixture::Column(m_db, "tblLogbuch", "CallVerkehrtMitSelect", "IndexLogbuch");
            QCOMPARE(selects.size(), 5);
            QCOMPARE(selects[0].toString(), QString("DL1ABC"));
            QCOMPARE(selects[1].toString(), QString("DL2XYZ"));
            QVERIFY(selects[2].isNull());
            QVERIFY(!selects[3].isNull());
            QCOMPARE(selects[3].toString(), QString(""));
            QVERIFY(selects[4].isNull());
        }
        for (const QVariant &v : OldSchemaFixture::Column(m_db, "tblLogbuch", "SwlModus", "IndexLogbuch"))
            QVERIFY(isTrue(v));
        if (schema < 206)
            for (const QVariant &v : OldSchemaFixture::Column(m_db, "tblDoks", "NeverChange", "Dok"))
                QVERIFY(!v.isNull() && !isTrue(v));
        QCOMPARE(OldSchemaFixture::IntegrityCheck(m_db), QStringList{"ok"});
    }

    // A database already at the current schema: every field addition is skipped, the indexes
    // are made anew, the search column recomputed, and the two switches keep their values.
    // The index of the logbook list's order comes with 2.07, without a line in the log (the
    // log of this update is compared line by line above).
    void listOrderIndexComesWith207()
    {
        QVERIFY(makeDb(206));
        Settings().setLastVersion("2.06");
        clsDbUpdate update;
        QVERIFY(run(update));
        Database db = OpenDatabase(m_db, false, true);
        QStringList indexes;
        for (const IndexDef &index : db.Indexes("tblLogbuch"))
            indexes << index.Name + "(" + index.Fields.join(",") + ")";
        QVERIFY2(indexes.contains("CallRuftDatumZeit(CallRuft,Datum,Zeit)"), qPrintable(indexes.join(" ")));
        QVERIFY(!logOf(update).join(' ').contains("CallRuftDatumZeit"));
    }

    void rerunOnCurrentDatabase()
    {
        QVERIFY(makeDb(207));
        QVERIFY(OldSchemaFixture::Exec(m_db, "UPDATE tblLogbuch SET CallVerkehrtMitSelect = 'ALT', "
                                             "SwlModus = 0; UPDATE tblDoks SET NeverChange = -1")
                    .isEmpty());
        Settings().setLastVersion("2.03");
        clsDbUpdate update;
        QVERIFY(run(update));
        QCOMPARE(logOf(update), head("2.03") + Step204({lastQsoNote(m_qsos[4])}) + kStep205
                                    + Step206(false) + Step207(false) + Lines{kEndOk});
        const QVariantList selects =
            OldSchemaFixture::Column(m_db, "tblLogbuch", "CallVerkehrtMitSelect", "IndexLogbuch");
        QCOMPARE(selects[0].toString(), QString("DL1ABC"));
        QVERIFY(selects[4].isNull());
        for (const QVariant &v : OldSchemaFixture::Column(m_db, "tblLogbuch", "SwlModus", "IndexLogbuch"))
            QVERIFY(!isTrue(v));
        for (const QVariant &v : OldSchemaFixture::Column(m_db, "tblDoks", "NeverChange", "Dok"))
            QVERIFY(isTrue(v));
        QCOMPARE(OldSchemaFixture::IndexesOver(m_db, "tblLogbuch", "CallVerkehrtMit").size(), 1);
        QCOMPARE(OldSchemaFixture::IndexesOver(m_db, "tblLogbuch", "CallVerkehrtMitSelect").size(), 1);
    }

    // Every QSO whose base call does not fit is named, in table order (not in the order of
    // the calls), and keeps an empty search field; the others get theirs.
    void overLongCallsAreNamedInTableOrder()
    {
        QVERIFY(makeDb(203));
        const qint64 second = OldSchemaFixture::AddRow(
            m_db, "tblLogbuch", {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", "ZZ9ABCDEFGHIJKLMN"}});
        OldSchemaFixture::AddRow(
            m_db, "tblLogbuch", {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", "ok2abc"}});
        const qint64 third = OldSchemaFixture::AddRow(
            m_db, "tblLogbuch", {{"CallRuft", "DE0XQZ"}, {"CallVerkehrtMit", "aa1abcdefghijklmn/p"}});
        Settings().setLastVersion("2.03");
        clsDbUpdate update;
        QVERIFY(run(update));
        QCOMPARE(logOf(update), head("2.03")
                                    + Step204({lastQsoNote(m_qsos[4]), lastQsoNote(second),
                                               lastQsoNote(third)})
                                    + kStep205 + Step206(true) + Step207(true) + Lines{kEndOk});
        const QVariantList selects =
            OldSchemaFixture::Column(m_db, "tblLogbuch", "CallVerkehrtMitSelect", "IndexLogbuch");
        QCOMPARE(selects.size(), 8);
        QVERIFY(selects[5].isNull());
        QCOMPARE(selects[6].toString(), QString("OK2ABC"));
        QVERIFY(selects[7].isNull());
    }

    void higherVersionRunsNoStep()
    {
        QVERIFY(makeDb(207));
        Settings().setLastVersion("2.08");
        clsDbUpdate update;
        QVERIFY(run(update));
        QCOMPARE(logOf(update), head("2.08") + Lines{kEndOk});
    }

    // A step that stops half way is undone as a whole; the next run does it again.
    void interruptedStepIsRedoneNextRun()
    {
        QVERIFY(makeDb(203));
        const qint64 victim = m_qsos[2];
        QVERIFY(OldSchemaFixture::Exec(m_db, QString("CREATE TRIGGER stop BEFORE UPDATE OF SwlModus ON "
                                                     "tblLogbuch WHEN NEW.IndexLogbuch = %1 BEGIN "
                                                     "SELECT RAISE(ABORT, 'Datenträger voll'); END")
                                                 .arg(victim))
                    .isEmpty());
        Settings().setLastVersion("2.03");
        {
            ScriptedResponder boxes;
            boxes.queue(Vb::OK);
            clsDbUpdate update;
            QVERIFY(!run(update));
            QCOMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().first().title, QString("Murvex - DbUpdate"));
            QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
            QVERIFY(boxes.boxes().first().text.contains(", "));
            const Lines log = logOf(update);
            QCOMPARE(log.last(), kEndFailed);
            QCOMPARE(m_status.last(), kEndFailed);
            QVERIFY(log.contains("Füge Daten in Feld SwlModus in Tabelle tblLogbuch ein"));
        }
        QCOMPARE(Settings().LastVersion(), QString("2.03"));
        // Steps 2.04 to 2.06 stay; step 2.07 is gone as a whole.
        const QStringList columns = OldSchemaFixture::Columns(m_db, "tblLogbuch");
        QVERIFY(columns.contains("CallVerkehrtMitSelect"));
        QVERIFY(columns.contains("CallRuftQth"));
        QVERIFY(!columns.contains("SwlModus"));
        QVERIFY(OldSchemaFixture::Columns(m_db, "tblDoks").contains("NeverChange"));

        QVERIFY(OldSchemaFixture::Exec(m_db, "DROP TRIGGER stop").isEmpty());
        SetClockOverride(QDateTime(QDate(2026, 3, 7), QTime(9, 6, 0), Qt::UTC));
        clsDbUpdate again;
        QVERIFY(run(again));
        QCOMPARE(logOf(again), head("2.03") + Step204({lastQsoNote(m_qsos[4])}) + kStep205
                                   + Step206(false) + Step207(true) + Lines{kEndOk});
        for (const QVariant &v : OldSchemaFixture::Column(m_db, "tblLogbuch", "SwlModus", "IndexLogbuch"))
            QVERIFY(isTrue(v));
    }

    // The index builds sort in the temporary folder: with that folder full, the message names
    // it, and the step is undone as a whole, so the logbook stays as it was.
    void fullTemporaryFolderIsNamed()
    {
        QVERIFY(makeDb(203));
        // More to sort than SQLite keeps in memory.
        QVERIFY(OldSchemaFixture::Exec(m_db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                             "FROM n WHERE i < 12000) INSERT INTO tblLogbuch (CallRuft, "
                                             "CallVerkehrtMit) SELECT 'DE0XQZ', 'DL' || hex(randomblob(100)) "
                                             "FROM n")
                    .isEmpty());
        Settings().setLastVersion("2.03");
        const QByteArray before = FileKit::Bytes(m_db);
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        clsDbUpdate update;
        {
            const FullFolder full{QString()};
            QVERIFY(!run(update));
            QVERIFY(full.refused() > 0);
        }
        QCOMPARE(boxes.boxes().size(), 1);
        const QString text = boxes.boxes().first().text;
        QVERIFY2(text.startsWith("61, Datenträger voll: \"" + DBEngine::TemporaryFolder() + "\" - im Ordner "
                                 "für temporäre Dateien.")
                     && text.contains("TMPDIR"),
                 qPrintable(text));
        QCOMPARE(m_status.last(), kEndFailed);
        QCOMPARE(FileKit::Bytes(m_db), before);
        QCOMPARE(Settings().LastVersion(), QString("2.03"));
    }

    void missingTableIsSkippedAndLogged()
    {
        QVERIFY(makeDb(205));
        QVERIFY(OldSchemaFixture::Exec(m_db, "DROP TABLE tblDoks").isEmpty());
        Settings().setLastVersion("2.05");
        clsDbUpdate update;
        QVERIFY(run(update));
        const QString skipped = "Tabelle tblDoks nicht vorhanden, Schritt übersprungen";
        const Lines step206 = {"Beginne mit Modifikationen für Version 2.06",
                               "Füge Feld NeverChange an Tabelle tblDoks an", skipped,
                               "Anfügen erfolgreich",
                               "Füge Daten in Feld NeverChange in Tabelle tblDoks ein", skipped,
                               "Anfügen erfolgreich", "Modifikationen für Version 2.06 beendet", ""};
        QCOMPARE(logOf(update), head("2.05") + step206 + Step207(true) + Lines{kEndOk});
        QVERIFY(!OldSchemaFixture::Columns(m_db, "tblLogbuch").contains("NeverChange"));
    }

    // Failures before the log is open end the run as a failed run.
    void failuresBeforeTheLog_data()
    {
        QTest::addColumn<QString>("lastVersion");
        QTest::addColumn<QString>("appPath");
        QTest::addColumn<QString>("text");
        QTest::newRow("version no number") << "2.0x" << "" << "13, Typen unverträglich";
        // The log's error names the file.
        QTest::newRow("log folder missing") << "2.05" << "fehlt/"
                                            << "76, Pfad nicht gefunden: \"%1fehlt/DB-Update-Protokoll vom ";
    }
    void failuresBeforeTheLog()
    {
        QFETCH(QString, lastVersion);
        QFETCH(QString, appPath);
        QFETCH(QString, text);
        QVERIFY(makeDb(205));
        Settings().setLastVersion(lastVersion);
        const QString savedAppPath = AppPath();
        if (!appPath.isEmpty())
            SetAppPathOverride(dir() + appPath);
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        clsDbUpdate update;
        const bool ok = run(update);
        SetAppPathOverride(savedAppPath);
        QVERIFY(!ok);
        QCOMPARE(boxes.boxes().size(), 1);
        if (text.contains("%1"))
            text = text.arg(dir());
        QVERIFY2(boxes.boxes().first().text.startsWith(text), qPrintable(boxes.boxes().first().text));
        QCOMPARE(boxes.boxes().first().title, QString("Murvex - DbUpdate"));
        QCOMPARE(m_status, QStringList{kEndFailed});
        QVERIFY(!OldSchemaFixture::Columns(m_db, "tblDoks").contains("NeverChange"));
    }

    void missingDatabaseStopsWithEngineError()
    {
        QFile::remove(m_db);
        Settings().setLastVersion("2.05");
        ScriptedResponder boxes;
        boxes.queue(Vb::OK);
        clsDbUpdate update;
        QVERIFY(!run(update));
        QVERIFY(boxes.boxes().first().text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(logOf(update), head("2.05").mid(0, 4) + Lines{kEndFailed});
        QVERIFY(!QFile::exists(m_db));
    }
};
MURVEX_TEST(tst_DbUpdate)
#include "tst_DbUpdate.moc"
