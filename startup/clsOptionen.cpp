#include "startup/clsOptionen.h"

#include "platform/core/Errors.h"
#include "platform/desktop/CredentialStore.h"
#include "platform/files/AppPath.h"
#include "platform/files/SettingsLocation.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"

#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <limits>
#include <utility>

namespace {

const QString kJet = QStringLiteral("Engines\\Jet");
const QString kParameter = QStringLiteral("Parameter");
const QString kZeitraumSection = QStringLiteral("Parameter\\Zeitraum");
const QString kAlleDaten = QStringLiteral(" Alle Daten");

// The version record of this release: 2, 0, 70.
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 70;

// The default account "Admin", held scrambled like every stored account.
const QString kDefaultAccountScrambled = QStringLiteral("Firns");

// The system window background colour (system colour 5), the default of Feldfarbe.
constexpr qint32 kWindowBackground = qint32(0x80000005u);

// Writes one key; a store that refuses the write is a failure of the member that wrote.
void Store(const QString &section, const QString &key, const QString &value)
{
    SaveSettingChecked(section, key, value);
}

QString Switch(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }
bool IsOn(const QString &stored) { return stored == QLatin1String("Yes"); }

// A stored 32-bit integer: decimal text, a sign allowed, blanks around it ignored.
qint32 ToLong(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        throw MurvexError(13, QStringLiteral("Typen unverträglich"));
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        throw MurvexError(6, QStringLiteral("Überlauf"));
    return qint32(value);
}

// Runs one member, reporting any failure in its error box.
template <typename T>
T Trapped(const QString &title, T failed, const std::function<T()> &body)
{
    try {
        return body();
    } catch (const std::exception &error) {
        ShowErrorBox(error, title);
    }
    return failed;
}

void TrappedVoid(const QString &title, const std::function<void()> &body)
{
    Trapped<bool>(title, false, [&] { body(); return true; });
}

// The text the store holds for a key, or nullopt when it has none (a missing key reads as
// whichever default is asked for).
std::optional<QString> StoredText(const QString &section, const QString &key)
{
    const QString text = GetSetting(section, key, QStringLiteral("a"));
    if (text == QLatin1String("a")
        && GetSetting(section, key, QStringLiteral("b")) == QLatin1String("b"))
        return std::nullopt;
    return text;
}

// Shows a failure's error box with a sentence on what happens next.
void ShowErrorBoxWithNote(const std::exception &error, const QString &note, const QString &title)
{
    if (const auto *ours = dynamic_cast<const MurvexError *>(&error))
        ShowErrorBox(MurvexError(ours->number(),
                                 ours->description() + QStringLiteral("\r\n\r\n") + note),
                     title);
    else
        ShowErrorBox(error, title);
}

QString KeyId(const QString &section, const QString &key)
{
    return (section + QLatin1Char('\\') + key).toLower();
}

// A settings file that could not be read as a whole was kept aside before it was replaced;
// the user is told once where it is.
void TellKeptSettingsCopies(const QString &appName)
{
    for (const QString &copy : TakeKeptSettingsCopies())
        MsgBox(QStringLiteral("Die Einstellungsdatei von Murvex konnte nicht vollständig gelesen "
                              "werden (sie ist beschädigt oder in einer anderen Zeichenkodierung "
                              "gespeichert). Sie wurde unverändert aufbewahrt unter:\r\n\r\n%1"
                              "\r\n\r\nWas darin nicht gelesen werden konnte, erhält seine "
                              "Vorgabe.")
                   .arg(copy),
               Vb::Exclamation | Vb::OKOnly, appName);
}

} // namespace

// One stored key of a group: where it lives, its default, and how it enters and leaves memory.
struct clsOptionen::Key {
    QString section;
    QString key;
    std::function<QString()> defaultValue;
    std::function<void(const QString &)> load;
    std::function<QString()> save;
    // False for the key that Refresh leaves alone.
    bool refreshed = true;

    QString id() const { return KeyId(section, key); }
};

clsOptionen::Key clsOptionen::TextKey(const QString &section, const char *key,
                                      QString defaultValue, QString &member)
{
    return Key{section, QString::fromLatin1(key), [defaultValue] { return defaultValue; },
               [&member](const QString &v) { member = v; }, [&member] { return member; }};
}

clsOptionen::Key clsOptionen::FlagKey(const char *key, bool defaultOn, bool &member)
{
    return Key{kParameter, QString::fromLatin1(key), [defaultOn] { return Switch(defaultOn); },
               [&member](const QString &v) { member = IsOn(v); },
               [&member] { return Switch(member); }};
}

