#include "platform/db/Workgroup.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "platform/db/detail/Sqlite.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <sodium.h>
#include <sqlite3.h>

namespace Workgroup {

namespace {

// A file that is no workgroup file, or no logbook file where one is expected.
constexpr int kNotThatKindOfFile = DbError::UnrecognizedFormat;

[[noreturn]] void Fail(int number, const QString &description)
{
    throw MurvexError(number, description);
}

// One SQLite connection to a file that must exist; closed when it goes out of scope.
class Handle {
public:
    Handle(const QString &path, bool readOnly, bool create = false) : m_path(path)
    {
        if (!create && !QFileInfo(path).isFile())
            DbError::Raise(DbError::FileNotFound, path);
        m_db = dbdetail::OpenSqlite(path,
                                    (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                                        | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX,
                                    5000);
    }

    sqlite3 *db() const { return m_db.get(); }

    // Runs one statement with text parameters; returns the first column of each row.
    QStringList run(const char *sql, const QStringList &parameters = {}) const
    {
        dbdetail::Statement stmt(m_db.get(), QByteArray(sql), m_path);
        for (int i = 0; i < parameters.size(); ++i)
            stmt.bindText(i + 1, parameters[i]);
        QStringList rows;
        while (stmt.step())
            rows << stmt.text(0);
        return rows;
    }

    int applicationId() const
    {
        const QStringList rows = run("PRAGMA application_id");
        return rows.isEmpty() ? 0 : rows.first().toInt();
    }

private:
    QString m_path;
    dbdetail::SqliteHandle m_db;
};

[[noreturn]] void ForeignFile(const QString &path)
{
    Fail(kNotThatKindOfFile, QStringLiteral("Die Datei '%1' ist keine Arbeitsgruppen-Datei.").arg(path));
}

// Opens a workgroup file and makes sure it is one.
std::unique_ptr<Handle> OpenWorkgroup(const QString &path, bool readOnly)
{
    auto handle = std::make_unique<Handle>(path, readOnly);
    if (handle->applicationId() != kWorkgroupApplicationId)
        ForeignFile(path);
    return handle;
}

void InitSodium()
{
    if (sodium_init() < 0)
        Fail(DbError::InvalidArgument, QStringLiteral("Die Kennwort-Bibliothek lässt sich "
                                                      "nicht starten."));
}

QString CheckedAccount(const QString &account)
{
    if (account.trimmed().isEmpty())
        Fail(DbError::AccountNameInvalid, QStringLiteral("'%1' ist kein gültiger Kontoname.").arg(account));
    return account.trimmed();
}

// Account names compare with full case folding, blanks around them ignored: "Straße",
// "STRASSE" and "STRAẞE" are one account. QString::toCaseFolded folds one character to one
// character only (ß stays ß), so the folded text goes once through the full upper-case
// mapping (ß becomes SS) and is folded again. Files made before kept the names as typed;
// they are compared the same way.
QString AccountKey(const QString &account)
{
    return account.trimmed().toCaseFolded().toUpper().toCaseFolded();
}

// How files made before compared names (one character to one): where such a file holds two
// accounts that now fold alike ("Straße" and "STRASSE"), each keeps its own name.
QString SimpleAccountKey(const QString &account) { return account.trimmed().toCaseFolded(); }

// The stored name and password hash of an account; nullopt when there is none.
std::optional<std::pair<QString, QString>> FindAccount(const Handle &handle,
                                                       const QString &account)
{
    const QString key = AccountKey(account);
    const QString simpleKey = SimpleAccountKey(account);
    std::optional<QString> found;
    for (const QString &name : handle.run("SELECT Konto FROM tblKonten")) {
        if (AccountKey(name) != key)
            continue;
        if (!found || SimpleAccountKey(name) == simpleKey)
            found = name;
        if (SimpleAccountKey(name) == simpleKey)
            break;
    }
    if (!found)
        return std::nullopt;
    const QStringList hash = handle.run("SELECT Kennwort FROM tblKonten WHERE Konto = ?1", {*found});
    return std::make_pair(*found, hash.value(0));
}

// The Argon2id hash of a password in libsodium's self-describing text form.
QString HashPassword(const QString &password)
{
    CheckNewPassword(password);
    InitSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), quint64(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        Fail(DbError::DiskFull, QStringLiteral("Nicht genügend Arbeitsspeicher für die "
                                               "Kennwort-Prüfsumme."));
    return QString::fromLatin1(hash);
}

[[noreturn]] void UnknownAccount(const QString &account)
{
    Fail(DbError::AccountNameInvalid,
         QStringLiteral("Das Konto '%1' gibt es in dieser Arbeitsgruppe nicht.").arg(account));
}

// What the sign-on of this run has found; empty until a secured file is first opened.
struct SignOnState {
    bool signedOn = false;
    std::optional<bool> verified;
};

SignOnState &State()
{
    static SignOnState state;
    return state;
}

bool SignOnVerified()
{
    SignOnState &state = State();
    if (!state.signedOn)
        return false;
    if (!state.verified)
        state.verified = VerifyAccount(DBEngine::SystemDB(), DBEngine::DefaultUser(),
                                       DBEngine::DefaultPassword());
    return *state.verified;
}

[[noreturn]] void DamagedFile(const QString &path)
{
    Fail(DbError::Corrupt,
         QStringLiteral("Die Arbeitsgruppen-Datei '%1' ist beschädigt und kann nicht gelesen "
                        "werden.")
             .arg(path));
}

// Whether a file is an SQLite file cut short: empty, or its header (100 bytes) incomplete, or
// not a whole number of the pages its header names. Such a file is no foreign file.
bool CutShort(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray header = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (size == 0)
        return true;
    if (!header.startsWith(magic.left(qMin(header.size(), magic.size()))))
        return false;
    if (header.size() < 100)
        return true;
    const int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    return size % (pageSize == 1 ? 65536 : qMax(pageSize, 1)) != 0;
}

// Runs a read of a workgroup file for the sign-on. A file that is there and readable but
// cannot be read to its end (cut short, garbled) is said to be damaged, naming it; a file
// that is no workgroup file says so; a file busy elsewhere or a failing device keeps its own
// error.
template <typename Read> auto ReadForSignOn(const QString &path, Read read)
{
    try {
        return read();
    } catch (const MurvexError &error) {
        switch (error.number()) {
        case DbError::UnrecognizedFormat:
            Fail(DbError::UnrecognizedFormat,
                 QStringLiteral("Die Datei '%1' ist beschädigt oder keine Arbeitsgruppen-Datei.")
                     .arg(path));
        case DbError::CouldNotUpdateLocked:
            throw;
        case DbError::IoError:
            DbError::Raise(DbError::InvalidPath, path);
        default:
            DamagedFile(path);
        }
    }
}

// Opens a workgroup file for the sign-on; its faults are told apart and name the file.
std::unique_ptr<Handle> OpenForSignOn(const QString &path)
{
    if (path.trimmed().isEmpty())
        DbError::Raise(DbError::InvalidPath, path);
    if (!QFileInfo::exists(path))
        DbError::Raise(DbError::FileNotFound, path);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        DbError::Raise(DbError::InvalidPath, path);
    if (CutShort(path))
        DamagedFile(path);
    std::unique_ptr<Handle> handle;
    int applicationId = 0;
    ReadForSignOn(path, [&] {
        handle = std::make_unique<Handle>(path, true);
        applicationId = handle->applicationId();
    });
    if (applicationId != kWorkgroupApplicationId)
        ForeignFile(path);
    // Every account is read once, so a file cut short fails here, before anyone is asked
    // for a password.
    ReadForSignOn(path, [&] { handle->run("SELECT Konto, Kennwort FROM tblKonten"); });
    return handle;
}

} // namespace

void CreateWorkgroup(const QString &path)
{
    if (QFileInfo::exists(path))
        DbError::Raise(DbError::AlreadyExists, path);
    try {
        Handle handle(path, false, true);
        handle.run("BEGIN");
        handle.run(QByteArray("PRAGMA application_id = ")
                       .append(QByteArray::number(kWorkgroupApplicationId))
                       .constData());
        handle.run("CREATE TABLE tblKonten ("
                   "Konto TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                   "Kennwort TEXT NOT NULL)");
        handle.run("COMMIT");
    } catch (...) {
        QFile::remove(path); // no half-made workgroup file stays behind
        throw;
    }
}

void CheckNewPassword(const QString &password)
{
    if (password.trimmed().isEmpty())
        Fail(DbError::PasswordInvalid, QStringLiteral("Das Kennwort darf nicht leer sein."));
    if (password.size() > kMaxPasswordLength)
        Fail(DbError::PasswordInvalid, QStringLiteral("Das Kennwort darf höchstens %1 Zeichen lang sein.")
                                   .arg(kMaxPasswordLength));
}

void AddAccount(const QString &path, const QString &account, const QString &password)
{
    const QString name = CheckedAccount(account);
    const QString hash = HashPassword(password);
    auto handle = OpenWorkgroup(path, false);
    if (const auto existing = FindAccount(*handle, name))
        Fail(DbError::AccountExists, QStringLiteral("Das Konto '%1' gibt es in dieser Arbeitsgruppe schon.")
                                 .arg(existing->first));
    handle->run("INSERT INTO tblKonten (Konto, Kennwort) VALUES (?1, ?2)", {name, hash});
}

QString StoredAccountName(const QString &path, const QString &account)
{
    const auto found = FindAccount(*OpenWorkgroup(path, true), account);
    if (!found)
        UnknownAccount(account.trimmed());
    return found->first;
}

QString RemoveAccount(const QString &path, const QString &account)
{
    auto handle = OpenWorkgroup(path, false);
    const auto found = FindAccount(*handle, account);
    if (!found)
        UnknownAccount(account.trimmed());
    handle->run("DELETE FROM tblKonten WHERE Konto = ?1", {found->first});
    return found->first;
}

QString SetPassword(const QString &path, const QString &account, const QString &password)
{
    const QString hash = HashPassword(password);
    auto handle = OpenWorkgroup(path, false);
    const auto found = FindAccount(*handle, account);
    if (!found)
        UnknownAccount(account.trimmed());
    handle->run("UPDATE tblKonten SET Kennwort = ?2 WHERE Konto = ?1", {found->first, hash});
    return found->first;
}

QStringList Accounts(const QString &path)
{
    return OpenWorkgroup(path, true)->run("SELECT Konto FROM tblKonten ORDER BY Konto");
}

void CheckWorkgroupFile(const QString &path)
{
    OpenForSignOn(path);
}

bool CheckAccount(const QString &path, const QString &account, const QString &password)
{
    const std::unique_ptr<Handle> handle = OpenForSignOn(path);
    const auto found = ReadForSignOn(path, [&] { return FindAccount(*handle, account); });
    if (!found || password.isEmpty())
        return false;
    InitSodium();
    const QByteArray hash = found->second.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size()))
        == 0;
}

