#include "EngineErrors.h"
#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/db/Workgroup.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <functional>
#include <pty.h>
#include <sys/select.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {
QString StoredHash(const QString &workgroup, const QString &account)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(workgroup).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT Kennwort FROM tblKonten WHERE Konto = ?1", -1, &stmt, nullptr);
    const QByteArray name = account.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QString hash;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        hash = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return hash;
}
}

class tst_Workgroup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_workgroup;

private slots:
    void init()
    {
        Workgroup::SignOff();
        m_workgroup = m_dir.path() + "/System.mdw";
        QFile::remove(m_workgroup);
        Workgroup::CreateWorkgroup(m_workgroup);
        Workgroup::AddAccount(m_workgroup, "Admin", "geheim");
    }
    void cleanup() { Workgroup::SignOff(); }

    void passwordsAreStoredAsArgon2idHashes()
    {
        const QString hash = StoredHash(m_workgroup, "Admin");
        QVERIFY2(hash.startsWith("$argon2id$"), qPrintable(hash));
        QVERIFY(!hash.contains("geheim"));
        QCOMPARE(Workgroup::Accounts(m_workgroup), QStringList{"Admin"});
    }

    void verifiesAccountAndPassword_data()
    {
        QTest::addColumn<QString>("workgroup");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valid");
        QTest::newRow("right") << "System.mdw" << "Admin" << "geheim" << true;
        QTest::newRow("account in other case") << "System.mdw" << "ADMIN" << "geheim" << true;
        QTest::newRow("password in other case") << "System.mdw" << "Admin" << "Geheim" << false;
        QTest::newRow("wrong password") << "System.mdw" << "Admin" << "falsch" << false;
        QTest::newRow("empty password") << "System.mdw" << "Admin" << "" << false;
        QTest::newRow("unknown account") << "System.mdw" << "Gast" << "geheim" << false;
        QTest::newRow("missing workgroup") << "Fehlt.mdw" << "Admin" << "geheim" << false;
        QTest::newRow("logbook as workgroup") << "Murvex.mdb" << "Admin" << "geheim" << false;
        QTest::newRow("text file as workgroup") << "Text.txt" << "Admin" << "geheim" << false;
    }
    void verifiesAccountAndPassword()
    {
        QFETCH(QString, workgroup);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(bool, valid);
        FixtureDb logbook(FixtureDb::SchemaOnly);
        QFile::copy(logbook.path(), m_dir.path() + "/Murvex.mdb");
        QFile text(m_dir.path() + "/Text.txt");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Dies ist keine Datenbank.\n");
        text.close();
        QCOMPARE(Workgroup::VerifyAccount(m_dir.path() + "/" + workgroup, account, password),
                 valid);
        QFile::remove(m_dir.path() + "/Murvex.mdb");
    }

    void administrationKeepsTheAccountsRight()
    {
        // A second account, a new password, a removed account.
        Workgroup::AddAccount(m_workgroup, "Gast", "gast1");
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, "gast", "x"); }), DbError::AccountExists);
        Workgroup::SetPassword(m_workgroup, "GAST", "neu");
        QVERIFY(!Workgroup::VerifyAccount(m_workgroup, "Gast", "gast1"));
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Gast", "neu"));
        Workgroup::RemoveAccount(m_workgroup, "gast");
        QVERIFY(!Workgroup::VerifyAccount(m_workgroup, "Gast", "neu"));
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Admin", "geheim"));
    }

    void administrationRefusesBadRequests()
    {
        const QString missing = m_dir.path() + "/Fehlt.mdw";
        QCOMPARE(ErrorOf([&] { Workgroup::CreateWorkgroup(m_workgroup); }), DbError::AlreadyExists);
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, "Leer", ""); }), DbError::PasswordInvalid);
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, "  ", "x"); }), DbError::AccountNameInvalid);
        QCOMPARE(ErrorOf([&] { Workgroup::SetPassword(m_workgroup, "Gast", "x"); }), DbError::AccountNameInvalid);
        QCOMPARE(ErrorOf([&] { Workgroup::SetPassword(m_workgroup, "Admin", ""); }), DbError::PasswordInvalid);
        QCOMPARE(ErrorOf([&] { Workgroup::RemoveAccount(m_workgroup, "Gast"); }), DbError::AccountNameInvalid);
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(missing, "Gast", "x"); }), DbError::FileNotFound);
        QVERIFY(!QFile::exists(missing));
        FixtureDb logbook(FixtureDb::SchemaOnly);
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(logbook.path(), "Gast", "x"); }), DbError::UnrecognizedFormat);
        // Nothing changed on the way.
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Admin", "geheim"));
        // A workgroup in a folder that does not exist leaves nothing behind.
        const QString nowhere = m_dir.path() + "/fehlt/System.mdw";
        QVERIFY(ErrorOf([&] { Workgroup::CreateWorkgroup(nowhere); }) != 0);
        QVERIFY(!QFile::exists(nowhere));
    }

    void markingOnlyLogbookFiles()
    {
        FixtureDb logbook(FixtureDb::SchemaOnly);
        QVERIFY(!Workgroup::IsSecured(logbook.path()));
        Workgroup::SetSecured(logbook.path(), true);
        QVERIFY(Workgroup::IsSecured(logbook.path()));
        Workgroup::SetSecured(logbook.path(), true); // twice is harmless
        QVERIFY(Workgroup::IsSecured(logbook.path()));
        Workgroup::SetSecured(logbook.path(), false);
        QVERIFY(!Workgroup::IsSecured(logbook.path()));
        // The workgroup file itself is no logbook; a missing file is reported.
        QCOMPARE(ErrorOf([&] { Workgroup::SetSecured(m_workgroup, true); }), DbError::UnrecognizedFormat);
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Admin", "geheim"));
        QCOMPARE(ErrorOf([&] { Workgroup::SetSecured(m_dir.path() + "/Fehlt.mdb", true); }),
                 DbError::FileNotFound);
    }

    // The engine refuses a secured file until the sign-on is verified, and only then.
    void securedFileOpensOnlyAfterAVerifiedSignOn_data()
    {
        QTest::addColumn<bool>("signOn");
        QTest::addColumn<QString>("workgroup");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("no sign-on") << false << "" << "" << "" << false;
        QTest::newRow("verified") << true << "System.mdw" << "Admin" << "geheim" << true;
        QTest::newRow("wrong password") << true << "System.mdw" << "Admin" << "falsch" << false;
        QTest::newRow("unknown account") << true << "System.mdw" << "Gast" << "geheim" << false;
        QTest::newRow("missing workgroup") << true << "Fehlt.mdw" << "Admin" << "geheim" << false;
    }
    void securedFileOpensOnlyAfterAVerifiedSignOn()
    {
        QFETCH(bool, signOn);
        QFETCH(QString, workgroup);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        FixtureDb secured(FixtureDb::WithSeed);
        FixtureDb plain(FixtureDb::SchemaOnly);
        Workgroup::SetSecured(secured.path(), true);
        if (signOn)
            Workgroup::SignOn(m_dir.path() + "/" + workgroup, account, password);

        for (bool readOnly : {true, false}) {
            // Every open of the secured file, read-only or not, gets the same answer.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    Database db = OpenDatabase(secured.path(), false, readOnly);
                    Recordset rs = db.OpenRecordset("SELECT * FROM tblBetriebsarten");
                    QVERIFY(opens);
                    QVERIFY(rs.RecordCount() > 0);
                } catch (const MurvexError &error) {
                    QVERIFY2(!opens, error.what());
                    QCOMPARE(error.number(), DbError::InvalidAccount);
                    QCOMPARE(error.description(), QString("Kein gültiges Konto bzw. Kennwort."));
                }
            }
            // A file that is not marked opens whatever the sign-on.
            OpenDatabase(plain.path(), false, readOnly);
        }
    }

    void verificationRunsOncePerRun()
    {
        FixtureDb secured(FixtureDb::SchemaOnly);
        Workgroup::SetSecured(secured.path(), true);
        Workgroup::SignOn(m_workgroup, "Admin", "geheim");
        OpenDatabase(secured.path(), false, true);
        // The result is kept: a later change of the workgroup file is not looked at again.
        Workgroup::RemoveAccount(m_workgroup, "Admin");
        OpenDatabase(secured.path(), false, true);
        // A new sign-on verifies anew.
        Workgroup::SignOn(m_workgroup, "Admin", "geheim");
        QCOMPARE(ErrorOf([&] { OpenDatabase(secured.path(), false, true); }), DbError::InvalidAccount);
    }

    void compactedCopyStaysSecured()
    {
        FixtureDb secured(FixtureDb::SchemaOnly);
        Workgroup::SetSecured(secured.path(), true);
        Workgroup::SignOn(m_workgroup, "Admin", "geheim");
        DBEngine::CompactInPlace(secured.path());
        QVERIFY(Workgroup::IsSecured(secured.path()));
        QFile::remove(m_dir.path() + "/Kopie2.mdb");
        QVERIFY(QFile::copy(secured.path(), m_dir.path() + "/Kopie2.mdb"));
        QVERIFY(Workgroup::IsSecured(m_dir.path() + "/Kopie2.mdb"));
    }

    // The administration tool: its own executable, passwords from standard input only.
    void toolManagesWorkgroupAndMark()
    {
        const QString tool = MURVEX_BINARY_DIR "/tools/murvex-workgroup/murvex-workgroup";
        if (!QFile::exists(tool))
            QSKIP("murvex-workgroup is not built");
        auto run = [&](const QStringList &args, const QByteArray &input = QByteArray()) {
            QProcess process;
            process.start(tool, args);
            process.write(input);
            process.closeWriteChannel();
            process.waitForFinished(30000);
            return process.exitCode();
        };
        const QString workgroup = m_dir.path() + "/Tool.mdw";
        QFile::remove(workgroup);
        FixtureDb logbook(FixtureDb::SchemaOnly);

        QCOMPARE(run({"create", workgroup}), 0);
        QCOMPARE(run({"create", workgroup}), 1);
        QCOMPARE(run({"add", workgroup, "Admin"}, "Sehr geheim\n"), 0);
        QVERIFY(Workgroup::VerifyAccount(workgroup, "Admin", "Sehr geheim"));
        // A password on the command line is refused (others could read it there).
        QCOMPARE(run({"add", workgroup, "Gast", "offen"}), 2);
        QCOMPARE(Workgroup::Accounts(workgroup), QStringList{"Admin"});
        QCOMPARE(run({"add", workgroup, "Gast"}, "\n"), 1);
        QCOMPARE(run({"passwd", workgroup, "Admin"}, "anders\r\n"), 0);
        QVERIFY(Workgroup::VerifyAccount(workgroup, "Admin", "anders"));
        QCOMPARE(run({"secure", logbook.path()}), 0);
        QVERIFY(Workgroup::IsSecured(logbook.path()));
        QCOMPARE(run({"unsecure", logbook.path()}), 0);
        QVERIFY(!Workgroup::IsSecured(logbook.path()));
        QCOMPARE(run({"remove", workgroup, "Admin"}), 0);
        QCOMPARE(Workgroup::Accounts(workgroup), QStringList{});
        QCOMPARE(run({"frobnicate"}), 2);
    }

    // Account names fold case fully (umlauts too) and lose surrounding blanks; a file made
    // before keeps working; blank passwords and over-long ones are refused.
    void accountNamesFoldCaseFully()
    {
        Workgroup::AddAccount(m_workgroup, "  Jürgen ", "geheim");
        QCOMPARE(Workgroup::Accounts(m_workgroup), (QStringList{"Admin", "Jürgen"}));
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, "JÜRGEN", "x1"); }), DbError::AccountExists);
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "JÜRGEN", "geheim"));
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, " jürgen", "geheim"));
        QVERIFY(!Workgroup::VerifyAccount(m_workgroup, "JÜRGEN", "GEHEIM"));
        QCOMPARE(Workgroup::SetPassword(m_workgroup, "JÜRGEN", "neu"), QString("Jürgen"));
        QCOMPARE(Workgroup::RemoveAccount(m_workgroup, "jürgen"), QString("Jürgen"));
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, "Gast", "   "); }), DbError::PasswordInvalid);
        QCOMPARE(ErrorOf([&] {
                     Workgroup::AddAccount(m_workgroup, "Gast",
                                           QString(Workgroup::kMaxPasswordLength + 1, 'x'));
                 }),
                 3031);
        Workgroup::AddAccount(m_workgroup, "Gast", QString(Workgroup::kMaxPasswordLength, 'x'));
    }

    // Full case folding: "ß" is "ss" (also the capital "ẞ"), in the tool's administration
    // and in the sign-on alike.
    void accountNamesFoldSharpS_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("upper case SS") << "STRASSE";
        QTest::newRow("lower case ss") << "strasse";
        QTest::newRow("capital sharp s") << "STRAẞE";
        QTest::newRow("as stored") << "Straße";
    }
    void accountNamesFoldSharpS()
    {
        QFETCH(QString, typed);
        Workgroup::AddAccount(m_workgroup, "Straße", "geheim");
        QCOMPARE(ErrorOf([&] { Workgroup::AddAccount(m_workgroup, typed, "x1"); }), DbError::AccountExists);
        QVERIFY(Workgroup::CheckAccount(m_workgroup, typed, "geheim"));
        QCOMPARE(Workgroup::StoredAccountName(m_workgroup, typed), QString("Straße"));
        QCOMPARE(Workgroup::SetPassword(m_workgroup, typed, "neu"), QString("Straße"));
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Straße", "neu"));
        QCOMPARE(Workgroup::RemoveAccount(m_workgroup, typed), QString("Straße"));
    }

    // A file made before the full folding may hold two accounts that now fold alike: each
    // is still reached by its own name.
    void olderFileWithAccountsThatNowFoldAlike()
    {
        Workgroup::AddAccount(m_workgroup, "STRASSE", "zwei");
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(m_workgroup).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        QCOMPARE(sqlite3_exec(db, "INSERT INTO tblKonten (Konto, Kennwort) SELECT 'Straße', "
                                  "Kennwort FROM tblKonten WHERE Konto = 'Admin'",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(db);
        QVERIFY(Workgroup::CheckAccount(m_workgroup, "Straße", "geheim"));
        QVERIFY(Workgroup::CheckAccount(m_workgroup, "straße", "geheim"));
        QVERIFY(Workgroup::CheckAccount(m_workgroup, "STRASSE", "zwei"));
        QVERIFY(Workgroup::CheckAccount(m_workgroup, "strasse", "zwei"));
    }

    // The sign-on check tells a missing or unreadable workgroup file from a refused sign-on.
    void signOnCheckTellsFileFaultsApart()
    {
        QVERIFY(Workgroup::CheckAccount(m_workgroup, "admin", "geheim"));
        QVERIFY(!Workgroup::CheckAccount(m_workgroup, "Admin", "falsch"));
        QVERIFY(!Workgroup::CheckAccount(m_workgroup, "Niemand", "geheim"));
        QCOMPARE(ErrorOf([&] { Workgroup::CheckAccount(m_dir.path() + "/Fehlt.mdw", "Admin", "geheim"); }),
                 DbError::FileNotFound);
        QCOMPARE(ErrorOf([&] { Workgroup::CheckAccount(m_dir.path(), "Admin", "geheim"); }), DbError::InvalidPath);
        const QString garbage = m_dir.path() + "/Kaputt.mdw";
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QCOMPARE(ErrorOf([&] { Workgroup::CheckAccount(garbage, "Admin", "geheim"); }), DbError::UnrecognizedFormat);
        try {
            Workgroup::CheckAccount(m_dir.path() + "/Fehlt.mdw", "Admin", "geheim");
        } catch (const MurvexError &error) {
            QVERIFY(error.description().contains("Fehlt.mdw"));
        }
    }

    // A workgroup file cut short or garbled is said to be damaged, named, by the check
    // before the sign-on and by the sign-on itself; never taken for a wrong path.
    void damagedFileIsNamed_data()
    {
        QTest::addColumn<int>("keep");    // bytes kept of the file; -1: all
        QTest::addColumn<int>("garble");  // first of 8 bytes overwritten; -1: none
        QTest::addColumn<int>("number");
        QTest::newRow("empty") << 0 << -1 << int(DbError::Corrupt);
        QTest::newRow("cut in the header") << 10 << -1 << int(DbError::Corrupt);
        QTest::newRow("cut in the header, magic whole") << 60 << -1 << int(DbError::Corrupt);
        QTest::newRow("cut after the header") << 300 << -1 << int(DbError::Corrupt);
        QTest::newRow("cut at a page border") << 8192 << -1 << int(DbError::Corrupt);
        QTest::newRow("cut in the first page") << 1000 << -1 << int(DbError::Corrupt);
        QTest::newRow("first page only") << 4096 << -1 << int(DbError::Corrupt);
        QTest::newRow("magic garbled") << -1 << 0 << int(DbError::UnrecognizedFormat);
        QTest::newRow("page size garbled") << -1 << 16 << int(DbError::Corrupt);
        QTest::newRow("page count garbled") << -1 << 28 << int(DbError::Corrupt);
        QTest::newRow("format numbers garbled") << -1 << 40 << int(DbError::Corrupt);
        QTest::newRow("schema page garbled") << -1 << 100 << int(DbError::Corrupt);
    }
    void damagedFileIsNamed()
    {
        QFETCH(int, keep);
        QFETCH(int, garble);
        QFETCH(int, number);
        // Enough accounts for the file to take more than its first page (their hashes need
        // not be real for this).
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(m_workgroup).constData(), &db,
                                 SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        for (int i = 0; i < 40; ++i) {
            const QByteArray insert = "INSERT INTO tblKonten VALUES ('Konto " + QByteArray::number(i)
                                      + "', '" + QByteArray(100, 'h') + "')";
            QCOMPARE(sqlite3_exec(db, insert.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(db);
        QFile file(m_workgroup);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.size() > 8192);
        if (keep >= 0)
            bytes.truncate(keep);
        if (garble >= 0)
            for (int i = garble; i < garble + 8; ++i)
                bytes[i] = char(0xA5 ^ (i * 37));
        const QString damaged = m_dir.path() + "/Beschädigt.mdw";
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const QString text = number == DbError::Corrupt
            ? "Die Arbeitsgruppen-Datei '" + damaged + "' ist beschädigt und kann nicht gelesen werden."
            : "Die Datei '" + damaged + "' ist beschädigt oder keine Arbeitsgruppen-Datei.";
        for (const bool signOn : {false, true}) {
            try {
                if (signOn)
                    Workgroup::CheckAccount(damaged, "Admin", "geheim");
                else
                    Workgroup::CheckWorkgroupFile(damaged);
                QFAIL("no error");
            } catch (const MurvexError &error) {
                QCOMPARE(error.number(), number);
                QCOMPARE(error.description(), text);
            }
        }
        QVERIFY(!Workgroup::VerifyAccount(damaged, "Admin", "geheim"));
    }

    // The tool checks the file and the account before it asks for a password, limits the
    // password as the dialog does, and names the account as stored.
    void toolChecksBeforeAsking()
    {
        const QString tool = MURVEX_BINARY_DIR "/tools/murvex-workgroup/murvex-workgroup";
        if (!QFile::exists(tool))
            QSKIP("murvex-workgroup is not built");
        auto run = [&](const QStringList &args, const QByteArray &input, QByteArray *out) {
            QProcess process;
            process.start(tool, args);
            process.write(input);
            process.closeWriteChannel();
            process.waitForFinished(30000);
            *out = process.readAllStandardOutput() + process.readAllStandardError();
            return process.exitCode();
        };
        QByteArray out;
        // No password is read for a missing file: the typed line stays unread.
        QCOMPARE(run({"add", m_dir.path() + "/Missing.mdw", "X"}, "pw\n", &out), 1);
        QVERIFY2(out.contains("3024"), out.constData());
        QCOMPARE(run({"add", m_workgroup, "ADMIN"}, "pw\n", &out), 1);
        QVERIFY2(out.contains("3390") && out.contains("Admin"), out.constData());
        QCOMPARE(run({"passwd", m_workgroup, "Niemand"}, "pw\n", &out), 1);
        QVERIFY2(out.contains("3030"), out.constData());
        QCOMPARE(run({"passwd", m_workgroup, "ADMIN"},
                     QByteArray(Workgroup::kMaxPasswordLength + 1, 'x') + "\n", &out), 1);
        QVERIFY2(out.contains("3031"), out.constData());
        QCOMPARE(run({"passwd", m_workgroup, "ADMIN"}, "anders\n", &out), 0);
        QVERIFY2(out.contains("Kennwort von Admin"), out.constData());
        QCOMPARE(run({"remove", m_workgroup, "admin"}, "", &out), 0);
        QVERIFY2(out.contains("Konto Admin entfernt"), out.constData());
        FixtureDb logbook(FixtureDb::SchemaOnly);
        QCOMPARE(run({"secure", logbook.path()}, "", &out), 0);
        QCOMPARE(run({"secure", logbook.path()}, "", &out), 0);
        QVERIFY2(out.contains("ist bereits geschützt"), out.constData());
    }

    // Ctrl-C at the tool's password prompt gives the terminal its echo back.
    void toolRestoresTheEchoWhenInterrupted()
    {
        const QByteArray tool = MURVEX_BINARY_DIR "/tools/murvex-workgroup/murvex-workgroup";
        if (!QFile::exists(QString::fromLocal8Bit(tool)))
            QSKIP("murvex-workgroup is not built");
        const QByteArray workgroup = QFile::encodeName(m_workgroup);
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(child >= 0);
        if (child == 0) {
            execl(tool.constData(), tool.constData(), "add", workgroup.constData(), "Neu",
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        const auto echoOn = [terminal] {
            termios settings{};
            tcgetattr(terminal, &settings);
            return (settings.c_lflag & ECHO) != 0;
        };
        // The prompt is up once the echo is off.
        QDeadlineTimer deadline(20000);
        while (echoOn() && !deadline.hasExpired())
            QThread::msleep(10);
        const bool promptUp = !echoOn();
        kill(child, SIGINT);
        int status = 0;
        waitpid(child, &status, 0);
        const bool echoBack = echoOn();
        close(terminal);
        QVERIFY(promptUp);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
        QVERIFY(echoBack);
        QVERIFY(!Workgroup::Accounts(m_workgroup).contains("Neu"));
    }

    // Ctrl-Z at the tool's password prompt, then "fg": while the tool is stopped the shell
    // has its echo; when the tool goes on, the echo is off again and the prompt is shown
    // again, so the password typed then stays unseen. The tool runs as a shell runs a job:
    // in a process group of its own, in the foreground of its terminal.
    void toolKeepsTheEchoOffAfterCtrlZ()
    {
        const QByteArray tool = MURVEX_BINARY_DIR "/tools/murvex-workgroup/murvex-workgroup";
        if (!QFile::exists(QString::fromLocal8Bit(tool)))
            QSKIP("murvex-workgroup is not built");
        const QByteArray workgroup = QFile::encodeName(m_workgroup);
        int pidPipe[2];
        QCOMPARE(pipe(pidPipe), 0);
        int terminal = -1;
        const pid_t shell = forkpty(&terminal, nullptr, nullptr, nullptr);
        QVERIFY(shell >= 0);
        if (shell == 0) {
            const pid_t job = fork();
            if (job == 0) {
                setpgid(0, 0);
                std::signal(SIGTTOU, SIG_IGN);
                tcsetpgrp(STDIN_FILENO, getpid());
                std::signal(SIGTTOU, SIG_DFL);
                execl(tool.constData(), tool.constData(), "add", workgroup.constData(), "Neu",
                      static_cast<char *>(nullptr));
                _exit(127);
            }
            setpgid(job, job);
            tcsetpgrp(STDIN_FILENO, job);
            if (write(pidPipe[1], &job, sizeof job) != sizeof job)
                _exit(126);
            int status = 0;
            while (waitpid(job, &status, WUNTRACED) == job && WIFSTOPPED(status)) {
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
        }
        close(pidPipe[1]);
        pid_t job = 0;
        const bool gotJob = read(pidPipe[0], &job, sizeof job) == sizeof job;
        close(pidPipe[0]);
        QVERIFY(gotJob);

        QByteArray output;
        const auto drain = [&] {
            char buffer[512];
            fd_set readable;
            timeval none{0, 0};
            for (;;) {
                FD_ZERO(&readable);
                FD_SET(terminal, &readable);
                if (select(terminal + 1, &readable, nullptr, nullptr, &none) <= 0)
                    return;
                const ssize_t n = read(terminal, buffer, sizeof buffer);
                if (n <= 0)
                    return;
                output.append(buffer, n);
            }
        };
        const auto echoOn = [terminal] {
            termios settings{};
            tcgetattr(terminal, &settings);
            return (settings.c_lflag & ECHO) != 0;
        };
        const auto stopped = [job] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(job));
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            const QByteArray line = stat.readAll();
            return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
        };
        const auto waitFor = [&](const std::function<bool()> &condition) {
            QDeadlineTimer deadline(20000);
            while (!condition() && !deadline.hasExpired()) {
                drain();
                QThread::msleep(10);
            }
            drain();
            return condition();
        };
        const QByteArray prompt = "Neues Kennwort: ";
        const bool promptUp = waitFor([&] { return !echoOn() && output.count(prompt) == 1; });
        // Ctrl-Z, typed at the terminal.
        const bool ctrlZ = write(terminal, "\x1a", 1) == 1;
        const bool stoppedWithEcho = waitFor([&] { return stopped() && echoOn(); });
        kill(job, SIGCONT);
        const bool silentAgain = waitFor([&] { return !stopped() && !echoOn() && output.count(prompt) == 2; });
        const bool typed = write(terminal, "geheim\n", 7) == 7;
        waitFor([&] { return output.contains("Kennwort wiederholen: "); });
        const bool repeated = write(terminal, "geheim\n", 7) == 7;
        int status = 0;
        bool ended = false;
        waitFor([&] {
            ended = ended || waitpid(shell, &status, WNOHANG) == shell;
            return ended;
        });
        if (!ended) {
            kill(job, SIGKILL);
            waitpid(shell, &status, 0);
        }
        close(terminal);
        QVERIFY(promptUp);
        QVERIFY(ctrlZ);
        QVERIFY(stoppedWithEcho);
        QVERIFY2(silentAgain, output.constData());
        QVERIFY(typed && repeated);
        QVERIFY2(!output.contains("geheim"), output.constData());
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, output.constData());
        QVERIFY(Workgroup::VerifyAccount(m_workgroup, "Neu", "geheim"));
    }
};
MURVEX_TEST(tst_Workgroup)
#include "tst_Workgroup.moc"
