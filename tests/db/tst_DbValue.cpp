#include "EngineErrors.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/db/DbValue.h"

#include <QTest>

class tst_DbValue : public QObject {
    Q_OBJECT
private slots:
    void textForms_data()
    {
        QTest::addColumn<DbValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty text") << DbValue("") << "";
        QTest::newRow("text") << DbValue("DL1ABC") << "DL1ABC";
        QTest::newRow("number") << DbValue(42) << "42";
        QTest::newRow("negative") << DbValue(qint64(-7)) << "-7";
        QTest::newRow("double whole") << DbValue(6000.0) << "6000";
        QTest::newRow("double with decimals") << DbValue(7.05) << "7,05";
        QTest::newRow("true") << DbValue(true) << "Wahr";
        QTest::newRow("false") << DbValue(false) << "Falsch";
        QTest::newRow("date") << DbValue(QDate(2000, 2, 29)) << "29.02.2000";
        QTest::newRow("stored date") << DbValue::FromStored(DbValue::Type::Date, "2026-12-14")
                                     << "14.12.2026";
        QTest::newRow("time") << DbValue(QTime(7, 5, 3)) << "07:05:03";
        QTest::newRow("date and time") << DbValue(QDateTime(QDate(2001, 1, 2), QTime(3, 4, 5)))
                                       << "02.01.2001 03:04:05";
    }
    void textForms()
    {
        QFETCH(DbValue, value);
        QFETCH(QString, text);
        QCOMPARE(value.toString(), text);
        QCOMPARE(value.toStringOrEmpty(), text);
    }

    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("program's date") << "29.02.2000" << QDate(2000, 2, 29) << QTime();
        QTest::newRow("short day and month") << "1.3.2000" << QDate(2000, 3, 1) << QTime();
        QTest::newRow("stored date") << "2000-02-29" << QDate(2000, 2, 29) << QTime();
        QTest::newRow("no such day") << "31.02.2000" << QDate() << QTime();
        QTest::newRow("no date") << "gestern" << QDate() << QTime();
        QTest::newRow("time") << "23:59:58" << QDate() << QTime(23, 59, 58);
        QTest::newRow("time without seconds") << "7:05" << QDate() << QTime(7, 5);
        QTest::newRow("no such time") << "24:00:00" << QDate() << QTime();
    }
    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        const DbValue v(text);
        int error = 0;
        try {
            QCOMPARE(v.toDate(), date);
        } catch (const MurvexError &e) {
            error = e.number();
        }
        QCOMPARE(error, date.isValid() ? 0 : DbError::TypeMismatch);
        error = 0;
        try {
            QCOMPARE(v.toTime(), time);
        } catch (const MurvexError &e) {
            error = e.number();
        }
        QCOMPARE(error, time.isValid() ? 0 : DbError::TypeMismatch);
    }

    void nullIsNotEmpty()
    {
        const DbValue null;
        QVERIFY(null.isNull());
        QVERIFY(null != DbValue(""));
        QCOMPARE(null.toStringOrEmpty(), QString());
        QCOMPARE(null.toIntOrZero(), 0);
        for (const auto &read : std::initializer_list<std::function<void()>>{
                 [&] { null.toString(); }, [&] { null.toInt(); }, [&] { null.toDate(); },
                 [&] { null.toBool(); }}) {
            try {
                read();
                QFAIL("Null was read without an error");
            } catch (const MurvexError &e) {
                QCOMPARE(e.number(), DbError::InvalidUseOfNull);
            }
        }
        QVERIFY(DbValue(QDate()).isNull());
    }

    void booleansAndNumbers()
    {
        QCOMPARE(DbValue(qint64(-1)).toBool(), true);
        QCOMPARE(DbValue(0).toBool(), false);
        QCOMPARE(DbValue("Wahr").toBool(), true);
        QCOMPARE(DbValue("False").toBool(), false);
        QCOMPARE(DbValue("12").toInt(), 12);
        QCOMPARE(DbValue("7,5").toDouble(), 7.5);
        try {
            DbValue(qint64(1) << 40).toInt();
            QFAIL("no overflow");
        } catch (const MurvexError &e) {
            QCOMPARE(e.number(), DbError::Overflow);
        }
    }
};
MURVEX_TEST(tst_DbValue)
#include "tst_DbValue.moc"