clsOptionen::clsOptionen()
    : m_appPath(::AppPath()),
      m_appBuildId(QString::number(kVersionMajor) + QString::number(kVersionMinor)
                   + QString::number(kVersionRevision))
{
}

void clsOptionen::setActualForm(QWidget *form)
{
    m_actualForm = form;
}

std::vector<clsOptionen::Key> clsOptionen::OptionKeys()
{
    auto number = [](const char *key, qint32 defaultValue, qint32 &member) {
        return Key{kParameter, QString::fromLatin1(key),
                   [defaultValue] { return QString::number(defaultValue); },
                   [&member](const QString &v) { member = ToLong(v); },
                   [&member] { return QString::number(member); }};
    };
    // The password lives in the credential store, which the load leaves alone (see
    // Password); its settings key stays empty once the password is known. A password still
    // found in an older settings file is taken over when the password is wanted and moved by
    // the next save; until then the file keeps it.
    Key password{kJet, QStringLiteral("Password"), [] { return QString(); },
                 [this](const QString &stored) {
                     m_filePassword = stored;
                     m_password.clear();
                     m_keptPassword.reset();
                     m_passwordState = PasswordState::NotRead;
                 },
                 [this] {
                     return m_passwordState == PasswordState::Known ? QString() : m_filePassword;
                 },
                 false};

    return {
        TextKey(kJet, "MultiUser", "No", m_multiUser),
        TextKey(kJet, "SystemDB", m_appPath + "System.mdw", m_systemDB),
        TextKey(kJet, "Account", kDefaultAccountScrambled, m_account),
        password,
        TextKey(kParameter, "PathDB", m_appPath + "Murvex.mdb", m_pathDB),
        TextKey(kParameter, "PathBrowser", QString(), m_pathBrowser),
        TextKey(kParameter, "PathEditor", QString(), m_pathEditor),
        TextKey(kParameter, "PathCSV", QString(), m_pathCSV),
        TextKey(kParameter, "PathExport", QString(), m_pathExport),
        TextKey(kParameter, "PathQslRoutes", QString(), m_pathQslRoutes),
        TextKey(kParameter, "PathQrzDatabase", QString(), m_pathQrzDatabase),
        FlagKey("OpenAfterExport", false, m_openAfterExport),
        FlagKey("TestDruck", true, m_testDruck),
        FlagKey("FrequenzlisteModal", true, m_frequenzlisteModal),
        FlagKey("SelectData", true, m_selectData),
        FlagKey("StartCopyright", true, m_startCopyright),
        FlagKey("UtcOnTop", false, m_utcOnTop),
        FlagKey("SaveZeitraum", false, m_saveZeitraum),
        FlagKey("GridInLists", false, m_gridInLists),
        FlagKey("QslCounter", false, m_qslCounter),
        number("Feldfarbe", kWindowBackground, m_feldfarbe),
        TextKey(kParameter, "SommerWinter", "Sommerzeit", m_sommerWinter),
        number("AnzahlJahre", 5, m_anzahlJahre),
        FlagKey("SaveVorlage", false, m_saveVorlage),
        TextKey(kParameter, "Vorlage", QString(), m_vorlage),
        FlagKey("SwlModus", true, m_swlModus),
        FlagKey("UseQsoData", false, m_useQsoData),
    };
}

clsOptionen::Key clsOptionen::HomeFileKey(const char *key, const QString &suffix, QString &member)
{
    // The copies go to the user's home folder unless the user names another place: the
    // default installation's to "Murvex<suffix>", every other one's to a file named after the
    // installation, so a copy made by one installation never replaces another one's.
    const QString home = QDir::homePath() + '/';
    const QString installation = InstallationId();
    const QString sharedFile = home + QStringLiteral("Murvex") + suffix;
    const QString ownFile = home + (installation.isEmpty() ? QStringLiteral("Murvex") : installation) + suffix;
    Key file = TextKey(kParameter, key, ownFile, member);
    // "Murvex<suffix>" was once every installation's default, and each Ok of the options wrote
    // the default into the settings file: found there, it is that old default, no choice of
    // the user, and stands for this installation's own file.
    file.load = [&member, sharedFile, ownFile](const QString &stored) {
        member = stored == sharedFile ? ownFile : stored;
    };
    return file;
}

