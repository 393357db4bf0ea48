#include "FileKit.h"
#include "LockSeams.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/HoldWait.h"
#include "platform/files/InstanceLock.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
using namespace FileKit;

// The three users of the program's locks.
enum User {
    Beside,   // the file a write fills beside its target (an export, a backup, the settings)
    Settings, // the settings file's lock file
    Start,    // the folder of the instance lock while a start takes its turn
};

// One use of the lock by `user` in `folder`: the file whose lock the test answers, and what
// the use gives: an empty text when it went through, else the error ("number, text").
struct Use {
    QString lockedFile; // a file picked by its path; the beside files by their name's start
    QString named;      // the path the messages name
    std::function<QString()> run;
    std::function<bool()> wentThrough;
};

QString ErrorText(const MurvexError &error)
{
    return QString::number(error.number()) + ", " + error.description();
}

// The settings store and the instance lock in `folder` while the object lives.
struct PlacesIn {
    SettingsFixture::StoreAt store;
    const QString savedLock = InstanceLockPath();
    explicit PlacesIn(const QString &folder) : store(folder + "/Murvex.ini")
    {
        SetInstanceLockPath(folder + "/instance.lock");
    }
    ~PlacesIn() { SetInstanceLockPath(savedLock); }
    PlacesIn(const PlacesIn &) = delete;
    PlacesIn &operator=(const PlacesIn &) = delete;
};

Use UseOf(int user, const QString &folder)
{
    switch (user) {
    case Beside: {
        const QString target = folder + "/Liste.txt";
        Put(target, "alt");
        return {folder + "/.murvex-Liste.txt.", target,
                [target] {
                    FileOps::WriteWhole(target, "neu");
                    return QString();
                },
                [target] { return Bytes(target) == "neu"; }};
    }
    case Settings: {
        const QString path = SettingsFilePath();
        Put(path, "[Parameter]\nA=alt\n");
        ReloadSettings();
        return {path + ".lock", path + ".lock",
                [] {
                    SaveSettingChecked("Parameter", "A", "neu");
                    return QString();
                },
                [path] { return Bytes(path) == "[Parameter]\nA=neu\n"; }};
    }
    default: {
        const QString lock = InstanceLockPath();
        return {folder, lock,
                [] { return AnotherInstanceRunning() ? QStringLiteral("refused") : QString(); },
                [lock] { return QFileInfo::exists(lock); }};
    }
    }
}

// The settings in `folder` with their lock file held by another program until release(), and
// a wait of 200 ms for it.
struct HeldSettingsLock {
    const PlacesIn places;
    const QString path;
    const QString lockFile = path + ".lock";
    int holder = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool held = holder >= 0 && ::flock(holder, LOCK_EX) == 0;
    int made = 0; // the tries of the lock file
    const LockSeams seams;

    explicit HeldSettingsLock(const QString &folder)
        : places(folder), path(folder + "/Murvex.ini"),
          seams(LockKit::Scripted([this](const QString &file) { return file == lockFile; }, {},
                                  &made),
                200ms)
    {
    }
    ~HeldSettingsLock() { release(); }
    HeldSettingsLock(const HeldSettingsLock &) = delete;
    HeldSettingsLock &operator=(const HeldSettingsLock &) = delete;

    void release()
    {
        if (holder >= 0)
            ::close(holder);
        holder = -1;
    }
    // A member that saves one key and shows the error box of a failure; the tries it made.
    int save(const QString &key)
    {
        const int before = made;
        try {
            SaveSettingChecked("Parameter", key, "1");
        } catch (const MurvexError &error) {
            ShowErrorBox(error, "Test");
        }
        return made - before;
    }
    // The error box of a save that the held lock stopped.
    QString heldText() const
    {
        return "70, Zugriff verweigert: die Sperrdatei \"" + lockFile + "\" wird von einem "
               "anderen Programm gehalten; die Einstellungen wurden nicht gespeichert";
    }
};
}

