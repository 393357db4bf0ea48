#include "platform/desktop/CredentialStore.h"

#include "platform/desktop/KeychainLibrary.h"

namespace {

// A failure of the desktop's credential store: a number of its own, apart from the
// refused sign-on (3029), with the store's own detail after the German text.
constexpr int kCredentialError = 3901;

using Job = KeychainLibrary::Job;

// The store's own error texts are English; the box names the cause in German.
QString Cause(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::AccessDenied:
        return QStringLiteral("Der Zugriff wurde verweigert (der Schlüsselbund ist gesperrt).");
    case QKeychain::AccessDeniedByUser:
        return QStringLiteral("Der Zugriff wurde abgelehnt.");
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return QStringLiteral("Es ist kein Schlüsselbund erreichbar.");
    case QKeychain::CouldNotDeleteEntry:
        return QStringLiteral("Der Eintrag lässt sich nicht löschen.");
    default:
        return QStringLiteral("Der Schlüsselbund hat den Auftrag nicht ausgeführt.");
    }
}

QString Text(QKeychain::Error error, const QString &what)
{
    return QStringLiteral("Der Schlüsselbund des Systems meldet beim %1 einen Fehler: %2")
        .arg(what, Cause(error));
}

[[noreturn]] void Fail(QKeychain::Error error, const QString &what)
{
    throw MurvexError(kCredentialError, Text(error, what));
}

[[noreturn]] void Refuse(QKeychain::Error error, const QString &what)
{
    throw CredentialRefused(kCredentialError, Text(error, what));
}

bool IsRefusal(QKeychain::Error error)
{
    return error == QKeychain::AccessDenied || error == QKeychain::AccessDeniedByUser;
}

// The program's answers from the library's: a locked keyring answers a read as if nothing
// were stored ("Entry not found", whether its unlock prompt was cancelled or none could be
// shown) and a removal as done while it keeps the item; the secret service's search tells
// these apart from a store that truly holds nothing.
class KeychainBackend : public CredentialBackend {
public:
    bool available() override { return CurrentKeychainLibrary().available(); }
    std::optional<QString> read(const QString &service, const QString &key) override
    {
        KeychainLibrary &library = CurrentKeychainLibrary();
        const KeychainLibrary::Reply reply = library.run(Job::Read, service, key, QString());
        if (reply.error == QKeychain::NoError)
            return reply.secret;
        if (IsRefusal(reply.error))
            Refuse(reply.error, QStringLiteral("Lesen"));
        if (reply.error == QKeychain::EntryNotFound && library.heldLocked(service, key))
            Refuse(QKeychain::AccessDenied, QStringLiteral("Lesen"));
        // No entry, or no usable credential store on this desktop (it then reports another
        // error): nothing is stored there.
        return std::nullopt;
    }
    void write(const QString &service, const QString &key, const QString &secret) override
    {
        const KeychainLibrary::Reply reply =
            CurrentKeychainLibrary().run(Job::Write, service, key, secret);
        if (IsRefusal(reply.error))
            Refuse(reply.error, QStringLiteral("Speichern"));
        if (reply.error != QKeychain::NoError)
            Fail(reply.error, QStringLiteral("Speichern"));
    }
    void remove(const QString &service, const QString &key) override
    {
        KeychainLibrary &library = CurrentKeychainLibrary();
        const KeychainLibrary::Reply reply = library.run(Job::Delete, service, key, QString());
        switch (reply.error) {
        case QKeychain::NoError:
            if (library.heldLocked(service, key))
                Refuse(QKeychain::AccessDenied, QStringLiteral("Löschen"));
            return;
        case QKeychain::EntryNotFound:
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return; // nothing was stored there
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            Refuse(reply.error, QStringLiteral("Löschen"));
        default:
            Fail(reply.error, QStringLiteral("Löschen"));
        }
    }
};

std::unique_ptr<CredentialBackend> g_backend;

CredentialBackend &backend()
{
    if (!g_backend)
        g_backend = std::make_unique<KeychainBackend>();
    return *g_backend;
}

} // namespace

bool CredentialStoreAvailable() { return backend().available(); }

std::optional<QString> ReadCredential(const QString &service, const QString &key)
{
    return backend().read(service, key);
}

void WriteCredential(const QString &service, const QString &key, const QString &secret)
{
    if (secret.isEmpty())
        backend().remove(service, key);
    else
        backend().write(service, key, secret);
}

void DeleteCredential(const QString &service, const QString &key)
{
    backend().remove(service, key);
}

void SetCredentialBackend(std::unique_ptr<CredentialBackend> backend)
{
    g_backend = std::move(backend);
}
