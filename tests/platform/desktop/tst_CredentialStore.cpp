#include "InMemoryCredentialStore.h"
#include "RecordedKeychain.h"
#include "TestRunner.h"

#include "platform/desktop/CredentialStore.h"
#include "platform/desktop/KeychainLibrary.h"

#include <QTest>

Q_DECLARE_METATYPE(KeychainLibrary::Reply)

// The desktop's credential store over the answers QtKeychain gave on a desktop with GNOME's
// keyring: what the program is told for each of them.
class tst_CredentialStore : public QObject {
    Q_OBJECT

    // What the program meets: the secret read, "nothing stored", "done", or the failure
    // ("refused" or "failed") with its box text.
    static QString Outcome(const QString &job)
    {
        try {
            if (job == QLatin1String("read")) {
                const std::optional<QString> secret = ReadCredential("Murvex", "k");
                return secret ? "secret " + *secret : QString("nothing stored");
            }
            WriteCredential("Murvex", "k", job == QLatin1String("write") ? "geheim" : "");
            return QStringLiteral("done");
        } catch (const CredentialRefused &error) {
            return QString("refused: %1, %2").arg(error.number()).arg(error.description());
        } catch (const MurvexError &error) {
            return QString("failed: %1, %2").arg(error.number()).arg(error.description());
        }
    }

private slots:
    void cleanup()
    {
        SetKeychainLibrary(nullptr);
        InMemoryCredentialStore::Install();
    }

    void answersOfTheDesktopsStore_data()
    {
        using namespace RecordedKeychain;
        QTest::addColumn<QString>("job");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<bool>("heldLocked");
        QTest::addColumn<QString>("outcome");
        const QString locked = "refused: 3901, Der Schlüsselbund des Systems meldet beim %1 "
                               "einen Fehler: Der Zugriff wurde verweigert (der Schlüsselbund "
                               "ist gesperrt).";
        const QString notDone = "failed: 3901, Der Schlüsselbund des Systems meldet beim %1 "
                                "einen Fehler: Der Schlüsselbund hat den Auftrag nicht "
                                "ausgeführt.";
        QTest::newRow("read") << "read" << Reply{QKeychain::NoError, {}, "geheim"} << false
                              << "secret geheim";
        QTest::newRow("read, nothing stored") << "read" << kEntryNotFound << false
                                              << "nothing stored";
        QTest::newRow("read, unlock cancelled") << "read" << kEntryNotFound << true
                                                << locked.arg("Lesen");
        QTest::newRow("read, no session bus") << "read" << kNoSessionBus << false
                                              << "nothing stored";
        QTest::newRow("read, no secret service") << "read" << kNoSecretService << false
                                                 << "nothing stored";
        QTest::newRow("write") << "write" << kDone << false << "done";
        QTest::newRow("write, unlock cancelled") << "write" << kLockedCollection << true
                                                 << locked.arg("Speichern");
        QTest::newRow("write, no session bus") << "write" << kNoSessionBus << false
                                               << notDone.arg("Speichern");
        QTest::newRow("remove") << "remove" << kDone << false << "done";
        QTest::newRow("remove, nothing stored") << "remove" << kEntryNotFound << false << "done";
        // The library reports the removal done while the locked keyring keeps the item.
        QTest::newRow("remove, keyring locked") << "remove" << kDone << true
                                                << locked.arg("Löschen");
        QTest::newRow("remove, no secret service") << "remove" << kNoSecretService << false
                                                   << notDone.arg("Löschen");
    }
    void answersOfTheDesktopsStore()
    {
        QFETCH(QString, job);
        QFETCH(KeychainLibrary::Reply, reply);
        QFETCH(bool, heldLocked);
        QFETCH(QString, outcome);
        SetCredentialBackend(nullptr);
        SetKeychainLibrary(std::make_unique<RecordedKeychain::OneAnswer>(reply, heldLocked));
        QCOMPARE(Outcome(job), outcome);
    }
};
MURVEX_TEST(tst_CredentialStore)
#include "tst_CredentialStore.moc"
