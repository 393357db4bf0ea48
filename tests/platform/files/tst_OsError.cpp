/*
 * Checks that OsError turns a system error number into the program's numbered German write error,
 * and reads a QFile's failure back as a system code and German text. Each data row pairs an errno
 * with whether the file's folder exists and the expected "number, description" text, whose %1 the
 * test fills with the path it builds in a temporary folder.
 */
#include "TestRunner.h"

#include "platform/files/OsError.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

// The German reasons of the system's errors, and the error a failed write reports.
class tst_OsError : public QObject {
    Q_OBJECT
private slots:
    void writeErrorByCause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk full") << ENOSPC << true << "61, Datenträger voll: \"%1\"";
        QTest::newRow("quota") << EDQUOT << true
                               << "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Der zugeteilte "
                                  "Speicherplatz auf dem Datenträger ist erschöpft)";
        QTest::newRow("access denied") << EACCES << true << "70, Zugriff verweigert: \"%1\"";
        QTest::newRow("no permission")
            << EPERM << true << "70, Zugriff verweigert: \"%1\" (Keine Berechtigung für diesen Vorgang)";
        QTest::newRow("read-only file system")
            << EROFS << true << "70, Zugriff verweigert: \"%1\" (Das Dateisystem ist schreibgeschützt)";
        // The same ENOENT gives 76 when the folder is missing but 75 with a reason when only the
        // file is: the folder's presence picks the case.
        QTest::newRow("folder missing") << ENOENT << false << "76, Pfad nicht gefunden: \"%1\"";
        QTest::newRow("not found") << ENOENT << true
                                   << "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Datei oder "
                                      "Ordner nicht gefunden)";
        QTest::newRow("link not followed")
            << ELOOP << true
            << "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Der Pfad führt über eine "
               "Verknüpfung, der Murvex hier nicht folgt, oder über zu viele Verknüpfungen)";
        QTest::newRow("other") << EPIPE << true
                               << "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Fehler des "
                                  "Betriebssystems Nr. " + QString::number(EPIPE) + ")";
        QTest::newRow("unknown") << 0 << true
                                 << "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (unbekannte Ursache)";
    }
    void writeErrorByCause()
    {
        QFETCH(int, code);
        QFETCH(bool, folderThere);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // The folder "fehlt" is never created below the temporary folder, so folderThere false
        // really leaves the folder missing.
        const QString path = dir.path() + (folderThere ? "/x.txt" : "/fehlt/x.txt");
        const MurvexError error = OsError::WriteError(path, code);
        QCOMPARE(QString::number(error.number()) + ", " + error.description(), text.arg(path));
    }

    // Qt tells a file's failure in the system's English words; the messages get German ones.
    void qtFileErrorsBecomeGerman()
    {
        QTemporaryDir dir;
        QFile missing(dir.path() + "/fehlt/x.txt");
        QVERIFY(!missing.open(QIODevice::WriteOnly));
        QCOMPARE(OsError::CodeOf(missing), ENOENT);
        QCOMPARE(OsError::TextOf(missing), QString("Datei oder Ordner nicht gefunden"));
        QFile full("/dev/full");
        // Unbuffered makes the failure show at write() rather than at a later flush; /dev/full
        // opens but refuses every write with ENOSPC, which maps to 61 as in the "disk full" row.
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(full.write("x"), qint64(-1));
        QCOMPARE(OsError::TextOf(full), QString("Nicht genügend Speicher auf dem Datenträger"));
        QCOMPARE(OsError::WriteError("/dev/full", full).number(), 61);
        QFile fine(dir.path() + "/ok.txt");
        // A file never opened has no failure, so its code is 0, the "unknown" row's case.
        QCOMPARE(OsError::CodeOf(fine), 0);
    }
};
MURVEX_TEST(tst_OsError)
#include "tst_OsError.moc"
