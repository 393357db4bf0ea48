#include "ByteCopy.h"
#include "FileKit.h"
#include "MaintenanceHelpers.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "output/clsOutput.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

using namespace MaintenanceHelpers;

// Another user of a shared folder puts something under a name the program gives its own
// files: a pipe, a folder, a socket, a file of his. Every kind of write goes ahead at once and
// leaves that entry as it was. What stands at the target's own name (a link or file of
// another user's, a pipe, a device) is refused at once, and nothing changes.
namespace {
enum Planted { Pipe, Folder, Socket, OthersFile, Device };
// Where links on the way to a target lead.
enum Layout { OthersFolderLink, BelowOthersFolderLink, OwnFolderLink, RootsLink, RelativeChain, DotfileLinks, Loop };
enum Kind { SettingsSave, Export, Copy, Backup, DamagedSettings, SettingsRead };

// A user other than root ("nobody").
constexpr uid_t kOtherUser = 65534;

bool PlantSocket(const QByteArray &name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

bool Plant(int planted, const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    switch (planted) {
    case Pipe: return ::mkfifo(name.constData(), 0666) == 0;
    case Folder: return QDir().mkdir(path) && QFile(path + "/darin").open(QIODevice::WriteOnly);
    case Socket: return PlantSocket(name);
    // A character device with the numbers of /dev/null.
    case Device: return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    default: {
        QFile file(path);
        return file.open(QIODevice::NewOnly) && file.write(bytes) == bytes.size()
               && ::fchown(file.handle(), kOtherUser, kOtherUser) == 0;
    }
    }
}

// Makes `folder` one that everybody may write to, with the sticky bit (as /tmp is), owned by
// `owner`.
bool MakeShared(const QString &folder, mode_t mode = 01777, uid_t owner = 0)
{
    const QByteArray name = QFile::encodeName(folder);
    return ::chmod(name.constData(), mode) == 0 && ::chown(name.constData(), owner, owner) == 0;
}

// What an entry is: the same entry with the same content afterwards is untouched.
struct Look {
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    QByteArray content;
    bool operator==(const Look &) const = default;
};
Look LookAt(const QString &path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    Look look{info.st_ino, info.st_mode, info.st_uid, {}};
    if (S_ISREG(info.st_mode))
        look.content = FileKit::Bytes(path);
    else if (S_ISDIR(info.st_mode))
        look.content = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join('|').toUtf8();
    return look;
}

// Takes a write that has not ended after `patience` for hung on the pipe `pipe`: it then
// opens the pipe's other ends, a reading one that it keeps to the end (for a write that opened
// the pipe to write into it) and writing ones again and again, so that the write goes on and
// the test fails instead of hanging. Each write here takes milliseconds; the patience is for a
// busy machine.
class HangWatch {
public:
    HangWatch(const QString &pipe, std::chrono::milliseconds patience)
        : m_pipe(QFile::encodeName(pipe)), m_thread([this, patience] { watch(patience); })
    {
    }
    ~HangWatch() { end(); }
    // The write has ended; whether it hung before.
    bool end()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_reader >= 0)
            ::close(std::exchange(m_reader, -1));
        return m_hung;
    }

private:
    void watch(std::chrono::milliseconds patience)
    {
        std::unique_lock lock(m_mutex);
        if (m_ended.wait_for(lock, patience, [this] { return m_done; }))
            return;
        m_hung = true;
        while (!m_done) {
            struct stat info {};
            if (::lstat(m_pipe.constData(), &info) == 0 && S_ISFIFO(info.st_mode)) {
                if (m_reader < 0)
                    m_reader = ::open(m_pipe.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            m_ended.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_done; });
        }
    }

    QByteArray m_pipe;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::atomic<bool> m_hung = false;
    int m_reader = -1;
    std::thread m_thread;
};
}

class tst_PlantedEntries : public QObject {
    Q_OBJECT

