#pragma once
#include "platform/core/Errors.h"

#include <QString>
#include <memory>
#include <optional>

// Secrets (the stored database password) live in the desktop's credential store (the secret
// service of the desktop, for example its keyring), never in the settings file. Failures
// throw MurvexError 3901 ("Der Schlüsselbund des Systems meldet ...", with a German cause);
// a store that does not exist on this desktop holds nothing and takes nothing.

// The store's refusal: its keyring stays locked (its owner cancelled the unlock prompt, or no
// prompt could be shown) or it denies the program access. A read that meets a locked keyring
// holding the item is refused too, although the library itself answers as if nothing were
// stored; so is a removal that leaves the item in a locked keyring.
class CredentialRefused : public MurvexError {
public:
    using MurvexError::MurvexError;
};

class CredentialBackend {
public:
    virtual ~CredentialBackend() = default;
    // Whether this desktop has a credential store: its service answers on the session bus.
    virtual bool available() = 0;
    // nullopt: nothing stored under the key.
    virtual std::optional<QString> read(const QString &service, const QString &key) = 0;
    virtual void write(const QString &service, const QString &key, const QString &secret) = 0;
    virtual void remove(const QString &service, const QString &key) = 0;
};

// Asked before a secret is read or written: without a store there is nothing to read, and a
// secret cannot be kept.
bool CredentialStoreAvailable();
std::optional<QString> ReadCredential(const QString &service, const QString &key);
// Stores the secret; an empty secret removes the entry.
void WriteCredential(const QString &service, const QString &key, const QString &secret);
void DeleteCredential(const QString &service, const QString &key);

// Seam: tests install an in-memory store (nullptr restores the desktop's store, which speaks
// to the credential library of KeychainLibrary.h).
void SetCredentialBackend(std::unique_ptr<CredentialBackend> backend);
