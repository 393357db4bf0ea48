#pragma once
#include "platform/desktop/KeychainLibrary.h"

// What QtKeychain (Debian's qtkeychain-qt6) answered on a desktop with GNOME's keyring
// (gnome-keyring-daemon in a D-Bus session of its own, its prompter gcr-prompter under a
// window manager, the unlock prompt's "Cancel" clicked), error kind and text as they came:
// - a read from a locked keyring that holds the item: the unlock prompt; "Cancel", or no
//   prompter at all, gives EntryNotFound, as if nothing were stored. A read of an item the
//   keyring does not hold gives the same at once, locked or not, without a prompt;
// - a write to a locked keyring: the unlock prompt; "Cancel", or no prompter, gives
//   AccessDenied;
// - a removal from a locked keyring: no prompt, NoError, and the item stays;
// - no session bus, or a bus without the secret service: OtherError with D-Bus's text.
// The secret service's own search names the items of a locked keyring without a prompt.
namespace RecordedKeychain {

using Reply = KeychainLibrary::Reply;

inline const Reply kDone{};
inline const Reply kEntryNotFound{QKeychain::EntryNotFound, QStringLiteral("Entry not found"),
                                  {}};
inline const Reply kLockedCollection{
    QKeychain::AccessDenied, QStringLiteral("Cannot create an item in a locked collection"), {}};
inline const Reply kNoSessionBus{QKeychain::OtherError,
                                 QStringLiteral("Cannot autolaunch D-Bus without X11 $DISPLAY"),
                                 {}};
inline const Reply kNoSecretService{
    QKeychain::OtherError,
    QStringLiteral("The name org.freedesktop.secrets was not provided by any .service files"),
    {}};

// A library that gives one answer to every job, with the item held in a locked keyring or
// not.
class OneAnswer : public KeychainLibrary {
public:
    OneAnswer(Reply reply, bool heldLocked) : m_reply(std::move(reply)), m_heldLocked(heldLocked)
    {
    }
    bool available() override { return true; }
    Reply run(Job, const QString &, const QString &, const QString &) override { return m_reply; }
    bool heldLocked(const QString &, const QString &) override { return m_heldLocked; }

private:
    Reply m_reply;
    bool m_heldLocked;
};

} // namespace RecordedKeychain
