#include "TestRunner.h"

#include "platform/db/DbEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

// The temporary folder the engine names is the one SQLite puts its temporary files in, also
// when it is asked before any database is open. A process of its own starts with the
// variables that choose the folder, as the program does.
namespace {
// The second process: the test executable started again with this variable set asks for the
// temporary folder first, then lets SQLite write a temporary file, tells both folders on its
// output and runs no test.
const char *const kChildVariable = "MURVEX_TEMPORARY_FOLDER_CHILD";
const char *const kAnswer = "answer: ";
const char *const kWritten = "written: ";

// The folder of a temporary file of SQLite's that this process has open (SQLite removes its
// name at once, the open file stays), empty when there is none.
QString OpenTemporaryFileFolder()
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length = ::readlink(QFile::encodeName(descriptors.filePath(fd)).constData(),
                                          target, sizeof target - 1);
        if (length <= 0)
            continue;
        const QString file = QFile::decodeName(QByteArray(target, int(length)));
        if (QFileInfo(file).fileName().startsWith(QLatin1String("etilqs_")))
            return QFileInfo(file).absolutePath();
    }
    return QString();
}

// Where SQLite writes a temporary table that does not fit its cache: seen directly, not
// through the code under test.
QString WhereSqliteWrites()
{
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "PRAGMA temp_store = FILE; PRAGMA cache_size = 1; CREATE TEMP TABLE t (x); "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                     "INSERT INTO t SELECT randomblob(1000) FROM n",
                 nullptr, nullptr, nullptr);
    const QString folder = OpenTemporaryFileFolder();
    sqlite3_close(db);
    return folder;
}

QString Canonical(const QString &folder) { return QFileInfo(folder).canonicalFilePath(); }
}

class tst_TemporaryFolder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet(kChildVariable))
            return;
        const QString answer = DBEngine::TemporaryFolder();
        const QString written = WhereSqliteWrites();
        std::printf("%s%s\n%s%s\n", kAnswer, QFile::encodeName(answer).constData(), kWritten,
                    QFile::encodeName(written).constData());
        std::fflush(nullptr);
        // The process ends as any test run does, its own temporary files removed.
        QSKIP("the second process has told its folders");
    }

    // SQLITE_TMPDIR comes first, then TMPDIR; a variable that names no folder is passed over.
    void answerBeforeAnyDatabaseOpens_data()
    {
        QTest::addColumn<QString>("sqliteTmpdir");   // "first", "missing" or empty: not set
        QTest::addColumn<QString>("tmpdir");         // "second" or empty: not set
        QTest::addColumn<QString>("expected");       // empty: the system's own folder
        QTest::newRow("TMPDIR") << "" << "second" << "second";
        QTest::newRow("SQLITE_TMPDIR before TMPDIR") << "first" << "second" << "first";
        QTest::newRow("SQLITE_TMPDIR no folder") << "missing" << "second" << "second";
        QTest::newRow("neither") << "" << "" << "";
    }
    void answerBeforeAnyDatabaseOpens()
    {
        QFETCH(QString, sqliteTmpdir);
        QFETCH(QString, tmpdir);
        QFETCH(QString, expected);
        QTemporaryDir first;
        QTemporaryDir second;
        const auto folder = [&](const QString &name) {
            return name == "first" ? first.path() : name == "second" ? second.path()
                                                                     : first.filePath("fehlt");
        };
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test runner would hand its own temporary folder to the process.
        environment.remove("MURVEX_TEST_STARTERS_FOLDER");
        environment.remove("SQLITE_TMPDIR");
        environment.remove("TMPDIR");
        if (!sqliteTmpdir.isEmpty())
            environment.insert("SQLITE_TMPDIR", folder(sqliteTmpdir));
        if (!tmpdir.isEmpty())
            environment.insert("TMPDIR", folder(tmpdir));
        environment.insert(kChildVariable, "1");
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"-class", "tst_TemporaryFolder"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QString answer;
        QString written;
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith(kAnswer))
                answer = QFile::decodeName(line.mid(int(qstrlen(kAnswer))));
            if (line.startsWith(kWritten))
                written = QFile::decodeName(line.mid(int(qstrlen(kWritten))));
        }
        QVERIFY(!written.isEmpty());
        QCOMPARE(Canonical(answer), Canonical(written));
        if (!expected.isEmpty())
            QCOMPARE(Canonical(written), Canonical(folder(expected)));
    }
};
MURVEX_TEST(tst_TemporaryFolder)
#include "tst_TemporaryFolder.moc"
