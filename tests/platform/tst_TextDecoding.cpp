#include "TestRunner.h"

#include "platform/TextDecoding.h"

#include <QBuffer>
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
        const QString text = QStringLiteral("Köln\r\nB-01\r\n");
        QByteArray le("\xFF\xFE");
        QByteArray be("\xFE\xFF");
        for (const QChar c : text) {
            le += char(c.unicode() & 0xFF);
            le += char(c.unicode() >> 8);
            be += char(c.unicode() >> 8);
            be += char(c.unicode() & 0xFF);
        }
        QTest::newRow("utf-16 little endian with mark") << le << QStringList{"Köln", "B-01"};
        QTest::newRow("utf-16 big endian with mark") << be << QStringList{"Köln", "B-01"};
        // Without a mark the bytes stay what they are: the NULs are characters of the text.
        QTest::newRow("utf-16 without mark") << le.mid(2, 8)
                                             << QStringList{QString::fromLatin1("K\0\xF6\0l\0n\0", 8)};
    }
    void decodesUtf8OrWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeLines(bytes), lines);
    }

    // Lines read from a device in chunks: a CR LF, a UTF-8 sequence and a line may lie across
    // the chunks' borders; of a long line only the kept head is returned.
    void readsLinesAcrossChunks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("maxLength");
        const QByteArray a(65535, 'a');
        QTest::newRow("CR LF across") << a + "\r\nB" << QStringList{QString(a), "B"} << -1;
        QTest::newRow("umlaut across")
            << a + "\xC3\xB6\nB" << QStringList{QString(a) + u'ö', "B"} << -1;
        QTest::newRow("1252 byte far behind")
            << a + a + "\xF6\nB" << QStringList{QString(a + a) + u'ö', "B"} << -1;
        QTest::newRow("long line cut") << QByteArray(300000, 'x') + "\nnext\r"
                                       << QStringList{QString(100, 'x'), "next"} << 100;
    }
    void readsLinesAcrossChunks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(int, maxLength);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TextLineReader reader(buffer, maxLength < 0 ? std::numeric_limits<qsizetype>::max()
                                                    : qsizetype(maxLength));
        QStringList read;
        QString line;
        while (reader.readLine(line))
            read << line;
        QCOMPARE(read, lines);
    }

    // A large file is not taken into memory whole: the first line comes after a chunk.
    void readsOnlyWhatItNeeds()
    {
        QByteArray bytes("\xEF\xBB\xBF;first\r\n");
        while (bytes.size() < 8 * 1024 * 1024)
            bytes += ";Kommentar\r\n";
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        TextLineReader reader(buffer);
        QString line;
        QVERIFY(reader.readLine(line));
        QCOMPARE(line, QString(";first"));
        QVERIFY(buffer.pos() <= 128 * 1024);
    }
};
MURVEX_TEST(tst_TextDecoding)
#include "tst_TextDecoding.moc"
