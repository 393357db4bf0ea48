#include "TestRunner.h"

#include "platform/TextDecoding.h"

#include <QTest>

class tst_TextDecoding : public QObject {
    Q_OBJECT
private slots:
    void decodesUtf8OrWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("utf-8 umlauts") << QByteArray("K\xC3\xB6ln\r\nM\xC3\xBCnchen\r\n")
                                       << QStringList{"Köln", "München"};
        QTest::newRow("windows-1252 umlauts, euro")
            << QByteArray("K\xF6ln\nM\xFCnchen \x80") << QStringList{"Köln", "München €"};
        QTest::newRow("byte-order mark dropped") << QByteArray("\xEF\xBB\xBF[Notizen]\r\n")
                                                 << QStringList{"[Notizen]"};
        QTest::newRow("bare CR ends a line") << QByteArray("a\rb\r\rc")
                                             << QStringList{"a", "b", "", "c"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("cut utf-8 sequence is 1252") << QByteArray("A\xC3")
                                                    << QStringList{"AÃ"};
    }
    void decodesUtf8OrWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeLines(bytes), lines);
    }
};
MURVEX_TEST(tst_TextDecoding)
#include "tst_TextDecoding.moc"
