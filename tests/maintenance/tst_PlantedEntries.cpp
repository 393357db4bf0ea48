#include "FileKit.h"
#include "MaintenanceHelpers.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "logbook/clsBackupCopy.h"
#include "output/clsOutput.h"
#include "platform/Errors.h"
#include "platform/FileOps.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace MaintenanceHelpers;

// Another user of a shared folder puts something under a name the program gives its own
// files: a pipe, a folder, a socket, a file of his. Every kind of write goes ahead at once and
// leaves that entry as it was.
namespace {
enum Planted { Pipe, Folder, Socket, OthersFile };
enum Kind { SettingsSave, Export, Copy, Backup, DamagedSettings };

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
    default: {
        QFile file(path);
        return file.open(QIODevice::NewOnly) && file.write(bytes) == bytes.size()
               && ::fchown(file.handle(), kOtherUser, kOtherUser) == 0;
    }
    }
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
// opens the pipe's other end again and again, so that the write goes on and the test fails
// instead of hanging. Each write here takes milliseconds; the patience is for a busy machine.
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
                clsOutput out;
                out.setOutputType(OutputText);
                out.setClearLineAfterOutput(true);
                out.setOutputFile(target);
                out.BeginOutput();
                out.AddToLine(QStringLiteral("DL1ABC  7030  CW"));
                out.OutputLine();
                out.EndOutput();
                break;
            }
            case Copy: FileOps::Copy(dir() + "Quelle.bin", target); break;
            default: clsBackupCopy::CopyDatabase(logbook(), target);
            }
        } catch (const MurvexError &error) {
            return QString::number(error.number()) + ", " + error.description();
        }
        return QString();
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

private slots:
    void initTestCase() { QVERIFY(WriteLogbook(logbook(), "Logbuch")); }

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
};
MURVEX_TEST(tst_PlantedEntries)
#include "tst_PlantedEntries.moc"
