#include "FileSizeLimit.h"
#include "FileKit.h"
#include "FolderSyncFault.h"
#include "LockSeams.h"
#include "SettingsFixture.h"
#include "TestRunner.h"
#include "WholeWriteWatch.h"

#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/PathWalk.h"
#include "platform/files/SettingsStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
using namespace FileKit;
using SettingsFixture::StoreAt;
// The file's identity and time: a file that was replaced or written has another.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified {};
    QByteArray bytes;
    explicit FileStamp(const QString &path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            device = info.st_dev;
            inode = info.st_ino;
            modified = info.st_mtim;
        }
        bytes = Bytes(path);
    }
    bool operator==(const FileStamp &other) const
    {
        return device == other.device && inode == other.inode && bytes == other.bytes
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

ino_t InodeOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? info.st_ino : 0;
}

ino_t InodeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The full key path QSettings uses for a section and key of the store.
QString QtPath(const QString &section, const QString &key)
{
    const QString group = QString(section).replace('\\', '/');
    return group.isEmpty() ? key : group + '/' + key;
}

// A value as Qt's reader reads it from the file, in the store's form (a list joined again).
// The file is read under a new name: Qt keeps what it wrote to a file in memory.
QString QtRead(const QString &path, const QString &key)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath("frisch.ini");
    QFile::copy(path, fresh);
    const QSettings file(fresh, QSettings::IniFormat);
    // Qt's names match with case; the store's without.
    QVariant value;
    for (const QString &name : file.allKeys())
        if (name.compare(key, Qt::CaseInsensitive) == 0)
            value = file.value(name);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
}

// The second process of the tests below: the test executable started again with this
// variable set ("<mode>|<settings file>") does the writes of that mode and ends.
const char *const kChildVariable = "MURVEX_SETTINGS_CHILD";

void StartChild(QProcess &child, const QString &mode, const QString &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, mode + '|' + settings);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"-class", "tst_SettingsStore"});
}

// While a second process writes 40 keys through `childPath` ("many"), this one writes keys
// of its own as long as the other runs (40 at least); afterwards the file, read through
// `readPath`, holds every key of both.
void WriteBesideAWritingChild(const QString &childPath, const QString &readPath)
{
    QProcess child;
    StartChild(child, "many", childPath);
    QVERIFY(child.waitForStarted());
    int written = 0;
    for (bool done = false; !done || written < 40; ++written) {
        SaveSettingChecked("Hier", "K" + QString::number(written), QString::number(written));
        // A program's saves come apart, not back to back: the other writer, which looks for
        // the lock at intervals, finds it free between two of them also on a busy machine.
        QThread::msleep(5);
        done = done || child.state() == QProcess::NotRunning || child.waitForFinished(0);
    }
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    SetSettingsFilePath(readPath);
    for (int i = 0; i < written; ++i)
        QCOMPARE(GetSetting("Hier", "K" + QString::number(i), "<fehlt>"), QString::number(i));
    for (int i = 0; i < 40; ++i)
        QCOMPARE(GetSetting("Kind", "K" + QString::number(i), "<fehlt>"), QString::number(i));
}

int RunChild(const QString &mode, const QString &settings)
{
    QProcess child;
    StartChild(child, mode, settings);
    if (!child.waitForFinished(60000))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

void ChildWrites(const QString &mode)
{
    if (mode == "change") {
        GetSetting("Parameter", "B");
        SaveSetting("Parameter", "B", "vom Kind");
        DeleteSetting("Parameter", "C");
        SaveSetting("Kind", "Neu", "1");
    } else if (mode == "many") {
        for (int i = 0; i < 40; ++i)
            SaveSettingChecked("Kind", "K" + QString::number(i), QString::number(i));
    }
}
}

