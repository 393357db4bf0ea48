#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"
#include "platform/files/PathWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A path walked part by part as the system walks it: every part's link followed from the
// folder it really lies in, ".." from the folder really reached, and a link in a shared
// sticky folder followed only as the system's protection of such links allows it.
namespace {
// A user other than root ("nobody").
constexpr uid_t kOtherUser = 65534;

// What `realpath` makes of `path`; for a missing last part, that of its folder with the name
// (of a link that names no file, that of the name it holds).
QString RealPath(const QString &path, int depth = 0)
{
    char resolved[PATH_MAX];
    const QByteArray name = QFile::encodeName(path);
    if (::realpath(name.constData(), resolved))
        return QFile::decodeName(resolved);
    const QFileInfo info(path);
    if (!::realpath(QFile::encodeName(info.path()).constData(), resolved))
        return QString();
    const QString folder = QFile::decodeName(resolved);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target - 1);
    if (n <= 0)
        return folder + '/' + info.fileName();
    if (depth >= PathWalk::kMaxLinks)
        return QString();
    const QString held = QFile::decodeName(QByteArray(target, n));
    return RealPath(held.startsWith('/') ? held : folder + '/' + held, depth + 1);
}
// The error number open(2) gives for `path` with `flags`; 0 where it opens something (which
// it then closes again).
int OpenError(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0600);
    const int code = errno;
    if (fd < 0)
        return code;
    ::close(fd);
    return 0;
}

// Every entry below `folder` (links not followed), with its kind and content.
QStringList Tree(const QString &folder)
{
    QStringList lines;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        QString line = entry.fileName();
        if (entry.isSymLink())
            line += " -> " + entry.symLinkTarget();
        else if (entry.isDir())
            line += "/ " + Tree(entry.filePath()).join(' ');
        else {
            QFile file(entry.filePath());
            line += ' ' + QString::fromUtf8(file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
        lines << line;
    }
    return lines;
}
} // namespace

class tst_PathWalk : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString root() const { return QFileInfo(m_dir.path()).canonicalFilePath(); }

    // Makes the entries "name/" (a folder), "name" (a file) and "name>target" (a link)
    // below a fresh folder, which it returns.
    QString make(const QStringList &entries)
    {
        const QString base = root() + '/' + QString::number(++m_cases);
        [&] {
            QVERIFY(QDir().mkpath(base));
            for (const QString &entry : entries) {
                const QString name = base + '/' + entry.section('>', 0, 0);
                if (entry.contains('>'))
                    QVERIFY(::symlink(QFile::encodeName(entry.section('>', 1)).constData(),
                                      QFile::encodeName(name).constData())
                            == 0);
                else if (entry.endsWith('/'))
                    QVERIFY(QDir().mkpath(name));
                else
                    QVERIFY(QFile(name).open(QIODevice::WriteOnly));
            }
        }();
        return base;
    }
    int m_cases = 0;