std::vector<clsOptionen::Key> clsOptionen::BackupKeys()
{
    return {
        HomeFileKey("BackupPath", QStringLiteral(".mdb"), m_backupPath),
        HomeFileKey("CompressRepairPath", QStringLiteral("-Sicherung vor Komprimieren.mdb"),
                    m_compressRepairPath),
        FlagKey("BackupOnEnd", true, m_backupOnEnd),
        FlagKey("DropQueryDefs", true, m_dropQueryDefs),
    };
}

// A key that fails to load is reported and takes its default; loading goes on with the next
// key, so no later key is left empty and written back empty by the next save.
void clsOptionen::LoadKey(const Key &key, const QString &title)
{
    const std::optional<QString> stored = StoredText(key.section, key.key);
    try {
        key.load(stored.value_or(key.defaultValue()));
    } catch (const MurvexError &error) {
        ShowErrorBox(error, title);
        TrappedVoid(title, [&] { key.load(key.defaultValue()); });
    }
    m_baselines.insert(key.id(), Baseline{stored, key.save()});
}

void clsOptionen::LoadKeys(const std::vector<Key> &keys, const QString &title)
{
    for (const Key &key : keys)
        LoadKey(key, title);
    TellKeptSettingsCopies(AppName());
}

void clsOptionen::RefreshKeys(const std::vector<Key> &keys, const QString &title)
{
    for (const Key &key : keys) {
        const auto baseline = m_baselines.constFind(key.id());
        const bool setHere = baseline != m_baselines.constEnd() && key.save() != baseline->loaded;
        if (key.refreshed && !setHere)
            LoadKey(key, title);
    }
}

// The keys of a group whose text differs from what the store held at their last load or
// save reach the file in one write; a key that fails stops the save, and then nothing of it
// is written. `beforeWrite` runs once every key is in place: when it fails, nothing is
// written either, and when the file then cannot be written, `undo` takes back what it did.
bool clsOptionen::SaveKeys(const std::vector<Key> &keys, const QString &title,
                           const std::function<void()> &beforeWrite,
                           const std::function<void()> &undo)
{
    for (const Key &key : keys)
        m_savedOver.remove(key.id());
    QHash<QString, Baseline> before;
    QHash<QString, QString> texts;
    const bool written = Trapped<bool>(title, false, [&] {
        SettingsBatch batch;
        for (const Key &key : keys) {
            const QString text = key.save();
            const auto baseline = m_baselines.constFind(key.id());
            if (baseline != m_baselines.constEnd() && baseline->stored == text)
                continue;
            Store(key.section, key.key, text);
            before.insert(key.id(), baseline != m_baselines.constEnd() ? *baseline : Baseline{});
            texts.insert(key.id(), text);
        }
        if (beforeWrite)
            beforeWrite();
        try {
            batch.Commit();
        } catch (...) {
            if (undo)
                undo();
            throw;
        }
        return true;
    });
    if (written) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            m_baselines.insert(it.key(), Baseline{it.value(), it.value()});
        m_savedOver.insert(before);
    }
    TellKeptSettingsCopies(AppName());
    return written;
}

void clsOptionen::Refresh()
{
    ReloadSettings();
    RefreshKeys(OptionKeys(), QStringLiteral("clsOptionen - LoadOptionen"));
    RefreshKeys(BackupKeys(), QStringLiteral("clsOptionen - LoadBackup"));
    TellKeptSettingsCopies(AppName());
}

void clsOptionen::LoadOptionen() { LoadKeys(OptionKeys(), "clsOptionen - LoadOptionen"); }
void clsOptionen::LoadBackup() { LoadKeys(BackupKeys(), "clsOptionen - LoadBackup"); }

bool clsOptionen::SaveOptionen()
{
    m_replacedPassword.reset();
    const auto keepPassword = [this] {
        const std::optional<QString> before = m_keptPassword;
        try {
            if (KeepPassword(true))
                m_replacedPassword = before;
        } catch (const MurvexError &error) {
            throw error.withDescription(error.description()
                                        + QStringLiteral("\r\n\r\nDie Einstellungen wurden "
                                                         "nicht gespeichert."));
        }
    };
    const bool written = SaveKeys(OptionKeys(), QStringLiteral("clsOptionen - SaveOptionen"),
                                  keepPassword, [this] { UndoPasswordSave(); });
    if (written && m_passwordState == PasswordState::Known)
        m_filePassword.clear();
    return written;
}

void clsOptionen::UndoSave()
{
    for (auto it = m_savedOver.cbegin(); it != m_savedOver.cend(); ++it)
        m_baselines.insert(it.key(), it.value());
    m_savedOver.clear();
    UndoPasswordSave();
}