class tst_SettingsStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString child = qEnvironmentVariable(kChildVariable);
        if (child.isEmpty())
            return;
        SetSettingsFilePath(child.section('|', 1));
        int code = 0;
        try {
            ChildWrites(child.section('|', 0, 0));
        } catch (const MurvexError &error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            code = 1;
        }
        std::fflush(nullptr);
        std::_Exit(code);
    }

    void missingKeyGivesDefault()
    {
        QCOMPARE(GetSetting("Parameter", "Nothing", "dflt"), QString("dflt"));
        SaveSetting("Parameter", "Empty", "");
        QCOMPARE(GetSetting("Parameter", "Empty", "dflt"), QString(""));
    }
    void namesMatchWithoutCase()
    {
        SaveSetting("Engines\\Jet", "SystemDB", "a");
        QCOMPARE(GetSetting("engines\\JET", "systemdb"), QString("a"));
        SaveSetting("ENGINES\\jet", "SYSTEMDB", "b");
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("b"));
        DeleteSetting("engines\\jet", "systemDB");
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB", "gone"), QString("gone"));
    }
    // An empty section names no section: deleting it must not wipe the whole store.
    void deletingAnEmptySectionIsRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("separators only") << "\\" << "";
        QTest::newRow("empty section, a key") << "" << "SystemDB";
    }
    void deletingAnEmptySectionIsRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        SaveSetting("Engines\\Jet", "SystemDB", "a");
        SaveSetting("Parameter", "PathDB", "b");
        try {
            DeleteSetting(section, key);
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 5);
        }
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("a"));
        QCOMPARE(GetSetting("Parameter", "PathDB"), QString("b"));
        DeleteSetting("Parameter");
        QCOMPARE(GetSetting("Parameter", "PathDB", "gone"), QString("gone"));
        QCOMPARE(GetSetting("Engines\\Jet", "SystemDB"), QString("a"));
    }
    void commaValueComesBackWhole()
    {
        SaveSetting("Parameter", "List", "a,b,c");
        QCOMPARE(GetSetting("Parameter", "List"), QString("a,b,c"));
    }

    // The store writes its file itself; Qt's INI reader reads every value back as it was.
    void fileReadsBackInQtsIniForm()
    {
        const QStringList values = {"", " blank ", "a,b;c=d", "@at", "\"q\" \\ back",
                                    "tab\there\nnl", QString("nul") + QChar(0) + "1f",
                                    "Ümläut € ✓", "C:\\Murvex\\Murvex.mdb"};
        for (int i = 0; i < values.size(); ++i)
            SaveSetting("Engines\\Jet", "K" + QString::number(i), values[i]);
        SaveSetting("Label-Parameter", "Größe x", "1,5");
        SetSettingsFilePath(SettingsFilePath());
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(GetSetting("Engines\\Jet", "K" + QString::number(i)), values[i]);
        QCOMPARE(GetSetting("label-parameter", "GRÖSSE X", "<fehlt>"), QString("<fehlt>"));
        QCOMPARE(GetSetting("label-parameter", "größe x"), QString("1,5"));
    }

    // The writes of a batch reach the file only at its commit, all at once; a batch that ends
    // without commit leaves the file and the store as they were.
    void batchWritesTheFileOnce()
    {
        SaveSetting("Parameter", "A", "alt");
        // The file's own bytes (another QSettings on it would share the store's memory).
        const auto inFile = [](const QString &key) {
            QFile file(SettingsFilePath());
            if (!file.open(QIODevice::ReadOnly))
                return QString("<fehlt>");
            for (const QByteArray &line : file.readAll().split('\n'))
                if (line.startsWith(key.toUtf8() + "="))
                    return QString::fromUtf8(line.mid(key.size() + 1));
            return QString("<fehlt>");
        };
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "neu");
            {
                SettingsBatch inner;
                SaveSetting("Parameter", "B", "neu");
                inner.Commit();
            }
            QCOMPARE(inFile("A"), QString("alt"));
            QCOMPARE(inFile("B"), QString("<fehlt>"));
            QCOMPARE(GetSetting("Parameter", "B"), QString("neu"));
            batch.Commit();
            QCOMPARE(inFile("A"), QString("neu"));
            QCOMPARE(inFile("B"), QString("neu"));
        }
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "verworfen");
            DeleteSetting("Parameter", "B");
        }
        QCOMPARE(GetSetting("Parameter", "A"), QString("neu"));
        QCOMPARE(GetSetting("Parameter", "B"), QString("neu"));
        QCOMPARE(inFile("A"), QString("neu"));
    }

    // A commit that cannot write the file throws the error naming it; the file keeps its
    // former bytes, and the value set stays what the program reads until a write takes it.
    void failedCommitLeavesTheFile()
    {
        QTemporaryDir dir;
        StoreAt store(dir.filePath("Murvex.ini"));
        SaveSetting("Parameter", "A", "alt");
        QFile file(SettingsFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        try {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", QString(5000, 'x'));
            FileSizeLimit limit(rlim_t(before.size() + 100));
            batch.Commit();
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 75);
            QVERIFY(error.description().contains(SettingsFilePath()));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        QCOMPARE(GetSetting("Parameter", "A"), QString(5000, 'x'));
        SaveSettingChecked("Parameter", "B", "neu");
        QCOMPARE(Bytes(SettingsFilePath()), "[Parameter]\nA=" + QByteArray(5000, 'x') + "\nB=neu\n");
    }

    // The store writes the bytes Qt's own INI writer writes for the same keys and values, and
    // every value reads back as it was, in the store and in Qt's reader. Where Qt's writer
    // loses a character (a lone surrogate, which UTF-8 cannot hold; a byte-order mark where
    // the value's text begins, which Qt's reader drops), the store writes it as an escape.
    void writerMatchesQtsWriter_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("asQtWrites");
        const QChar nul(0);
        QTest::newRow("umlauts") << "Parameter" << "Name" << "Größe Ärger ß €" << true;
        QTest::newRow("emoji path") << "Parameter" << "PathDB" << "/home/u/Log 📻/Murvex.mdb" << true;
        QTest::newRow("emoji alone") << "Parameter" << "X" << "📻" << true;
        QTest::newRow("emoji pairs") << "Parameter" << "X" << "😀😀 x 𝄞" << true;
        QTest::newRow("lone high surrogate") << "Parameter" << "X" << QString(QChar(0xD83D)) + "x" << false;
        QTest::newRow("lone low surrogate") << "Parameter" << "X" << "x" + QString(QChar(0xDCFB)) << false;
        QTest::newRow("high surrogate at the end") << "Parameter" << "X" << "x" + QString(QChar(0xD83D)) << false;
        QTest::newRow("NUL") << "Parameter" << "X" << "a" + QString(nul) + "b" << true;
        QTest::newRow("NUL before hex digits") << "Parameter" << "X" << QString(nul) + "1f" << true;
        QTest::newRow("control characters")
            << "Parameter" << "X" << QString("\x01\x02\x1f\x7f|\t\n\r\a\b\f\v|") + QChar(0x80) << true;
        QTest::newRow("control before hex digits") << "Parameter" << "X" << "\x01" "abc" << true;
        QTest::newRow("lone surrogate before hex digits") << "Parameter" << "X" << QString(QChar(0xDCFB)) + "ab" << false;
        QTest::newRow("byte order mark first") << "Parameter" << "X" << QString(QChar(0xFEFF)) + "x" << false;
        QTest::newRow("byte order mark after an escape") << "Parameter" << "X" << "\t" + QString(QChar(0xFEFF)) << false;
        QTest::newRow("byte order mark after a quote") << "Parameter" << "X" << QString(QChar(0xFEFF)) + ";x" << false;
        QTest::newRow("byte order mark after a blank") << "Parameter" << "X" << " " + QString(QChar(0xFEFF)) << true;
        QTest::newRow("byte order mark inside") << "Parameter" << "X" << "x" + QString(QChar(0xFEFF)) << true;
        QTest::newRow("NUL and umlaut") << "Parameter" << "X" << "ä" + QString(nul) + "@" << true;
        QTest::newRow("leading blank") << "Parameter" << "X" << " a" << true;
        QTest::newRow("trailing blank") << "Parameter" << "X" << "a " << true;
        QTest::newRow("blanks only") << "Parameter" << "X" << "   " << true;
        QTest::newRow("tabs around") << "Parameter" << "X" << "\ta\t" << true;
        QTest::newRow("semicolon") << "Parameter" << "X" << "a;b" << true;
        QTest::newRow("equals") << "Parameter" << "X" << "a=b" << true;
        QTest::newRow("quotes") << "Parameter" << "X" << "sagt \"hallo\"" << true;
        QTest::newRow("backslashes") << "Parameter" << "X" << "C:\\Murvex\\" << true;
        QTest::newRow("comma") << "Parameter" << "X" << "a,b" << true;
        QTest::newRow("comma and blank") << "Parameter" << "X" << "a, b" << true;
        QTest::newRow("at sign") << "Parameter" << "X" << "@Invalid()" << true;
        QTest::newRow("two at signs") << "Parameter" << "X" << "@@x" << true;
        QTest::newRow("empty") << "Parameter" << "X" << "" << true;
        QTest::newRow("very long") << "Parameter" << "X" << QString(100000, 'x') + "ü📻" << true;
        QTest::newRow("key with slash") << "Parameter" << "a/b" << "1" << true;
        QTest::newRow("key with percent") << "Parameter" << "50%" << "1" << true;
        QTest::newRow("key with umlaut and blank") << "Label-Parameter" << "Größe x" << "1,5" << true;
        QTest::newRow("key with emoji") << "Parameter" << "Log 📻" << "1" << true;
        QTest::newRow("nested section") << "Engines\\Jet" << "SystemDB" << "/x/System.mdw" << true;
        QTest::newRow("no section") << "" << "Oben" << "1" << true;
        QTest::newRow("section named General") << "General" << "X" << "1" << true;
        QTest::newRow("section named general") << "general" << "X" << "1" << true;
    }
    void writerMatchesQtsWriter()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, asQtWrites);
        QTemporaryDir dir;
        const QString ours = dir.filePath("ours.ini");
        const QString qts = dir.filePath("qts.ini");
        {
            QSettings file(qts, QSettings::IniFormat);
            file.setValue(QtPath(section, key), value);
        }
        StoreAt store(ours);
        SaveSettingChecked(section, key, value);
        if (asQtWrites)
            QCOMPARE(Bytes(ours), Bytes(qts));
        else
            QVERIFY(QtRead(qts, QtPath(section, key)) != value);
        SetSettingsFilePath(ours);
        QCOMPARE(GetSetting(section, key, "<fehlt>"), value);
        QCOMPARE(QtRead(ours, QtPath(section, key)), value);
    }
    // A key that would not read back under its name (an empty name, an empty part, a name
    // ending in "/", whose backslash would take the "=") is refused with error 5 naming it;
    // nothing is written, and the file keeps reading whole.
    void keysTheFileCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::newRow("name ending in a slash") << "Parameter" << "Ende/" << "Parameter/Ende/";
        QTest::newRow("empty name") << "Parameter" << "" << "Parameter/";
        QTest::newRow("empty part") << "Parameter" << "a//b" << "Parameter/a//b";
        QTest::newRow("name beginning with a slash") << "Engines\\Jet" << "/x" << "Engines/Jet//x";
        QTest::newRow("slash only, no section") << "" << "/" << "/";
        QTest::newRow("nothing at all") << "\\" << "" << "";
    }
    void keysTheFileCannotHoldAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, path);
        QTemporaryDir dir;
        const QString file = dir.filePath("Murvex.ini");
        StoreAt store(file);
        SaveSettingChecked("Parameter", "A", "1");
        const FileStamp before(file);
        try {
            SaveSettingChecked(section, key, "wert");
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 5);
            QVERIFY2(error.description().contains('"' + path + '"'), qPrintable(error.description()));
        }
        SaveSetting(section, key, "wert");
        QVERIFY(!LastSettingsWriteOk());
        QCOMPARE(GetSetting(section, key, "<fehlt>"), QString("<fehlt>"));
        QVERIFY(FileStamp(file) == before);
        // The next write goes on as before, and no kept copy comes of it.
        TakeKeptSettingsCopies();
        SaveSettingChecked("Parameter", "B", "2");
        QVERIFY(LastSettingsWriteOk());
        QCOMPARE(TakeKeptSettingsCopies(), QStringList());
        QCOMPARE(Bytes(file), QByteArray("[Parameter]\nA=1\nB=2\n"));
    }

    // The whole table in one file: the same sections and keys in the same order.
    void wholeTableMatchesQtsWriter()
    {
        QTemporaryDir dir;
        const QString ours = dir.filePath("ours.ini");
        const QString qts = dir.filePath("qts.ini");
        StoreAt store(ours);
        QSettings file(qts, QSettings::IniFormat);
        const QList<std::tuple<QString, QString, QString>> rows = {
            {"Parameter", "PathDB", "/home/u/Log 📻/Murvex.mdb"}, {"Parameter", "Name", "Größe"},
            {"Parameter", "a/b", " x;y "}, {"Parameter", "50%", "\"q\"\\"}, {"", "Oben", "1"},
            {"General", "X", "2"}, {"Engines\\Jet", "SystemDB", "a,b"}, {"Label-Parameter", "Größe x", "1,5"},
            {"Zeta", "b", "@x"}, {"Zeta", "C", "\x01" "a"}, {"alpha", "Z", "x" + QString(QChar(0xFEFF))},
        };
        for (const auto &[section, key, value] : rows) {
            file.setValue(QtPath(section, key), value);
            SaveSettingChecked(section, key, value);
        }
        file.sync();
        QCOMPARE(Bytes(ours), Bytes(qts));
    }

    // Keys in "[%General]" stay in the section named General; those in "[General]" stay
    // outside any section.
    void generalSectionKeepsItsKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, "[General]\nOben=1\n\n[%General]\nX=2\n\n[Parameter]\nA=3\n");
        StoreAt store(path);
        SaveSetting("Parameter", "B", "4");
        const QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value("Oben").toString(), QString("1"));
        QCOMPARE(file.value("General/X").toString(), QString("2"));
        QCOMPARE(file.value("X", "<fehlt>").toString(), QString("<fehlt>"));
        SetSettingsFilePath(path);
        QCOMPARE(GetSetting("General", "X"), QString("2"));
        QCOMPARE(GetSetting("", "Oben"), QString("1"));
    }

    // Another process (a second installation) changed the file after this one read it: a
    // write of this process keeps those changes, removals included, and applies its own: the
    // keys whose values it changed or removed since it read them.
    void writesKeepAnotherProcesssChanges()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        StoreAt store(path);
        for (const char *key : {"A", "B", "C", "D"})
            SaveSetting("Parameter", key, "alt");
        QCOMPARE(RunChild("change", path), 0);
        // As a dialog saves: every key, the unchanged ones with the values read.
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "von hier");
            SaveSetting("Parameter", "B", "alt");
            SaveSetting("Parameter", "C", "alt");
            batch.Commit();
        }
        DeleteSetting("Parameter", "D");
        QCOMPARE(GetSetting("Parameter", "B"), QString("vom Kind"));
        SetSettingsFilePath(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("von hier"));
        QCOMPARE(GetSetting("Parameter", "B"), QString("vom Kind"));
        QCOMPARE(GetSetting("Parameter", "C", "<fehlt>"), QString("<fehlt>"));
        QCOMPARE(GetSetting("Parameter", "D", "<fehlt>"), QString("<fehlt>"));
        QCOMPARE(GetSetting("Kind", "Neu"), QString("1"));
        // A batch of this process applies its keys to the file as it is at the commit.
        {
            SettingsBatch batch;
            SaveSetting("Parameter", "E", "1");
            QCOMPARE(RunChild("change", path), 0);
            DeleteSetting("Kind");
            batch.Commit();
        }
        SetSettingsFilePath(path);
        QCOMPARE(GetSetting("Parameter", "E"), QString("1"));
        QCOMPARE(GetSetting("Parameter", "A"), QString("von hier"));
        QCOMPARE(GetSetting("Kind", "Neu", "<fehlt>"), QString("<fehlt>"));
    }

    // Two processes writing at the same time: every key of both reaches the file.
    void concurrentWritersLoseNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        StoreAt store(path);
        SaveSetting("Parameter", "Start", "1");
        WriteBesideAWritingChild(path, path);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Murvex.ini", "Murvex.ini.lock"}));
    }

    // A file that cannot be read as a whole is kept beside the new one, byte for byte, before
    // the first write replaces it; the copy is told once.
    void damagedFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = "[Parameter]\nPathDB=/home/u/Murvex.mdb\nShowUtc=Yes\n";
        QByteArray utf16le("\xff\xfe");
        for (const QChar c : text)
            utf16le += char(c.unicode() & 0xFF), utf16le += char(c.unicode() >> 8);
        QByteArray utf16be;
        for (const QChar c : text)
            utf16be += char(c.unicode() >> 8), utf16be += char(c.unicode() & 0xFF);
        QTest::newRow("UTF-16 with byte order mark") << utf16le;
        QTest::newRow("UTF-16 without byte order mark") << utf16be;
        QTest::newRow("unterminated quote")
            << QByteArray("[Parameter]\nA=\"eins\nB=zwei\nC=drei\n");
        QTest::newRow("quote running over a line end")
            << QByteArray("[Parameter]\nA=\"eins\nB=zwei\"\nC=drei\n");
        QTest::newRow("Windows-1252 umlaut") << QByteArray("[Parameter]\nA=Gr\xf6\xdf" "e\n");
        QTest::newRow("line that is no key") << QByteArray("[Parameter]\nA=1\nkaputt\nB=2\n");
        QTest::newRow("section without bracket") << QByteArray("[Parameter\nA=1\n");
        QTest::newRow("NUL byte") << QByteArray("[Parameter]\nA=1\0\nB=2\n", 22);
        // The keys around NUL bytes count: the logbook's path stays the one stored.
        QTest::newRow("NUL bytes a power failure left")
            << QByteArray("[Parameter]\nPathDB=/home/u/Murvex.mdb\n") + QByteArray(300, '\0')
                   + QByteArray("\nShowUtc=Yes\n");
        QTest::newRow("NUL byte in a comment")
            << QByteArray("; von Hand") + '\0' + QByteArray("\n[Parameter]\nPathDB=/home/u/Murvex.mdb\n");
    }
    void damagedFileIsKept()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        const QString kept = dir.filePath("Murvex-beschädigt.ini");
        Put(path, bytes);
        TakeKeptSettingsCopies();
        StoreAt store(path);
        SaveSetting("Parameter", "Neu", "1");
        QCOMPARE(Bytes(kept), bytes);
        QCOMPARE(TakeKeptSettingsCopies(), QStringList{kept});
        QCOMPARE(TakeKeptSettingsCopies(), QStringList());
        QVERIFY(Bytes(path).contains("Neu=1"));
        QVERIFY(!Bytes(path).contains("%00"));
        if (bytes.contains("PathDB="))
            QCOMPARE(GetSetting("Parameter", "PathDB"), QString("/home/u/Murvex.mdb"));
        // The new file reads whole: later writes keep nothing more.
        SetSettingsFilePath(path);
        SaveSetting("Parameter", "Neu", "2");
        QCOMPARE(TakeKeptSettingsCopies(), QStringList());
        QCOMPARE(QDir(dir.path()).entryList({"*besch*"}), QStringList{"Murvex-beschädigt.ini"});
    }

    // A later damaged file is kept under the next free name, never over an earlier copy; the
    // same damaged bytes are not kept twice.
    void keptCopiesAreNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        TakeKeptSettingsCopies();
        StoreAt store(path);
        const QList<QByteArray> damaged = {"[P]\nkaputt1\n", "[P]\nkaputt2\n", "[P]\nkaputt1\n"};
        for (const QByteArray &bytes : damaged) {
            Put(path, bytes);
            SetSettingsFilePath(path);
            SaveSetting("Parameter", "Neu", "1");
        }
        QCOMPARE(Bytes(dir.filePath("Murvex-beschädigt.ini")), damaged[0]);
        QCOMPARE(Bytes(dir.filePath("Murvex-beschädigt-2.ini")), damaged[1]);
        QCOMPARE(TakeKeptSettingsCopies(), QStringList({dir.filePath("Murvex-beschädigt.ini"),
                                                        dir.filePath("Murvex-beschädigt-2.ini")}));
        QCOMPARE(QDir(dir.path()).entryList({"*besch*"}).size(), 2);
    }

    // Files Qt's reader reads whole are not taken for damaged.
    void wholeFilesAreNotKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("comments") << QByteArray("; Kommentar\n[Parameter]\nA=1 ; hinten\n;B=2\n");
        QTest::newRow("Windows line ends") << QByteArray("[Parameter]\r\nA=1\r\nB=\"x;y\"\r\n");
        QTest::newRow("UTF-8 byte order mark") << QByteArray("\xef\xbb\xbf[Parameter]\nA=Größe\n");
        QTest::newRow("blank lines and blanks") << QByteArray("\n\n  [Parameter]  \n\n  A = 1  \n\n");
        QTest::newRow("continued line") << QByteArray("[Parameter]\nA=1\\\n2\nB=3\n");
        QTest::newRow("quoted and escaped") << QByteArray("[Parameter]\nA=\"a=b;c\" \nB=\\\"x\\\"\nC=\"\\\"\"\n");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("keys without section") << QByteArray("A=1\n");
        QTest::newRow("hash comment") << QByteArray("# Kommentar\n[Parameter]\nA=1\n");
        QTest::newRow("indented hash comment in a section") << QByteArray("[Parameter]\n  # alt: 2\nA=1\n");
        QTest::newRow("hash comment with equals sign") << QByteArray("[Parameter]\n# A = 2\nA=1\n");
    }
    void wholeFilesAreNotKept()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, bytes);
        TakeKeptSettingsCopies();
        StoreAt store(path);
        SaveSetting("Parameter", "Neu", "1");
        QCOMPARE(TakeKeptSettingsCopies(), QStringList());
        QCOMPARE(QDir(dir.path()).entryList({"*besch*"}), QStringList());
    }

    // A save that changes no value leaves the file as it is: its bytes, its time and the
    // file itself (a write would replace it).
    void unchangedSaveLeavesTheFileAlone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("same value 50 times") << "same";
        QTest::newRow("same value, checked") << "checked";
        QTest::newRow("batch of the same values") << "batch";
        QTest::newRow("changed and back in a batch") << "back";
        QTest::newRow("removing a missing key") << "missing key";
        QTest::newRow("removing a missing section") << "missing section";
        QTest::newRow("the value another process wrote meanwhile") << "theirs";
    }
    void unchangedSaveLeavesTheFileAlone()
    {
        QFETCH(QString, action);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        StoreAt store(path);
        SaveSettingChecked("Parameter", "A", "1");
        SaveSettingChecked("Parameter", "B", "alt");
        SaveSettingChecked("Fenster\\Position", "frmMainLeft", "120");
        if (action == "theirs") {
            // Another process set B; this one sets it to the same value without having read it.
            const QByteArray theirs = Bytes(path).replace("B=alt", "B=neu");
            FileOps::WriteWhole(path, theirs);
        }
        const FileStamp before(path);
        WholeWriteWatch counter;
        if (action == "same") {
            for (int i = 0; i < 50; ++i)
                SaveSetting("Parameter", "A", "1");
        } else if (action == "checked") {
            SaveSettingChecked("parameter", "a", "1");
        } else if (action == "batch") {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "1");
            SaveSetting("Parameter", "B", "alt");
            SaveSetting("Fenster\\Position", "frmMainLeft", "120");
            batch.Commit();
        } else if (action == "back") {
            SettingsBatch batch;
            SaveSetting("Parameter", "A", "2");
            DeleteSetting("Parameter", "B");
            SaveSetting("Parameter", "B", "alt");
            SaveSetting("Parameter", "A", "1");
            batch.Commit();
        } else if (action == "missing key") {
            DeleteSetting("Parameter", "Fehlt");
        } else if (action == "missing section") {
            DeleteSetting("Fehlt");
        } else if (action == "theirs") {
            SaveSettingChecked("Parameter", "B", "neu");
        }
        QVERIFY(LastSettingsWriteOk());
        QCOMPARE(counter.files.size(), 0);
        QVERIFY(FileStamp(path) == before);
        // A change is still written.
        SaveSettingChecked("Parameter", "A", "2");
        QCOMPARE(counter.files.size(), 1);
        SetSettingsFilePath(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("2"));
        QCOMPARE(GetSetting("Parameter", "B"), QString(action == "theirs" ? "neu" : "alt"));
    }

    // The settings are read where they are: no copy of them is made in the temporary folder
    // (or anywhere else) when the store reads or writes its file.
    void fileIsReadInPlace()
    {
        QTemporaryDir settings;
        QTemporaryDir temp;
        const QString path = settings.filePath("Murvex.ini");
        StoreAt store(path);
        SaveSettingChecked("Parameter", "A", "1");
        const QByteArray savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(temp.path()).constData(), IN_CREATE) >= 0);
        ReloadSettings();
        const QString read = GetSetting("Parameter", "A");
        SaveSettingChecked("Parameter", "A", "2");
        char events[4096];
        const ssize_t n = ::read(watch, events, sizeof events);
        const int code = errno;
        ::close(watch);
        qputenv("TMPDIR", savedTemp);
        QCOMPARE(read, QString("1"));
        QCOMPARE(n, ssize_t(-1));
        QCOMPARE(code, EAGAIN);
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // The lock file is the owner's alone, also one an earlier version left readable by all.
    void lockFileIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new lock file") << false;
        QTest::newRow("lock file of an earlier version") << true;
    }
    void lockFileIsTheOwnersAlone()
    {
        QFETCH(bool, earlier);
        const Umask mask(0);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        if (earlier) {
            const int fd = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        StoreAt store(path);
        SaveSettingChecked("Parameter", "A", "1");
        QCOMPARE(int(ModeOf(path + ".lock")), 0600);
    }

    // A link at the lock file's name is not followed: nothing is made where it points, and
    // the write fails with a message naming the lock file and the link, also in a folder that
    // others may write to, where another user's link is refused before it is looked at.
    void linkAtTheLockNameIsNotFollowed_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("own folder") << false;
        QTest::newRow("shared folder, another user's link") << true;
    }
    void linkAtTheLockNameIsNotFollowed()
    {
        QFETCH(bool, shared);
        QTemporaryDir top;
        const QString folder = top.filePath("ordner");
        QVERIFY(QDir().mkdir(folder));
        if (shared)
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
        const QString path = folder + "/Murvex.ini";
        const QString target = folder + "/Ziel";
        Put(path, "[Parameter]\nA=alt\n");
        QVERIFY(QFile::link(target, path + ".lock"));
        if (shared && ::lchown(QFile::encodeName(path + ".lock").constData(), 65534, 65534) != 0)
            QSKIP("Only root can give the link to another user.");
        StoreAt store(path);
        try {
            SaveSettingChecked("Parameter", "A", "neu");
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(QString::number(error.number()) + ", " + error.description(),
                     "75, Fehler beim Zugriff auf Pfad/Datei: \"" + path
                         + ".lock\" (die Sperrdatei ist eine Verknüpfung)");
        }
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(QFileInfo(path + ".lock").isSymLink());
        QCOMPARE(Bytes(path), QByteArray("[Parameter]\nA=alt\n"));
    }

    // Another program that holds the lock longer than the wait: the write ends with a message
    // naming the lock file and writes nothing. The lock lies beside the file a link names.
    void heldLockEndsTheWrite_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("settings file") << false;
        QTest::newRow("settings file reached through a link") << true;
    }
    void heldLockEndsTheWrite()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString real = dir.filePath("Murvex.ini");
        const QString path = throughLink ? dir.filePath("Verknüpfung.ini") : real;
        const QString lockFile = real + ".lock";
        Put(real, "[Parameter]\nA=alt\n");
        if (throughLink)
            QVERIFY(QFile::link(real, path));
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("alt"));
        const int holder = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        {
            const LockSeams seams(nullptr, 300ms);
            QElapsedTimer timer;
            timer.start();
            try {
                SaveSettingChecked("Parameter", "A", "neu");
                QFAIL("no error");
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), 70);
                QVERIFY2(error.description().contains('"' + lockFile + '"'), qPrintable(error.description()));
            }
            QVERIFY(timer.elapsed() >= 250);
            QVERIFY(timer.elapsed() < 3000);
            try {
                SettingsBatch batch;
                SaveSetting("Parameter", "B", "neu");
                batch.Commit();
                QFAIL("no error");
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), 70);
            }
            SaveSetting("Parameter", "C", "neu");
            QVERIFY(!LastSettingsWriteOk());
            // What was set counts for the run, though the file has none of it; setting it
            // again tries the file again, and says that it still cannot.
            QCOMPARE(GetSetting("Parameter", "A"), QString("neu"));
            QCOMPARE(GetSetting("Parameter", "B"), QString("neu"));
            try {
                SaveSettingChecked("Parameter", "A", "neu");
                QFAIL("no error");
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), 70);
            }
            ReloadSettings();
            QCOMPARE(GetSetting("Parameter", "C"), QString("neu"));
        }
        QCOMPARE(Bytes(real), QByteArray("[Parameter]\nA=alt\n"));
        ::close(holder);
        // The next write that gets the lock takes them along.
        SaveSettingChecked("Parameter", "D", "neu");
        QCOMPARE(Bytes(real), QByteArray("[Parameter]\nA=neu\nB=neu\nC=neu\nD=neu\n"));
        QVERIFY(QFileInfo(path).isSymLink() == throughLink);
    }

    // A value a held lock kept from the file gives way to what another process stores under
    // the same key after that: the later change wins, in the file and in what the store
    // reads; the other keys of this process still reach the file.
    void unwrittenValueGivesWayToALaterChange_data()
    {
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("next write") << false;
        QTest::newRow("read anew first") << true;
    }
    void unwrittenValueGivesWayToALaterChange()
    {
        QFETCH(bool, reloaded);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, "[Parameter]\nA=alt\nB=alt\n");
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("alt"));
        const int holder = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX), 0);
        {
            const LockSeams seams(nullptr, 100ms);
            SaveSetting("Parameter", "A", "von hier");
            SaveSetting("Parameter", "B", "von hier");
            QVERIFY(!LastSettingsWriteOk());
        }
        // Another process, holding the lock, changes A and goes.
        Put(path, "[Parameter]\nA=von dort\nB=alt\n");
        ::close(holder);
        if (reloaded) {
            ReloadSettings();
            QCOMPARE(GetSetting("Parameter", "A"), QString("von dort"));
            QCOMPARE(GetSetting("Parameter", "B"), QString("von hier"));
        }
        SaveSettingChecked("Parameter", "C", "1");
        QCOMPARE(Bytes(path), QByteArray("[Parameter]\nA=von dort\nB=von hier\nC=1\n"));
        QCOMPARE(GetSetting("Parameter", "A"), QString("von dort"));
    }

    // A lock file that another program replaced while this one waited guards nothing: the
    // file that bears the name now is locked. One that is replaced every time ends the write.
    void replacedLockFileIsLockedAgain_data()
    {
        QTest::addColumn<int>("replacements");
        QTest::addColumn<bool>("written");
        QTest::newRow("replaced once") << 1 << true;
        QTest::newRow("replaced every time") << 1000 << false;
    }
    void replacedLockFileIsLockedAgain()
    {
        QFETCH(int, replacements);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        const QString lockFile = path + ".lock";
        Put(path, "[Parameter]\nA=alt\n");
        StoreAt store(path);
        int calls = 0;
        ino_t lastLocked = 0;
        const LockSeams seams([&](int fd, int operation) {
            // The lock file, also once it has lost its name; not the file beside the settings.
            if (!LockKit::FileOf(fd).startsWith(lockFile))
                return ::flock(fd, operation);
            if (calls++ < replacements) {
                // Another program puts a new lock file in its place.
                const QString other = dir.filePath("anderes.lock");
                Put(other, QByteArray());
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(lockFile).constData());
            }
            lastLocked = InodeOf(fd);
            return ::flock(fd, operation);
        });
        try {
            SaveSettingChecked("Parameter", "A", "neu");
            QVERIFY(written);
            QCOMPARE(calls, 2);
            QCOMPARE(lastLocked, InodeOf(lockFile));
        } catch (const MurvexError &error) {
            QVERIFY2(!written, qPrintable(error.description()));
            QVERIFY(error.description().contains(lockFile));
            QVERIFY(calls > 1 && calls < 20);
        }
        QCOMPARE(Bytes(path), QByteArray(written ? "[Parameter]\nA=neu\n" : "[Parameter]\nA=alt\n"));
    }

    // A save walks the settings path once: the lock, the read under it, a kept copy of a
    // damaged file, the new file, its rename and the folder's sync all happen in the folder
    // that walk holds.
    void aSaveWalksItsPathOnce_data()
    {
        QTest::addColumn<QString>("before"); // "-": no file yet
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<bool>("batch");
        QTest::newRow("new file") << "-" << false << false;
        QTest::newRow("new file in folders still to make") << "-" << false << false;
        QTest::newRow("file") << "[Parameter]\nA=alt\n" << false << false;
        QTest::newRow("file through a link") << "[Parameter]\nA=alt\n" << true << false;
        QTest::newRow("damaged file") << "[Parameter]\nA=alt\nkaputt\n" << false << false;
        QTest::newRow("batch") << "[Parameter]\nA=alt\n" << false << true;
    }
    void aSaveWalksItsPathOnce()
    {
        QFETCH(QString, before);
        QFETCH(bool, throughLink);
        QFETCH(bool, batch);
        QTemporaryDir dir;
        const QString folder = QString(QTest::currentDataTag()).contains("folders")
                                   ? dir.filePath("a/b/c")
                                   : dir.path();
        const QString real = folder + "/Murvex.ini";
        const QString path = throughLink ? dir.filePath("Verknüpfung.ini") : real;
        // A file damaged after the store read it is kept by the save.
        const bool damaged = before.contains("kaputt");
        if (before != "-")
            Put(real, damaged ? QByteArray("[Parameter]\nA=alt\n") : before.toUtf8());
        if (throughLink)
            QVERIFY(QFile::link(real, path));
        TakeKeptSettingsCopies();
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "A", "<fehlt>"), QString(before == "-" ? "<fehlt>" : "alt"));
        if (damaged)
            Put(real, before.toUtf8());
        QStringList walks;
        PathWalk::SetWalkObserver([&](const QString &walked) { walks << walked; });
        if (batch) {
            SettingsBatch changes;
            SaveSetting("Parameter", "A", "neu");
            SaveSetting("Parameter", "B", "neu");
            changes.Commit();
        } else {
            SaveSettingChecked("Parameter", "A", "neu");
        }
        PathWalk::SetWalkObserver(nullptr);
        QCOMPARE(walks, QStringList{path});
        QVERIFY(Bytes(real).contains("A=neu\n"));
        QCOMPARE(TakeKeptSettingsCopies().size(), damaged ? 1 : 0);
    }

    // A link put at the settings file's name after the save walked the path is not followed,
    // and a pipe put there is not opened: the save reads and writes nothing through them, and
    // tells what happened in words.
    void linkPutAtTheNameAfterTheWalkIsNotFollowed_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("reason");
        QTest::newRow("link") << false
                              << "An den Namen der Datei wurde eine Verknüpfung gesetzt, nachdem "
                                 "Murvex den Pfad geprüft hatte; Murvex folgt ihr nicht";
        QTest::newRow("pipe") << true << "Dort steht keine gewöhnliche Datei";
    }
    void linkPutAtTheNameAfterTheWalkIsNotFollowed()
    {
        QFETCH(bool, pipe);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        const QString other = dir.filePath("anderes.ini");
        Put(path, "[Parameter]\nA=alt\n");
        Put(other, "[Fremd]\nX=1\n");
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("alt"));
        // Between the walk and the read: while the lock is taken.
        bool put = false;
        const LockSeams seams([&](int fd, int operation) {
            if (LockKit::FileOf(fd).endsWith(".lock") && !std::exchange(put, true)) {
                QFile::remove(path);
                if (pipe)
                    ::mkfifo(QFile::encodeName(path).constData(), 0600);
                else
                    QFile::link(other, path);
            }
            return ::flock(fd, operation);
        });
        try {
            SaveSettingChecked("Parameter", "A", "neu");
            QFAIL("no error");
        } catch (const MurvexError &error) {
            QCOMPARE(QString::number(error.number()) + ", " + error.description(),
                     "75, Fehler beim Zugriff auf Pfad/Datei: \"" + path + "\" (" + reason + ")");
        }
        QVERIFY(pipe ? !QFileInfo(path).isFile() : QFileInfo(path).isSymLink());
        QCOMPARE(Bytes(other), QByteArray("[Fremd]\nX=1\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"anderes.ini", "Murvex.ini", "Murvex.ini.lock"}));
    }

    // A folder that cannot be forced to disk after the new file took its name: the save
    // tells it, naming the folder and its cause, and that the file was written; the values
    // are in the file, and nothing is held back for a later write.
    void folderNotForcedToDiskIsTold()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Murvex.ini");
        Put(path, "[Parameter]\nA=alt\n");
        StoreAt store(path);
        QCOMPARE(GetSetting("Parameter", "A"), QString("alt"));
        QString told;
        try {
            const FolderSyncFault fault;
            SaveSettingChecked("Parameter", "A", "neu");
        } catch (const MurvexError &error) {
            told = error.description();
        }
        QCOMPARE(told, "Fehler beim Zugriff auf Pfad/Datei: \"" + path
                           + "\" (Die Datei wurde geschrieben, ist aber vielleicht nicht sicher auf "
                             "dem Datenträger: der Ordner \""
                           + QDir(dir.path()).canonicalPath()
                           + "\" ließ sich nicht auf den Datenträger schreiben (Ein-/Ausgabefehler "
                             "des Datenträgers). Nach einem Absturz steht dort vielleicht wieder "
                             "die bisherige Datei.)");
        QCOMPARE(Bytes(path), QByteArray("[Parameter]\nA=neu\n"));
        QCOMPARE(GetSetting("Parameter", "A"), QString("neu"));
        // Another process's value under the key stays: this one wrote its value already.
        Put(path, "[Parameter]\nA=von dort\n");
        SaveSettingChecked("Parameter", "B", "1");
        QCOMPARE(Bytes(path), QByteArray("[Parameter]\nA=von dort\nB=1\n"));
    }

    // Two installations that reach one settings file through two links share one lock:
    // every key of both reaches the file.
    void writersThroughTwoLinksLoseNothing()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath("Murvex.ini");
        const QString here = dir.filePath("hier.ini");
        const QString there = dir.filePath("dort.ini");
        QVERIFY(QFile::link(real, here));
        QVERIFY(QFile::link(real, there));
        StoreAt store(here);
        SaveSettingChecked("Parameter", "Start", "1");
        WriteBesideAWritingChild(there, real);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QFileInfo(here).isSymLink() && QFileInfo(there).isSymLink());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"dort.ini", "hier.ini", "Murvex.ini", "Murvex.ini.lock"}));
    }
};
MURVEX_TEST(tst_SettingsStore)
#include "tst_SettingsStore.moc"
