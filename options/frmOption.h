#pragma once
#include "logbook/WindowLists.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class UpDown;

// The options dialog: the defaults for new QSOs, the switches, the paths, the outside
// programs and the backup settings on five tabs, with the master-data buttons beside the
// default boxes and the pickers of files, folders and the field colour.
//
// The dialog reads the settings file anew when it opens, so it shows what another running copy
// of the program stored meanwhile. "&Ok" and "Ü&bernehmen" check the entries and store what
// was changed here (CheckAndSaveSettings); "&Ok" then closes with DialogResult True. Every
// other way of closing gives False. The pickers and the account dialog put their values into
// the settings object at once; a master-data change is stored in the database as soon as the
// field dialog confirms it.
class frmOption : public QDialog {
    Q_OBJECT
public:
    explicit frmOption(QWidget *parent = nullptr);

    void btnOk_Click();
    void btnUebernehmen_Click();
    void btnAbbrechen_Click();
    // Paints the 18 entry fields with the field colour.
    void SetFieldColors();

    // One row of the master-data buttons (own call signs, DOKs, locators, stations, antennas).
    struct MasterDataRow;
    // One default for new QSOs and its box.
    struct DefaultRow;

protected:
    void done(int result) override;

private:
    // Building the window (frmOption.cpp).
    void BuildPageVorgaben(QWidget *page);
    void BuildPageOptionen(QWidget *page);
    void BuildPagePfade(QWidget *page);
    void BuildPageProgramme(QWidget *page);
    void BuildPageDatensicherung(QWidget *page);
    void Form_Load();
    void TabStrip_Click();
    void chkMultiuser_Click();
    void btnAccount_Click();
    bool CheckAndSaveSettings();

    // The pickers (frmOptionPickers.cpp).
    struct FilePicker;
    void ConnectPickers();
    bool SelectFile(const FilePicker &picker);
    bool SelectPathExport();
    bool SelectFeldfarbe();
    void btnFeldfarbe_Click();
    // The sample label shows the field colour.
    void PaintColourSample();

    // The master-data buttons (frmOptionMasterData.cpp).
    void ConnectMasterDataButtons(QWidget *page);
    void AddEntry(const MasterDataRow &row);
    void EditEntry(const MasterDataRow &row);
    void DeleteEntry(const MasterDataRow &row);
    QComboBox *BoxOf(const MasterDataRow &row) const;
    void Refill(const MasterDataRow &row) const;

    // The default boxes' lists, read with the defaults chosen in them.
    void ReadLists();
    // Disables the boxes and buttons of the defaults, which are then left as they are, or
    // gives them back once their lists were read.
    void LockDefaults();
    void UnlockDefaults();

    // The logbook could not be read for want of a sign-on ("murvex -o" on a secured logbook)
    // or while another program holds it: the defaults are left as they are.
    bool m_defaultsLocked = false;
    // For want of a sign-on the lists are not asked for again while the dialog is open.
    bool m_signOnMissing = false;
    // The controls the lock disabled.
    QList<QPointer<QWidget>> m_lockedControls;
    WindowLists m_lists{[this] { ReadLists(); }};
    // The defaults for new QSOs as loaded or last stored by this dialog, one per DefaultRow:
    // a save sets only those whose box the user changed since.
    QVariantList m_defaultsAsLoaded;
    static const std::vector<DefaultRow> &DefaultRows();

    QTabWidget *TabStrip = nullptr;
    QWidget *frameOption[6] = {};
    QPushButton *btnOk = nullptr, *btnAbbrechen = nullptr, *btnUebernehmen = nullptr;

    // "&Vorgaben"
    QComboBox *cbRufzeichen = nullptr, *cbDok = nullptr, *cbLocator = nullptr,
              *cbFrequenz = nullptr, *cbBetriebsart = nullptr, *cbStation = nullptr,
              *cbAntenne = nullptr;
    QLineEdit *txtVorlage = nullptr;
    QCheckBox *chkSaveVorlage = nullptr;

    // "Op&tionen"
    QCheckBox *chkTestDruck = nullptr, *chkStartCopyright = nullptr, *chkUtcOnTop = nullptr,
              *chkSaveZeitraum = nullptr, *chkSelectData = nullptr, *chkGridInLists = nullptr,
              *chkOpenAfterExport = nullptr, *chkQslCounter = nullptr, *chkSwlModus = nullptr;
    QLineEdit *txtJahre = nullptr;
    UpDown *udJahre = nullptr;
    QLabel *lblFeldfarbe = nullptr;
    QPushButton *btnFeldfarbe = nullptr;
    QComboBox *cbSommerWinter = nullptr;

    // "&Pfade"
    QLabel *lblPathDB = nullptr;
    QPushButton *btnPathDB = nullptr;
    QCheckBox *chkMultiuser = nullptr;
    QGroupBox *frameMultiuser = nullptr;
    QLabel *lbllblSystemDB = nullptr, *lblSystemDB = nullptr, *lbllblAccount = nullptr,
           *lblAccount = nullptr;
    QPushButton *btnSystemDB = nullptr, *btnAccount = nullptr;
    QLineEdit *txtPathExport = nullptr;
    QPushButton *btnPathExport = nullptr;

    // "&Externe Programme"
    QLineEdit *txtPathBrowser = nullptr, *txtPathEditor = nullptr, *txtPathCSV = nullptr,
              *txtPathQslRoutes = nullptr, *txtPathQrzDatabase = nullptr;
    QPushButton *btnBrowser = nullptr, *btnEditor = nullptr, *btnCSV = nullptr,
                *btnGetPathQslRoutes = nullptr, *btnGetPathQrzDatabase = nullptr;

    // "&Datensicherung"
    QLineEdit *txtBackupPath = nullptr, *txtCompressRepair = nullptr;
    QCheckBox *chkBackupOnEnd = nullptr, *chkDropQueryDefs = nullptr;
};