void clsOptionen::UndoPasswordSave()
{
    if (!m_replacedPassword)
        return;
    const QString before = *std::exchange(m_replacedPassword, std::nullopt);
    TrappedVoid(QStringLiteral("clsOptionen - SaveOptionen"), [&] {
        WriteCredential(CredentialService(), kCredentialPasswordKey, before);
        m_keptPassword = before;
    });
}

QString clsOptionen::CredentialService()
{
    const QString installation = InstallationId();
    return installation.isEmpty() ? QStringLiteral("Murvex") : installation;
}

void clsOptionen::ReadPassword()
{
    // The store refused at this run's sign-on: it is not asked again in this run, and the
    // password confirmed there is the one known. Nothing is known of what the store holds.
    if (m_refusedPassword) {
        m_password = *m_refusedPassword;
        m_keptPassword.reset();
        m_passwordState = PasswordState::Unreadable;
        return;
    }
    m_passwordReadRefused = false;
    try {
        const std::optional<QString> secret =
            CredentialStoreAvailable()
            ? ReadCredential(CredentialService(), kCredentialPasswordKey)
            : std::nullopt;
        m_keptPassword = secret.value_or(QString());
        m_password = secret ? *secret : m_filePassword;
        m_passwordState = PasswordState::Known;
    } catch (const std::exception &error) {
        // Whoever wants the password goes on to the sign-on dialog, which asks for it. Its
        // owner who has just cancelled the keyring's unlock prompt needs no box about it.
        if (!dynamic_cast<const CredentialRefused *>(&error))
            ShowErrorBoxWithNote(
                error, QStringLiteral("Das Kennwort wird im Dialog \"Anmelde-Daten\" abgefragt."),
                QStringLiteral("clsOptionen - Password Get"));
        m_passwordReadRefused = true;
        m_keptPassword = QString();
        m_password.clear();
        m_passwordState = PasswordState::Unreadable;
    }
}

QString clsOptionen::Password()
{
    if (m_passwordState == PasswordState::NotRead)
        ReadPassword();
    return m_password;
}

void clsOptionen::setPassword(const QString &value)
{
    // A password other than the one refused at the sign-on is offered to the store again.
    if (value != m_refusedPassword)
        m_refusedPassword.reset();
    m_password = value;
    m_passwordState = PasswordState::Known;
}

bool clsOptionen::KeepPassword(bool tellNotKept)
{
    if (m_passwordState != PasswordState::Known || m_password == m_keptPassword
        || m_password == m_refusedPassword)
        return false;
    if (!CredentialStoreAvailable()) {
        if (tellNotKept && !m_password.isEmpty())
            MsgBox(QStringLiteral("Auf diesem Arbeitsplatz steht kein Schlüsselbund des Systems "
                                  "zur Verfügung. Das Kennwort wird deshalb nicht gespeichert; "
                                  "Murvex fragt es bei jedem Start ab."),
                   Vb::Information | Vb::OKOnly, AppName());
        m_keptPassword = m_password;
        return false;
    }
    WriteCredential(CredentialService(), kCredentialPasswordKey, m_password);
    m_keptPassword = m_password;
    return true;
}

void clsOptionen::KeepConfirmedSignOn()
{
    const QString title = QStringLiteral("clsOptionen - KeepConfirmedSignOn");
    TrappedVoid(title, [&] {
        Store(kJet, QStringLiteral("Account"), m_account);
        m_baselines.insert(KeyId(kJet, QStringLiteral("Account")), Baseline{m_account, m_account});
    });
    // The store refused (its owner cancelled its unlock prompt) or failed the reading at
    // this sign-on: it is not asked again.
    if (m_passwordReadRefused) {
        m_refusedPassword = m_password;
        return;
    }
    try {
        KeepPassword(false);
    } catch (const CredentialRefused &) {
        m_refusedPassword = m_password;
        MsgBox(QStringLiteral("Der Schlüsselbund des Systems ist gesperrt. Das Kennwort wurde "
                              "deshalb nicht darin gespeichert; die Anmeldung wird fortgesetzt."),
               Vb::Information | Vb::OKOnly, AppName());
    } catch (const std::exception &error) {
        m_refusedPassword = m_password;
        ShowErrorBoxWithNote(error,
                             QStringLiteral("Das Kennwort wurde nicht im Schlüsselbund "
                                            "gespeichert. Die Anmeldung wird fortgesetzt."),
                             title);
    }
}

