#pragma once
#include <QProcess>
#include <QString>

// Another program, in a process of its own, that holds a database file as a `sqlite3` shell
// does after `begin exclusive;` (no one else reads or writes), `begin immediate;` (others
// still read) or `begin; select ...;` (a read). It starts holding nothing; the hold ends with
// release() or when the object goes.
class OtherProcessHold {
public:
    enum Kind { Exclusive, Immediate, Read };
    explicit OtherProcessHold(const QString &path);
    ~OtherProcessHold();
    OtherProcessHold(const OtherProcessHold &) = delete;
    OtherProcessHold &operator=(const OtherProcessHold &) = delete;

    // Takes the hold; true once the other program holds the file.
    bool hold(Kind kind = Exclusive);
    // The other program takes the hold by itself `ms` later, whatever this process does then.
    void holdAfter(int ms, Kind kind = Exclusive);
    // Waits for a hold asked for with holdAfter; true once it is held.
    bool waitHeld();
    void release();
    bool held() const { return m_held; }

private:
    bool command(const QByteArray &line, const QByteArray &answer);
    bool awaitAnswer(const QByteArray &answer);

    QProcess m_process;
    bool m_held = false;
};
