#include "FileKit.h"
#include "TestRunner.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// The install step of scripts/run and scripts/test waits a bounded time for another package
// manager (the system's automatic updates, say), says once that it waits, and then stops with
// apt-get's own message. A stand-in apt-get answers: nothing is really installed.
class tst_InstallDeps : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void waitsForThePackageManager_data()
    {
        QTest::addColumn<QString>("dpkgWaits");  // "0", "a while" or "throughout"
        QTest::addColumn<int>("listsBusy");      // updates refused for the lists' lock
        QTest::addColumn<bool>("updateFault");   // an update fails for another reason
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("notes");          // how often the wait is told
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("message");    // what the failure says on error output

        const QStringList both{"update", "install"};
        QTest::newRow("nothing held") << "0" << 0 << false << 0 << 0 << both << QString();
        QTest::newRow("dpkg's lock held a while") << "a while" << 0 << false << 0 << 1 << both
                                                  << QString();
        QTest::newRow("dpkg's lock held throughout")
            << "throughout" << 0 << false << 100 << 1 << both
            << "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend)";
        QTest::newRow("the lists' lock held a while")
            << "0" << 1 << false << 0 << 1 << QStringList{"update", "update", "install"}
            << QString();
        QTest::newRow("the lists' lock, then dpkg's")
            << "a while" << 1 << false << 0 << 1 << QStringList{"update", "update", "install"}
            << QString();
        QTest::newRow("update fails otherwise") << "0" << 0 << true << 100 << 0
                                                << QStringList{"update"}
                                                << "E: Failed to fetch";
    }
    void waitsForThePackageManager()
    {
        QFETCH(QString, dpkgWaits);
        QFETCH(int, listsBusy);
        QFETCH(bool, updateFault);
        QFETCH(int, exitCode);
        QFETCH(int, notes);
        QFETCH(QStringList, calls);
        QFETCH(QString, message);

        // Stand-ins first in PATH: apt-get, dpkg-query (no package installed) and sudo (which
        // would reset PATH to the real apt-get).
        const QString log = m_dir.filePath(QTest::currentDataTag() + QString(".log"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", QStringLiteral(MURVEX_SOURCE_DIR) + "/tests/scripts/stand-ins:"
                                       + environment.value("PATH"));
        environment.insert("STANDIN_LOG", log);
        environment.insert("STANDIN_DPKG_WAITS", dpkgWaits);
        environment.insert("STANDIN_LISTS_BUSY", QString::number(listsBusy));
        environment.insert("STANDIN_UPDATE_FAULT", updateFault ? "1" : "");

        QProcess run;
        run.setProcessEnvironment(environment);
        run.start("bash", {QStringLiteral(MURVEX_SOURCE_DIR) + "/scripts/install-deps"});
        QVERIFY(run.waitForFinished(30000));
        const QString output = QString::fromUtf8(run.readAllStandardOutput());
        const QString errors = QString::fromUtf8(run.readAllStandardError());
        QCOMPARE(run.exitCode(), exitCode);

        // Every call of apt-get waits for the lock a bounded time.
        const QStringList made =
            QString::fromUtf8(FileKit::Bytes(log)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(made.size(), calls.size());
        for (qsizetype i = 0; i < made.size(); ++i) {
            const QStringList arguments = made[i].split(' ');
            QVERIFY2(arguments.contains(calls[i]), qPrintable(made[i]));
            const qsizetype option = arguments.indexOf("DPkg::Lock::Timeout=600");
            QVERIFY2(option > 0 && arguments[option - 1] == "-o", qPrintable(made[i]));
        }
        QCOMPARE(output.count(QString::fromUtf8("Die Paketverwaltung ist gerade belegt (etwa durch "
                                                "die automatischen Updates): es wird bis zu 10 "
                                                "Minuten auf sie gewartet.")),
                 notes);
        QVERIFY2(!output.contains("Waiting for cache lock"), qPrintable(output));
        if (exitCode == 0)
            QVERIFY2(output.contains("Setting up xdg-utils"), qPrintable(output));
        QVERIFY2(errors.contains(message), qPrintable(errors));
        // A lock that was waited for out is not reported.
        if (exitCode == 0)
            QVERIFY2(!errors.contains("lock"), qPrintable(errors));
    }
};
MURVEX_TEST(tst_InstallDeps)
#include "tst_InstallDeps.moc"