bool VerifyAccount(const QString &path, const QString &account, const QString &password)
{
    try {
        return CheckAccount(path, account, password);
    } catch (const MurvexError &) {
        return false;
    }
}

void SetSecured(const QString &logbookPath, bool secured)
{
    Handle handle(logbookPath, false);
    const int current = handle.applicationId();
    const bool isLogbook =
        !handle.run("SELECT name FROM sqlite_master WHERE type = 'table' "
                    "AND name = 'tblLogbuch' COLLATE NOCASE")
             .isEmpty();
    if (!isLogbook || (current != 0 && current != DBEngine::kSecuredApplicationId))
        Fail(kNotThatKindOfFile,
             QStringLiteral("Die Datei '%1' ist keine Murvex-Datenbank.").arg(logbookPath));
    const int wanted = secured ? DBEngine::kSecuredApplicationId : 0;
    if (current != wanted)
        handle.run(QByteArray("PRAGMA application_id = ").append(QByteArray::number(wanted))
                       .constData());
}

bool IsSecured(const QString &logbookPath)
{
    return Handle(logbookPath, true).applicationId() == DBEngine::kSecuredApplicationId;
}

void SignOn(const QString &systemDb, const QString &account, const QString &password)
{
    DBEngine::SetSystemDB(systemDb);
    DBEngine::SetDefaultUser(account);
    DBEngine::SetDefaultPassword(password);
    State() = SignOnState{true, std::nullopt};
    DBEngine::SetSecuredOpenCheck(SignOnVerified);
}

bool CheckSignOn()
{
    SignOnState &state = State();
    if (!state.signedOn)
        return false;
    state.verified.reset();
    state.verified = CheckAccount(DBEngine::SystemDB(), DBEngine::DefaultUser(),
                                  DBEngine::DefaultPassword());
    return *state.verified;
}

void SignOff()
{
    State() = SignOnState{};
    DBEngine::SetSystemDB(QString());
    DBEngine::SetDefaultUser(QString());
    DBEngine::SetDefaultPassword(QString());
    DBEngine::SetSecuredOpenCheck(nullptr);
}

}
