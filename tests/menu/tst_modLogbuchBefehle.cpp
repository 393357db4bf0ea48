#include "EngineErrors.h"
#include "FixtureDb.h"
#include "FullDisk.h"
#include "OtherProcessHold.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "mainwindow/modLogbuchBefehle.h"
#include "platform/core/Clock.h"
#include "platform/db/DbEngine.h"
#include "platform/db/SqlText.h"
#include "platform/db/detail/WriteWatch.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QTest>

#include <cerrno>
#include <optional>

namespace {
const QString kQslTitle = QString::fromUtf8("Versendung der Qsl-Karten");
const QString kInvalidYear = QString::fromUtf8("Ungültige Jahreszahl !!!");

QStringList Texts(const ScriptedResponder &answers)
{
    QStringList texts;
    for (const MsgBoxCall &call : answers.boxes())
        texts << call.text;
    return texts;
}

// Periods of one year in the order the program keeps them, with a leap-year February.
void AddYearOfPeriods(const FixtureDb &db, const QString &year)
{
    const QString yy = year.right(2);
    const bool leap = QDate::isLeapYear(year.toInt());
    db.insert("tblZeitraum", {{"Sortierfolge", year + "00"}, {"DatumVon", "01.01." + year},
                              {"DatumBis", "31.12." + year}, {"ZeitraumLang", "Jahr " + year},
                              {"ZeitraumKurz", "J " + yy}});
    db.insert("tblZeitraum", {{"Sortierfolge", year + "Q1"}, {"DatumVon", "01.01." + year},
                              {"DatumBis", "31.03." + year},
                              {"ZeitraumLang", "1. Quartal " + year},
                              {"ZeitraumKurz", "Q1/" + yy}});
    db.insert("tblZeitraum",
              {{"Sortierfolge", year + "02"}, {"DatumVon", "01.02." + year},
               {"DatumBis", QString(leap ? "29" : "28") + ".02." + year},
               {"ZeitraumLang", "Februar " + year}, {"ZeitraumKurz", "Feb " + yy}});
}

QString Period(const FixtureDb &db, const QString &order, const QString &field)
{
    return db.scalar("SELECT " + field + " FROM tblZeitraum WHERE Sortierfolge = " + SqlLiteral(order))
        .toStringOrEmpty();
}

// The order codes of one year's periods, sorted, each as often as the table holds it.
QStringList OrderCodes(const FixtureDb &db, const QString &year)
{
    QStringList codes;
    const int rows = int(db.count("tblZeitraum", "Sortierfolge LIKE '" + year + "%'"));
    for (int row = 0; row < rows; ++row)
        codes << db.scalar("SELECT Sortierfolge FROM tblZeitraum WHERE Sortierfolge LIKE '" + year
                           + "%' ORDER BY Sortierfolge LIMIT 1 OFFSET " + QString::number(row))
                     .toStringOrEmpty();
    return codes;
}

QString AlreadyComplete(const QString &year)
{
    return QString::fromUtf8("Das Jahr %1 ist bereits vollständig in der Zeitraum-Liste.").arg(year);
}

// A disk that runs full after the logbook's next change: the first transaction that writes
// the database file is whole, every write after it (the next one's journal first) fails with
// the full disk's error.
class DiskFullAfterOneChange {
public:
    explicit DiskFullAfterOneChange(const QString &dbPath)
    {
        dbdetail::SetWriteFault([this, dbPath](bool temporary, const QString &file, long long) {
            if (temporary)
                return 0;
            if (m_changed)
                return ENOSPC;
            if (QFileInfo(file).absoluteFilePath() == QFileInfo(dbPath).absoluteFilePath()) {
                m_writing = true;
            } else if (m_writing) {
                // The first write beside the file after it was written begins the next change.
                m_changed = true;
                return ENOSPC;
            }
            return 0;
        });
    }
    ~DiskFullAfterOneChange() { dbdetail::SetWriteFault(nullptr); }
    DiskFullAfterOneChange(const DiskFullAfterOneChange &) = delete;
    DiskFullAfterOneChange &operator=(const DiskFullAfterOneChange &) = delete;

private:
    bool m_writing = false;
    bool m_changed = false;
};
} // namespace

