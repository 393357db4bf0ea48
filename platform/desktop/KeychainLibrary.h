#pragma once
#include <QString>
#include <memory>
#include <qt6keychain/keychain.h>

// The desktop's credential library as the credential store (CredentialStore.h) meets it: the
// answers of QtKeychain's jobs, error kind and text as they come, and what the desktop's
// secret service tells without a prompt. The credential store turns these answers into the
// program's; tests give it the answers the real library gives on a desktop (a locked keyring
// whose unlock prompt is cancelled, no secret service, ...).
class KeychainLibrary {
public:
    enum class Job { Read, Write, Delete };
    struct Reply {
        QKeychain::Error error = QKeychain::NoError;
        QString errorString;
        QString secret; // what a read found
    };

    virtual ~KeychainLibrary() = default;
    // Whether this desktop has a credential store: its service answers on the session bus or
    // can be started there.
    virtual bool available() = 0;
    // One job on the item of `service` and `key`; `secret` is what a write stores.
    virtual Reply run(Job job, const QString &service, const QString &key,
                      const QString &secret) = 0;
    // Whether the secret service holds the item of `service` and `key` in a locked keyring.
    // Asking shows no prompt: the attributes of an item are not secret.
    virtual bool heldLocked(const QString &service, const QString &key) = 0;
};

// The library in use: QtKeychain on the desktop's session bus, or what a test set.
KeychainLibrary &CurrentKeychainLibrary();
// Seam: tests install a library that answers as a recorded desktop does (nullptr restores
// QtKeychain).
void SetKeychainLibrary(std::unique_ptr<KeychainLibrary> library);