private slots:
    // Where the walk leads, compared with `realpath` and with the place the row names (a
    // path below the row's folder; "-" for too many links, where the system's own open
    // fails too, and "..." for a missing folder, whose parts stay as given).
    void leadsWhereTheSystemLeads_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reached");
        QTest::newRow("plain file") << QStringList{"a/", "a/f"} << "a/f" << "a/f";
        QTest::newRow("new file") << QStringList{"a/"} << "a/neu" << "a/neu";
        QTest::newRow("dots and doubled slashes in the path")
            << QStringList{"a/b/", "a/f"} << "a/./b//../f" << "a/f";
        QTest::newRow("relative folder link with .., then a relative file link with ..")
            << QStringList{"home/", "home/shared/", "disk/logs/", "disk/shared/",
                           "home/logs>../disk/logs", "disk/logs/M.ini>../shared/M.ini"}
            << "home/logs/M.ini" << "disk/shared/M.ini";
        QTest::newRow("folder through a link holding a relative link (dotfiles)")
            << QStringList{"home/", "home/murvex/", "dotfiles/config/murvex/", "dotfiles/murvex/",
                           "home/.config>../dotfiles/config",
                           "dotfiles/config/murvex/M.ini>../../murvex/M.ini"}
            << "home/.config/murvex/M.ini" << "dotfiles/murvex/M.ini";
        QTest::newRow(".. after a folder link leaves the link's target")
            << QStringList{"a/b/c/", "a/f", "x/", "x/f", "x/l>../a/b/c"} << "x/l/../../f" << "a/f";
        QTest::newRow("link to a link to a file")
            << QStringList{"a/", "a/f", "b>a/f", "c>b"} << "c" << "a/f";
        QTest::newRow("link without a file: the file it names")
            << QStringList{"a/", "l>a/neu"} << "l" << "a/neu";
        QTest::newRow("missing folder") << QStringList{"a/"} << "a/fehlt/f" << "...a/fehlt/f";
        QTest::newRow("loop") << QStringList{"l1>l2", "l2>l1"} << "l1/f" << "-";
        QTest::newRow("link to itself") << QStringList{"l>l"} << "l" << "-";
        // The system follows 40 links in one walk and refuses the 41st.
        QStringList forty{"a/", "a/f", "l0>a/f"};
        for (int i = 1; i < PathWalk::kMaxLinks; ++i)
            forty << QStringLiteral("l%1>l%2").arg(i).arg(i - 1);
        QStringList fortyOne = forty;
        fortyOne << QStringLiteral("l%1>l%2").arg(PathWalk::kMaxLinks).arg(PathWalk::kMaxLinks - 1);
        QTest::newRow("40 links") << forty << QStringLiteral("l%1").arg(PathWalk::kMaxLinks - 1) << "a/f";
        QTest::newRow("41 links") << fortyOne << QStringLiteral("l%1").arg(PathWalk::kMaxLinks) << "-";
    }
    void leadsWhereTheSystemLeads()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, path);
        QFETCH(QString, reached);
        const QString base = make(entries);
        const QString given = base + '/' + path;
        const PathWalk::Result walk = PathWalk::Walk(given);
        QCOMPARE(walk.refusedLink, QString());
        if (reached == "-") {
            QVERIFY(walk.tooManyLinks);
            QCOMPARE(walk.target, QString());
            // The system's own walk ends there too.
            const int fd = ::open(QFile::encodeName(given).constData(), O_RDONLY | O_CLOEXEC);
            const int code = errno;
            if (fd >= 0)
                ::close(fd);
            QCOMPARE(fd, -1);
            QCOMPARE(code, ELOOP);
            return;
        }
        QVERIFY(!walk.tooManyLinks);
        if (reached.startsWith("...")) {
            QCOMPARE(walk.target, base + '/' + reached.mid(3));
            return;
        }
        QCOMPARE(walk.target, base + '/' + reached);
        QCOMPARE(walk.target, RealPath(given));
    }

    // A path or a link's target that ends in "/" or "/." names a folder, as for the system: a
    // read of it fails as open(2) fails to open it for reading (where open(2) opens a folder,
    // as a read of a folder fails: EISDIR), a write as open(2) fails to create it, told as
    // every failed write is; and nothing changes.
    void lastSlashNamesAFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("file with /") << "f0/";
        QTest::newRow("file with /.") << "f0/.";
        QTest::newRow("file with /..") << "f0/..";
        QTest::newRow("file with //") << "f0//";
        QTest::newRow("nothing with /") << "nix/";
        QTest::newRow("nothing with /.") << "nix/.";
        QTest::newRow("folder with /") << "d/";
        QTest::newRow("folder with /.") << "d/.";
        QTest::newRow("file in a folder, with /") << "d/f1/";
        QTest::newRow("link to a file, with /") << "lf/";
        QTest::newRow("link to a file, with /.") << "lf/.";
        QTest::newRow("link to nothing, with /") << "lnix/";
        QTest::newRow("link to a folder, with /") << "ld/";
        QTest::newRow("link whose target ends in /, to a file") << "lfs";
        QTest::newRow("link whose target ends in /., to a file") << "lfd";
        QTest::newRow("link whose target ends in /, to nothing") << "lns";
        QTest::newRow("link whose target ends in /, to a folder") << "lds";
        QTest::newRow("link to such a link") << "llfs";
        QTest::newRow("such a link on the way") << "lfs/neu";
    }
    void lastSlashNamesAFolder()
    {
        QFETCH(QString, path);
        const QString base = make({"f0", "d/", "d/f1", "lf>f0", "lnix>nix", "ld>d", "lfs>f0/",
                                   "lfd>f0/.", "lns>nix/", "lds>d/", "llfs>lfs"});
        // Every file holds its own name.
        for (const QString &file : {QStringLiteral("f0"), QStringLiteral("d/f1")}) {
            QFile put(base + '/' + file);
            QVERIFY(put.open(QIODevice::WriteOnly));
            put.write(file.toUtf8());
        }
        const QString given = base + '/' + path;
        const QStringList before = Tree(base);

        const int readError = OpenError(given, O_RDONLY);
        const int fd = FileOps::OpenForReading(given);
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        QCOMPARE(fd, -1);
        QCOMPARE(code, readError != 0 ? readError : EISDIR);

        try {
            FileOps::WriteWhole(given, "neu");
            QFAIL("written");
        } catch (const MurvexError &error) {
            QCOMPARE(Tree(base), before);
            const int writeError = OpenError(given, O_WRONLY | O_CREAT);
            QVERIFY(writeError != 0);
            const MurvexError expected = OsError::WriteError(given, writeError);
            QCOMPARE(error.number(), expected.number());
            QCOMPARE(error.description(), expected.description());
        }
        QCOMPARE(Tree(base), before);
    }

    // A path relative to the working folder is walked from there.
    void relativePath()
    {
        const QString base = make({"a/", "a/f", "l>a"});
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(base));
        const PathWalk::Result walk = PathWalk::Walk("l/f");
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(walk.target, base + "/a/f");
    }

    // The system's rule for a link in a folder, whatever part of the path it is: followed
    // when it is the user's own, when the folder is not both sticky and writable by everybody,
    // or when the link's owner owns the folder; else refused, naming the link.
    void linkOwnersAndFolders_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("folderOwner");
        QTest::addColumn<int>("linkOwner");
        QTest::addColumn<bool>("followed");
        const int other = int(kOtherUser);
        QTest::newRow("another user's link, sticky, everybody writes") << 01777 << 0 << other << false;
        QTest::newRow("own link, sticky, everybody writes") << 01777 << 0 << 0 << true;
        QTest::newRow("folder owner's link, sticky, everybody writes")
            << 01777 << other - 1 << other - 1 << true;
        QTest::newRow("another user's link, not sticky") << 0777 << 0 << other << true;
        QTest::newRow("another user's link, sticky, only the group writes") << 01775 << 0 << other << true;
    }
    void linkOwnersAndFolders()
    {
        QFETCH(int, folderMode);
        QFETCH(int, folderOwner);
        QFETCH(int, linkOwner);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("only root gives a link to another user");
        const QString base = make({"home/", "home/f", "shared/", "shared/export>../home"});
        const QByteArray link = QFile::encodeName(base + "/shared/export");
        const QByteArray shared = QFile::encodeName(base + "/shared");
        QVERIFY(::lchown(link.constData(), uid_t(linkOwner), uid_t(linkOwner)) == 0);
        QVERIFY(::chown(shared.constData(), uid_t(folderOwner), uid_t(folderOwner)) == 0);
        QVERIFY(::chmod(shared.constData(), mode_t(folderMode)) == 0);
        // In a folder part and as the last part.
        for (const QString &path : {QStringLiteral("shared/export/f"), QStringLiteral("shared/export")}) {
            const PathWalk::Result walk = PathWalk::Walk(base + '/' + path);
            if (followed) {
                QCOMPARE(walk.refusedLink, QString());
                QCOMPARE(walk.target, RealPath(base + '/' + path));
            } else {
                QCOMPARE(walk.refusedLink, base + "/shared/export");
                QCOMPARE(walk.target, QString());
            }
        }
    }

    // A read from the folder a walk holds never follows a link put at the name after the
    // walk (the walk followed every link it may follow): it fails with ELOOP, as the
    // system's open does for a link it may not follow, and the file the link names is not
    // read.
    void readMeetsALinkPutAfterTheWalk()
    {
        const QString base = make({"f", "anderes"});
        const FileOps::WriteTarget target(base + "/f");
        QVERIFY(QFile::remove(base + "/f"));
        QVERIFY(QFile::link(base + "/anderes", base + "/f"));
        for (const bool own : {false, true}) {
            const int fd = own ? FileOps::OpenOwnFile(target.folder(), target.name())
                               : FileOps::OpenForReading(target);
            const int code = errno;
            if (fd >= 0)
                ::close(fd);
            QCOMPARE(fd, -1);
            QCOMPARE(code, ELOOP);
        }
    }
};
MURVEX_TEST(tst_PathWalk)
#include "tst_PathWalk.moc"
