#pragma once
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// Every user setting of the program and the fixed facts about the program itself.
//
// Settings come in four groups that decide when the settings store is touched:
// - options group: held in memory, read by LoadOptionen and written by SaveOptionen;
// - backup group: held in memory, read by LoadBackup and written by SaveBackup;
// - live members: every getter reads the store, every setter writes it at once;
// - constants: never stored.
// Switches are stored as "Yes"/"No" and are on exactly when the stored text is "Yes".
// Every member traps its own failures and shows an error box titled "clsOptionen - Member Get".
class clsOptionen {
public:
    clsOptionen();

    // The statistics window whose objectName keys Zeitraum.
    void setActualForm(QWidget *form);

    // Constants.
    QString AppName() const { return QStringLiteral("Murvex"); }
    QString AppPath() const { return m_appPath; }
    QString AppVersionNummer() const { return QStringLiteral("2.07"); }
    QString AppVersionDate() const { return QStringLiteral("29.02.2000"); }
    QString AppBuildId() const { return m_appBuildId; }

    // Options group, section "Engines\Jet".
    QString MultiUser() const { return m_multiUser; }
    void setMultiUser(const QString &value) { m_multiUser = value; }
    QString SystemDB() const { return m_systemDB; }
    void setSystemDB(const QString &value) { m_systemDB = value; }
    // Account and Password hold scrambled texts and are stored and returned unchanged.
    QString Account() const { return m_account; }
    void setAccount(const QString &value) { m_account = value; }
    // The password lives in the credential store, which is asked only here, the first time
    // the password is wanted after LoadOptionen (the sign-on of the secured set-up): a run
    // that never wants it never waits for the store or its unlock prompt. A store that cannot
    // be read shows its error box once and gives an empty password.
    QString Password();
    void setPassword(const QString &value);

    // Options group, section "Parameter". PathDB is the database file of the next start: the
    // options dialog's picker changes it, SaveOptionen stores it. No database user reads it.
    QString PathDB() const { return m_pathDB; }
    void setPathDB(const QString &value) { m_pathDB = value; }

    // The database file of this run, fixed once by start-up right after its path check.
    // Every user of the database reads this one: the main window, the logbook commands,
    // backup, update, repair and compact, the lookup lists, the field dialog and every
    // window that opens the logbook. LoadOptionen and SaveOptionen never touch it, so a
    // database picked in the options dialog takes effect only at the next start, and the
    // picked path is never stored back with the old one. Until start-up fixes it (a window
    // opened on its own, a tool) it is the settings' path.
    QString RunPathDB() const { return m_runPathDB.isEmpty() ? m_pathDB : m_runPathDB; }
    void setRunPathDB(const QString &value) { m_runPathDB = value; }
    QString PathBrowser() const { return m_pathBrowser; }
    void setPathBrowser(const QString &value) { m_pathBrowser = value; }
    QString PathEditor() const { return m_pathEditor; }
    void setPathEditor(const QString &value) { m_pathEditor = value; }
    QString PathCSV() const { return m_pathCSV; }
    void setPathCSV(const QString &value) { m_pathCSV = value; }
    QString PathExport() const { return m_pathExport; }
    void setPathExport(const QString &value) { m_pathExport = value; }
    QString PathQslRoutes() const { return m_pathQslRoutes; }
    void setPathQslRoutes(const QString &value) { m_pathQslRoutes = value; }
    QString PathQrzDatabase() const { return m_pathQrzDatabase; }
    void setPathQrzDatabase(const QString &value) { m_pathQrzDatabase = value; }
    bool OpenAfterExport() const { return m_openAfterExport; }
    void setOpenAfterExport(bool value) { m_openAfterExport = value; }
    bool TestDruck() const { return m_testDruck; }
    void setTestDruck(bool value) { m_testDruck = value; }
    bool FrequenzlisteModal() const { return m_frequenzlisteModal; }
    void setFrequenzlisteModal(bool value) { m_frequenzlisteModal = value; }
    bool SelectData() const { return m_selectData; }
    void setSelectData(bool value) { m_selectData = value; }
    bool StartCopyright() const { return m_startCopyright; }
    void setStartCopyright(bool value) { m_startCopyright = value; }
    bool UtcOnTop() const { return m_utcOnTop; }
    void setUtcOnTop(bool value) { m_utcOnTop = value; }
    bool SaveZeitraum() const { return m_saveZeitraum; }
    void setSaveZeitraum(bool value) { m_saveZeitraum = value; }
    bool GridInLists() const { return m_gridInLists; }
    void setGridInLists(bool value) { m_gridInLists = value; }
    bool QslCounter() const { return m_qslCounter; }
    void setQslCounter(bool value) { m_qslCounter = value; }
    // A Windows colour value: 0x00BBGGRR, or the high bit plus a system colour index
    // (see platform/widgets/VbColor.h to paint with it).
    qint32 Feldfarbe() const { return m_feldfarbe; }
    void setFeldfarbe(qint32 value) { m_feldfarbe = value; }
    QString SommerWinter() const { return m_sommerWinter; }
    void setSommerWinter(const QString &value) { m_sommerWinter = value; }
    qint32 AnzahlJahre() const { return m_anzahlJahre; }
    void setAnzahlJahre(qint32 value) { m_anzahlJahre = value; }
    bool SaveVorlage() const { return m_saveVorlage; }
    void setSaveVorlage(bool value) { m_saveVorlage = value; }
    QString Vorlage() const { return m_vorlage; }
    void setVorlage(const QString &value) { m_vorlage = value; }
    bool SwlModus() const { return m_swlModus; }
    void setSwlModus(bool value) { m_swlModus = value; }
    bool UseQsoData() const { return m_useQsoData; }
    void setUseQsoData(bool value) { m_useQsoData = value; }

