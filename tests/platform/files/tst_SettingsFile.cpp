#include "FileSizeLimit.h"
#include "FileKit.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/files/SettingsFile.h"
#include "platform/files/SettingsStore.h"
#include "platform/files/TextDecoding.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <iterator>

#include <sys/stat.h>

namespace {
using namespace FileKit;
using SettingsFixture::StoreAt;
// Every key as "path=value", names in lower case, as Qt's reader reads a file of these bytes
// (under a name Qt has never seen, so nothing it keeps in memory counts).
QStringList QtKeys(const QByteArray &bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("frisch.ini");
    Put(path, bytes);
    const QSettings file(path, QSettings::IniFormat);
    QMap<QString, QString> keys;
    for (const QString &key : file.allKeys()) {
        // Qt answers nothing for an empty name (and warns).
        const QVariant value = key.isEmpty() ? QVariant() : file.value(key);
        keys.insert(key.toLower(), value.typeId() == QMetaType::QStringList
                                       ? value.toStringList().join(',')
                                       : value.toString());
    }
    QStringList lines;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        lines << it.key() + '=' + it.value();
    return lines;
}

QStringList OurKeys(const QByteArray &bytes)
{
    QStringList lines;
    const SettingsFile::Keys keys = SettingsFile::Parse(bytes).keys;
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        lines << it.key() + '=' + it->value;
    return lines;
}

// INI text made of the pieces the reader treats apart, a few at random.
QByteArray GeneratedFile(QRandomGenerator &random)
{
    static const char *const pieces[] = {
        "[", "]", "=", ";", "#", "\"", "\\", "\n", "\r", "\r\n", " ", "\t", "\f", "\v", ",", "%",
        "%U", "%41", "%2F", "%5C", "%3D", "a", "B", "x", "0", "@", "/", "//", "\xff", "\xc3\xa4",
        "\xef\xbb\xbf", "General", "%General", "[P]\n", "[p]\n", "A=", "a=", "\n[", "=1\n", "\\\n",
        "\\x", "\\0", "@Rect(1 2 3 4)", "@@", ""};
    QByteArray bytes;
    // The empty piece stands for a NUL byte.
    for (int n = random.bounded(1, 12); n > 0; --n) {
        const char *piece = pieces[random.bounded(int(std::size(pieces)))];
        bytes += *piece ? QByteArray(piece) : QByteArray(1, '\0');
    }
    return bytes;
}

// A name or value made of the characters the writer treats apart, a few at random.
QString GeneratedText(QRandomGenerator &random, int most)
{
    static const char16_t characters[] = {
        u'a', u'B', u'/', u'/', u'\\', u'=', u'%', u' ', u'\t', u'\r', u'\n', u'\f', u'\v', u';', u'"',
        u',', u'#', u'[', u']', u'@', u'\0', u'1', u'U', 0x80, 0xE4, 0xFEFF, 0xD83D, 0xDCFB, 0x20AC};
    QString text;
    for (int n = random.bounded(most + 1); n > 0; --n)
        text += QChar(characters[random.bounded(int(std::size(characters)))]);
    return text;
}
}

