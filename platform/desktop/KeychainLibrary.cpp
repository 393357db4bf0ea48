#include "platform/desktop/KeychainLibrary.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QMap>

namespace {

// The services that QtKeychain speaks to on this platform: the desktop's secret service
// (GNOME keyring, KeePassXC and others) and KDE's wallet.
const char *const kStoreServices[] = {"org.freedesktop.secrets", "org.kde.kwalletd5",
                                      "org.kde.kwalletd6"};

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

class QtKeychainLibrary : public KeychainLibrary {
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

    Reply run(Job kind, const QString &service, const QString &key,
              const QString &secret) override
    {
        Reply reply;
        if (kind == Job::Read) {
            QKeychain::ReadPasswordJob job(service);
            job.setKey(key);
            RunJob(job);
            reply = {job.error(), job.errorString(), job.textData()};
        } else if (kind == Job::Write) {
            QKeychain::WritePasswordJob job(service);
            job.setKey(key);
            job.setTextData(secret);
            RunJob(job);
            reply = {job.error(), job.errorString(), QString()};
        } else {
            QKeychain::DeletePasswordJob job(service);
            job.setKey(key);
            RunJob(job);
            reply = {job.error(), job.errorString(), QString()};
        }
        return reply;
    }

    // QtKeychain keeps an item in the secret service under these attributes; the service's
    // search names the matching items of locked keyrings apart, without unlocking them.
    bool heldLocked(const QString &service, const QString &key) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()
            || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return false;
        static const bool registered = [] {
            qDBusRegisterMetaType<QMap<QString, QString>>();
            qDBusRegisterMetaType<QList<QDBusObjectPath>>();
            return true;
        }();
        Q_UNUSED(registered);
        QMap<QString, QString> attributes;
        attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
        attributes.insert(QStringLiteral("server"), service);
        attributes.insert(QStringLiteral("user"), key);
        QDBusMessage search = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
            QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
        search << QVariant::fromValue(attributes);
        const QDBusMessage answer = bus.call(search);
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 2)
            return false;
        return !qdbus_cast<QList<QDBusObjectPath>>(answer.arguments().at(1)).isEmpty();
    }
};

std::unique_ptr<KeychainLibrary> g_library;

} // namespace

KeychainLibrary &CurrentKeychainLibrary()
{
    if (!g_library)
        g_library = std::make_unique<QtKeychainLibrary>();
    return *g_library;
}

void SetKeychainLibrary(std::unique_ptr<KeychainLibrary> library)
{
    g_library = std::move(library);
}
