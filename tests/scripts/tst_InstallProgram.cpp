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
    QString m_errors; // what the last install said on its error output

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
        m_errors = QString::fromUtf8(run.readAllStandardError());
        return run.exitCode();
    }

    QString DataHome() const { return Path("data home"); }
    // The menu folder of the test's data home, emptied.
    QString EmptyMenu() const
    {
        const QString applications = DataHome() + "/applications/";
        QDir(applications).removeRecursively();
        return applications;
    }
    // An entry as an earlier version of the installer wrote it, starting the program in folder.
    void WriteEarlierEntry(const QString &name, const QString &title, const QString &folder)
    {
        Write(DataHome() + "/applications/" + name,
              ("[Desktop Entry]\nType=Application\nName=" + title + "\nExec=\"" + folder
               + "/murvex\"\nIcon=" + folder + "/murvex.png\n")
                  .toUtf8());
    }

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
        // The default installation, the only one: the entry of another one would be kept
        // apart.
        EmptyMenu();
        const QString user = Path("mein \"Funk\" $HOME 100%");
        const QString home = user + "/Murvex";
        QCOMPARE(Install(FakeBuild("v1"), home, user), 0);
        QCOMPARE(Read(home + "/murvex.png"), QByteArray("v1 murvex.png"));
        const QString entryPath = DataHome() + "/applications/murvex.desktop";
        Write(entryPath, "alt");
        QCOMPARE(Install(FakeBuild("v2"), home, user), 0);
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

    // Each installation has its own entry in the menu, named once: the default one, ~/Murvex,
    // has murvex.desktop; any other folder gets an entry named after it from its first install
    // on, whether the default one is there or not. The install of one folder never overwrites
    // or renames the entry of another; an entry whose program is gone is free again.
    void eachInstallationHasItsOwnEntry()
    {
        const QString user = Path("user");
        const QString applications = EmptyMenu();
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

        // Another folder installed first, with no default installation yet.
        QCOMPARE(Install(FakeBuild("v1"), second, user), 0);
        QCOMPARE(entries(), QStringList{"murvex-murvex-test.desktop"});
        QVERIFY(starts("murvex-murvex-test.desktop", second));
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Name=Murvex (Murvex-Test)"));
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Icon=" + second + "/murvex.png"));
        const QByteArray secondsEntry = Read(applications + "murvex-murvex-test.desktop");
        QCOMPARE(Install(FakeBuild("v1"), standard, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", standard));
        QVERIFY(lines("murvex.desktop").contains("Name=Murvex"));
        QCOMPARE(Read(applications + "murvex-murvex-test.desktop"), secondsEntry);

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
        // ... in the menu too.
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Name=Murvex (Murvex-Test)"));
        QVERIFY(lines("murvex-murvex-test-2.desktop").contains("Name=Murvex (Murvex-Test 2)"));

        // The program of the default installation is gone: its entry is still no other
        // folder's.
        const QString fourth = Path("vierte/Echt");
        QVERIFY(QFile::remove(standard + "/murvex"));
        QCOMPARE(Install(FakeBuild("v3"), fourth, user), 0);
        QCOMPARE(entries(), (QStringList{"murvex-echt.desktop", "murvex-murvex-test-2.desktop",
                                         "murvex-murvex-test.desktop", "murvex.desktop"}));
        QVERIFY(starts("murvex.desktop", standard));
        QVERIFY(starts("murvex-echt.desktop", fourth));

        // The program of the second one is gone: its entry's name is free for a new folder of
        // that name, while the third keeps the name it has.
        QVERIFY(QFile::remove(second + "/murvex"));
        QCOMPARE(Install(FakeBuild("v3"), third, user), 0);
        QVERIFY(starts("murvex-murvex-test-2.desktop", third));
        const QString fifth = Path("fuenfte/Murvex-Test");
        QCOMPARE(Install(FakeBuild("v3"), fifth, user), 0);
        QVERIFY(starts("murvex-murvex-test.desktop", fifth));
        QVERIFY(lines("murvex-murvex-test.desktop").contains("Name=Murvex (Murvex-Test)"));
        QCOMPARE(entries().size(), 4);
        for (const QString &name : QDir(applications).entryList(QDir::Files))
            QVERIFY2(!name.contains(".new."), qPrintable(name));
    }

    // An earlier version of the installer gave murvex.desktop to the first installation
    // whatever its folder. That entry takes the folder's own name once, at the folder's next
    // install or when the default installation comes, and still starts that folder's program.
    void earlierDefaultNameOfAnotherFolderMovesToItsOwn_data()
    {
        QTest::addColumn<bool>("defaultComes");
        QTest::newRow("the folder installed again") << false;
        QTest::newRow("the default installation comes") << true;
    }
    void earlierDefaultNameOfAnotherFolderMovesToItsOwn()
    {
        QFETCH(bool, defaultComes);
        const QString user = Path(defaultComes ? "frueher-1" : "frueher-2");
        const QString applications = EmptyMenu();
        const QString folder = user + "/Echt";
        QCOMPARE(Install(FakeBuild("v1"), folder, user), 0);
        EmptyMenu();
        WriteEarlierEntry("murvex.desktop", "Murvex", folder);

        QCOMPARE(Install(FakeBuild("v2"), defaultComes ? user + "/Murvex" : folder, user), 0);
        const QStringList expected = defaultComes
                                         ? QStringList{"murvex-echt.desktop", "murvex.desktop"}
                                         : QStringList{"murvex-echt.desktop"};
        QCOMPARE(QDir(applications).entryList(QDir::Files, QDir::Name), expected);
        const QStringList lines =
            QString::fromUtf8(Read(applications + "murvex-echt.desktop")).split('\n');
        QVERIFY2(lines.contains("Exec=\"" + folder + "/murvex\""), qPrintable(lines.join('|')));
        QVERIFY(lines.contains("Name=Murvex (Echt)"));
        if (defaultComes)
            QVERIFY(QString::fromUtf8(Read(applications + "murvex.desktop"))
                        .contains("Exec=\"" + user + "/Murvex/murvex\""));
    }

    // A link on the way to the program folder that leads nowhere (a drive not mounted, say)
    // stops the install with a sentence naming the link; nothing is made where it points,
    // and no entry is written.
    void linkLeadingNowhereStopsTheInstall_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("home");
        QTest::newRow("the program folder")
            << "ins-leere-1/Murvex-Link" << "ins-leere-1/Murvex-Link";
        QTest::newRow("with a slash at the end")
            << "ins-leere-2/Murvex-Link" << "ins-leere-2/Murvex-Link/";
        QTest::newRow("a folder above it")
            << "ins-leere-3/Laufwerk" << "ins-leere-3/Laufwerk/Murvex";
    }
    void linkLeadingNowhereStopsTheInstall()
    {
        QFETCH(QString, link);
        QFETCH(QString, home);
        const QString applications = EmptyMenu();
        const QString target = Path(link + "-Ziel/Echt");
        QVERIFY(QDir().mkpath(QFileInfo(Path(link)).absolutePath()));
        QVERIFY(QFile::link(target, Path(link)));

        QCOMPARE(Install(FakeBuild("v1"), Path(home)), 1);
        const QString sentence =
            QString::fromUtf8("Der Verweis „%1“ führt ins Leere („%2“ gibt es nicht).");
        QVERIFY2(m_errors.contains(sentence.arg(Path(link), target)), qPrintable(m_errors));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath()));
        QVERIFY(QDir(applications).entryList(QDir::Files).isEmpty());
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
        const QString applications = EmptyMenu();
        const QString folder = user + "/Echt";
        const QString link = user + "/Murvex-Link";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(folder, link));
        QCOMPARE(Install(FakeBuild("v1"), user + "/Murvex", user), 0);
        QCOMPARE(Install(FakeBuild("v1"), folder, user), 0);
        // The entry as an install through the link made it before links were resolved.
        QVERIFY(QFile::remove(applications + "murvex-echt.desktop"));
        WriteEarlierEntry("murvex-murvex-link.desktop", "Murvex (Murvex-Link)", link);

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
