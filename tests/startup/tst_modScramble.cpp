/*
 * Checks ScrambleText and UnscrambleText as a pair: each letter moves forward by the text's
 * length, blanks become kBlankSubstitute, other characters stay, and texts the shift cannot bring
 * back are kept as a blank plus the clear text. The data-driven tests compare the exact scrambled
 * form and then the way back. The loop test covers every length from 1 to 25 and every letter but
 * lower-case z.
 */
#include "TestRunner.h"

#include "startup/modScramble.h"

#include <QTest>

class tst_modScramble : public QObject {
    Q_OBJECT
private slots:
    void scramblesByTheLengthOfTheText_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("abc") << "abc" << "def";
        // The text has two characters, so Z moves two places, past the end of the alphabet to B.
        QTest::newRow("Z of a two-character text") << "Z1" << "B1";
        QTest::newRow("digits and punctuation stay") << "a1.-b" << "f1.-g";
        QTest::newRow("upper case wraps by 26") << "XYZ" << "ABC";
        // Lower-case letters wrap by 25: y + 2 passes z and lands on b, not on a.
        QTest::newRow("lower case wraps by 25") << "yy" << "bb";
        // The text has five characters, so each letter moves five: A to F, d to i, m to r, i to n,
        // n to s.
        QTest::newRow("default account") << "Admin" << "Firns";
        QTest::newRow("blank substituted")
            << "ab cd" << QString("fg") + kBlankSubstitute + QString("hi");
        QTest::newRow("umlaut unchanged") << QString::fromUtf8("Jörg") << QString::fromUtf8("Növk");
    }
    void scramblesByTheLengthOfTheText()
    {
        QFETCH(QString, clear);
        QFETCH(QString, scrambled);
        QCOMPARE(ScrambleText(clear), scrambled);
        QCOMPARE(UnscrambleText(scrambled), clear);
    }

    void everyLetterButLowerZComesBackForEveryLength()
    {
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxy";
        // Lengths stop at 25 because a text of 26 characters falls back to the verbatim form.
        for (int n = 1; n <= 25; ++n) {
            for (const QChar letter : letters) {
                // A text of n characters: the letter, padded with digits.
                const QString clear = QString(letter) + QString(n - 1, QLatin1Char('7'));
                const QString scrambled = ScrambleText(clear);
                QCOMPARE(scrambled.size(), clear.size());
                // A leading blank would mark the verbatim fallback, so every text here must take
                // the letter shift.
                QVERIFY2(!scrambled.startsWith(' '), qPrintable(clear));
                QCOMPARE(UnscrambleText(scrambled), clear);
            }
        }
    }

    void blanksAreNotStoredButComeBack()
    {
        const QString clear = "Max Mustermann";
        const QString scrambled = ScrambleText(clear);
        QVERIFY(!scrambled.contains(' '));
        QCOMPARE(UnscrambleText(scrambled), clear);
    }

    // Texts the letter shift cannot bring back are kept verbatim behind a leading blank.
    void textsOutsideTheRulesComeBackUnchanged_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("lower-case z") << "zebra";
        QTest::newRow("z alone") << "z";
        QTest::newRow("26 characters") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QTest::newRow("long passphrase") << "Das ist ein langes Kennwort mit Zahlen 123";
        QTest::newRow("blank substitute") << QString("a") + kBlankSubstitute + "b";
        QTest::newRow("leading blank") << " Admin";
    }
    void textsOutsideTheRulesComeBackUnchanged()
    {
        QFETCH(QString, clear);
        const QString scrambled = ScrambleText(clear);
        QCOMPARE(UnscrambleText(scrambled), clear);
        // For " Admin" only the round trip is checked, not the exact scrambled form.
        if (clear != " Admin")
            QCOMPARE(scrambled, " " + clear);
    }
};
MURVEX_TEST(tst_modScramble)
#include "tst_modScramble.moc"