    // Backup group.
    QString BackupPath() const { return m_backupPath; }
    void setBackupPath(const QString &value) { m_backupPath = value; }
    QString CompressRepairPath() const { return m_compressRepairPath; }
    void setCompressRepairPath(const QString &value) { m_compressRepairPath = value; }
    bool BackupOnEnd() const { return m_backupOnEnd; }
    void setBackupOnEnd(bool value) { m_backupOnEnd = value; }
    bool DropQueryDefs() const { return m_dropQueryDefs; }
    void setDropQueryDefs(bool value) { m_dropQueryDefs = value; }

    // Live members: read and written in the store at once.
    QString Zeitraum() const;
    void setZeitraum(const QString &value);
    QString TipOfTheDay() const;
    void setTipOfTheDay(const QString &value);
    QString TipOfTheDayTip() const;
    void setTipOfTheDayTip(const QString &value);
    QString LastVersion() const;
    void setLastVersion(const QString &value);
    QString TipOfTheDayTag() const;
    void setTipOfTheDayTag(const QString &value);
    bool ShowUtc() const;
    void setShowUtc(bool value);
    bool ShowMerkzettel() const;
    void setShowMerkzettel(bool value);

    // Group loads and saves, in the fixed key order. Each key remembers the text the store
    // held for it when it was last loaded or saved; a save writes only the keys whose text
    // differs from that (a value set since, a key missing from the store, a stored text that
    // reads as another value). So a save never writes back an old value over what another
    // running copy of the program stored meanwhile, unless this run changed that key itself.
    // A save is one change: every key it writes is written, or (the failure shown in its
    // error box, and false given) none is.
    // SaveOptionen puts a changed password into the credential store before it writes the
    // settings file, so a store that refuses leaves every setting as it was, and a file that
    // cannot be written gives the store its former password back.
    void LoadOptionen();
    void LoadBackup();
    bool SaveOptionen();
    bool SaveBackup();
    // For a caller whose own settings batch held the last SaveOptionen and SaveBackup and
    // could not be written: the credential store gets back the password that save replaced
    // there, and the keys those saves wrote count as unsaved again, so the next save writes
    // them.
    void UndoSave();

    // Reads the settings file anew and takes what it holds now into both groups (a dialog
    // that shows them calls it when it opens): another running copy's changes are shown and
    // kept. A key this run has set since its last load or save keeps this run's value (a
    // backup path typed in the backup dialog), and the password is left as it is.
    void Refresh();

    // A sign-on confirmed at start in the sign-on dialog is kept at once: the account in the
    // store, the password in the credential store where this desktop has one. So the next
    // start signs on without asking, whether or not the options are saved in this run.
    // A credential store that refuses it (its keyring stays locked: its owner cancelled the
    // unlock prompt), or that refused its reading at this sign-on already, counts as its
    // owner's refusal for this run: it is not asked again for this password, neither here
    // nor by a later save of the options or the sign-on dialog, unless the password is
    // changed. The sign-on goes on; a refused keep is told in one plain note, a refused
    // reading in none (the sign-on dialog has asked for the password).
    void KeepConfirmedSignOn();

