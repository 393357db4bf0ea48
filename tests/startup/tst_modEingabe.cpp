#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/core/Clock.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"

#include <QTest>
#include <QTimeZone>

class tst_modEingabe : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        UtcDate = "13.12.2024";
        UtcTime = "14:25:36";
    }
    void cleanupTestCase()
    {
        UtcDate.clear();
        UtcTime.clear();
    }

    void callSigns_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "q1abc" << "Q1ABC" << "Q1ABC";
        QTest::newRow("portable") << "q1abc/p" << "Q1ABC/p" << "Q1ABC";
        QTest::newRow("maritime mobile") << "Q1ABC/MM" << "Q1ABC/mm" << "Q1ABC";
        QTest::newRow("aeronautical mobile") << "q1abc/am" << "Q1ABC/am" << "Q1ABC";
        QTest::newRow("mobile") << "q1abc/M" << "Q1ABC/m" << "Q1ABC";
        QTest::newRow("a") << "q1abc/A" << "Q1ABC/a" << "Q1ABC";
        QTest::newRow("qrp stays upper") << "q1abc/qrp" << "Q1ABC/QRP" << "Q1ABC";
        QTest::newRow("pm stays upper") << "q1abc/pm" << "Q1ABC/PM" << "Q1ABC";
        QTest::newRow("prefix at 3") << "dl/q1abc" << "DL/Q1ABC" << "Q1ABC";
        QTest::newRow("prefix at 4") << "ea8/q1abc" << "EA8/Q1ABC" << "Q1ABC";
        QTest::newRow("slash at 5 is a suffix") << "vp2e/q1abc" << "VP2E/Q1ABC" << "VP2E";
        QTest::newRow("short call, slash at 4") << "q1a/p" << "Q1A/p" << "P";
        QTest::newRow("two slashes") << "ea8/q1abc/m" << "EA8/Q1ABC/m" << "Q1ABC";
        QTest::newRow("only last suffix lower") << "q1abc/p/a" << "Q1ABC/P/a" << "P";
        QTest::newRow("three slashes") << "a/b/c/d" << "A/B/C/D" << "A";
        QTest::newRow("empty suffix") << "q1abc/" << "Q1ABC/" << "Q1ABC";
        QTest::newRow("only suffix") << "/p" << "/p" << "P";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("blanks kept") << " q1abc " << " Q1ABC " << " Q1ABC ";
    }
    void callSigns()
    {
        QFETCH(QString, entry);
        QFETCH(QString, formatted);
        QFETCH(QString, base);
        QCOMPARE(FormatCall(entry), formatted);
        QCOMPARE(GetBaseCall(entry), base);
    }

    void nullCallStaysNull()
    {
        QVERIFY(FormatCall(QString()).isNull());
        QVERIFY(GetBaseCall(QString()).isNull());
        QVERIFY(FormatCall(QVariant()).isNull());
        QVERIFY(GetBaseCall(QVariant()).isNull());
        QCOMPARE(FormatCall(QVariant("dl/q1abc/p")).toString(), QString("DL/Q1ABC/p"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << "13.12.2024";
        QTest::newRow("day") << "5" << "05.12.2024";
        QTest::newRow("day and month") << "2403" << "24.03.2024";
        QTest::newRow("all digits") << "24032023" << "24.03.2023";
        QTest::newRow("one separator") << "5.3" << "05.03.2024";
        QTest::newRow("one separator, no month") << "5." << "05.12.2024";
        QTest::newRow("month only") << ".3" << "13.03.2024";
        QTest::newRow("two separators, no year") << "5.3." << "05.03.2024";
        QTest::newRow("year only") << "..2023" << "13.12.2023";
        QTest::newRow("full") << "5.3.2023" << "05.03.2023";
        QTest::newRow("long parts cut") << "123.456.78901" << "12.09.7893";
        QTest::newRow("day runs on") << "31.2.2023" << "03.03.2023";
        QTest::newRow("day zero") << "0.3.2024" << "29.02.2024";
        QTest::newRow("month 13") << "1.13.2024" << "01.01.2025";
        QTest::newRow("month zero") << "1.0.2024" << "01.12.2023";
        QTest::newRow("negative month") << "1.-1.2024" << "01.11.2023";
        // Blanks around a part are dropped before the part is cut to its length.
        QTest::newRow("blanks in parts") << "5. 3. 2024" << "05.03.2024";
        QTest::newRow("blank part is empty") << " . 3. " << "13.03.2024";
        QTest::newRow("blanks around digits") << " 2403 " << "24.03.2024";
        // Years typed with one or two digits.
        QTest::newRow("year 24") << "5.3.24" << "05.03.2024";
        QTest::newRow("year 0") << "5.3.0" << "05.03.2000";
        QTest::newRow("year 29") << "5.3.29" << "05.03.2029";
        QTest::newRow("year 30") << "5.3.30" << "05.03.1930";
        QTest::newRow("year 99") << "5.3.99" << "05.03.1999";
        QTest::newRow("year in digits only") << "050399" << "05.03.1999";
        QTest::newRow("year 100 unchanged") << "5.3.100" << "05.03.0100";
    }
    void dates()
    {
        QFETCH(QString, entry);
        QFETCH(QString, result);
        const ParsedDatum parsed = ParseDatum(entry);
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.text(), result);
    }

    void dateErrors_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("too many points") << "1.2.3.4" << int(ParseOutcome::Refused)
                                         << "Zu viele Punkte im Datum !!!";
        QTest::newRow("letter") << "5.x" << int(ParseOutcome::Failed) << "13, ";
        QTest::newRow("part beyond 16 bits") << "010199999" << int(ParseOutcome::Failed) << "6, ";
        QTest::newRow("before year 100") << "1.1.-5" << int(ParseOutcome::Failed) << "6, ";
        QTest::newRow("after year 9999") << "31.13.9999" << int(ParseOutcome::Failed) << "6, ";
    }
    void dateErrors()
    {
        QFETCH(QString, entry);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const ParsedDatum parsed = ParseDatum(entry);
        QCOMPARE(int(parsed.outcome), outcome);
        QVERIFY(!parsed.ok());
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY2(responder.boxes()[0].text.startsWith(text), qPrintable(responder.boxes()[0].text));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
    }

    void times_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty") << "" << "14:25:36";
        QTest::newRow("hours") << "9" << "09:25:36";
        QTest::newRow("hours minutes") << "0930" << "09:30:36";
        QTest::newRow("all digits") << "093015" << "09:30:15";
        QTest::newRow("colon") << "9:30" << "09:30:36";
        QTest::newRow("point") << "9.30" << "09:30:36";
        QTest::newRow("hours and colon") << "9:" << "09:25:36";
        QTest::newRow("minutes only") << ":30" << "14:30:36";
        QTest::newRow("full") << "9:30:15" << "09:30:15";
        QTest::newRow("mixed separators") << "9.30:15" << "09:30:15";
        QTest::newRow("two separators, no seconds") << "9:30:" << "09:30:36";
        QTest::newRow("seconds cut") << "9:30:1599" << "09:30:15";
        QTest::newRow("minutes run on") << "0975" << "10:15:36";
        QTest::newRow("midnight") << "00:00:00" << "00:00:00";
        QTest::newRow("last second") << "23:59:59" << "23:59:59";
        QTest::newRow("blanks in parts") << "9: 30: 15" << "09:30:15";
    }
    void times()
    {
        QFETCH(QString, entry);
        QFETCH(QString, result);
        const ParsedZeit parsed = ParseZeit(entry);
        QVERIFY(parsed.ok());
        QCOMPARE(parsed.text(), result);
    }

    void timeErrors_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("text");
        QTest::newRow("too many points") << "1:2:3:4" << int(ParseOutcome::Refused)
                                         << "Zu viele Punkte in der Zeit !!!";
        QTest::newRow("letter") << "9:3x" << int(ParseOutcome::Failed) << "13, ";
        // A time outside one day cannot be written as "hh:nn:ss".
        QTest::newRow("a day and an hour") << "25:00:00" << int(ParseOutcome::Failed) << "6, ";
        QTest::newRow("exactly 24 hours") << "24:00:00" << int(ParseOutcome::Failed) << "6, ";
        QTest::newRow("below zero") << "0:-1:0" << int(ParseOutcome::Failed) << "6, ";
    }
    void timeErrors()
    {
        QFETCH(QString, entry);
        QFETCH(int, outcome);
        QFETCH(QString, text);
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        const ParsedZeit parsed = ParseZeit(entry);
        QCOMPARE(int(parsed.outcome), outcome);
        QCOMPARE(responder.boxes().size(), 1);
        QVERIFY2(responder.boxes()[0].text.startsWith(text), qPrintable(responder.boxes()[0].text));
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
    }

    // Before the main window's clock has run, missing parts come from the clock itself.
    void emptyUtcVariablesUseTheClock()
    {
        UtcDate.clear();
        UtcTime.clear();
        SetClockOverride(QDateTime(QDate(2025, 7, 4), QTime(8, 9, 10), Qt::UTC));
        QCOMPARE(ParseDatum("5").text(), QString("05.07.2025"));
        QCOMPARE(ParseZeit("").text(), QString("08:09:10"));
        QCOMPARE(ParseZeit("12").text(), QString("12:09:10"));
        SetClockOverride(std::nullopt);
    }
};
MURVEX_TEST(tst_modEingabe)
#include "tst_modEingabe.moc"
