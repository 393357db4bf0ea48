/*
 * Tests the QSO record class against a fixture database: a fresh or defaulted record, the change
 * mark, saving as insert and then update, loading, deleting, and the failure paths of each. Each
 * test builds its own FixtureDb, points a record at it with setPathDB, and sets QsoNr before
 * calling LoadQso, SaveQso or DeleteQso. init resets the globals and new-QSO defaults that NewQso
 * reads, so every test starts from the same values. A failing operation must raise exactly one
 * critical box, which ScriptedResponder captures once an answer is queued, and must leave the
 * record's members, number and change mark as they were. The helpers members, column and isNull
 * compare records and read single cells back from tblLogbuch.
 */
#include "EngineErrors.h"
#include "TestRunner.h"

#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "logbook/clsLogbuch.h"
#include "logbook/clsVorgaben.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QTest>

namespace {
// Every member of the record, as text, for comparing two QSOs field by field.
QStringList members(const clsLogbuch &q)
{
    // The fixed order of these 26 entries is what newQsoTakesItsDefaults spells out. Numbers are
    // turned into text and the mode into "Swl" or "Own", so one QCOMPARE covers the whole record
    // and a failure shows the position that differs.
    return {q.CallRuft(), q.CallRuftOp(), q.CallRuftQth(), q.QslVia(), q.CallVerkehrtMit(),
            q.Frequenz(), q.Betriebsart(), q.Rapport(), q.Datum(), q.Zeit(), q.Bemerkung1(),
            q.Bemerkung2(), q.Dok(), q.Locator(), q.CqZone(), q.ItuZone(), q.KzQslAb(),
            q.KzQslAn(), q.DatumQslAb(), q.DatumQslAn(), QString::number(q.MeinRufzeichen()),
            QString::number(q.MeinDok()), QString::number(q.MeinLocator()),
            QString::number(q.MeineStation()), QString::number(q.MeineAntenne()),
            q.SwlModus() ? "Swl" : "Own"};
}

// Sets every member; `n` makes the values of one QSO differ from those of another.
void setEveryMember(clsLogbuch &q, int n)
{
    // With n = 1 this gives "DL1ABC/p", "EA8/OH1XYZ", Datum "11.03.2024", Zeit "01:34:56" and
    // SwlModus true. With n = 2 it gives "DL2ABC/p", "EA8/OH2XYZ", "12.03.2024", "02:34:56" and
    // false. The odd/even choices also flip Frequenz, Betriebsart and both QSL letters, so every
    // member of two consecutive n differs.
    const QString s = QString::number(n);
    q.setCallRuft("DL" + s + "ABC/p");
    q.setCallRuftOp("Hans " + s);
    q.setCallRuftQth("Köln " + s);
    q.setQslVia("DK" + s + "VIA");
    q.setCallVerkehrtMit("EA8/OH" + s + "XYZ");
    q.setFrequenz(n % 2 ? "7 MHz" : "14 MHz");
    q.setBetriebsart(n % 2 ? "SSB" : "CW");
    q.setRapport("5" + s);
    q.setDatum(QString("%1.03.2024").arg(10 + n, 2, 10, QChar('0')));
    q.setZeit(QString("%1:34:56").arg(n, 2, 10, QChar('0')));
    // The single quotes check that text with quotes comes back unchanged from the database.
    q.setBemerkung1("Bem 1 'quote' " + s);
    q.setBemerkung2("Bem 2 " + s);
    q.setDok("X-" + QString::number(10 + n));
    q.setLocator("JO3" + s + "AB");
    q.setCqZone(QString::number(n + 10));
    q.setItuZone(QString::number(n + 20));
    q.setKzQslAb(n % 2 ? "B" : "D");
    q.setKzQslAn(n % 2 ? "D" : "B");
    q.setDatumQslAb(QString("0%1.04.2024").arg(n % 9 + 1));
    q.setDatumQslAn(QString("1%1.05.2024").arg(n % 9 + 1));
    q.setMeinRufzeichen(100 + n);
    q.setMeinDok(200 + n);
    q.setMeinLocator(300 + n);
    q.setMeineStation(400 + n);
    q.setMeineAntenne(500 + n);
    q.setSwlModus(n % 2);
}

// The field is pasted into the SELECT as given, so an expression such as "SwlModus <> 0" can be
// read as well as a column name.
QString column(const FixtureDb &db, const QString &field, qint64 nr)
{
    return db.scalar(QString("SELECT %1 FROM tblLogbuch WHERE IndexLogbuch=%2").arg(field).arg(nr))
        .toStringOrEmpty();
}

// The database decides whether the cell is Null, so a real Null is told apart from an empty
// string, which column would also return as empty.
bool isNull(const FixtureDb &db, const QString &field, qint64 nr)
{
    return db.scalar(QString("SELECT %1 IS NULL FROM tblLogbuch WHERE IndexLogbuch=%2")
                         .arg(field)
                         .arg(nr))
               .toLongLong() == 1;
}
}

