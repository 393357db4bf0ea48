#pragma once
#include "platform/core/Errors.h"
#include "platform/desktop/CredentialStore.h"
#include "startup/clsOptionen.h"

#include <QHash>

// The credential store of the tests: secrets in memory, with failures on request.
class InMemoryCredentialStore : public CredentialBackend {
public:
    QHash<QString, QString> secrets; // "service|key" -> secret
    bool failReads = false;
    bool failWrites = false;
    // False: a desktop without a credential store. It holds nothing, and a write fails as the
    // desktop's store then does.
    bool present = true;

    static QString Id(const QString &service, const QString &key) { return service + '|' + key; }
    // The item of this installation's password.
    static QString PasswordId()
    {
        return Id(clsOptionen::CredentialService(),
                  QString::fromLatin1(clsOptionen::kCredentialPasswordKey));
    }

    bool available() override { return present; }
    std::optional<QString> read(const QString &service, const QString &key) override
    {
        if (!present)
            return std::nullopt;
        if (failReads)
            throw MurvexError(3029, QStringLiteral("Schlüsselbund gesperrt"));
        const auto it = secrets.constFind(Id(service, key));
        return it == secrets.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void write(const QString &service, const QString &key, const QString &secret) override
    {
        if (!present)
            throw MurvexError(3901, QStringLiteral("Kein Schlüsselbund"));
        if (failWrites)
            throw MurvexError(3029, QStringLiteral("Schlüsselbund gesperrt"));
        secrets.insert(Id(service, key), secret);
    }
    void remove(const QString &service, const QString &key) override
    {
        if (failWrites)
            throw MurvexError(3029, QStringLiteral("Schlüsselbund gesperrt"));
        secrets.remove(Id(service, key));
    }

    // Installs a fresh store and returns it for the test to inspect.
    static InMemoryCredentialStore *Install()
    {
        auto store = std::make_unique<InMemoryCredentialStore>();
        InMemoryCredentialStore *raw = store.get();
        SetCredentialBackend(std::move(store));
        return raw;
    }
};