bool clsOptionen::SaveBackup() { return SaveKeys(BackupKeys(), "clsOptionen - SaveBackup"); }

QString clsOptionen::ZeitraumKey() const
{
    if (!m_actualForm)
        throw MurvexError(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return m_actualForm->objectName();
}

QString clsOptionen::Zeitraum() const
{
    if (!m_saveZeitraum)
        return kAlleDaten;
    const QString title = QStringLiteral("clsOptionen - Zeitraum Get");
    return Trapped<QString>(title, QString(), [&] {
        return GetSetting(kZeitraumSection, ZeitraumKey(), kAlleDaten);
    });
}

void clsOptionen::setZeitraum(const QString &value)
{
    if (!m_saveZeitraum)
        return;
    const QString title = QStringLiteral("clsOptionen - Zeitraum Let");
    TrappedVoid(title, [&] { Store(kZeitraumSection, ZeitraumKey(), value); });
}

QString clsOptionen::TipOfTheDay() const
{
    return GetSetting(kParameter, QStringLiteral("TipOfTheDay"), QStringLiteral("Yes"));
}

void clsOptionen::setTipOfTheDay(const QString &value)
{
    TrappedVoid(QStringLiteral("clsOptionen - TipOfTheDay Let"),
                [&] { Store(kParameter, QStringLiteral("TipOfTheDay"), value); });
}

QString clsOptionen::TipOfTheDayTip() const
{
    return Trapped<QString>(QStringLiteral("clsOptionen - TipOfTheDayTip Get"), QString(), [] {
        return QString::number(
            ToLong(GetSetting(kParameter, QStringLiteral("TipOfTheDay-Tip"), QStringLiteral("0"))));
    });
}

void clsOptionen::setTipOfTheDayTip(const QString &value)
{
    TrappedVoid(QStringLiteral("clsOptionen - TipOfTheDayTip Let"), [&] {
        Store(kParameter, QStringLiteral("TipOfTheDay-Tip"), QString::number(ToLong(value)));
    });
}

QString clsOptionen::LastVersion() const
{
    return Trapped<QString>(QStringLiteral("clsOptionen - LastVersion Get"), QString(), [this] {
        const QString stored = GetSetting(kParameter, QStringLiteral("LastVersion"), QString());
        if (!stored.isEmpty())
            return stored;
        // No version recorded: a store that already knows "StartCopyright" belongs to an
        // older release (2.03 did not record its version); a fresh store is current.
        const QString derived =
            GetSetting(kParameter, QStringLiteral("StartCopyright"), QString()).isEmpty()
            ? AppVersionNummer() : QStringLiteral("2.03");
        // The version found is the answer also where the file cannot take it now: the store
        // keeps it for the run, and the failure is told here.
        TrappedVoid(QStringLiteral("clsOptionen - LastVersion Get"),
                    [&] { Store(kParameter, QStringLiteral("LastVersion"), derived); });
        return derived;
    });
}

void clsOptionen::setLastVersion(const QString &value)
{
    TrappedVoid(QStringLiteral("clsOptionen - LastVersion Let"),
                [&] { Store(kParameter, QStringLiteral("LastVersion"), value); });
}

QString clsOptionen::TipOfTheDayTag() const
{
    return GetSetting(kParameter, QStringLiteral("TipOfTheDay-Tag"), QString());
}

void clsOptionen::setTipOfTheDayTag(const QString &value)
{
    TrappedVoid(QStringLiteral("clsOptionen - TipOfTheDayTag Let"),
                [&] { Store(kParameter, QStringLiteral("TipOfTheDay-Tag"), value); });
}

bool clsOptionen::ShowUtc() const
{
    return IsOn(GetSetting(kParameter, QStringLiteral("ShowUtc"), Switch(false)));
}

void clsOptionen::setShowUtc(bool value)
{
    TrappedVoid(QStringLiteral("clsOptionen - ShowUtc Let"),
                [&] { Store(kParameter, QStringLiteral("ShowUtc"), Switch(value)); });
}

bool clsOptionen::ShowMerkzettel() const
{
    return IsOn(GetSetting(kParameter, QStringLiteral("Merkzettel"), Switch(false)));
}

void clsOptionen::setShowMerkzettel(bool value)
{
    TrappedVoid(QStringLiteral("clsOptionen - ShowMerkzettel Let"),
                [&] { Store(kParameter, QStringLiteral("Merkzettel"), Switch(value)); });
}
