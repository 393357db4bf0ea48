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

    // Below the test's folder, links resolved, as the installer names program folders.
    QString Path(const QString &relative) const
    {
        return QFileInfo(m_dir.path()).canonicalFilePath() + "/" + relative;
    }

    // A build folder holding the files a build makes, each with the given content.
    QString FakeBuild(const QByteArray &version)
    {
        const QString build = Path("build-" + version);
        for (const char *file : {"murvex", "tools/murvex-workgroup/murvex-workgroup",
                                 "Readme.txt", "Haftung.txt", "Murvex-Hilfe/index.html",
                                 "Murvex.mdb", "murvex.png"})
            Write(build + "/" + file, version + " " + file);
        return build;
    }
    int Install(const QString &build, const QString &home, const QString &userHome = {})
    {
        QProcess run;
        // The desktop entry goes into the test's own data folder, never the user's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", DataHome());
        if (!userHome.isEmpty())
            environment.insert("HOME", userHome);
        run.setProcessEnvironment(environment);
        run.start("bash", {QStringLiteral(MURVEX_SOURCE_DIR) + "/scripts/install-program",
                           build, home});
        if (!run.waitForFinished(30000))
            return -1;
        return run.exitCode();
    }

    QString DataHome() const { return Path("data home"); }

private slots:
    void firstInstallThenUpdateKeepsTheUsersFiles()
    {
        const QString home = Path("home/Murvex");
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
        // The only installation: the entry of an earlier one would be kept apart.
        QDir(DataHome() + "/applications").removeRecursively();
        const QString home = Path("mein \"Funk\" $HOME 100%/Murvex");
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

    // Each installation has its own entry in the menu. The default one, ~/Murvex, has
    // murvex.desktop; another folder gets an entry named after it, and keeps it. A second
    // installation never takes over the entry of the first; an entry whose program is gone is
    // free again.
    void eachInstallationHasItsOwnEntry()
    {
        const QString user = Path("user");
        const QString applications = DataHome() + "/applications/";
        QDir(applications).removeRecursively();
        const QString standard = user + "/Murvex";
        const QString second = Path("zweite Installation/Murvex-Test");
        const QString third = Path("dritte/Murvex-Test");
        auto entries = [&] {
            return QDir(applications).entryList({"*.desktop"}, QDir::Files, QDir::Name);
        };
        auto lines = [&](const QString &name) {
            return QString::fromUtf8(Read(applications + name)).split('\n');
        };
        auto starts = [&](const QString &name, const QString &home) {
            return lines(name).contains("Exec=\"" + home + "/murvex\"");
        };

        QCOMPARE(Install(FakeBuild("v1"), standard, user), 0);
        QCOMPARE(Install(FakeBuild("v1"), second, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", standard));
        QVERIFY(lines("murvex.desktop").contains("Name=Murvex"));
        QVERIFY(starts("murvex-murvex-test.desktop", second));
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Name=Murvex (Murvex-Test)"));
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Icon=" + second + "/murvex.png"));

        // Installs again replace each one's own entry only; a folder of the same name
        // elsewhere is told apart by a number.
        QCOMPARE(Install(FakeBuild("v2"), second, user), 0);
        QCOMPARE(Install(FakeBuild("v2"), standard, user), 0);
        QCOMPARE(Install(FakeBuild("v2"), third, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-murvex-test-2.desktop",
                                         "murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", standard));
        QVERIFY(starts("murvex-murvex-test.desktop", second));
        QVERIFY(starts("murvex-murvex-test-2.desktop", third));

        // Another folder installed first had murvex.desktop; the default installation takes
        // it and that folder's entry moves to its own name, still starting its program.
        QDir(applications).removeRecursively();
        QCOMPARE(Install(FakeBuild("v3"), second, user), 0);
        QCOMPARE(entries(), QStringList{"murvex.desktop"});
        QCOMPARE(Install(FakeBuild("v3"), standard, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", standard));
        QVERIFY(starts("murvex-murvex-test.desktop", second));

        // The program of the default installation is gone: its entry is free for the next.
        QVERIFY(QFile::remove(standard + "/murvex"));
        QCOMPARE(Install(FakeBuild("v4"), third, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", third));
        for (const QString &name : QDir(applications).entryList(QDir::Files))
            QVERIFY2(!name.contains(".new."), qPrintable(name));
    }

    // A folder reached through a link is the folder the link leads to. An entry that an
    // earlier install made through the link (started through it and named after it) is that
    // installation's: installing again, through the link or directly, leaves one entry, which
    // starts the program in the folder and is named after it.
    void entryMadeThroughALinkIsTheFoldersEntry_data()
    {
        QTest::addColumn<bool>("throughTheLink");
        QTest::newRow("installed through the link") << true;
        QTest::newRow("installed directly") << false;
    }
    void entryMadeThroughALinkIsTheFoldersEntry()
    {
        QFETCH(bool, throughTheLink);
        const QString user = Path(throughTheLink ? "verweis-1" : "verweis-2");
        const QString applications = DataHome() + "/applications/";
        QDir(applications).removeRecursively();
        const QString folder = user + "/Echt";
        const QString link = user + "/Murvex-Link";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(folder, link));
        QCOMPARE(Install(FakeBuild("v1"), user + "/Murvex", user), 0);
        QCOMPARE(Install(FakeBuild("v1"), folder, user), 0);
        // The entry as an install through the link made it before links were resolved.
        QVERIFY(QFile::remove(applications + "murvex-echt.desktop"));
        Write(applications + "murvex-murvex-link.desktop",
              ("[Desktop Entry]\nType=Application\nName=Murvex (Murvex-Link)\nExec=\"" + link
               + "/murvex\"\nIcon=" + link + "/murvex.png\n")
                  .toUtf8());

        QCOMPARE(Install(FakeBuild("v2"), throughTheLink ? link : folder, user), 0);
        QCOMPARE(QDir(applications).entryList(QDir::Files, QDir::Name),
                 (QStringList{"murvex-echt.desktop", "murvex.desktop"}));
        const QStringList lines =
            QString::fromUtf8(Read(applications + "murvex-echt.desktop")).split('\n');
        QVERIFY2(lines.contains("Exec=\"" + folder + "/murvex\""), qPrintable(lines.join('|')));
        QVERIFY(lines.contains("Name=Murvex (Echt)"));
        QVERIFY(lines.contains("Icon=" + folder + "/murvex.png"));
    }
};
MURVEX_TEST(tst_InstallProgram)
#include "tst_InstallProgram.moc"