// The menu commands that change the logbook directly: the QSL sent date, the periods of a
// new year and the removal of the sample QSOs.
class tst_modLogbuchBefehle : public QObject {
    Q_OBJECT
private slots:
    // The busy timeout of a run is five seconds; the tests wait less for the logbook.
    void init() { DBEngine::SetBusyTimeout(200); }
    void cleanup() { SetClockOverride(std::nullopt); }

    // --- the QSL sent date -----------------------------------------------------------------

    void sentDateWithNothingToDo()
    {
        FixtureDb db;
        db.insertQso({{"QslAb", "B"}, {"DatumQslAb", "01.12.2026"}});
        db.insertQso({{"QslAb", "N"}});
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        QVERIFY(SetQslSentDate(db.path()));
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text,
                 QString::fromUtf8("Es sind momentan keine Qso's, bei denen\r\n"
                                   "das Versendungsdatum gesetzt werden könnte."));
        QCOMPARE(answers.boxes()[0].title, kQslTitle);
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(db.count("tblLogbuch", "DatumQslAb IS NULL"), 1L);
    }

    void sentDateAnsweredNoWritesNothing()
    {
        FixtureDb db;
        db.insertQso({{"QslAb", "B"}});
        ScriptedResponder answers;
        answers.queue(Vb::No);
        QVERIFY(SetQslSentDate(db.path()));
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].buttons(), int(Vb::YesNo));
        QCOMPARE(db.count("tblLogbuch", "DatumQslAb IS NOT NULL"), 0L);
    }

    void sentDateStampsTodayOnBureauCardsOnly()
    {
        FixtureDb db;
        const qint64 open1 = db.insertQso({{"QslAb", "B"}});
        const qint64 open2 = db.insertQso({{"QslAb", "B"}});
        const qint64 dated = db.insertQso({{"QslAb", "B"}, {"DatumQslAb", "02.01.2026"}});
        const qint64 direct = db.insertQso({{"QslAb", "D"}});
        const qint64 fresh = db.insertQso({{"QslAb", "N"}});
        // Shortly after midnight UTC it is already the next day in Berlin; the local day counts.
        const QDateTime utc(QDate(2026, 12, 14), QTime(23, 30), Qt::UTC);
        SetClockOverride(utc);
        const QString today = ClockNowLocal().date().toString("yyyy-MM-dd");

        ScriptedResponder answers;
        answers.queue(Vb::Yes);
        answers.queue(Vb::OK);
        QVERIFY(SetQslSentDate(db.path()));
        QCOMPARE(Texts(answers),
                 QStringList({QString::fromUtf8("Sollen bei allen 2 Qso's, für die eine Büro-Qsl\r\n"
                                                "gedruckt wurde, das Tagesdatum als\r\n"
                                                "Versendungsdatum gesetzt werden ???"),
                              "Es wurden 2 Qso's mit\r\nVersendungsdatum versehen."}));
        QCOMPARE(answers.boxes()[0].title, kQslTitle);
        QCOMPARE(answers.boxes()[1].icon(), int(Vb::Information));
        auto date = [&db](qint64 nr) {
            return db.scalar("SELECT DatumQslAb FROM tblLogbuch WHERE IndexLogbuch = " +
                             QString::number(nr)).toStringOrEmpty();
        };
        QCOMPARE(date(open1), today);
        QCOMPARE(date(open2), today);
        QCOMPARE(date(dated), QString("2026-01-02"));
        QCOMPARE(date(direct), QString());
        QCOMPARE(date(fresh), QString());

        // A second run on the same day finds nothing left to do.
        answers.clear();
        answers.queue(Vb::OK);
        QVERIFY(SetQslSentDate(db.path()));
        QCOMPARE(answers.boxes().size(), 1);
        QVERIFY(answers.boxes()[0].text.startsWith("Es sind momentan keine Qso's"));
    }

    void sentDateReportsAFailure()
    {
        FixtureDb db;
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        QVERIFY(!SetQslSentDate(db.folder() + "Fehlt.mdb"));
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
    }

    // --- periods of a new year ------------------------------------------------------------

    void appendYearCopiesEveryPeriodOfTheTemplate()
    {
        FixtureDb db;
        db.insert("tblZeitraum", {{"Sortierfolge", "000000"}, {"DatumVon", "01.01.1900"},
                                  {"DatumBis", "31.12.2099"}, {"ZeitraumLang", " Alle Daten"},
                                  {"ZeitraumKurz", "Alle"}});
        AddYearOfPeriods(db, "2025");
        AddYearOfPeriods(db, "2026");
        ScriptedResponder answers;
        answers.queueInput("2025");
        answers.queueInput("2027");
        QCOMPARE(AppendYearToPeriods(db.path()), 3);
        QCOMPARE(answers.inputs().size(), 2);
        QCOMPARE(answers.inputs()[0].prompt,
                 QString("Welches Jahr ( 4-stellig ) soll als Vorlage dienen ???"));
        QCOMPARE(answers.inputs()[0].title, QString("Jahr Vorlage"));
        QCOMPARE(answers.inputs()[0].defaultText, QString());
        QCOMPARE(answers.inputs()[1].prompt,
                 QString("Welches Jahr ( 4-stellig ) soll erzeugt werden ???"));
        QCOMPARE(answers.inputs()[1].title, QString::fromUtf8("Jahr anfügen"));
        QVERIFY(answers.boxes().isEmpty());

        QCOMPARE(db.count("tblZeitraum"), 10L);
        QCOMPARE(Period(db, "202700", "DatumVon"), QString("2027-01-01"));
        QCOMPARE(Period(db, "202700", "DatumBis"), QString("2027-12-31"));
        QCOMPARE(Period(db, "202700", "ZeitraumLang"), QString("Jahr 2027"));
        QCOMPARE(Period(db, "202700", "ZeitraumKurz"), QString("J 27"));
        QCOMPARE(Period(db, "2027Q1", "DatumBis"), QString("2027-03-31"));
        QCOMPARE(Period(db, "2027Q1", "ZeitraumLang"), QString("1. Quartal 2027"));
        QCOMPARE(Period(db, "2027Q1", "ZeitraumKurz"), QString("Q1/27"));
        QCOMPARE(Period(db, "202702", "ZeitraumKurz"), QString("Feb 27"));
        // The template's own rows are as they were.
        QCOMPARE(db.count("tblZeitraum", "Sortierfolge LIKE '2025%'"), 3L);
        QCOMPARE(Period(db, "2025Q1", "ZeitraumLang"), QString("1. Quartal 2025"));
    }

    void appendYearKeepsTheLastDayOfFebruary_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("lastDay");
        QTest::newRow("leap to common year") << "2024" << "2025" << "2025-02-28";
        QTest::newRow("common to leap year") << "2023" << "2024" << "2024-02-29";
        QTest::newRow("common to common year") << "2025" << "2026" << "2026-02-28";
        QTest::newRow("leap to leap year") << "2024" << "2028" << "2028-02-29";
    }
    void appendYearKeepsTheLastDayOfFebruary()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, lastDay);
        FixtureDb db;
        AddYearOfPeriods(db, from);
        ScriptedResponder answers;
        answers.queueInput(from);
        answers.queueInput(to);
        QCOMPARE(AppendYearToPeriods(db.path()), 3);
        QCOMPARE(Period(db, to + "02", "DatumVon"), to + "-02-01");
        QCOMPARE(Period(db, to + "02", "DatumBis"), lastDay);
    }

    void appendYearRefusesWhatIsNoNewYear_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("inputBoxes");
        QTest::newRow("cancel at the template") << QStringList{""} << false << 1;
        QTest::newRow("cancel at the new year") << QStringList{"2025", ""} << false << 2;
        QTest::newRow("two-digit template") << QStringList{"25"} << true << 1;
        QTest::newRow("template with letters") << QStringList{"20x5"} << true << 1;
        QTest::newRow("five digits") << QStringList{"20255"} << true << 1;
        QTest::newRow("blank around the year") << QStringList{" 2025"} << true << 1;
        QTest::newRow("year 0000") << QStringList{"0000"} << true << 1;
        QTest::newRow("new year not a year") << QStringList{"2025", "27"} << true << 2;
        QTest::newRow("same year") << QStringList{"2025", "2025"} << true << 2;
    }
    void appendYearRefusesWhatIsNoNewYear()
    {
        QFETCH(QStringList, inputs);
        QFETCH(bool, refused);
        QFETCH(int, inputBoxes);
        FixtureDb db;
        AddYearOfPeriods(db, "2025");
        db.insert("tblZeitraum", {{"Sortierfolge", "202612"}, {"DatumVon", "01.12.2026"},
                                  {"DatumBis", "31.12.2026"}, {"ZeitraumLang", "Dezember 2026"},
                                  {"ZeitraumKurz", "Dez 26"}});
        ScriptedResponder answers;
        for (const QString &input : inputs)
            answers.queueInput(input);
        if (refused)
            answers.queue(Vb::OK);
        QCOMPARE(AppendYearToPeriods(db.path()), 0);
        QCOMPARE(answers.inputs().size(), inputBoxes);
        if (refused) {
            QCOMPARE(answers.boxes().size(), 1);
            QCOMPARE(answers.boxes()[0].text, kInvalidYear);
            QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
            QCOMPARE(answers.boxes()[0].icon(), int(Vb::Information));
        } else {
            QVERIFY(answers.boxes().isEmpty());
        }
        QCOMPARE(db.count("tblZeitraum"), 4L);
    }

    void appendYearFromAYearWithoutPeriodsAddsNothing()
    {
        FixtureDb db;
        AddYearOfPeriods(db, "2025");
        ScriptedResponder answers;
        answers.queueInput("2019");
        answers.queueInput("2027");
        QCOMPARE(AppendYearToPeriods(db.path()), 0);
        QVERIFY(answers.boxes().isEmpty());
        QCOMPARE(db.count("tblZeitraum"), 3L);
    }

    // The periods a new year already has are kept; only the template's periods whose order
    // code the new year lacks are added, each once. A year that has them all is told so.
    void appendYearAddsOnlyWhatTheNewYearLacks_data()
    {
        QTest::addColumn<QStringList>("has");      // order codes the new year has
        QTest::addColumn<QStringList>("twice");    // template codes the table holds twice
        QTest::addColumn<QStringList>("after");    // the new year's codes afterwards
        QTest::addColumn<bool>("complete");        // told as complete, nothing added
        QTest::newRow("nothing yet") << QStringList() << QStringList()
                                     << QStringList{"202700", "202702", "2027Q1"} << false;
        QTest::newRow("first period there")
            << QStringList{"202700"} << QStringList() << QStringList{"202700", "202702", "2027Q1"}
            << false;
        QTest::newRow("two of three there")
            << QStringList{"2027Q1", "202702"} << QStringList()
            << QStringList{"202700", "202702", "2027Q1"} << false;
        QTest::newRow("a period the template lacks")
            << QStringList{"202712"} << QStringList()
            << QStringList{"202700", "202702", "202712", "2027Q1"} << false;
        QTest::newRow("a template period twice")
            << QStringList{"202700"} << QStringList{"2025Q1"}
            << QStringList{"202700", "202702", "2027Q1"} << false;
        QTest::newRow("all there") << QStringList{"202700", "2027Q1", "202702"} << QStringList()
                                   << QStringList{"202700", "202702", "2027Q1"} << true;
        QTest::newRow("all there, written in small letters")
            << QStringList{"202700", "2027q1", "202702"} << QStringList()
            << QStringList{"202700", "202702", "2027q1"} << true;
        QTest::newRow("all there and more")
            << QStringList{"202700", "2027Q1", "202702", "202712"} << QStringList()
            << QStringList{"202700", "202702", "202712", "2027Q1"} << true;
    }
    void appendYearAddsOnlyWhatTheNewYearLacks()
    {
        QFETCH(QStringList, has);
        QFETCH(QStringList, twice);
        QFETCH(QStringList, after);
        QFETCH(bool, complete);
        FixtureDb db;
        AddYearOfPeriods(db, "2025");
        for (const QString &code : twice)
            db.insert("tblZeitraum", {{"Sortierfolge", code}, {"DatumVon", "01.01.2025"},
                                      {"DatumBis", "31.03.2025"},
                                      {"ZeitraumLang", "1. Quartal 2025"},
                                      {"ZeitraumKurz", "Q1/25"}});
        // What the new year has is the user's own: it stays as it is.
        for (const QString &code : has)
            db.insert("tblZeitraum", {{"Sortierfolge", code}, {"DatumVon", "01.06.2027"},
                                      {"DatumBis", "30.06.2027"},
                                      {"ZeitraumLang", "Eigener " + code},
                                      {"ZeitraumKurz", "E " + code}});
        ScriptedResponder answers;
        answers.queueInput("2025");
        answers.queueInput("2027");
        if (complete)
            answers.queue(Vb::OK);
        QCOMPARE(AppendYearToPeriods(db.path()), int(after.size() - has.size()));
        QCOMPARE(OrderCodes(db, "2027"), after);
        if (complete) {
            QCOMPARE(answers.boxes().size(), 1);
            QCOMPARE(answers.boxes()[0].text, AlreadyComplete("2027"));
            QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
            QCOMPARE(answers.boxes()[0].icon(), int(Vb::Information));
        } else {
            QVERIFY(answers.boxes().isEmpty());
        }
        for (const QString &code : has)
            QCOMPARE(Period(db, code, "ZeitraumLang"), "Eigener " + code);
        // An added period is the template's, moved into the new year.
        if (!has.contains("202700"))
            QCOMPARE(Period(db, "202700", "ZeitraumLang"), QString("Jahr 2027"));
        if (!has.contains("202702", Qt::CaseInsensitive))
            QCOMPARE(Period(db, "202702", "DatumBis"), QString("2027-02-28"));
        QCOMPARE(db.count("tblZeitraum", "Sortierfolge LIKE '2025%'"), 3L + twice.size());
    }

    // A full disk stops the command after the first period; each run again adds what is still
    // missing and counts it against what was missing when it started, until the year is
    // complete.
    void appendYearStoppedMidwayIsFinishedByARepeat()
    {
        FixtureDb db;
        AddYearOfPeriods(db, "2024");
        const QString folder = QFileInfo(db.path()).absolutePath();
        auto run = [&](bool fullAfterOne, const QString &told) -> int {
            std::optional<DiskFullAfterOneChange> full;
            if (fullAfterOne)
                full.emplace(db.path());
            ScriptedResponder answers;
            answers.queueInput("2024");
            answers.queueInput("2026");
            if (!told.isEmpty())
                answers.queue(Vb::OK);
            const int added = AppendYearToPeriods(db.path());
            if (told.isEmpty()) {
                [&] { QVERIFY(answers.boxes().isEmpty()); }();
            } else {
                [&] {
                    QCOMPARE(answers.boxes().size(), 1);
                    const MsgBoxCall &box = answers.boxes()[0];
                    QVERIFY2(box.text.endsWith(told), qPrintable(box.text));
                    if (fullAfterOne) {
                        QCOMPARE(box.title, QString::fromUtf8("Jahr anfügen"));
                        QCOMPARE(box.icon(), int(Vb::Critical));
                        QVERIFY2(box.text.contains(folder), qPrintable(box.text));
                    }
                }();
            }
            return added;
        };

        QCOMPARE(run(true, QString::fromUtf8("\r\n1 von 3 Zeiträumen angefügt.")), 1);
        QCOMPARE(OrderCodes(db, "2026"), QStringList{"202600"});
        QCOMPARE(run(true, QString::fromUtf8("\r\n1 von 2 Zeiträumen angefügt.")), 1);
        QCOMPARE(OrderCodes(db, "2026"), (QStringList{"202600", "2026Q1"}));
        QCOMPARE(run(false, QString()), 1);
        QCOMPARE(OrderCodes(db, "2026"), (QStringList{"202600", "202602", "2026Q1"}));
        QCOMPARE(Period(db, "2026Q1", "DatumVon"), QString("2026-01-01"));
        QCOMPARE(Period(db, "2026Q1", "DatumBis"), QString("2026-03-31"));
        QCOMPARE(Period(db, "2026Q1", "ZeitraumLang"), QString("1. Quartal 2026"));
        QCOMPARE(Period(db, "2026Q1", "ZeitraumKurz"), QString("Q1/26"));
        QCOMPARE(Period(db, "202602", "DatumBis"), QString("2026-02-28"));
        QCOMPARE(run(false, AlreadyComplete("2026")), 0);
        QCOMPARE(db.count("tblZeitraum"), 6L);
    }

    // --- the sample data ------------------------------------------------------------------

    void sampleDataCancelledDeletesNothing()
    {
        FixtureDb db;
        const qint64 sample = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        db.insertQso({{"EigenesCall", qint32(sample)}});
        ScriptedResponder answers;
        answers.queue(Vb::Cancel);
        QProgressBar bar;
        const SampleDataDeletion result = DeleteSampleData(db.path(), &bar);
        QVERIFY(!result.confirmed);
        QVERIFY(result.deletedQsos.isEmpty());
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].title, QString::fromUtf8("Beispiel-Daten löschen"));
        QCOMPARE(answers.boxes()[0].buttons(), int(Vb::OKCancel));
        QCOMPARE(answers.boxes()[0].text,
                 QString::fromUtf8(
                     "Sie möchten alle Beispiel-Daten aus Murvex löschen ???\r\n\r\n"
                     "Es werden alle Logbuch-Einträge zum Rufzeichen DE0XQZ gelöscht.\r\n"
                     "Sonstige Einträge ( Call, Dok, Station etc. ) sind danach manuell\r\n"
                     "über -Vorgaben / Optionen einstellen- zu löschen."));
        QCOMPARE(db.count("tblLogbuch"), 1L);
    }

    void sampleDataRemovesOnlyTheSampleCallsQsos()
    {
        FixtureDb db;
        const qint64 other = db.insert("tblEigeneCalls", {{"EigenesCall", "DL9ZZZ"}});
        db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        // Of two rows with the sample call the last one counts; a different case is no match.
        const qint64 sample = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        const qint64 lowerCase = db.insert("tblEigeneCalls", {{"EigenesCall", "de0xqz"}});
        const qint64 s1 = db.insertQso({{"EigenesCall", qint32(sample)}});
        const qint64 kept1 = db.insertQso({{"EigenesCall", qint32(other)}});
        const qint64 s2 = db.insertQso({{"EigenesCall", qint32(sample)}});
        db.insertQso({{"EigenesCall", qint32(lowerCase)}});
        db.insertQso({{"EigenesCall", qint32(sample - 1)}});
        db.insertQso({{"EigenesCall", DbValue::Null()}});
        db.insertQso({{"EigenesCall", 0}});
        db.insert("tblOrganisationenPunkte", {{"IndexLogbuch", qint32(s1)},
                                              {"IndexOrganisation", 1}, {"Punkte", 5}});

        ScriptedResponder answers;
        answers.queue(Vb::OK);
        QProgressBar bar;
        QList<int> values;
        connect(&bar, &QProgressBar::valueChanged, this, [&values](int v) { values << v; });
        const SampleDataDeletion result = DeleteSampleData(db.path(), &bar);
        QVERIFY(result.confirmed);
        QCOMPARE(result.deletedQsos, QList<qint32>({qint32(s1), qint32(s2)}));
        QCOMPARE(db.count("tblLogbuch"), 5L);
        QCOMPARE(db.count("tblLogbuch", "IndexLogbuch = " + QString::number(kept1)), 1L);
        // Master data and organisation points stay.
        QCOMPARE(db.count("tblEigeneCalls"), 4L);
        QCOMPARE(db.count("tblOrganisationenPunkte"), 1L);
        // The bar counted every row of the logbook and is hidden again.
        QCOMPARE(bar.maximum(), 7);
        QCOMPARE(values.last(), 7);
        QVERIFY(bar.isHidden());
    }

    void sampleDataWithoutTheSampleCallDeletesNothing()
    {
        FixtureDb db;
        const qint64 other = db.insert("tblEigeneCalls", {{"EigenesCall", "DL9ZZZ"}});
        db.insertQso({{"EigenesCall", qint32(other)}});
        db.insertQso({{"EigenesCall", 0}});
        db.insertQso({{"EigenesCall", DbValue::Null()}});
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        const SampleDataDeletion result = DeleteSampleData(db.path(), nullptr);
        QVERIFY(result.confirmed);
        QVERIFY(result.deletedQsos.isEmpty());
        QCOMPARE(db.count("tblLogbuch"), 3L);
    }

    void sampleDataOnAnEmptyLogbook()
    {
        FixtureDb db;
        db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        QProgressBar bar;
        const SampleDataDeletion result = DeleteSampleData(db.path(), &bar);
        QVERIFY(result.confirmed);
        QVERIFY(result.deletedQsos.isEmpty());
        QVERIFY(bar.isHidden());
        QVERIFY(answers.boxes().size() == 1);
    }

    void sampleDataOfTheStarterDatabase()
    {
        FixtureDb db(FixtureDb::WithSeed);
        const long sampleQsos = db.count(
            "tblLogbuch", "EigenesCall = (SELECT IndexEigenesCall FROM tblEigeneCalls "
                          "WHERE EigenesCall = 'DE0XQZ')");
        QVERIFY(sampleQsos > 0);
        const long all = db.count("tblLogbuch");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        const SampleDataDeletion result = DeleteSampleData(db.path(), nullptr);
        QCOMPARE(long(result.deletedQsos.size()), sampleQsos);
        QCOMPARE(db.count("tblLogbuch"), all - sampleQsos);
    }

    // --- another program's hold, a full disk ----------------------------------------------

    // The commands that skip a failing row without a message stop where another program
    // holds the logbook, or its disk is full, and say so in one box with how far they got.
    // Running the command again finishes it.
    void sampleDataStoppedByAHold_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("heldAfter"); // rows walked before the hold, -1 from the start
        QTest::addColumn<bool>("counted");  // the sample QSOs were counted before it stopped
        QTest::newRow("exklusiv von Anfang an") << int(OtherProcessHold::Exclusive) << -1 << false;
        QTest::newRow("Schreibsperre von Anfang an")
            << int(OtherProcessHold::Immediate) << -1 << true;
        QTest::newRow("Schreibsperre mittendrin") << int(OtherProcessHold::Immediate) << 25 << true;
        QTest::newRow("exklusiv mittendrin") << int(OtherProcessHold::Exclusive) << 25 << true;
    }
    void sampleDataStoppedByAHold()
    {
        QFETCH(int, kind);
        QFETCH(int, heldAfter);
        QFETCH(bool, counted);
        FixtureDb db;
        const qint64 own = db.insert("tblEigeneCalls", {{"EigenesCall", "DL9ZZZ"}});
        const qint64 sample = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
        // 40 sample QSOs among 20 of the user's own, every third row the user's.
        for (int i = 0; i < 60; ++i)
            db.insertQso({{"EigenesCall", qint32(i % 3 == 2 ? own : sample)}});
        OtherProcessHold other(db.path());
        if (heldAfter < 0)
            QVERIFY(other.hold(OtherProcessHold::Kind(kind)));
        QProgressBar bar;
        const auto takeMidway =
            connect(&bar, &QProgressBar::valueChanged, this, [&](int walked) {
                if (walked == heldAfter)
                    QVERIFY(other.hold(OtherProcessHold::Kind(kind)));
            });
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        answers.queue(Vb::OK);
        const SampleDataDeletion result = DeleteSampleData(db.path(), &bar);
        QVERIFY(result.confirmed);
        QVERIFY(other.held());
        QCOMPARE(answers.boxes().size(), 2);
        const MsgBoxCall &box = answers.boxes()[1];
        QCOMPARE(box.title, QString::fromUtf8("Beispiel-Daten löschen"));
        QCOMPARE(box.icon(), int(Vb::Critical));
        QVERIFY2(box.text.startsWith(ErrorBoxStart(DbError::CouldNotUpdateLocked)),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains("wird gerade von einem anderen Programm verwendet"),
                 qPrintable(box.text));
        const QString howFar = QString::fromUtf8("\r\n%1 von 40 Qsos gelöscht.")
                                   .arg(result.deletedQsos.size());
        QCOMPARE(box.text.endsWith(howFar), counted);
        QVERIFY(bar.isHidden());
        other.release();
        // What was deleted is gone, everything else is there; the user's own QSOs all stay.
        QCOMPARE(db.count("tblLogbuch"), 60L - result.deletedQsos.size());
        QCOMPARE(db.count("tblLogbuch", "EigenesCall = " + QString::number(own)), 20L);
        if (heldAfter > 0)
            QVERIFY(!result.deletedQsos.isEmpty() && result.deletedQsos.size() < 40);
        else
            QVERIFY(result.deletedQsos.isEmpty());

        // Once the other program is done, the command deletes the rest.
        disconnect(takeMidway);
        answers.clear();
        answers.queue(Vb::OK);
        const SampleDataDeletion rest = DeleteSampleData(db.path(), &bar);
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(result.deletedQsos.size() + rest.deletedQsos.size(), 40);
        QCOMPARE(db.count("tblLogbuch"), 20L);
    }

    void appendYearStoppedByAnOutsideCause_data()
    {
        QTest::addColumn<int>("hold");        // -1: the disk is full
        QTest::addColumn<QString>("start");   // how the box begins
        QTest::addColumn<QString>("howFar");  // its last line, empty where nothing was read
        QTest::newRow("exklusiv") << int(OtherProcessHold::Exclusive) << "3218, " << QString();
        QTest::newRow("Schreibsperre") << int(OtherProcessHold::Immediate) << "3218, "
                                       << QString::fromUtf8("0 von 3 Zeiträumen angefügt.");
        QTest::newRow("Lesesperre") << int(OtherProcessHold::Read) << "3218, "
                                    << QString::fromUtf8("0 von 3 Zeiträumen angefügt.");
        QTest::newRow("Datenträger voll") << -1 << QString()
                                          << QString::fromUtf8("0 von 3 Zeiträumen angefügt.");
    }
    void appendYearStoppedByAnOutsideCause()
    {
        QFETCH(int, hold);
        QFETCH(QString, start);
        QFETCH(QString, howFar);
        FixtureDb db;
        AddYearOfPeriods(db, "2024");
        std::optional<OtherProcessHold> other;
        std::optional<FullFolder> full;
        if (hold >= 0) {
            other.emplace(db.path());
            QVERIFY(other->hold(OtherProcessHold::Kind(hold)));
        } else {
            full.emplace(QFileInfo(db.path()).absolutePath());
        }
        ScriptedResponder answers;
        answers.queueInput("2024");
        answers.queueInput("2026");
        answers.queue(Vb::OK);
        QCOMPARE(AppendYearToPeriods(db.path()), 0);
        QCOMPARE(answers.boxes().size(), 1);
        const MsgBoxCall &box = answers.boxes()[0];
        QCOMPARE(box.title, QString::fromUtf8("Jahr anfügen"));
        QCOMPARE(box.icon(), int(Vb::Critical));
        if (hold >= 0) {
            QVERIFY2(box.text.startsWith(start), qPrintable(box.text));
            QVERIFY2(box.text.contains("wird gerade von einem anderen Programm verwendet"),
                     qPrintable(box.text));
        } else {
            // The full disk is told with the folder that ran full.
            QVERIFY2(box.text.contains(QFileInfo(db.path()).absolutePath()), qPrintable(box.text));
            QVERIFY2(box.text.contains(QString::fromUtf8("Speicher")) ||
                         box.text.contains(QString::fromUtf8("Datenträger voll")),
                     qPrintable(box.text));
        }
        if (howFar.isEmpty())
            QVERIFY2(!box.text.contains("angefügt"), qPrintable(box.text));
        else
            QVERIFY2(box.text.endsWith("\r\n" + howFar), qPrintable(box.text));
        other.reset();
        full.reset();
        QCOMPARE(db.count("tblZeitraum"), 3L);
    }
};
MURVEX_TEST(tst_modLogbuchBefehle)
#include "tst_modLogbuchBefehle.moc"