class tst_clsLogbuch : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function and each data row. NewQso copies these values:
    // Datum and Zeit from UtcDate and UtcTime, Bemerkung1 from CurrentVorlage, own ids 3 to 7,
    // band and mode from NewQsoDefaults, and Swl from Settings.
    void init()
    {
        UtcDate = "14.12.2026";
        UtcTime = "13:45:10";
        CurrentVorlage = "Vorlage";
        Settings().setSwlModus(true);
        clsVorgaben &d = NewQsoDefaults();
        d.setRufzeichen(3);
        d.setDok(4);
        d.setLocator(5);
        d.setStation(6);
        d.setAntenne(7);
        d.setFrequenz("80 m");
        d.setBetriebsart("AM");
    }

    // SwlModus is false here although init set the setting to true, so the setting is taken only
    // by NewQso and not by the constructor.
    void freshRecordIsEmpty()
    {
        clsLogbuch q;
        QCOMPARE(q.QsoNr(), 0);
        QVERIFY(!q.IsChanged());
        QVERIFY(!q.IsSaved());
        QVERIFY(!q.SwlModus());
        QCOMPARE(q.CallRuft(), QString());
        QCOMPARE(q.MeinRufzeichen(), 0);
    }

    // Every member set for n = 2 is replaced, and the number goes from 17 back to 0. The expected
    // list uses the init values, with "N" and "K" as the starting QSL letters and empty strings
    // for everything that has no default. The change mark is cleared afterwards.
    void newQsoTakesItsDefaults()
    {
        clsLogbuch q;
        q.setQsoNr(17);
        setEveryMember(q, 2);
        QVERIFY(q.NewQso());
        QCOMPARE(q.QsoNr(), 0);
        QVERIFY(!q.IsChanged());
        QCOMPARE(members(q),
                 QStringList({"", "", "", "", "", "80 m", "AM", "", "14.12.2026", "13:45:10",
                              "Vorlage", "", "", "", "", "", "N", "K", "", "", "3", "4", "5",
                              "6", "7", "Swl"}));
    }

    // Rows check that the comparison is case-sensitive: "dl1abc" against the loaded "DL1ABC"
    // counts as a change.
    void settingMarksChanges_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("changed");
        QTest::newRow("same value") << "DL1ABC" << false;
        QTest::newRow("other case") << "dl1abc" << true;
        QTest::newRow("other value") << "DL1ABD" << true;
    }
    // Setting a value the record already holds leaves the mark alone. The three lines marked "held
    // already" set the fixture row's values. Once set, the mark stays: a new number, a new path,
    // or setting the original call back does not clear it.
    void settingMarksChanges()
    {
        QFETCH(QString, value);
        QFETCH(bool, changed);
        FixtureDb db;
        const qint64 nr = db.insertQso({{"CallRuft", "DL1ABC"}});
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(nr));
        QVERIFY(q.LoadQso());
        q.setCallRuft(value);
        q.setMeinRufzeichen(1);     // held already
        q.setSwlModus(false);       // held already
        q.setDatumQslAb("");        // held already
        QCOMPARE(q.IsChanged(), changed);
        q.setQsoNr(qint32(nr) + 1);
        q.setPathDB("elsewhere");
        QCOMPARE(q.IsChanged(), changed);
        // No set operation clears the mark.
        q.setCallRuft("DL1ABC");
        QCOMPARE(q.IsChanged(), changed);
    }

    // A record with number 0 is inserted on its first save and takes the new IndexLogbuch, the
    // table's maximum, as its QsoNr. The mark is cleared. The second save updates that same row,
    // and the table still holds one row.
    void newQsoIsAddedThenEdited()
    {
        FixtureDb db;
        clsLogbuch q;
        q.setPathDB(db.path());
        q.NewQso();
        setEveryMember(q, 1);
        QVERIFY(q.IsChanged());
        QVERIFY(q.SaveQso());
        QVERIFY(q.QsoNr() > 0);
        QVERIFY(!q.IsChanged());
        QCOMPARE(db.count("tblLogbuch"), 1L);
        QCOMPARE(qint64(q.QsoNr()), db.scalar("SELECT max(IndexLogbuch) FROM tblLogbuch").toLongLong());

        const qint32 nr = q.QsoNr();
        q.setRapport("44");
        QVERIFY(q.SaveQso());
        QCOMPARE(q.QsoNr(), nr);
        QCOMPARE(db.count("tblLogbuch"), 1L);
        QCOMPARE(column(db, "Rapport", nr), QString("44"));
    }

    // All 26 members survive save, load, change, save and load. The save also writes the derived
    // select columns: GetBaseCall turns "EA8/OH1XYZ" into "OH1XYZ" and, after the update,
    // "EA8/OH2XYZ" into "OH2XYZ". A new row starts with QslAbNr 0.
    void everyFieldSurvivesSaveLoadChangeSave()
    {
        FixtureDb db;
        clsLogbuch writer;
        writer.setPathDB(db.path());
        writer.NewQso();
        setEveryMember(writer, 1);
        QVERIFY(writer.SaveQso());
        const qint32 nr = writer.QsoNr();
        QCOMPARE(column(db, "CallSelect", nr), GetBaseCall(writer.CallRuft()));
        QCOMPARE(column(db, "CallVerkehrtMitSelect", nr), GetBaseCall(writer.CallVerkehrtMit()));
        QCOMPARE(column(db, "CallVerkehrtMitSelect", nr), QString("OH1XYZ"));
        QCOMPARE(column(db, "QslAbNr", nr), QString("0"));

        clsLogbuch reader;
        reader.setPathDB(db.path());
        reader.setQsoNr(nr);
        QVERIFY(reader.LoadQso());
        QVERIFY(!reader.IsChanged());
        QCOMPARE(members(reader), members(writer));

        setEveryMember(reader, 2);
        QVERIFY(reader.SaveQso());
        QCOMPARE(reader.QsoNr(), nr);
        QCOMPARE(column(db, "CallSelect", nr), QString("DL2ABC"));
        QCOMPARE(column(db, "CallVerkehrtMitSelect", nr), QString("OH2XYZ"));

        clsLogbuch again;
        again.setPathDB(db.path());
        again.setQsoNr(nr);
        QVERIFY(again.LoadQso());
        QCOMPARE(members(again), members(reader));
        QCOMPARE(db.count("tblLogbuch"), 1L);
    }

    // Empty QSL dates are stored as Null, not as empty text, and load back as empty strings. A
    // date that is saved and then cleared goes back to Null.
    void emptyQslDatesAreNull()
    {
        FixtureDb db;
        clsLogbuch q;
        q.setPathDB(db.path());
        q.NewQso();
        setEveryMember(q, 1);
        q.setDatumQslAb("");
        q.setDatumQslAn("");
        QVERIFY(q.SaveQso());
        QVERIFY(isNull(db, "DatumQslAb", q.QsoNr()));
        QVERIFY(isNull(db, "DatumQslAn", q.QsoNr()));
        // The second argument is a WHERE condition; exactly one row matches.
        QCOMPARE(db.count("tblLogbuch", "DatumQslAb IS NULL"), 1L);
        QVERIFY(q.LoadQso());
        QCOMPARE(q.DatumQslAb(), QString());
        QCOMPARE(q.DatumQslAn(), QString());

        // A date set later and removed again goes back to Null.
        q.setDatumQslAb("01.02.2025");
        QVERIFY(q.SaveQso());
        QVERIFY(!isNull(db, "DatumQslAb", q.QsoNr()));
        q.setDatumQslAb("");
        QVERIFY(q.SaveQso());
        QVERIFY(isNull(db, "DatumQslAb", q.QsoNr()));
    }

    // Nulls in optional columns load as empty strings, including the QSL letter behind KzQslAn.
    // Columns not listed keep the fixture defaults, such as CallRuft "DL1ABC".
    void nullInOptionalFieldsLoadsEmpty()
    {
        FixtureDb db;
        const qint64 nr = db.insertQso({{"CallRuftOp", DbValue()}, {"CallRuftQth", DbValue()},
                                        {"QslVia", DbValue()}, {"Bemerkung1", DbValue()},
                                        {"Bemerkung2", DbValue()}, {"Dok", DbValue()},
                                        {"Locator", DbValue()}, {"CqZone", DbValue()},
                                        {"ItuZone", DbValue()}, {"QslAb", DbValue()},
                                        {"QslAn", DbValue()}});
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(nr));
        QVERIFY(q.LoadQso());
        QCOMPARE(q.CallRuftOp(), QString());
        QCOMPARE(q.CallRuftQth(), QString());
        QCOMPARE(q.QslVia(), QString());
        QCOMPARE(q.KzQslAn(), QString());
        QCOMPARE(q.CallRuft(), QString("DL1ABC"));
    }

    // Each row names one required column that is set to Null in the second QSO.
    void nullInRequiredFieldFailsTheLoad_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("Rapport") << "Rapport";
        QTest::newRow("Datum") << "Datum";
        QTest::newRow("Zeit") << "Zeit";
        QTest::newRow("EigenesCall") << "EigenesCall";
        QTest::newRow("EigeneAntenne") << "EigeneAntenne";
        QTest::newRow("SwlModus") << "SwlModus";
    }
    // The good row is loaded and edited first, so members and mark are in a known state before the
    // failing load. A Null in a required column fails LoadQso with one critical box whose text
    // starts with the InvalidUseOfNull error. The record keeps the good row's members, its unsaved
    // edit and its mark, so no field of the bad row is taken over.
    void nullInRequiredFieldFailsTheLoad()
    {
        QFETCH(QString, field);
        FixtureDb db;
        const qint64 good = db.insertQso({{"CallRuft", "DK9GOOD"}});
        const qint64 bad = db.insertQso({{"CallRuft", "DK9BAD"}});
        db.exec(QString("UPDATE tblLogbuch SET %1 = NULL WHERE IndexLogbuch = %2").arg(field).arg(bad));
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(good));
        QVERIFY(q.LoadQso());
        q.setBemerkung2("edited");
        const QStringList before = members(q);

        ScriptedResponder boxes;
        // One answer is queued for the one box the failing load is expected to show.
        boxes.queue(1);
        q.setQsoNr(qint32(bad));
        QVERIFY(!q.LoadQso());
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("clsLogbuch - LoadQso"));
        QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
        QVERIFY(boxes.boxes().first().text.startsWith(ErrorBoxStart(DbError::InvalidUseOfNull)));
        // Nothing of the failed row was taken over.
        QCOMPARE(members(q), before);
        QVERIFY(q.IsChanged());
    }

    // Numbers -1 and 999 match no row, since the fixture holds one row. Number 0 means a new QSO,
    // so it is left out.
    void missingRowIsAnInconsistency_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("qsoNr");
        QTest::newRow("load -1") << "LoadQso" << -1;
        QTest::newRow("load deleted") << "LoadQso" << 999;
        QTest::newRow("save -1") << "SaveQso" << -1;
        QTest::newRow("save deleted") << "SaveQso" << 999;
        QTest::newRow("delete -1") << "DeleteQso" << -1;
        QTest::newRow("delete deleted") << "DeleteQso" << 999;
    }
    // For a number with no row, Load, Save and Delete each fail with the inconsistency text and a
    // title naming the operation. The record keeps its members, number and mark, and the table
    // still holds its one row.
    void missingRowIsAnInconsistency()
    {
        QFETCH(QString, operation);
        QFETCH(int, qsoNr);
        FixtureDb db;
        db.insertQso();
        clsLogbuch q;
        q.setPathDB(db.path());
        q.NewQso();
        setEveryMember(q, 3);
        q.setQsoNr(qsoNr);
        const QStringList before = members(q);
        ScriptedResponder boxes;
        boxes.queue(1);
        bool result = true;
        if (operation == "LoadQso")
            result = q.LoadQso();
        else if (operation == "SaveQso")
            result = q.SaveQso();
        else
            result = q.DeleteQso();
        QVERIFY(!result);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(boxes.boxes().first().title, "clsLogbuch - " + operation);
        QCOMPARE(boxes.boxes().first().icon(), int(Vb::Critical));
        QCOMPARE(members(q), before);
        QCOMPARE(q.QsoNr(), qsoNr);
        QVERIFY(q.IsChanged());
        QCOMPARE(db.count("tblLogbuch"), 1L);
    }

    // Only the tblLogbuch row is removed. The tblOrganisationenPunkte row that refers to it is
    // still counted. After the delete the record keeps its number and loaded members, but the mark
    // is cleared, even for the unsaved Rapport edit.
    void deleteRemovesOnlyItsRow()
    {
        FixtureDb db;
        const qint64 keep = db.insertQso({{"CallRuft", "DK1KEEP"}});
        const qint64 gone = db.insertQso({{"CallRuft", "DK1GONE"}});
        db.insert("tblOrganisationenPunkte",
                  {{"IndexLogbuch", gone}, {"IndexOrganisation", 1}, {"Punkte", "5"}});
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(gone));
        QVERIFY(q.LoadQso());
        q.setRapport("11");
        QVERIFY(q.DeleteQso());
        QVERIFY(!q.IsChanged());
        QCOMPARE(q.QsoNr(), qint32(gone));
        QCOMPARE(q.CallRuft(), QString("DK1GONE"));
        QCOMPARE(db.count("tblLogbuch"), 1L);
        QCOMPARE(db.count("tblLogbuch", QString("IndexLogbuch=%1").arg(keep)), 1L);
        QCOMPARE(db.count("tblOrganisationenPunkte", QString("IndexLogbuch=%1").arg(gone)), 1L);
    }

    // With number 0 nothing is deleted, yet DeleteQso returns true and clears the mark.
    void deleteOfANewQsoRemovesNothing()
    {
        FixtureDb db;
        db.insertQso();
        clsLogbuch q;
        q.setPathDB(db.path());
        q.NewQso();
        q.setRapport("59");
        QVERIFY(q.DeleteQso());
        QVERIFY(!q.IsChanged());
        QCOMPARE(db.count("tblLogbuch"), 1L);

        // It still needs a database that opens.
        q.setRapport("57");
        // The database must still open for a new record: with a missing file the delete fails with
        // a DeleteQso box and the mark stays set.
        q.setPathDB(db.folder() + "missing.mdb");
        ScriptedResponder boxes;
        boxes.queue(1);
        QVERIFY(!q.DeleteQso());
        QCOMPARE(boxes.boxes().first().title, QString("clsLogbuch - DeleteQso"));
        QVERIFY(q.IsChanged());
    }

    // The save writes only fields changed since the load. The update made between load and save to
    // QslAb, QslAbNr and DatumQslAb survives.
    void saveKeepsWhatOthersMarkedMeanwhile()
    {
        FixtureDb db;
        const qint64 nr = db.insertQso({{"QslAb", "N"}, {"QslAbNr", 2}, {"SwlModus", true}});
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(nr));
        QVERIFY(q.LoadQso());

        // The label wizard prints the card and the sent date is stamped while the QSO is open.
        db.exec(QString("UPDATE tblLogbuch SET QslAb='B', QslAbNr=QslAbNr+1, "
                        "DatumQslAb='2026-12-14' WHERE IndexLogbuch=%1").arg(nr));

        // Setting "S" and then "N" again sets the record's mark, as settingMarksChanges shows, yet
        // the field itself counts as unchanged, so the "B" written meanwhile stays. After a save,
        // the saved value becomes the base: "K" is written, and going back to "N" is then a change
        // too.
        q.setBemerkung1("Danke");
        q.setKzQslAb("S");
        q.setKzQslAb("N");   // changed and changed back: unchanged
        QVERIFY(q.SaveQso());
        QCOMPARE(column(db, "Bemerkung1", nr), QString("Danke"));
        QCOMPARE(column(db, "QslAb", nr), QString("B"));
        QCOMPARE(column(db, "QslAbNr", nr), QString("3"));
        QCOMPARE(column(db, "DatumQslAb", nr), QString("2026-12-14"));
        QCOMPARE(column(db, "SwlModus <> 0", nr), QString("1"));

        // A field the user does change is written.
        q.setKzQslAb("K");
        QVERIFY(q.SaveQso());
        QCOMPARE(column(db, "QslAb", nr), QString("K"));
        // ... and changing it back after that save is a change again.
        q.setKzQslAb("N");
        QVERIFY(q.SaveQso());
        QCOMPARE(column(db, "QslAb", nr), QString("N"));
    }

    // The loaded row's QslAbNr of 4 and its SwlModus true survive a save, although Settings now
    // says false. The record reports the row's mode, not the setting.
    void loadedQsoKeepsItsLabelCountAndMode()
    {
        FixtureDb db;
        const qint64 nr = db.insertQso({{"QslAbNr", 4}, {"SwlModus", true}});
        Settings().setSwlModus(false);
        clsLogbuch q;
        q.setPathDB(db.path());
        q.setQsoNr(qint32(nr));
        QVERIFY(q.LoadQso());
        q.setRapport("33");
        QVERIFY(q.SaveQso());
        QCOMPARE(column(db, "QslAbNr", nr), QString("4"));
        QCOMPARE(column(db, "SwlModus <> 0", nr), QString("1"));
        QVERIFY(q.SwlModus());
    }

    // The worked call "DL1ABCDEFGHIJK" is rejected whether or not "/P" follows it, as are the
    // dates "31.02.2024" and "kein Datum". Each case is checked on a new record and on a stored
    // one.
    void refusedSaveChangesNothing_data()
    {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QString>("datum");
        QTest::newRow("new, base call too long") << true << "DL1ABCDEFGHIJK" << "01.01.2024";
        QTest::newRow("new, no date") << true << "DL1ABC" << "31.02.2024";
        QTest::newRow("stored, base call too long") << false << "DL1ABCDEFGHIJK/P" << "01.01.2024";
        QTest::newRow("stored, no date") << false << "DL1ABC" << "kein Datum";
    }
    // A refused save shows one SaveQso box, keeps the mark and the number (0 for a new record) and
    // leaves the stored row untouched, Bemerkung2 included. After the call and date are mended,
    // the same record saves: a new one adds a second row, a stored one updates its row.
    void refusedSaveChangesNothing()
    {
        QFETCH(bool, isNew);
        QFETCH(QString, worked);
        QFETCH(QString, datum);
        FixtureDb db;
        const qint64 nr = db.insertQso({{"CallVerkehrtMit", "DE0XQZ"}});
        clsLogbuch q;
        q.setPathDB(db.path());
        if (isNew) {
            q.NewQso();
            setEveryMember(q, 1);
        } else {
            q.setQsoNr(qint32(nr));
            QVERIFY(q.LoadQso());
        }
        q.setCallVerkehrtMit(worked);
        q.setDatum(datum);
        q.setBemerkung2("neu");
        ScriptedResponder boxes;
        boxes.queue(1);
        QVERIFY(!q.SaveQso());
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("clsLogbuch - SaveQso"));
        QVERIFY(q.IsChanged());
        QCOMPARE(q.QsoNr(), isNew ? 0 : qint32(nr));
        QCOMPARE(db.count("tblLogbuch"), 1L);
        QCOMPARE(column(db, "CallVerkehrtMit", nr), QString("DE0XQZ"));
        QCOMPARE(column(db, "Bemerkung2", nr), QString());

        // Mended, the same record stores its QSO (a new one as a new row).
        q.setCallVerkehrtMit("DE0XQZ");
        q.setDatum("02.01.2024");
        QVERIFY(q.SaveQso());
        QCOMPARE(db.count("tblLogbuch"), isNew ? 2L : 1L);
        QCOMPARE(column(db, "Bemerkung2", q.QsoNr()), QString("neu"));
    }

    // CountQslLabel counts rows whose QslAb is "N": 0 on an empty table, 0 with only "B", and 2
    // for B, N, N, S. When the database cannot be opened it returns an empty optional and shows a
    // CountQslLabel box.
    void countsLabelsToPrint()
    {
        FixtureDb db;
        clsLogbuch q;
        q.setPathDB(db.path());
        QCOMPARE(q.CountQslLabel(), std::optional<qint32>(0));
        db.insertQso({{"QslAb", "B"}});
        QCOMPARE(q.CountQslLabel(), std::optional<qint32>(0));
        db.insertQso({{"QslAb", "N"}});
        db.insertQso({{"QslAb", "N"}});
        db.insertQso({{"QslAb", "S"}});
        QCOMPARE(q.CountQslLabel(), std::optional<qint32>(2));

        q.setPathDB(db.folder() + "missing.mdb");
        ScriptedResponder boxes;
        boxes.queue(1);
        QCOMPARE(q.CountQslLabel(), std::optional<qint32>());
        QCOMPARE(boxes.boxes().first().title, QString("clsLogbuch - CountQslLabel"));
    }

    // Two answers are queued because both operations fail with a box. The failed save leaves the
    // number at 0. The boxes appear in call order, and the first starts with the FileNotFound
    // error.
    void missingDatabaseFailsEveryOperation()
    {
        FixtureDb db;
        clsLogbuch q;
        q.setPathDB(db.folder() + "missing.mdb");
        q.NewQso();
        setEveryMember(q, 1);
        ScriptedResponder boxes;
        boxes.queue(1);
        boxes.queue(1);
        QVERIFY(!q.SaveQso());
        QCOMPARE(q.QsoNr(), 0);
        q.setQsoNr(1);
        QVERIFY(!q.LoadQso());
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes().at(0).title, QString("clsLogbuch - SaveQso"));
        QCOMPARE(boxes.boxes().at(1).title, QString("clsLogbuch - LoadQso"));
        QVERIFY(boxes.boxes().at(0).text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
    }
};
MURVEX_TEST(tst_clsLogbuch)
#include "tst_clsLogbuch.moc"