    // The logbook that backups copy; each case writes into a folder of its own.
    QTemporaryDir m_logbookDir;
    QString logbook() const { return m_logbookDir.filePath("Murvex.mdb"); }
    QString m_folder;
    QString dir() const { return m_folder + "/"; }
    // The file a copy copies: "Quelle.bin" beside the target unless a case names another.
    QString m_source;
    QString source() const { return m_source.isEmpty() ? dir() + "Quelle.bin" : m_source; }

    static QString targetOf(int kind)
    {
        switch (kind) {
        case Export: return QStringLiteral("Liste.csv");
        case Copy: return QStringLiteral("Kopie.bin");
        case Backup: return QStringLiteral("Sicherung.mdb");
        default: return QStringLiteral("Murvex.ini");
        }
    }

    // Runs a write of the kind; the error it ended with, empty when it went through.
    QString write(int kind)
    {
        const QString target = dir() + targetOf(kind);
        try {
            switch (kind) {
            case SettingsSave:
            case DamagedSettings: {
                const SettingsFixture::StoreAt store(target);
                SaveSettingChecked("Parameter", "Neu", "1");
                break;
            }
            case Export: {
                // A failed export tells in its one box.
                ScriptedResponder boxes;
                boxes.queue(Vb::OK);
                clsOutput out;
                out.setOutputType(OutputText);
                out.setClearLineAfterOutput(true);
                out.setOutputFile(target);
                out.BeginOutput();
                out.AddToLine(QStringLiteral("DL1ABC  7030  CW"));
                out.OutputLine();
                out.EndOutput();
                if (!boxes.boxes().isEmpty())
                    return boxes.boxes().first().text;
                break;
            }
            case Copy: CopyBytes(source(), target); break;
            default: clsBackupCopy::CopyDatabase(logbook(), target);
            }
        } catch (const MurvexError &error) {
            return QString::number(error.number()) + ", " + error.description();
        }
        return QString();
    }

    // What the store reads from the settings file at the target name.
    QString read()
    {
        const SettingsFixture::StoreAt store(dir() + targetOf(SettingsRead));
        return GetSetting("Parameter", "Alt", "<fehlt>");
    }

    // Whether the target holds what the write of the kind put there.
    bool written(int kind)
    {
        const QString target = dir() + targetOf(kind);
        switch (kind) {
        case SettingsSave:
        case DamagedSettings: return FileKit::Bytes(target).contains("Neu=1");
        case Export: return FileKit::Bytes(target).startsWith("DL1ABC");
        case Copy: return FileKit::Bytes(target) == "Quelle";
        default: return ReadLogbook(target) == "Logbuch";
        }
    }

    // Puts at `path` what a write of the kind replaces, as the user's own file.
    static void putOld(int kind, const QString &path)
    {
        if (kind == Backup)
            QVERIFY(WriteLogbook(path, "Alt"));
        else
            FileKit::Put(path, "[Parameter]\nAlt=1\n");
    }

    // The write kinds at a target name of their own.
    static void addKindRows(const char *what, const std::function<void(QTestData &)> &columns)
    {
        const std::pair<int, const char *> kinds[] = {
            {SettingsSave, "settings save"}, {Export, "export"}, {Copy, "copy"}, {Backup, "backup"}};
        for (const auto &[kind, kindName] : kinds) {
            QTestData &row = QTest::addRow("%s, %s", what, kindName) << kind;
            columns(row);
        }
    }

