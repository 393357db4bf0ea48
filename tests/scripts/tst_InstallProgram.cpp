#include "TestRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace {
void Write(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
}

// The install step of scripts/run: the program's files go into the program folder, the
// starter logbook only when there is none, and nothing of the user's there is replaced.
class tst_InstallProgram : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A build folder holding the files a build makes, each with the given content.
    QString FakeBuild(const QByteArray &version)
    {
        const QString build = m_dir.filePath("build-" + version);
        for (const char *file : {"murvex", "tools/murvex-workgroup/murvex-workgroup",
                                 "Readme.txt", "Haftung.txt", "Murvex-Hilfe/index.html",
                                 "Murvex.mdb", "murvex.png"})
            Write(build + "/" + file, version + " " + file);
        return build;
    }
    int Install(const QString &build, const QString &home)
    {
        QProcess run;
        // The desktop entry goes into the test's own data folder, never the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", DataHome());
        run.setProcessEnvironment(environment);
        run.start("bash", {QStringLiteral(MURVEX_SOURCE_DIR) + "/scripts/install-program",
                           build, home});
        if (!run.waitForFinished(30000))
            return -1;
        return run.exitCode();
    }

    QString DataHome() const { return m_dir.filePath("data home"); }

private slots:
    void firstInstallThenUpdateKeepsTheUsersFiles()
    {
        const QString home = m_dir.filePath("home/Murvex");
        QCOMPARE(Install(FakeBuild("v1"), home), 0);
        QCOMPARE(Read(home + "/Murvex.mdb"), QByteArray("v1 Murvex.mdb"));
        QCOMPARE(Read(home + "/murvex"), QByteArray("v1 murvex"));
        QCOMPARE(Read(home + "/murvex-workgroup"),
                 QByteArray("v1 tools/murvex-workgroup/murvex-workgroup"));
        QCOMPARE(Read(home + "/Murvex-Hilfe/index.html"), QByteArray("v1 Murvex-Hilfe/index.html"));

        // The user logs QSOs and keeps a profile; a new build is installed.
        Write(home + "/Murvex.mdb", "my QSOs");
        Write(home + "/Mein Profil.MLP", "my profile");
        QCOMPARE(Install(FakeBuild("v2"), home), 0);
        QCOMPARE(Read(home + "/Murvex.mdb"), QByteArray("my QSOs"));
        QCOMPARE(Read(home + "/Mein Profil.MLP"), QByteArray("my profile"));
        QCOMPARE(Read(home + "/murvex"), QByteArray("v2 murvex"));
        QCOMPARE(Read(home + "/Readme.txt"), QByteArray("v2 Readme.txt"));
        // No temporary files are left behind.
        const QStringList left = QDir(home).entryList(QDir::Files)
                                 + QDir(DataHome() + "/applications").entryList(QDir::Files);
        for (const QString &name : left)
            QVERIFY2(!name.contains(".new."), qPrintable(name));
    }

    // The desktop's menu gets an entry that starts the program in the program folder, with
    // its picture and a German name; a path with blanks, quotes and a dollar sign is quoted
    // as desktop entries want it. Each install replaces the entry.
    void desktopEntryStartsTheProgram()
    {
        const QString home = m_dir.filePath("mein \"Funk\" $HOME 100%/Murvex");
        QCOMPARE(Install(FakeBuild("v1"), home), 0);
        QCOMPARE(Read(home + "/murvex.png"), QByteArray("v1 murvex.png"));
        const QString entryPath = DataHome() + "/applications/murvex.desktop";
        Write(entryPath, "alt");
        QCOMPARE(Install(FakeBuild("v2"), home), 0);
        const QStringList lines = QString::fromUtf8(Read(entryPath)).split('\n');
        QCOMPARE(lines.value(0), QString("[Desktop Entry]"));
        QVERIFY(lines.contains("Type=Application"));
        QVERIFY(lines.contains("Name=Murvex"));
        QVERIFY(lines.contains(QString::fromUtf8("Comment=Logbuch für Kurzwellenhörer und "
                                                 "Funkamateure")));
        QString escaped = home + "/murvex";
        escaped.replace("\"", "\\\\\"").replace("$", "\\\\$").replace("%", "%%");
        QVERIFY2(lines.contains("Exec=\"" + escaped + "\""), qPrintable(lines.join('|')));
        QVERIFY(lines.contains("Icon=" + home + "/murvex.png"));
    }
};
MURVEX_TEST(tst_InstallProgram)
#include "tst_InstallProgram.moc"