    // Where the password lives instead of the settings file: each installation has its own
    // item, named after the installation (InstallationId); the default installation ~/Murvex
    // keeps the item "Murvex" that every installation shared before.
    static QString CredentialService();
    static constexpr const char *kCredentialPasswordKey = "Engines\\Jet\\Password";

private:
    struct Key;
    // A plain text key and an on/off key of the parameters, bound to their member.
    static Key TextKey(const QString &section, const char *key, QString defaultValue,
                       QString &member);
    static Key FlagKey(const char *key, bool defaultOn, bool &member);
    // A copy's file in the home folder named after the installation ("Murvex<suffix>" for the
    // default one).
    static Key HomeFileKey(const char *key, const QString &suffix, QString &member);
    std::vector<Key> OptionKeys();
    std::vector<Key> BackupKeys();
    void LoadKey(const Key &key, const QString &title);
    void LoadKeys(const std::vector<Key> &keys, const QString &title);
    void RefreshKeys(const std::vector<Key> &keys, const QString &title);
    bool SaveKeys(const std::vector<Key> &keys, const QString &title,
                  const std::function<void()> &beforeWrite = {},
                  const std::function<void()> &undo = {});
    void UndoPasswordSave();
    QString ZeitraumKey() const;
    void ReadPassword();
    // Puts a password that was read or set in this run into the credential store when it
    // differs from what is kept there, and gives whether the store was written; a store that
    // refuses throws, and nothing is changed. Without a store nothing can be kept: with
    // `tellNotKept` one notice says that the password will be asked at each start.
    bool KeepPassword(bool tellNotKept);

    QPointer<QWidget> m_actualForm;
    // Per key ("section\key", lower case): the text the store held when the key was last
    // loaded or saved (nullopt: the store had none), and the member's text right after.
    struct Baseline {
        std::optional<QString> stored;
        QString loaded;
    };
    QHash<QString, Baseline> m_baselines;
    // What the keys written by the last save of each group held before, until that save is
    // known to be in the file (see UndoSave).
    QHash<QString, Baseline> m_savedOver;
    // NotRead: the credential store has not been asked since LoadOptionen, and a save leaves
    // the password alone. Unreadable: the store could not be read, so a save must not
    // overwrite the stored password until a new one is set.
    enum class PasswordState { NotRead, Known, Unreadable };
    PasswordState m_passwordState = PasswordState::NotRead;
    // The settings file's own value: empty, or the password of an older settings file, which
    // stays there until the password is next wanted and then moves to the credential store.
    QString m_filePassword;
    // What the credential store holds, as far as this object knows (nullopt: not known);
    // without a store, the password that was last dealt with (not kept, and told so).
    std::optional<QString> m_keptPassword;
    // What the last SaveOptionen replaced in the credential store, until its settings are
    // written (nullopt: the store was not written, or what it held is not known).
    std::optional<QString> m_replacedPassword;
    // The credential store could not be read in this run (it refused, or failed).
    bool m_passwordReadRefused = false;
    // A password the credential store refused to keep at the sign-on (or was not asked to,
    // after refusing its reading): the store is not asked for it again in this run, neither
    // by a save nor by a reading after the options were loaded anew.
    std::optional<QString> m_refusedPassword;
    QString m_appPath;
    QString m_appBuildId;

    QString m_runPathDB;
    QString m_multiUser, m_systemDB, m_account, m_password;
    QString m_pathDB, m_pathBrowser, m_pathEditor, m_pathCSV, m_pathExport, m_pathQslRoutes,
        m_pathQrzDatabase;
    bool m_openAfterExport = false, m_testDruck = false, m_frequenzlisteModal = false,
         m_selectData = false, m_startCopyright = false, m_utcOnTop = false,
         m_saveZeitraum = false, m_gridInLists = false, m_qslCounter = false;
    qint32 m_feldfarbe = 0;
    QString m_sommerWinter;
    qint32 m_anzahlJahre = 0;
    bool m_saveVorlage = false;
    QString m_vorlage;
    bool m_swlModus = false, m_useQsoData = false;

    QString m_backupPath, m_compressRepairPath;
    bool m_backupOnEnd = false, m_dropQueryDefs = false;
};