    // Every entry below `folder`, hidden ones too, by its path there (links not followed),
    // with what it is: the same lines afterwards are the same entries, untouched.
    static QStringList tree(const QString &folder)
    {
        QStringList lines;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            Look look = LookAt(path);
            if (S_ISDIR(look.mode))
                look.content.clear(); // its entries are lines of their own
            lines << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(path.mid(folder.size() + 1))
                         .arg(look.mode, 0, 8)
                         .arg(look.owner)
                         .arg(look.inode)
                         .arg(QString::fromLatin1(look.content.toHex()));
        }
        lines.sort();
        return lines;
    }

    // The entries of a folder, hidden ones too.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void initTestCase() { QVERIFY(WriteLogbook(logbook(), "Logbuch")); }
    void init() { m_source.clear(); }

    void writesGoPastWhatIsPlanted_data()
    {
        QTest::addColumn<int>("planted");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("atJournal"); // beside a leftover of the kind, at its journal's name
        const std::pair<int, const char *> planted[] = {
            {Pipe, "pipe"}, {Folder, "folder"}, {Socket, "socket"}, {OthersFile, "another user's file"}};
        const std::pair<int, const char *> kinds[] = {
            {SettingsSave, "settings save"}, {Export, "export"}, {Copy, "copy"},
            {Backup, "backup"}, {DamagedSettings, "kept copy of damaged settings"}};
        for (const auto &[what, whatName] : planted) {
            for (const auto &[kind, kindName] : kinds)
                QTest::addRow("%s, %s", whatName, kindName) << what << kind << false;
            QTest::addRow("%s at a leftover's journal, backup", whatName) << what << int(Backup) << true;
        }
    }
    void writesGoPastWhatIsPlanted()
    {
        QFETCH(int, planted);
        QFETCH(int, kind);
        QFETCH(bool, atJournal);
        if (planted == OthersFile && ::geteuid() != 0)
            QSKIP("only root gives a file to another user");
        const QTemporaryDir folder;
        m_folder = folder.path();
        const QString target = dir() + targetOf(kind);
        const QByteArray damaged = "[Parameter]\nAlt=1\nkaputt\n";
        FileKit::Put(target, kind == DamagedSettings ? damaged : QByteArray("[Parameter]\nAlt=1\n"));
        FileKit::Put(dir() + "Quelle.bin", "Quelle");
        const QString leftover = dir() + ".murvex-" + targetOf(kind) + ".AAAAAA.tmp";
        const QString at = kind == DamagedSettings ? dir() + QString::fromUtf8("Murvex-beschädigt.ini")
                           : atJournal             ? leftover + "-journal"
                                                   : leftover;
        if (atJournal)
            FileKit::Put(leftover, "abgebrochen");
        // Another user's file holds the very bytes a kept copy would, and still is none.
        QVERIFY(Plant(planted, at, kind == DamagedSettings ? damaged : QByteArray("des anderen")));
        const Look before = LookAt(at);
        TakeKeptSettingsCopies();

        HangWatch watch(at, std::chrono::seconds(5));
        const QString error = write(kind);
        QVERIFY2(!watch.end(), "the write waited on what was planted");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(written(kind));
        QVERIFY(LookAt(at) == before);
        if (atJournal)
            QVERIFY(!QFile::exists(leftover));
        if (kind == DamagedSettings) {
            const QString kept = dir() + QString::fromUtf8("Murvex-beschädigt-2.ini");
            QCOMPARE(TakeKeptSettingsCopies(), QStringList{kept});
            QCOMPARE(FileKit::Bytes(kept), damaged);
        }
        // Nothing else of the program's is left beside the target.
        QStringList left = QDir(dir()).entryList({".murvex-*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
        left.removeAll(QFileInfo(at).fileName());
        QCOMPARE(left, QStringList());
    }

    // A link at the target name is followed only where the system follows it for a user
    // whose folder others share: in a sticky folder that others may write to only a link of
    // the user's own or of the folder's owner. Any other is refused naming the link, for root
    // too, and neither the link nor the file it names changes, nor is anything made beside
    // either of them.
    void linkAtTheTargetName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("folderOwner");
        QTest::addColumn<int>("linkOwner");
        QTest::addColumn<bool>("throughOwnLink"); // the target is the user's link to that link
        QTest::addColumn<bool>("followed");
        const int other = int(kOtherUser);
        addKindRows("another user's link in a sticky folder", [&](QTestData &row) {
            row << 01777 << 0 << other << false << false;
        });
        addKindRows("own link in a sticky folder", [&](QTestData &row) {
            row << 01777 << 0 << 0 << false << true;
        });
        QTest::newRow("the folder owner's link, export")
            << int(Export) << 01777 << other - 1 << other - 1 << false << true;
        QTest::newRow("another user's link without the sticky bit, export")
            << int(Export) << 0777 << 0 << other << false << true;
        QTest::newRow("another user's link in a sticky folder only the owner writes, export")
            << int(Export) << 01755 << 0 << other << false << true;
        QTest::newRow("own link to another user's link, settings save")
            << int(SettingsSave) << 01777 << 0 << other << true << false;
    }
    void linkAtTheTargetName()
    {
        QFETCH(int, kind);
        QFETCH(int, folderMode);
        QFETCH(int, folderOwner);
        QFETCH(int, linkOwner);
        QFETCH(bool, throughOwnLink);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("only root gives a link to another user");
        const QTemporaryDir shared;
        const QTemporaryDir home;
        m_folder = shared.path();
        // The file of the user's that the link names (his ~/.bashrc, say).
        const QString victim = home.filePath("bashrc");
        putOld(kind, victim);
        FileKit::Put(dir() + "Quelle.bin", "Quelle");
        const QString target = dir() + targetOf(kind);
        const QString planted = throughOwnLink ? dir() + "Verweis" : target;
        QVERIFY(QFile::link(victim, planted));
        if (throughOwnLink)
            QVERIFY(QFile::link(planted, target));
        const uid_t owner = uid_t(linkOwner);
        QVERIFY(::lchown(QFile::encodeName(planted).constData(), owner, owner) == 0);
        QVERIFY(MakeShared(shared.path(), mode_t(folderMode), uid_t(folderOwner)));
        const Look victimBefore = LookAt(victim);
        const Look linkBefore = LookAt(planted);
        const QStringList sharedBefore = entries(shared.path());

        const QString error = write(kind);
        QVERIFY(MakeShared(shared.path(), 0700));
        QCOMPARE(LookAt(planted), linkBefore);
        QCOMPARE(entries(shared.path()), sharedBefore);
        if (followed) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(written(kind));
            // The settings file's lock lies beside the file the link names.
            QStringList left{"bashrc"};
            if (kind == SettingsSave)
                left << "bashrc.lock";
            QCOMPARE(entries(home.path()), left);
            return;
        }
        const QString link = throughOwnLink ? "Die Verknüpfung \"" + planted + "\""
                                            : QString("Die Verknüpfung");
        QVERIFY2(error.startsWith("70, Zugriff verweigert: \"" + target + "\" (" + link
                                  + " gehört einem anderen Benutzer"),
                 qPrintable(error));
        QCOMPARE(LookAt(victim), victimBefore);
        QCOMPARE(entries(home.path()), QStringList{"bashrc"});
    }

    // Every part of the path is walked as the system walks it, not only the last: a link to a
    // folder is followed under the same rule as a link at the name (another user's link in a
    // shared sticky folder is refused, naming it, for root too and whatever the system's own
    // protection of such links), a relative target is taken from the folder the link really
    // lies in (".." from there, not back over the link's name), and too many links end the walk
    // with a message. Where the links are followed, the file written or read is the one
    // `realpath` names and nothing else changes; where not, nothing changes at all.
    void linksOnThePath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("layout");
        const std::pair<int, const char *> layouts[] = {
            {OthersFolderLink, "another user's folder link in a sticky folder"},
            {BelowOthersFolderLink, "a folder still to be made below another user's folder link"},
            {OwnFolderLink, "own folder link in a sticky folder"},
            {RootsLink, "root's link in a folder of root's"},
            {RelativeChain, "relative links with .."},
            {DotfileLinks, "folder through a link holding a relative link"},
            {Loop, "loop"}};
        const std::pair<int, const char *> kinds[] = {
            {SettingsSave, "settings save"}, {Export, "export"}, {Copy, "copy"},
            {Backup, "backup"}, {SettingsRead, "settings read"}};
        for (const auto &[layout, layoutName] : layouts)
            for (const auto &[kind, kindName] : kinds)
                QTest::addRow("%s, %s", layoutName, kindName) << kind << layout;
    }
    void linksOnThePath()
    {
        QFETCH(int, kind);
        QFETCH(int, layout);
        if ((layout == OthersFolderLink || layout == BelowOthersFolderLink || layout == RootsLink)
            && ::geteuid() != 0)
            QSKIP("only root gives a link to another user");
        const QTemporaryDir top;
        const QString root = QFileInfo(top.path()).canonicalFilePath();
        const auto made = [&](const QString &folder) { QVERIFY(QDir().mkpath(root + '/' + folder)); };
        const auto linked = [&](const QString &link, const QString &target) {
            QVERIFY(QFile::link(target, root + '/' + link));
        };
        const QString name = targetOf(kind);
        QString through;    // the folder the path names, through links
        QString real;       // the folder the system reaches there; empty: refused
        QString textual;    // where reading link targets as text would lead
        QString error;      // the start of the message of a refused path
        switch (layout) {
        case OthersFolderLink:
        case BelowOthersFolderLink:
        case OwnFolderLink: {
            // nobody makes shared/export -> the user's home folder; a link of the user's own
            // there is one the system follows. (The settings save makes a missing folder of
            // its file, but never through a link it refuses.)
            made("home");
            made("shared");
            linked("shared/export", root + "/home");
            if (layout != OwnFolderLink)
                QVERIFY(::lchown(QFile::encodeName(root + "/shared/export").constData(), kOtherUser,
                                 kOtherUser) == 0);
            QVERIFY(MakeShared(root + "/shared", 01777, ::geteuid()));
            through = layout == BelowOthersFolderLink ? "shared/export/neu" : "shared/export";
            if (layout == OwnFolderLink)
                real = "home";
            else
                error = "70, Zugriff verweigert: \"" + root + '/' + through + '/' + name
                        + "\" (Die Verknüpfung \"" + root + "/shared/export\" gehört einem anderen Benutzer";
            break;
        }
        case RootsLink:
            // A link root made in a folder of root's that only root writes to (as in /usr).
            made("home");
            made("system");
            linked("system/murvex", root + "/home");
            QVERIFY(::lchown(QFile::encodeName(root + "/system/murvex").constData(), 0, 0) == 0);
            QVERIFY(MakeShared(root + "/system", 0755, 0));
            through = "system/murvex";
            real = "home";
            break;
        case RelativeChain:
            made("home/shared");
            made("disk/logs");
            made("disk/shared");
            linked("home/logs", "../disk/logs");
            linked("disk/logs/" + name, "../shared/" + name);
            through = "home/logs";
            real = "disk/shared";
            textual = "home/shared";
            break;
        case DotfileLinks:
            made("home/murvex");
            made("dotfiles/config/murvex");
            made("dotfiles/murvex");
            linked("home/.config", "../dotfiles/config");
            linked("dotfiles/config/murvex/" + name, "../../murvex/" + name);
            through = "home/.config/murvex";
            real = "dotfiles/murvex";
            textual = "home/murvex";
            break;
        default:
            linked("loop", "schleife");
            linked("schleife", "loop");
            through = "loop";
            error = "75, Fehler beim Zugriff auf Pfad/Datei: \"" + root + "/loop/" + name
                    + "\" (Der Pfad führt über mehr als 40 Verknüpfungen";
        }
        // What the user's files hold before: the settings file read, or the file a write
        // replaces; where links read as text would lead, another one.
        const auto putAt = [&](const QString &folder, const char *value) {
            if (kind == SettingsRead)
                FileKit::Put(root + '/' + folder + '/' + name, QByteArray("[Parameter]\nAlt=") + value + '\n');
            else
                putOld(kind, root + '/' + folder + '/' + name);
        };
        if (layout == OthersFolderLink)
            putAt("home", "wahr");
        else if (!real.isEmpty())
            putAt(real, "wahr");
        if (!textual.isEmpty())
            putAt(textual, "falsch");
        FileKit::Put(root + "/Quelle.bin", "Quelle");
        m_source = root + "/Quelle.bin";
        m_folder = root + '/' + through;
        const QString target = dir() + name;
        if (!real.isEmpty())
            QCOMPARE(QFileInfo(target).canonicalFilePath(), root + '/' + real + '/' + name);
        TakeKeptSettingsCopies();
        QStringList before = tree(root);

        QString outcome;
        if (kind == SettingsRead)
            outcome = read();
        else
            outcome = write(kind);
        QCOMPARE(TakeKeptSettingsCopies(), QStringList());
        QStringList after = tree(root);
        if (real.isEmpty()) {
            if (kind == SettingsRead)
                QCOMPARE(outcome, QString("<fehlt>"));
            else
                QVERIFY2(outcome.startsWith(error), qPrintable(outcome));
            QCOMPARE(after, before);
            return;
        }
        if (kind == SettingsRead) {
            QCOMPARE(outcome, QString("wahr"));
        } else {
            QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
            QVERIFY(written(kind));
            // The file written is the one the system names.
            QCOMPARE(QFileInfo(target).canonicalFilePath(), root + '/' + real + '/' + name);
            // Only the target changed (and the settings lock beside it came).
            const QString changed = real + '/' + name;
            const auto others = [&](const QStringList &lines) {
                QStringList kept;
                for (const QString &line : lines)
                    if (!line.startsWith(changed + ' ') && !line.startsWith(changed + ".lock "))
                        kept << line;
                return kept;
            };
            after = others(after);
            before = others(before);
        }
        QCOMPARE(after, before);
    }

    // A target that another user's file already has in a sticky folder cannot be replaced by
    // the user (the system lets only its owner rename over it): the write is refused before
    // any file is made, so nothing of the user's data is ever readable there. A file of the
    // user's own keeps its permissions; another user's file in a folder without the sticky
    // bit is replaced by a file with those of a new one.
    void fileOfAnotherUserAtTheTarget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("after"); // -1: refused
        addKindRows("another user's file in a sticky folder", [](QTestData &row) {
            row << 01777 << int(kOtherUser) << 0666 << -1;
        });
        addKindRows("own file in a sticky folder", [](QTestData &row) {
            row << 01777 << 0 << 0644 << 0644;
        });
        QTest::newRow("another user's file without the sticky bit, export")
            << int(Export) << 0777 << int(kOtherUser) << 0666 << 0644;
        // The read refuses what the save would refuse, before it keeps anything as a damaged
        // copy; the copy of a damaged file of the user's own is the user's (the umask taken
        // off, as from any copy).
        QTest::newRow("another user's damaged file in a sticky folder, settings read")
            << int(SettingsRead) << 01777 << int(kOtherUser) << 0666 << -1;
        QTest::newRow("own damaged file in a sticky folder, settings read")
            << int(SettingsRead) << 01777 << 0 << 0666 << 0644;
    }
    void fileOfAnotherUserAtTheTarget()
    {
        QFETCH(int, kind);
        QFETCH(int, folderMode);
        QFETCH(int, owner);
        QFETCH(int, mode);
        QFETCH(int, after);
        if (::geteuid() != 0)
            QSKIP("only root gives a file to another user");
        const QTemporaryDir shared;
        m_folder = shared.path();
        const QString target = dir() + targetOf(kind);
        FileKit::Put(dir() + "Quelle.bin", "Quelle");
        const QByteArray damaged = "[Parameter]\nAlt=1\nkaputt\n";
        if (kind == SettingsRead)
            FileKit::Put(target, damaged);
        else
            putOld(kind, target);
        const QByteArray name = QFile::encodeName(target);
        QVERIFY(::chown(name.constData(), uid_t(owner), uid_t(owner)) == 0);
        QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
        QVERIFY(MakeShared(shared.path(), mode_t(folderMode)));
        const Look before = LookAt(target);
        const QStringList entriesBefore = entries(shared.path());
        QStringList made;
        FileOps::SetBesideSeams({[&](const QString &file) { made << file; }});

        const FileKit::Umask mask(022);
        TakeKeptSettingsCopies();
        const QString value = kind == SettingsRead ? read() : QString();
        const QStringList kept = TakeKeptSettingsCopies();
        // After the read, the save the user makes next.
        const QString error = write(kind == SettingsRead ? int(SettingsSave) : kind);
        FileOps::SetBesideSeams({});
        if (kind == SettingsRead && after >= 0) {
            QCOMPARE(value, QString("1"));
            const QString copy = dir() + QString::fromUtf8("Murvex-beschädigt.ini");
            QCOMPARE(kept, QStringList{copy});
            QCOMPARE(FileKit::Bytes(copy), damaged);
            QCOMPARE(FileKit::ModeOf(copy), after);
            return;
        }
        if (kind == SettingsRead) {
            QCOMPARE(value, QString("<fehlt>"));
            QCOMPARE(kept, QStringList());
        }
        if (after >= 0) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(written(kind));
            QCOMPARE(FileKit::ModeOf(target), after);
            return;
        }
        QVERIFY2(error.startsWith("70, Zugriff verweigert: \"" + target
                                  + "\" (Die Datei gehört einem anderen Benutzer"),
                 qPrintable(error));
        QCOMPARE(made, QStringList());
        QCOMPARE(LookAt(target), before);
        QCOMPARE(entries(shared.path()), entriesBefore);
    }

    // What is no regular file at the target name itself (a pipe, a socket, a device, a
    // folder) is refused at once by every kind of write, named in the message; nothing waits
    // on it and nothing changes.
    void noRegularFileAtTheTarget_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("planted");
        QTest::addColumn<QString>("what");
        const std::tuple<int, const char *, const char *> planted[] = {
            {Pipe, "pipe", "eine Pipe"}, {Socket, "socket", "ein Socket"},
            {Device, "device", "ein Gerät"}, {Folder, "folder", "ein Ordner"}};
        for (const auto &[what, whatName, words] : planted)
            addKindRows(whatName, [&](QTestData &row) { row << what << QString::fromUtf8(words); });
    }
    void noRegularFileAtTheTarget()
    {
        QFETCH(int, kind);
        QFETCH(int, planted);
        QFETCH(QString, what);
        const QTemporaryDir folder;
        m_folder = folder.path();
        const QString target = dir() + targetOf(kind);
        FileKit::Put(dir() + "Quelle.bin", "Quelle");
        if (!Plant(planted, target, QByteArray()))
            QSKIP("this system does not let the test make such an entry");
        const Look before = LookAt(target);

        HangWatch watch(target, std::chrono::seconds(1));
        const QString error = write(kind);
        QVERIFY2(!watch.end(), "the write waited on what stands at the target");
        QCOMPARE(error, "75, Fehler beim Zugriff auf Pfad/Datei: \"" + target
                            + "\" (Dort steht keine gewöhnliche Datei, sondern " + what + ")");
        QCOMPARE(LookAt(target), before);
        QStringList left{"Quelle.bin", targetOf(kind)};
        left.sort();
        QCOMPARE(entries(folder.path()), left);
    }
};
MURVEX_TEST(tst_PlantedEntries)
#include "tst_PlantedEntries.moc"
