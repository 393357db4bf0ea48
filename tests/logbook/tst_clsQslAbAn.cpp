/*
 * Tests the QSL code table returned by QslCodes. Sent letters are B D K N S at positions 0 to 4;
 * received letters are B D N K P S U at positions 0 to 6. The table converts between positions and
 * letters, gives each letter a text of its own for the sent and the received side, fills combo
 * boxes in position order, and builds a status line from both letters and both dates. Letters are
 * case-sensitive, and a received position is passed as text while a sent position is an int.
 */
#include "TestRunner.h"

#include "logbook/clsQslAbAn.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QTest>

class tst_clsQslAbAn : public QObject {
    Q_OBJECT
private slots:
    // N and K swap places between the two lists: N is sent position 3 but received position 2.
    void positionsAndLettersBothWays()
    {
        const clsQslAbAn &codes = QslCodes();
        const QStringList sent{"B", "D", "K", "N", "S"};
        const QStringList received{"B", "D", "N", "K", "P", "S", "U"};
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(codes.GetKzQslAb(i), sent[i]);
            QCOMPARE(codes.GetNrQslAb(sent[i]), i);
        }
        for (int i = 0; i < received.size(); ++i) {
            QCOMPARE(codes.GetKzQslAn(QString::number(i)), received[i]);
            QCOMPARE(codes.GetNrQslAn(received[i]), i);
        }
    }

    // Out-of-range positions give an empty string, and unknown letters give -1 or an empty text.
    // "01" is rejected although its value is 1, so a received position must be exactly the text of
    // the number. "P" exists only among received letters, at 4, and "U" has no sent text.
    void outsideTheVocabulary()
    {
        const clsQslAbAn &codes = QslCodes();
        QCOMPARE(codes.GetKzQslAb(5), QString());
        QCOMPARE(codes.GetKzQslAb(-1), QString());
        QCOMPARE(codes.GetKzQslAn("7"), QString());
        QCOMPARE(codes.GetKzQslAn("-1"), QString());
        QCOMPARE(codes.GetKzQslAn(""), QString());
        QCOMPARE(codes.GetKzQslAn("01"), QString());
        QCOMPARE(codes.GetNrQslAb("b"), -1);
        QCOMPARE(codes.GetNrQslAb(""), -1);
        QCOMPARE(codes.GetNrQslAb("P"), -1);
        QCOMPARE(codes.GetNrQslAn("P"), 4);
        QCOMPARE(codes.GetNrQslAn("n"), -1);
        QCOMPARE(codes.GetTextQslAb("U"), QString());
        QCOMPARE(codes.GetTextQslAn("x"), QString());
    }

    // Each row gives one letter with its sent text and its received text.
    void oneLetterTwoMeanings_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("sentText");
        QTest::addColumn<QString>("receivedText");
        QTest::newRow("N") << "N" << "Neue Qsl" << "Not in Log";
        QTest::newRow("S") << "S" << "Später bearbeiten" << "Silent Key";
        QTest::newRow("K") << "K" << "Keine Qsl versendet" << "Kein Qsl-Eingang";
        QTest::newRow("B") << "B" << "via Büro versendet" << "via Büro erhalten";
        QTest::newRow("D") << "D" << "Direkt versendet" << "Direkt erhalten";
    }
    void oneLetterTwoMeanings()
    {
        QFETCH(QString, letter);
        QFETCH(QString, sentText);
        QFETCH(QString, receivedText);
        QCOMPARE(QslCodes().GetTextQslAb(letter), sentText);
        QCOMPARE(QslCodes().GetTextQslAn(letter), receivedText);
    }

    // Each load replaces what the box held, the "alt" item and the first load included, so two
    // loads leave exactly 5 and 7 entries with nothing selected. The loop checks that a box index
    // maps through GetKz to the letter whose text sits at that index.
    void boxesHoldTheTextsInOrderOnce()
    {
        QComboBox sent, received;
        sent.addItem("alt");
        QslCodes().LoadComboBoxQslAb(&sent);
        QslCodes().LoadComboBoxQslAb(&sent);
        QCOMPARE(sent.count(), 5);
        QCOMPARE(sent.currentIndex(), -1);
        QslCodes().LoadComboBoxQslAn(&received);
        QslCodes().LoadComboBoxQslAn(&received);
        QCOMPARE(received.count(), 7);
        QCOMPARE(received.currentIndex(), -1);
        // A box position gives the letter of the entry shown there.
        for (int i = 0; i < received.count(); ++i)
            QCOMPARE(QslCodes().GetTextQslAn(QslCodes().GetKzQslAn(QString::number(i))),
                     received.itemText(i));
        for (int i = 0; i < sent.count(); ++i)
            QCOMPARE(QslCodes().GetTextQslAb(QslCodes().GetKzQslAb(i)), sent.itemText(i));
    }

    // When the received letter is B or D, it wins and the received date is used. N, P, S and U
    // give fixed texts without a date. Otherwise the sent letter decides: K, X or empty received
    // letters fall through to it, and an unknown sent letter gives an empty line. Dates are
    // written as dd.MM.yyyy. A Null or empty date leaves both spaces around the gap, and text such
    // as "2024-03-05" is read as a date. For example, "N" with "D" gives "Qsl am 31.12.1999 direkt
    // erhalten".
    void statusLine_data()
    {
        QTest::addColumn<QString>("ab");
        QTest::addColumn<QString>("an");
        QTest::addColumn<DbValue>("datumAb");
        QTest::addColumn<DbValue>("datumAn");
        QTest::addColumn<QString>("expected");
        const DbValue sentDay(QDate(2024, 3, 5));
        const DbValue gotDay(QDate(1999, 12, 31));
        QTest::newRow("bureau sent, nothing back")
            << "B" << "K" << sentDay << DbValue() << "Qsl via Büro am 05.03.2024 versendet";
        QTest::newRow("bureau sent without date keeps both blanks")
            << "B" << "K" << DbValue() << DbValue() << "Qsl via Büro am  versendet";
        QTest::newRow("empty text as date")
            << "D" << "K" << DbValue("") << DbValue() << "Qsl am  direkt versendet";
        QTest::newRow("direct sent") << "D" << "X" << sentDay << gotDay
                                     << "Qsl am 05.03.2024 direkt versendet";
        QTest::newRow("no card sent") << "K" << "K" << DbValue() << DbValue()
                                      << "Keine Qsl versendet";
        QTest::newRow("later") << "S" << "" << DbValue() << DbValue()
                               << "Qsl später bearbeiten !!!";
        QTest::newRow("new") << "N" << "K" << DbValue() << DbValue() << "Qsl noch versenden !!!";
        QTest::newRow("received direct replaces sent")
            << "N" << "D" << sentDay << gotDay << "Qsl am 31.12.1999 direkt erhalten";
        QTest::newRow("received via bureau")
            << "B" << "B" << sentDay << gotDay << "Qsl via Büro am 31.12.1999 erhalten";
        QTest::newRow("not in log") << "B" << "N" << sentDay << DbValue() << "Qso not in Log";
        QTest::newRow("pirate") << "K" << "P" << DbValue() << DbValue() << "Pirat";
        QTest::newRow("silent key") << "K" << "S" << DbValue() << DbValue() << "Silent Key";
        QTest::newRow("unknown call") << "K" << "U" << DbValue() << DbValue()
                                      << "Call unbekannt";
        QTest::newRow("unknown sent letter") << "x" << "K" << DbValue() << DbValue() << "";
        QTest::newRow("date as stored text") << "B" << "K" << DbValue("2024-03-05") << DbValue()
                                             << "Qsl via Büro am 05.03.2024 versendet";
        // A day as the file gives it: an early year keeps its four digits.
        QTest::newRow("stored day, early year")
            << "D" << "K" << DbValue::FromStored(DbValue::Type::Date, "0999-01-02") << DbValue()
            << "Qsl am 02.01.0999 direkt versendet";
    }
    // Each row is passed straight to GetQslStatus with its two letters and two dates.
    void statusLine()
    {
        QFETCH(QString, ab);
        QFETCH(QString, an);
        QFETCH(DbValue, datumAb);
        QFETCH(DbValue, datumAn);
        QFETCH(QString, expected);
        QCOMPARE(QslCodes().GetQslStatus(ab, an, datumAb, datumAn), expected);
    }
};
MURVEX_TEST(tst_clsQslAbAn)
#include "tst_clsQslAbAn.moc"
