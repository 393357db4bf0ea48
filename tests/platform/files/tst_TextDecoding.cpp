#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/files/TextDecoding.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The lines of a text read from a device in pieces of `chunkSize` bytes.
QStringList ReadLines(QByteArray bytes, qint64 chunkSize,
                      qsizetype maxLength = std::numeric_limits<qsizetype>::max())
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(buffer, maxLength, chunkSize);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

QByteArray Utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes += littleEndian ? QByteArray{&low, 1} + high : QByteArray{&high, 1} + low;
    }
    return bytes;
}
}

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

    // A text reads as the same lines whatever the size of the pieces it is read in: the lines
    // of one whole read, and of reads in pieces of every size from 1 to 300 bytes, are the
    // lines expected. Invalid bytes, cut characters and line ends lie at every border.
    void sameLinesAtEveryChunkSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("maxLength");
        const QString bad(QChar::ReplacementCharacter);
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("utf-8 mark, invalid byte before CR LF")
            << bom + "01Q01       Aachen\xE4\r\n08Q02       Bonn\r\n"
            << QStringList{"01Q01       Aachen" + bad, "08Q02       Bonn"} << -1;
        QTest::newRow("utf-8 mark, invalid bytes before LF and CR")
            << bom + "a\xFF\nb\xC3\rc\xF0\x9F\r\nd\xE2\x82\n\xC3"
            << QStringList{"a" + bad, "b" + bad, "c" + bad + bad, "d" + bad + bad, bad} << -1;
        QTest::newRow("utf-8 mark, stray continuation bytes")
            << bom + "\x80\x80\x80\x80\x80\x80\r\nx\xBF\n"
            << QStringList{QString(6, QChar::ReplacementCharacter), "x" + bad} << -1;
        QTest::newRow("utf-8 mark, overlong and surrogate forms")
            << bom + "\xC0\xAF|\xED\xA0\x80|\xF5\x80\x80\x80|\xF8\x88\x80\x80\x80\r\nZ"
            << QStringList{} << -1;
        QTest::newRow("utf-8 mark, valid characters of every length")
            << bom + QString("Köln € 📻 \r\n\r\nGrüße 📻📻\r").toUtf8()
            << QStringList{"Köln € 📻 ", "", "Grüße 📻📻"} << -1;
        QTest::newRow("utf-8 mark, a mark inside the text")
            << bom + "a" + bom + "b\n" + bom
            << QStringList{"a\uFEFFb", QString(QChar(0xFEFF))} << -1;
        QTest::newRow("utf-8 without mark")
            << QString("Köln\r\nMünchen 📻\n\nEnde").toUtf8()
            << QStringList{"Köln", "München 📻", "", "Ende"} << -1;
        QTest::newRow("windows-1252: an invalid sequence far behind")
            << QByteArray("K\xC3\xB6ln\r\n") + QByteArray(200, 'x') + "\xE4\r\nB"
            << QStringList{"KÃ¶ln", QString(200, 'x') + "ä", "B"} << -1;
        const QString text = QString("Köln 📻\r\nB\rC\n\r\n") + QChar(0xD800) + "\r\n"
                             + QChar(0xDC00) + "x" + QChar(0xD83D);
        const QStringList utf16Lines{"Köln 📻", "B", "C", "", QString(QChar(0xD800)),
                                     QString(QChar(0xDC00)) + "x" + QChar(0xD83D)};
        QTest::newRow("utf-16 little endian, lone surrogates")
            << "\xFF\xFE" + Utf16(text, true) << QStringList{} << -1;
        QTest::newRow("utf-16 big endian, lone surrogates")
            << "\xFE\xFF" + Utf16(text, false) << QStringList{} << -1;
        QTest::newRow("utf-16 little endian, odd last byte")
            << "\xFF\xFE" + Utf16("ab\r\nc", true) + "d" << QStringList{} << -1;
        QTest::newRow("line ends of every kind")
            << QByteArray("\r\n\r\r\n\n\ra\r\r\nb\n\r") << QStringList{"", "", "", "", "", "a", "", "b", ""}
            << -1;
        QTest::newRow("long lines cut, utf-8")
            << bom + QString("Grüße 📻 Grüße 📻\r\nkurz\r\n" + QString(50, u'ö') + "\r").toUtf8()
            << QStringList{QString("Grüße 📻 ").left(7), "kurz", QString(7, u'ö')} << 7;
        QTest::newRow("long lines cut, windows-1252")
            << QByteArray(40, '\xF6') + "\r\n" + QByteArray(3, 'a') + "\r" + QByteArray(30, 'b')
            << QStringList{QString(5, u'ö'), "aaa", "bbbbb"} << 5;
    }
    void sameLinesAtEveryChunkSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(int, maxLength);
        const qsizetype keep = maxLength < 0 ? std::numeric_limits<qsizetype>::max() : maxLength;
        const QStringList whole = ReadLines(bytes, bytes.size() + 1, keep);
        if (!lines.isEmpty())
            QCOMPARE(whole, lines);
        QCOMPARE(DecodeLines(bytes).size(), whole.size());
        for (qint64 chunkSize = 1; chunkSize <= 300; ++chunkSize) {
            const QStringList read = ReadLines(bytes, chunkSize, keep);
            if (read != whole)
                QFAIL(qPrintable(QString("chunk size %1: %2 instead of %3")
                                     .arg(chunkSize)
                                     .arg(read.join(u'|'), whole.join(u'|'))));
        }
    }

    // The same at the size the reader uses by itself: invalid bytes at the end of the first
    // piece keep the line end after them.
    void invalidBytesAtTheEndOfTheFirstChunk_data()
    {
        QTest::addColumn<QByteArray>("invalid");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<int>("replaced");
        for (const char *end : {"\r\n", "\n", "\r"}) {
            const QByteArray lineEnd(end);
            const QByteArray name = lineEnd == "\r\n" ? "CR LF" : lineEnd == "\n" ? "LF" : "CR";
            QTest::addRow("E4, %s", name.constData()) << QByteArray("\xE4") << lineEnd << 1;
            QTest::addRow("C3, %s", name.constData()) << QByteArray("\xC3") << lineEnd << 1;
            QTest::addRow("FF, %s", name.constData()) << QByteArray("\xFF") << lineEnd << 1;
            QTest::addRow("F0 9F, %s", name.constData()) << QByteArray("\xF0\x9F") << lineEnd << 2;
            QTest::addRow("E2 82, %s", name.constData()) << QByteArray("\xE2\x82") << lineEnd << 2;
        }
    }
    void invalidBytesAtTheEndOfTheFirstChunk()
    {
        QFETCH(QByteArray, invalid);
        QFETCH(QByteArray, lineEnd);
        QFETCH(int, replaced);
        const qint64 chunk = TextLineReader::kDefaultChunkSize;
        // The mark is skipped before the first piece is read.
        const QByteArray first = "01Q01       " + QByteArray(chunk - 12 - invalid.size(), 'A') + invalid;
        QCOMPARE(first.size(), chunk);
        const QByteArray bytes = "\xEF\xBB\xBF" + first + lineEnd + "08Q02       Bonn" + lineEnd;
        QCOMPARE(DecodeLines(bytes),
                 (QStringList{QString::fromLatin1(first.chopped(invalid.size()))
                                  + QString(replaced, QChar::ReplacementCharacter),
                              "08Q02       Bonn"}));
    }

    // Lines read in small pieces are the lines of a plain reference: the whole text decoded
    // at once and split at CR LF, LF and CR. The pieces cut CR LF pairs, UTF-8 sequences of
    // two to four bytes, UTF-16 surrogate pairs and lines many pieces long at every place.
    void linesMatchASimpleReference_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // the whole text as its encoding decodes it
        const QString utf8Text = QString("Grüße\r\n€uro 📻\r\rä\nö\r\n")
                                 + QString(70, u'ü') + "\r\nEnde ß";
        QTest::newRow("utf-8 without mark") << utf8Text.toUtf8() << utf8Text;
        QTest::newRow("utf-8 with mark, CR LF last")
            << "\xEF\xBB\xBF" + QString("📻📻\r\n€\r\n").toUtf8() << QString("📻📻\r\n€\r\n");
        QTest::newRow("windows-1252")
            << QByteArray("K\xF6ln\r\n\x80\x80\r\r\n") + QByteArray(90, '\xE4') + "\n"
            << QString("Köln\r\n€€\r\r\n") + QString(90, u'ä') + "\n";
        const QString utf16Text = QString("📻 Köln\r\n\r\n") + QString(40, u'€') + "\rx";
        QTest::newRow("utf-16 little endian") << "\xFF\xFE" + Utf16(utf16Text, true) << utf16Text;
        QTest::newRow("utf-16 big endian") << "\xFE\xFF" + Utf16(utf16Text, false) << utf16Text;
        const QString longLines = QString(300, u'a') + "\r\n" + QString(257, u'é') + "\r"
                                  + QString(129, u'€') + "\n";
        QTest::newRow("lines of many pieces") << longLines.toUtf8() << longLines;
    }
    void linesMatchASimpleReference()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QStringList reference = text.split(QRegularExpression("\r\n|\r|\n"));
        if (reference.last().isEmpty())
            reference.removeLast(); // a last line end adds no empty line
        for (const qint64 chunkSize : {1, 2, 3, 4, 5, 7, 8, 13, 64, 100, 127, 1000})
            QCOMPARE(ReadLines(bytes, chunkSize), reference);
    }

    // A line longer than the limit stops the read with a message that names the line and,
    // where it comes from a file, the file; a line of just the limit is read. What is dropped
    // of a line beyond the kept part counts as well, in every encoding.
    void lineOverTheLimitStopsTheRead_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("keep");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("failingLine"); // 0: every line is read
        const QByteArray first("kurz\r\n");
        QTest::newRow("just the limit") << first + QByteArray(500, 'x') + "\r\nB" << -1 << 500 << 0;
        QTest::newRow("one over, line end follows")
            << first + QByteArray(501, 'x') + "\r\nB" << -1 << 500 << 2;
        QTest::newRow("one over, last line") << first + QByteArray(501, 'x') << -1 << 500 << 2;
        QTest::newRow("far over, first line") << QByteArray(100000, 'x') << -1 << 500 << 1;
        QTest::newRow("dropped rest counts") << first + QByteArray(600, 'x') + "\n" << 10 << 500 << 2;
        QTest::newRow("dropped rest within the limit")
            << first + QByteArray(500, 'x') + "\n" << 10 << 500 << 0;
        QTest::newRow("counted in characters, utf-8")
            << first + QString(500, u'ö').toUtf8() + "\n" << -1 << 500 << 0;
        QTest::newRow("over in characters, utf-8")
            << first + QString(501, u'ö').toUtf8() + "\n" << -1 << 500 << 2;
        QTest::newRow("windows-1252") << first + QByteArray(501, '\xF6') + "\n" << -1 << 500 << 2;
        QTest::newRow("utf-16") << "\xFF\xFE" + Utf16("a\n" + QString(501, u'€'), true) << -1 << 500 << 2;
    }
    void lineOverTheLimitStopsTheRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, keep);
        QFETCH(int, limit);
        QFETCH(int, failingLine);
        QTemporaryDir folder;
        const QString path = folder.filePath("Liste.txt");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        for (const qint64 chunkSize : {7, 64, 4096}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            TextLineReader reader(file, keep < 0 ? std::numeric_limits<qsizetype>::max() : keep,
                                  chunkSize);
            reader.setLineLimit(limit);
            int read = 0;
            QString line;
            try {
                while (reader.readLine(line))
                    ++read;
                QCOMPARE(failingLine, 0);
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), 59);
                QCOMPARE(error.description(),
                         QString("Zeile %1 der Datei \"%2\" ist länger als 500 Zeichen. So "
                                 "lange Zeilen hat eine solche Datei nicht; sie wird nicht "
                                 "weiter gelesen.")
                             .arg(failingLine)
                             .arg(path));
                QCOMPARE(read, failingLine - 1);
                // The read stopped at the long line: not much more than the limit was read.
                QVERIFY(file.pos() <= 2 * 4 * limit + 2 * chunkSize + 16);
            }
        }
    }

    // The limit of the files the program reads: a line of millions of characters is read
    // whole; beyond the limit the message gives it in German digits, and a text that is no
    // file is named by the name it is given.
    void defaultLimit()
    {
        QCOMPARE(TextLineReader::kDefaultLineLimit, qsizetype(4'000'000));
        const QByteArray atLimit = "a\r\n" + QByteArray(TextLineReader::kDefaultLineLimit, 'x');
        const QStringList lines = DecodeLines(atLimit + "\r\nb");
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[1].size(), TextLineReader::kDefaultLineLimit);
        QCOMPARE(lines[2], QString("b"));
        try {
            DecodeLines(atLimit + "x\r\nb", "Profil.MLP");
            QFAIL("read beyond the limit");
        } catch (const MurvexError &error) {
            QCOMPARE(error.description(),
                     QString("Zeile 2 der Datei \"Profil.MLP\" ist länger als 4.000.000 Zeichen. "
                             "So lange Zeilen hat eine solche Datei nicht; sie wird nicht weiter "
                             "gelesen."));
        }
        try {
            DecodeLines(QByteArray(TextLineReader::kDefaultLineLimit + 1, 'x'));
            QFAIL("read beyond the limit");
        } catch (const MurvexError &error) {
            QVERIFY(error.description().startsWith("Zeile 1 ist länger als 4.000.000 Zeichen."));
        }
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