class tst_SettingsFile : public QObject {
    Q_OBJECT
private slots:
    // The file is read by a reader of the program's own; it reads every key and value as
    // Qt's INI reader does.
    void readerAgreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("sections and keys") << QByteArray("[Parameter]\nPathDB=/x/Murvex.mdb\nShowUtc=Yes\n\n"
                                                         "[Engines\\Jet]\nSystemDB=/x/System.mdw\n");
        QTest::newRow("escaped names")
            << QByteArray("[Label-Parameter]\nGr%F6%DFe%20x=1\nLog%20%U00F0%UD83D%UDCFB=2\na\\b=3\n50%=4\n%4=5\n%U12=6\n");
        QTest::newRow("UTF-8 names") << QByteArray("[Größe]\nKäy=1\n");
        QTest::newRow("General") << QByteArray("[General]\nOben=1\n\n[%General]\nX=2\n\n[general]\nY=3\n");
        QTest::newRow("keys before any section") << QByteArray("A=1\n[P]\nB=2\n");
        QTest::newRow("quotes") << QByteArray("[P]\nA=\"a=b;c\" \nB=\" x \"\nC=a\"b\"c\nD=\"\"\nE=\"a\" b \"c\"\n");
        QTest::newRow("escapes")
            << QByteArray("[P]\nA=\\\"q\\\" \\\\ \\a\\b\\f\\n\\r\\t\\v\\?\\'\nB=\\x41\\x4fz\\x\nC=\\101\\0\\08\nD=\\q\\\nE=x\\x263a\n");
        // An escape at the very end of the text keeps the blanks before it.
        QTest::newRow("hex escape at the end") << QByteArray("[P]\nA=a \\x41");
        QTest::newRow("octal escape at the end") << QByteArray("[P]\nA=a \\101");
        QTest::newRow("\\x at the end") << QByteArray("[P]\nA=a \\x");
        QTest::newRow("backslash at the end") << QByteArray("[P]\nA=a \\");
        QTest::newRow("blanks") << QByteArray("  [P]  \n\n  A = 1  \n\tB\t=\t2\t\nC=a\\ \n");
        QTest::newRow("comments") << QByteArray("; Kommentar\n[P]\nA=1 ; hinten\n;B=2\nC=\"x;y\";z\n");
        QTest::newRow("hash comments") << QByteArray("# Kommentar\n[P]\n# noch einer\n#A=1\n  # x = y\nB=2 # kein Kommentar\n");
        QTest::newRow("continued lines") << QByteArray("[P]\nA=1\\\n2\nB=3\\\r\n4\nC=5\\\n\r6\n");
        QTest::newRow("Windows line ends") << QByteArray("[P]\r\nA=1\r\nB=\"x;y\"\r\n");
        QTest::newRow("old Mac line ends") << QByteArray("[P]\rA=1\rB=2\r");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[P]\nA=Größe\n");
        QTest::newRow("lists") << QByteArray("[P]\nA=a,b,c\nB=a, b ,c\nC=\"a,b\",c\nD=,\nE=@@x,y\nF=a,@Rect(1 2 3 4)\n");
        QTest::newRow("typed values")
            << QByteArray("[P]\nR=@Rect(0 0 10 10)\nS=@Size(3 4)\nT=@Point(1 2)\nU=@Rect(1 2)\nI=@Invalid()\n"
                          "B=@ByteArray(abc)\nC=@ByteArray(\xc3\xa4)\nV=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                          "W=@Variant(garbage)\nX=@String(a\\0b)\nY=@@at\nZ=@nothing\n");
        QTest::newRow("duplicate keys and sections") << QByteArray("[P]\nA=1\nA=2\n[Q]\nB=1\n[P]\nA=3\n");
        QTest::newRow("keys differing in case") << QByteArray("[P]\nA=1\na=2\n[p]\nA=3\n");
        QTest::newRow("a section's key and a key with a slash") << QByteArray("[A]\nb\\c=1\n[A\\b]\nc=2\n");
        QTest::newRow("empty and odd names") << QByteArray("=0\n[P]\n=1\n\\\\x=2\nx\\=3\n[\\Q\\]\ny=4\n");
        QTest::newRow("no key") << QByteArray("[P]\nkaputt\nA=1\n");
        QTest::newRow("section without bracket") << QByteArray("[P\nA=1\n[Q]x\nB=2\n");
        QTest::newRow("quote over line ends") << QByteArray("[P]\nA=\"eins\nB=zwei\"\nC=drei\n");
        QTest::newRow("unterminated quote") << QByteArray("[P]\nA=1\nB=\"zwei\nC=drei\n");
        QTest::newRow("Windows-1252") << QByteArray("[P]\nA=Gr\xf6\xdf" "e\nB=\xe4,\xf6\n");
        // Qt reads the keys before the first header from the first byte on, the byte-order
        // mark included: no blank behind it is trimmed from the first name.
        QTest::newRow("byte order mark before blanks") << QByteArray("\xef\xbb\xbf \tA=1\n[P]\nB=2\n");
        QTest::newRow("byte order mark before a vertical tab") << QByteArray("\xef\xbb\xbf\vA=1\n");
        QTest::newRow("byte order mark twice") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "A=1\n");
        // A name of "/" only, or with an empty part, reads as the key without the empty parts;
        // "/" as the empty name's value, though the empty name itself reads as nothing.
        QTest::newRow("names of slashes only") << QByteArray("=1\n///=2\n%2F=3\n\\\n=4\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no line end at the end") << QByteArray("[P]\nA=1");
        // A NUL byte (a hand edit, or the blocks of them a power failure can leave) in a file
        // of UTF-8 text: the keys around it read as Qt reads them.
        QTest::newRow("NUL byte in a value") << QByteArrayLiteral("[P]\nA=1\0 2\nB=3\n");
        QTest::newRow("NUL byte in a quoted value") << QByteArrayLiteral("[P]\nA=\"x\0y\"\nB=3\n");
        QTest::newRow("NUL byte in a comment") << QByteArrayLiteral("; Kom\0mentar\n[P]\nA=1\n");
        QTest::newRow("NUL byte in a name") << QByteArrayLiteral("[P]\nA\0x=1\nB=2\n");
        QTest::newRow("NUL byte in a header") << QByteArrayLiteral("[P\0Q]\nA=1\n[R]\nB=2\n");
        QTest::newRow("NUL byte on a line of its own") << QByteArrayLiteral("[P]\nA=1\n\0\nB=2\n");
        QTest::newRow("block of NUL bytes") << QByteArray("[P]\nA=1\n") + QByteArray(512, '\0') + QByteArray("\nB=2\n");
        QTest::newRow("NUL bytes at the end") << QByteArray("[P]\nA=1\nB=2\n") + QByteArray(100, '\0');
        QTest::newRow("NUL bytes at the start") << QByteArray(8, '\0') + QByteArray("[P]\nA=1\n");
    }
    void readerAgreesWithQt()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(OurKeys(bytes), QtKeys(bytes));
    }

    // Generated files (the same ones at every run): the reader reads what Qt's reader reads,
    // and the file the store would write anew from them reads whole, with the same keys in
    // both readers where the file read whole.
    void generatedFilesReadAsQtReadsThem()
    {
        QRandomGenerator random(7);
        for (int i = 0; i < 2000; ++i) {
            const QByteArray bytes = GeneratedFile(random);
            const SettingsFile::Parsed parsed = SettingsFile::Parse(bytes);
            const QStringList qts = QtKeys(bytes);
            const QByteArray written = SettingsFile::Compose(parsed.keys);
            const QByteArray shown = "\n" + bytes.toPercentEncoding(" =[]") + "\nwritten: "
                                     + written.toPercentEncoding(" =[]");
            // What reads as UTF-16 text gives no key of ours and is damage.
            if (bytes.contains('\0') && IsUtf16Text(bytes))
                QVERIFY2(OurKeys(bytes).isEmpty() && !parsed.whole, shown.constData());
            else
                QVERIFY2(OurKeys(bytes) == qts, shown.constData());
            QVERIFY2(SettingsFile::Parse(written).whole, shown.constData());
            if (parsed.whole) {
                QVERIFY2(QtKeys(written) == qts, shown.constData());
                QVERIFY2(OurKeys(written) == qts, shown.constData());
            }
        }
    }

    // Generated keys and values (the same ones at every run), set as the store sets them: a
    // key the file can hold reads back under its name with its value in both readers; the
    // others are those with an empty name or part.
    void generatedKeysReadBack()
    {
        QRandomGenerator random(11);
        for (int i = 0; i < 200; ++i) {
            SettingsFile::Keys keys;
            QMap<QString, QString> set;
            for (int k = 0; k < 10; ++k) {
                const QString section = GeneratedText(random, 3);
                const QString path = (section.isEmpty() ? QString() : section + '/') + GeneratedText(random, 4);
                QCOMPARE(SettingsFile::CanHold(path),
                         !path.isEmpty() && !path.startsWith('/') && !path.endsWith('/') && !path.contains("//"));
                if (!SettingsFile::CanHold(path) || keys.contains(path.toLower()))
                    continue;
                const QString value = GeneratedText(random, 6);
                keys.insert(path.toLower(), SettingsFile::Entry{path, value, std::nullopt, std::nullopt});
                set.insert(path.toLower(), value);
            }
            QStringList expected;
            for (auto it = set.constBegin(); it != set.constEnd(); ++it)
                expected << it.key() + '=' + it.value();
            const QByteArray written = SettingsFile::Compose(keys);
            const QByteArray shown = "\n" + written.toPercentEncoding(" =[]");
            QVERIFY2(SettingsFile::Parse(written).whole, shown.constData());
            QVERIFY2(OurKeys(written) == expected, shown.constData());
            QVERIFY2(QtKeys(written) == expected, shown.constData());
        }
    }

    // Whether a file reads as a whole: comment lines of either kind are no damage.
    void damageIsToldApart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("keys");   // how many keys are read; -1: not looked at
        QTest::newRow("semicolon comments") << QByteArray("; a\n[P]\n;b\nA=1 ; c\n") << true << -1;
        QTest::newRow("hash comments") << QByteArray("# Kommentar\n[P]\n  # noch einer\nA=1\n") << true << -1;
        QTest::newRow("hash comment with equals sign") << QByteArray("[P]\n# a = b\n") << true << -1;
        QTest::newRow("continued line") << QByteArray("[P]\nA=1\\\n2\n") << true << -1;
        QTest::newRow("line that is no key") << QByteArray("[P]\nkaputt\n") << false << -1;
        QTest::newRow("section without bracket") << QByteArray("[P\nA=1\n") << false << -1;
        QTest::newRow("quote over a line end") << QByteArray("[P]\nA=\"1\nB=2\"\n") << false << -1;
        QTest::newRow("quote in a hash comment") << QByteArray("# er sagt \"ja\n[P]\nA=1\n") << false << -1;
        // A quote left open swallows nothing when only line ends and blanks follow it.
        QTest::newRow("quote open at the very end") << QByteArray("[P]\nA=\"1") << true << -1;
        QTest::newRow("quote open before the last line end") << QByteArray("[P]\nA=\"1\n \n") << true << -1;
        QTest::newRow("quote open before a line") << QByteArray("[P]\nA=\"1\n\nB=2") << false << -1;
        // Lines Qt reads past and a new file can do without.
        QTest::newRow("byte order mark on a line of its own") << QByteArray("\xef\xbb\xbf\n[P]\nA=1\n") << true << -1;
        QTest::newRow("byte order mark before a comment") << QByteArray("\xef\xbb\xbf# x\n[P]\nA=1\n") << true << -1;
        QTest::newRow("form feed and vertical tab") << QByteArray("[P]\n\f\n \v \nA=1\n\v;x\n") << true << -1;
        // Qt reads both keys; the store reads one, and a new file would lose the other.
        QTest::newRow("keys differing only in case") << QByteArray("[P]\nA=1\na=2\n") << false << -1;
        QTest::newRow("sections differing only in case") << QByteArray("[P]\nA=1\n[p]\na=2\n") << false << -1;
        QTest::newRow("the same key twice") << QByteArray("[P]\nA=1\nA=2\n") << true << -1;
        QTest::newRow("Windows-1252") << QByteArray("[P]\nA=\xf6\n") << false << -1;
        // A NUL byte in UTF-8 text is damage, and the keys around it are read; UTF-16 text
        // (a byte-order mark, or NUL in every second byte) gives none of them.
        QTest::newRow("NUL byte") << QByteArrayLiteral("[P]\nA=1\0\nB=2\n") << false << 2;
        QTest::newRow("NUL byte in a comment") << QByteArrayLiteral("; a\0b\n[P]\nA=1\n") << false << 1;
        QTest::newRow("block of NUL bytes") << QByteArray("[P]\nA=1\n") + QByteArray(4096, '\0') << false << 1;
        QTest::newRow("nothing but NUL bytes") << QByteArray(4096, '\0') << false << 0;
        const auto utf16 = [](const QString &text, QStringConverter::Encoding encoding, bool mark) {
            QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom
                                                  : QStringConverter::Flag::Default);
            return QByteArray(encoder(text));
        };
        const QString text = QString::fromUtf8("[Parameter]\r\nPathDB=/home/äö/€/Murvex.mdb\r\nA=1\r\n");
        QTest::newRow("UTF-16 LE with mark") << utf16(text, QStringConverter::Utf16LE, true) << false << 0;
        QTest::newRow("UTF-16 BE with mark") << utf16(text, QStringConverter::Utf16BE, true) << false << 0;
        QTest::newRow("UTF-16 LE without mark") << utf16(text, QStringConverter::Utf16LE, false) << false << 0;
        QTest::newRow("UTF-16 BE without mark") << utf16(text, QStringConverter::Utf16BE, false) << false << 0;
    }
    void damageIsToldApart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QFETCH(int, keys);
        const SettingsFile::Parsed parsed = SettingsFile::Parse(bytes);
        QCOMPARE(parsed.whole, whole);
        if (keys >= 0)
            QCOMPARE(parsed.keys.size(), keys);
    }

    // A key the program does not change keeps its text in the file at the next write of
    // another key, a value of a type the program does not read included; it reads as before.
    void unchangedKeysKeepTheirText_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("kept");
        const auto row = [](const char *name, const QByteArray &line, const QByteArray &kept) {
            QTest::newRow(name) << line << kept;
        };
        row("rectangle", "R=@Rect(0 0 10 10)", "R=@Rect(0 0 10 10)");
        row("size", "S=@Size(3 4)", "S=@Size(3 4)");
        row("point", "P=@Point(1 2)", "P=@Point(1 2)");
        row("variant", "V=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", "V=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)");
        row("byte array", "B=@ByteArray(abc)", "B=@ByteArray(abc)");
        row("invalid", "I=@Invalid()", "I=@Invalid()");
        row("list with a typed item", "L=a, @Size(1 2)", "L=a, @Size(1 2)");
        row("date and time", "D=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x87\\x4\\0\\0\\0\\0\\x1)",
            "D=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x87\\x4\\0\\0\\0\\0\\x1)");
        row("quoted", "Q=\"x\"", "Q=\"x\"");
        row("escaped blank at the end", "E=a\\ ", "E=a\\ ");
        row("continued line", "C=1\\\n2", "C=1\\\n2");
        row("blanks around", "W = @Rect(1 2 3 4)  ", "W=@Rect(1 2 3 4)");
        row("comment behind", "K=@Size(5 6) ; Notiz", "K=@Size(5 6)");
        // A value whose text would join the next line is written in Qt's form.
        row("backslash at the very end", "Z=a\\", "Z=a");
        row("line end escaped at the very end", "Z=a\\\r", "Z=a");
        // Qt keeps the blanks behind a quote: so does the text.
        row("form feed and tab behind a quote", "F=\"x\"\f\t", "F=\"x\"\f\t");
        row("blanks behind a quoted item", "L=a, \"b\" \t", "L=a, \"b\" \t");
    }
    void unchangedKeysKeepTheirText()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, kept);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        const QByteArray key = line.left(1);
        Put(path, "[Parameter]\n" + line);
        StoreAt store(path);
        const QString before = GetSetting("Parameter", key);
        SaveSettingChecked("Parameter", "Anderes", "1");
        // The program's own read of the key gives what it gave; so does the program's write of
        // that same value.
        SaveSettingChecked("Parameter", key, before);
        QCOMPARE(Bytes(path), "[Parameter]\nAnderes=1\n" + kept + '\n');
        SetSettingsFilePath(path);
        QCOMPARE(GetSetting("Parameter", key), before);
        QCOMPARE(QtKeys(Bytes(path)), QtKeys("[Parameter]\nAnderes=1\n" + line + '\n'));
    }

    // A key the program does not change keeps its name as it stands, under its section's
    // header as it stands, at the next write of another key; it reads as before. Keys the
    // program writes join a section whose header is in Qt's form.
    void unchangedKeysKeepTheirNames_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("written"); // after "Anderes=1" is set in [Parameter]
        QTest::newRow("slash at the end of the name")
            << QByteArray("[Parameter]\nAb/=BB=\n") << QByteArray("[Parameter]\nAb/=BB=\nAnderes=1\n");
        QTest::newRow("slash in the name")
            << QByteArray("[Parameter]\nSub/Key=1\n") << QByteArray("[Parameter]\nAnderes=1\nSub/Key=1\n");
        QTest::newRow("blank in the name")
            << QByteArray("[Parameter]\nA b=1\n") << QByteArray("[Parameter]\nA b=1\nAnderes=1\n");
        QTest::newRow("escape in the name")
            << QByteArray("[Parameter]\n%41b=1\n") << QByteArray("[Parameter]\n%41b=1\nAnderes=1\n");
        QTest::newRow("section with a backslash")
            << QByteArray("[Engines\\Jet]\nSystemDB=x\n")
            << QByteArray("[Engines\\Jet]\nSystemDB=x\n\n[Parameter]\nAnderes=1\n");
        QTest::newRow("key outside any section")
            << QByteArray("Frei/Name=1\n[Parameter]\nX=1\n")
            << QByteArray("[General]\nFrei/Name=1\n\n[Parameter]\nAnderes=1\nX=1\n");
        QTest::newRow("section in lower case")
            << QByteArray("[parameter]\nX=1\n") << QByteArray("[parameter]\nAnderes=1\nX=1\n");
        // A name whose text would not read the same on a line of its own is written in Qt's
        // form, so that it still reads as the same key.
        QTest::newRow("name ending in an escaped blank")
            << QByteArray("[Parameter]\nEnde\\ =wert\n") << QByteArray("[Parameter]\nAnderes=1\nEnde\\ =wert\n");
        QTest::newRow("name beginning with a slash")
            << QByteArray("\\x\\ =1\n") << QByteArray("[General]\n\\x\\ =1\n\n[Parameter]\nAnderes=1\n");
        QTest::newRow("name of a slash only")
            << QByteArray("=1\n\\\n=2\n") << QByteArray("[General]\n=1\n\\ =2\n\n[Parameter]\nAnderes=1\n");
        QTest::newRow("name beginning with a bracket")
            << QByteArray("[Parameter]\n\f[x=1\n") << QByteArray("[Parameter]\nAnderes=1\n%5Bx=1\n");
        QTest::newRow("name with an equals sign and a backslash")
            << QByteArray("[Parameter]\n\"a=b\"\\c\\ =1\n") << QByteArray("[Parameter]\n%22a%3Db%22\\c\\ =1\nAnderes=1\n");
        QTest::newRow("section twice, two spellings")
            << QByteArray("[Engines\\Jet]\nA=1\n[Engines/Jet]\nB=2\n")
            << QByteArray("[Engines/Jet]\nB=2\n\n[Engines\\Jet]\nA=1\n\n[Parameter]\nAnderes=1\n");
    }
    void unchangedKeysKeepTheirNames()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, file);
        StoreAt store(path);
        SaveSettingChecked("Parameter", "Anderes", "1");
        QCOMPARE(Bytes(path), written);
        QCOMPARE(QtKeys(Bytes(path)), QtKeys(file + "\n[Parameter]\nAnderes=1\n"));
        QCOMPARE(OurKeys(Bytes(path)), QtKeys(Bytes(path)));
    }

    // A value the program changes is written in Qt's form.
    void changedTypedValueIsWrittenAsText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, "[Parameter]\nR=@Rect(0 0 10 10)\nS=@Size(3 4)\n");
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "R", "<fehlt>"), QString());
        SaveSettingChecked("Parameter", "R", "@neu");
        QCOMPARE(Bytes(path), QByteArray("[Parameter]\nR=@@neu\nS=@Size(3 4)\n"));
    }

    // The kept copy of a damaged file is the owner's while it is written and gets the
    // damaged file's permissions: a private file stays private.
    void keptCopyHasTheDamagedFilesMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner alone") << 0600;
        QTest::newRow("group may read") << 0640;
    }
    void keptCopyHasTheDamagedFilesMode()
    {
        QFETCH(int, mode);
        const Umask mask(022);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, "[Parameter]\nA=1\nkaputt\n");
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        TakeKeptSettingsCopies();
        StoreAt store(path);
        SaveSettingChecked("Parameter", "Neu", "1");
        const QString kept = dir.filePath("Murvex-beschädigt.ini");
        QCOMPARE(TakeKeptSettingsCopies(), QStringList{kept});
        QCOMPARE(int(ModeOf(kept)), mode);
        QCOMPARE(int(ModeOf(path)), mode);
    }

    // A copy of a damaged file that cannot be written whole (a full disk) is removed again;
    // the write fails, the file stays as it was, and no cut-off copy piles up. (The file is
    // smaller than a file's write buffer, so the failure shows only when the copy is closed.)
    void cutOffCopyIsRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        const QByteArray damaged = "[Parameter]\nA=1\nkaputt\n" + QByteArray(10000, 'x') + "=1\n";
        Put(path, damaged);
        TakeKeptSettingsCopies();
        StoreAt store(path);
        {
            FileSizeLimit limit(4096);
            for (int i = 0; i < 3; ++i) {
                try {
                    SaveSettingChecked("Parameter", "Neu", QString::number(i));
                    QFAIL("no error");
                } catch (const MurvexError &error) {
                    QVERIFY2(error.description().contains("beschädigt"), qPrintable(error.description()));
                }
                SaveSetting("Parameter", "Neu", "x" + QString::number(i));
                QVERIFY(!LastSettingsWriteOk());
                QCOMPARE(QDir(dir.path()).entryList({"*besch*"}), QStringList());
            }
            // The start reads the file and tries to keep it, too.
            SetSettingsFilePath(path);
            QCOMPARE(TakeKeptSettingsCopies(), QStringList());
            QCOMPARE(QDir(dir.path()).entryList({"*besch*"}), QStringList());
        }
        QCOMPARE(Bytes(path), damaged);
        SaveSettingChecked("Parameter", "Neu", "1");
        QCOMPARE(Bytes(dir.filePath("Murvex-beschädigt.ini")), damaged);
        QCOMPARE(QDir(dir.path()).entryList({"*besch*"}).size(), 1);
    }
};
MURVEX_TEST(tst_SettingsFile)
#include "tst_SettingsFile.moc"
