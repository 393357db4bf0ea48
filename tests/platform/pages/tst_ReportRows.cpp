#include "TestRunner.h"

#include "platform/pages/ReportRows.h"

#include <QTest>

class tst_ReportRows : public QObject {
    Q_OBJECT
private slots:
    // Every cell comes back as it was given, also where a row no longer fits its piece and
    // moves on to the next one half-way (a piece holds about four million bytes), and
    // where the cell that makes it move is no ASCII text and is taken back.
    void cellsComeBackAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("DL1ABC");
        QTest::newRow("empty") << QString();
        QTest::newRow("umlauts") << QStringLiteral("Jürgen Bösl");
        QTest::newRow("emoji") << QStringLiteral("QTH 📻 Köln");
        QTest::newRow("longer than a length unit") << QString(70000, u'x');
        QTest::newRow("long umlauts") << QString(70000, u'ä');
    }
    void cellsComeBackAsGiven()
    {
        QFETCH(QString, text);
        const QByteArray utf8 = text.toUtf8();
        ReportRows rows;
        QList<qint64> handles;
        // 40 rows of 120,000 bytes and more fill a piece more than once.
        for (int i = 0; i < 40; ++i) {
            rows.BeginRow();
            rows.AddText(QString(120000 + i, QChar(u'a' + i % 26)));
            rows.AddUtf8(QUtf8StringView(utf8));
            rows.AddDay(2024, 2, 29, ListRows::DayForm::Dotted);
            rows.AddDay(2024, 2, 29, ListRows::DayForm::Digits);
            rows.AddTime(7, 5);
            rows.AddText(text);
            handles << rows.EndRow();
        }
        QCOMPARE(rows.Size(), 40);
        for (int i = 0; i < 40; ++i) {
            const char *at = rows.Row(handles[i]);
            QCOMPARE(ReportRows::Next(at).toString(), QString(120000 + i, QChar(u'a' + i % 26)));
            QCOMPARE(ReportRows::Next(at).toString(), text);
            QCOMPARE(ReportRows::Next(at).toString(), QStringLiteral("29.02.2024"));
            QCOMPARE(ReportRows::Next(at).toString(), QStringLiteral("20240229"));
            QCOMPARE(ReportRows::Next(at).toString(), QStringLiteral("07:05"));
            QCOMPARE(ReportRows::Next(at).toString(), text);
        }
    }

    // A row begun and not ended (its producer failed half-way) leaves nothing behind; days
    // and times out of their digits show as a list shows them.
    void unfinishedRowIsDropped()
    {
        ReportRows rows;
        rows.BeginRow();
        rows.AddText(u"half");
        rows.BeginRow();
        rows.AddDay(12345, 1, 2, ListRows::DayForm::Dotted);
        rows.AddTime(100, 7);
        const qint64 first = rows.EndRow();
        rows.BeginRow();
        rows.EndRow();   // a row without cells
        QCOMPARE(rows.Size(), 2);
        const char *at = rows.Row(first);
        QCOMPARE(ReportRows::Next(at).toString(),
                 ListRows::DayText(12345, 1, 2, ListRows::DayForm::Dotted));
        QCOMPARE(ReportRows::Next(at).toString(), ListRows::TimeText(100, 7));
        rows.Clear();
        QCOMPARE(rows.Size(), 0);
        rows.EndRow();   // a row without cells before any other
        QCOMPARE(rows.Size(), 1);
    }
};
MURVEX_TEST(tst_ReportRows)
#include "tst_ReportRows.moc"