// One lock piece for every lock of the program: each user gets the same answer for the same
// answer of the file system, and a lock that timed out is waited for once in an action.
class tst_FileLocking : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TestEnvironment::ResetSeams(); }

    // What each user does with each answer of the lock call: a file system without locks is
    // no error, an interruption is tried again a few times, a held lock ends a wait (or, for
    // the file beside a target, makes it try another name), another failure names its cause.
    void answersAreTheSameForEveryUser_data()
    {
        QTest::addColumn<int>("user");
        // The errno of the first calls, then flock; a last answer below 0 is given for ever.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("calls"); // -1: a wait, more than one call
        QTest::addColumn<QString>("message"); // "%1": the path named; empty: it went through

        const QString notMade = "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" (Die neue Datei "
                                "daneben lässt sich nicht anlegen und sperren)";
        const QString cannotCheck = " Murvex kann so nicht prüfen, ob es schon läuft. Starten "
                                    "Sie Murvex erneut.";
        const struct {
            int user;
            const char *name;
        } users[] = {{Beside, "beside a target"}, {Settings, "settings"}, {Start, "start"}};
        for (const auto &[user, name] : users) {
            const std::pair<int, const char *> noLocks[] = {
                {ENOLCK, "ENOLCK"}, {EOPNOTSUPP, "EOPNOTSUPP"}, {ENOSYS, "ENOSYS"}, {EINVAL, "EINVAL"}};
            for (const auto &[code, codeName] : noLocks)
                QTest::addRow("%s, no locks (%s)", name, codeName) << user << QList<int>{-code} << 1 << "";
            QTest::addRow("%s, interrupted three times", name)
                << user << QList<int>{EINTR, EINTR, EINTR} << 4 << "";
            QTest::addRow("%s, held twice", name)
                << user << QList<int>{EWOULDBLOCK, EWOULDBLOCK} << 3 << "";
        }
        // A lock that cannot be taken (interrupted at every one of its ten tries, or failing)
        // ends the use at once with its cause, the same for every user.
        const struct {
            QList<int> answers;
            int calls;
            const char *name;
            const char *reason;
        } failures[] = {
            {{-EINTR}, 10, "interrupted for ever", "Der Vorgang wurde immer wieder unterbrochen"},
            {{-EIO}, 1, "failing", "Ein-/Ausgabefehler des Datenträgers"},
        };
        for (const auto &[answers, calls, failure, reason] : failures)
            for (const auto &[user, name] : users)
                QTest::addRow("%s, %s", name, failure)
                    << user << answers << calls
                    << (user == Start
                            ? "75, Der Ordner der Sperrdatei \"%1\" lässt sich nicht sperren ("
                                  + QString::fromUtf8(reason) + ")." + cannotCheck
                            : "75, Fehler beim Zugriff auf Pfad/Datei: \"%1\" ("
                                  + QString::fromUtf8(reason) + ")");
        QTest::newRow("beside a target, held for ever")
            << int(Beside) << QList<int>{-EWOULDBLOCK} << 100 << notMade;
        QTest::newRow("settings, held for ever")
            << int(Settings) << QList<int>{-EWOULDBLOCK} << -1
            << "70, Zugriff verweigert: die Sperrdatei \"%1\" wird von einem anderen Programm "
               "gehalten; die Einstellungen wurden nicht gespeichert";
        QTest::newRow("start, held for ever")
            << int(Start) << QList<int>{-EWOULDBLOCK} << -1
            << "75, Der Ordner der Sperrdatei \"%1\" ist seit über 200 Millisekunden belegt."
                   + cannotCheck;
    }
    void answersAreTheSameForEveryUser()
    {
        QFETCH(int, user);
        QFETCH(QList<int>, answers);
        QFETCH(int, calls);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const PlacesIn places(dir.path());
        const Use use = UseOf(user, dir.path());
        int made = 0;
        const LockSeams seams(LockKit::Scripted([&](const QString &file) {
                                  return user == Beside ? file.startsWith(use.lockedFile)
                                                        : file == use.lockedFile;
                              },
                                                answers, &made),
                              200ms);
        QString outcome;
        try {
            outcome = use.run();
        } catch (const MurvexError &error) {
            outcome = ErrorText(error);
        }
        QCOMPARE(outcome, message.isEmpty() ? QString() : message.arg(use.named));
        QCOMPARE(use.wentThrough(), message.isEmpty());
        if (calls >= 0)
            QCOMPARE(made, calls);
        else
            QVERIFY2(made > 1, qPrintable(QString::number(made)));
        // Nothing of the program's stays beside the target.
        if (user == Beside)
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Liste.txt"});
    }

    // A lock file replaced while a save takes it is tried again, within the one wait: the
    // first try uses up the whole wait and finds its file replaced, so the new file is tried
    // once and not waited for anew.
    void replacedLockFileSharesTheOneWait()
    {
        QTemporaryDir dir;
        const QString lockFile = dir.filePath("Murvex.ini.lock");
        const PlacesIn places(dir.path());
        int made = 0;
        const LockSeams seams(
            [&](int fd, int operation) {
                if (!LockKit::FileOf(fd).startsWith(lockFile))
                    return ::flock(fd, operation);
                if (made++ == 0) {
                    QTest::qSleep(250);
                    QFile::remove(lockFile);
                    return 0;
                }
                errno = EWOULDBLOCK;
                return -1;
            },
            200ms);
        try {
            SaveSettingChecked("Parameter", "A", "1");
            QFAIL("the save went through a held lock");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 70);
        }
        QCOMPARE(made, 2);
    }

    // Three saves of one action against a lock another program holds: the first waits and
    // tells the user, the other two try once and tell nothing more, also when the box the
    // first one shows runs an event loop of its own. The next action waits again.
    void heldLockIsWaitedForOncePerAction()
    {
        QTemporaryDir dir;
        HeldSettingsLock lock(dir.path());
        QVERIFY(lock.held);
        QStringList boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call.text;
            // A message box waits for the user in an event loop of its own.
            QEventLoop box;
            QTimer::singleShot(150ms, &box, &QEventLoop::quit);
            box.exec();
            return int(Vb::OK);
        });
        const auto save = [&](const QString &key) { return lock.save(key); };
        QList<int> firstAction;
        QList<int> secondAction;
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            firstAction << save("A") << save("B") << save("C");
            // The next action comes once this one has handed control back to the loop.
            QTimer::singleShot(300ms, [&] {
                secondAction << save("D");
                loop.quit();
            });
        });
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        loop.exec();
        lock.release();
        QCOMPARE(firstAction.size(), 3);
        QVERIFY2(firstAction[0] > 1, qPrintable(QString::number(firstAction[0])));
        QCOMPARE(firstAction.mid(1), (QList<int>{1, 1}));
        QCOMPARE(secondAction.size(), 1);
        QVERIFY2(secondAction[0] > 1, qPrintable(QString::number(secondAction[0])));
        QCOMPARE(boxes, (QStringList{lock.heldText(), lock.heldText()}));
        // A later try that finds the lock free writes, and takes along what the held lock
        // kept from the file.
        SaveSettingChecked("Parameter", "E", "1");
        QCOMPARE(Bytes(lock.path), QByteArray("[Parameter]\nA=1\nB=1\nC=1\nD=1\nE=1\n"));
    }

    // A dialog the program opens is a world of its own: each click in it waits for a held lock
    // once and tells it once, whatever the action that opened the dialog was told; when the
    // dialog closes, that action goes on with its memory and still ends in its own loop, so
    // the next action waits again. A dialog that the start opens is such a dialog too, though
    // the start is one action as a whole; a message box the action shows stays inside it.
    void dialogClickIsAnActionOfItsOwn_data()
    {
        QTest::addColumn<bool>("dialog");     // a dialog of the program, else a message box
        QTest::addColumn<bool>("start");      // opened by the start
        QTest::addColumn<bool>("toldInside"); // each click inside waits and tells once
        QTest::newRow("dialog") << true << false << true;
        QTest::newRow("dialog of the start") << true << true << true;
        QTest::newRow("message box") << false << false << false;
    }
    void dialogClickIsAnActionOfItsOwn()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, start);
        QFETCH(bool, toldInside);
        QTemporaryDir dir;
        HeldSettingsLock lock(dir.path());
        QVERIFY(lock.held);
        const QString question = "Weiter?";
        // Two clicks inside the opened window (two saves, then one), and what closes it.
        QList<QList<bool>> inside;
        std::function<void()> closeInside;
        QStringList boxes;
        // Whether a save of one key waited.
        const auto save = [&](const QString &key) { return lock.save(key) > 1; };
        const auto clickInside = [&] {
            QTimer::singleShot(20ms, [&] {
                inside << QList<bool>{save("B"), save("C")};
                QTimer::singleShot(20ms, [&] {
                    inside << QList<bool>{save("D")};
                    QTimer::singleShot(20ms, closeInside);
                });
            });
        };
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call.text;
            if (call.text != question)
                return int(Vb::OK);
            // The box waits for the user in an event loop of its own.
            QEventLoop box;
            closeInside = [&] { box.quit(); };
            clickInside();
            box.exec();
            return int(Vb::Cancel);
        });
        QList<bool> opener;
        bool next = false;
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            std::optional<HoldWait::OneAction> startAction;
            if (start)
                startAction.emplace();
            opener << save("A");
            if (dialog) {
                QDialog window;
                closeInside = [&] { window.accept(); };
                clickInside();
                ShowModalDialog(window);
            } else {
                MsgBox(question, Vb::OKCancel, "Test");
            }
            opener << save("E");
            startAction.reset();
            QTimer::singleShot(50ms, [&] {
                next = save("F");
                loop.quit();
            });
        });
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        loop.exec();
        lock.release();
        QCOMPARE(opener, (QList<bool>{true, false}));
        QCOMPARE(inside, (QList<QList<bool>>{{toldInside, false}, {toldInside}}));
        QVERIFY(next);
        const QString held = lock.heldText();
        QStringList expected{held};
        if (!dialog)
            expected << question;
        if (toldInside)
            expected << held << held;
        expected << held;
        QCOMPARE(boxes, expected);
    }
};
MURVEX_TEST(tst_FileLocking)
#include "tst_FileLocking.moc"
