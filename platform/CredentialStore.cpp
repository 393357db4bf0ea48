#include "platform/CredentialStore.h"

#include "platform/Errors.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace {

// A failure of the desktop's credential store: a number of its own, apart from the
// refused sign-on (3029), with the store's own detail after the German text.
constexpr int kCredentialError = 3901;

// QtKeychain works with jobs that finish asynchronously; each call waits for its job in a
// local event loop. The insecure plain-text fallback is never enabled.
void RunJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
}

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

[[noreturn]] void Fail(const QKeychain::Job &job, const QString &what)
{
    throw MurvexError(kCredentialError,
                      QStringLiteral("Der Schlüsselbund des Systems meldet beim %1 einen Fehler: %2")
                          .arg(what, Cause(job.error())));
}

// The services that QtKeychain speaks to on this platform: the desktop's secret service
// (GNOME keyring, KeePassXC and others) and KDE's wallet.
const char *const kStoreServices[] = {"org.freedesktop.secrets", "org.kde.kwalletd5",
                                      "org.kde.kwalletd6"};

class KeychainBackend : public CredentialBackend {
public:
    bool available() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface())
            return false;
        const QStringList startable = bus.interface()->activatableServiceNames();
        for (const char *name : kStoreServices) {
            const QString service = QString::fromLatin1(name);
            if (bus.interface()->isServiceRegistered(service) || startable.contains(service))
                return true;
        }
        return false;
    }
    std::optional<QString> read(const QString &service, const QString &key) override
    {
        QKeychain::ReadPasswordJob job(service);
        job.setKey(key);
        RunJob(job);
        switch (job.error()) {
        case QKeychain::NoError:
            return job.textData();
        case QKeychain::AccessDenied:
        case QKeychain::AccessDeniedByUser:
            Fail(job, QStringLiteral("Lesen"));
        default:
            // No entry, or no usable credential store on this desktop (it then reports
            // "unknown error"): nothing is stored there.
            return std::nullopt;
        }
    }
    void write(const QString &service, const QString &key, const QString &secret) override
    {
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setTextData(secret);
        RunJob(job);
        if (job.error() != QKeychain::NoError)
            Fail(job, QStringLiteral("Speichern"));
    }
    void remove(const QString &service, const QString &key) override
    {
        QKeychain::DeletePasswordJob job(service);
        job.setKey(key);
        RunJob(job);
        switch (job.error()) {
        case QKeychain::NoError:
        case QKeychain::EntryNotFound:
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return; // nothing was stored there
        default:
            Fail(job, QStringLiteral("Löschen"));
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
