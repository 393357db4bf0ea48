#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QVariantList>

#include <functional>

#include <memory>

class ListView;
class MainMenu;
class KeyStates;
class LeaveRules;
class clsLogbuch;
class DokPlaceLookup;
class clsQsoListen;
class clsAfuOrganisationen;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

// The program's main window: one QSO at a time is entered, checked, saved, duplicated and
// opened here, beside the list of earlier QSOs with the calling station and the organisation
// points of the QSO shown. It owns the QSO record, the list query of earlier QSOs and the
// organisation object, runs the UTC clock and lends its progress bar to other windows.
//
// Closing the window ends the program, after the backup or repair dialog when one is due;
// a maintenance dialog reached from the menu creates the window anew afterwards.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The loaded main window, or nullptr while none exists (asking never creates one).
    static frmMain *Instance();

    // What the window does when it becomes the active window: the tip of the day, once a
    // day. The start calls it once itself, right after showing the window, so that the tip
    // and the day it marks belong to the start's one step.
    void FormActivate();
    // Registers the main window and the windows beside it with the window factory.
    static void RegisterWindows();

    // The progress bar that long operations of other windows show their progress on.
    QProgressBar *ProgressBar() const { return m_progressBar; }
    // Shows the number of QSL labels still to print in the status bar.
    void ShowQslLabelCount();
    // Paints the entry fields and both lists with the field colour setting.
    void SetFieldColors();
    // Opens the QSO numbered SelectedQsoNr in the window.
    void OpenSelectedQso();
    // Saves a changed QSO before it would be replaced; False tells the caller to stop.
    bool SaveChangesIfAny(bool ask);
    // Tests that the QSO in the fields may be saved; names what is missing otherwise.
    bool CheckQsoComplete();
    // A menu item or tool-bar button by its name (mnu_... / btn...).
    QAction *MenuItem(const QString &name) const;
    // The notes window and the UTC window report that the user closed them.
    void MerkzettelClosed();
    void UtcClosed();

    // One tick of the UTC clock (the timer runs it every second).
    void UtcTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Keeps the shared progress bar within the information panel of the status bar.
    void FitProgressBar();

private:
    // Layout (frmMain.cpp).
    void buildForm();
    QLabel *addLabel(int left, int top, int width, const QString &caption);
    QComboBox *addCombo(const QString &name, int left, int top, int width,
                        const QString &toolTip);
    QLineEdit *addText(const QString &name, int left, int top, int width,
                       const QString &toolTip, bool centred = false);
    void buildStatusBar();
    void connectCommands();

    // Life cycle (frmMain.cpp).
    void FormLoad();
    bool QueryUnload();
    void FormUnload();
    void FormResize();
    // The lookup lists filled from the logbook; the boxes they fill.
    void LoadLookupLists();
    QList<QComboBox *> LookupBoxes() const;
    // The lookup lists, the text sizes and the status text as the window last had them, for
    // a logbook that another program holds; one message where none were kept.
    void ShowKeptLists();

    // QSO editing (frmMainQso.cpp).
    void ShowQsoInForm();
    // Fills the five own-data boxes anew from the database, each keeping the entry it showed;
    // an entry that is gone leaves its box without selection. The QSO is not touched.
    void RefillOwnDataBoxes();
    void GatherQsoFromForm();
    // Takes the new QSO as its fields show it now as the QSO the user has not yet changed.
    void TakeShownNewQsoAsUntouched();
    void ClearQsoLists();
    void SetSaveCommandsEnabled(bool enabled);
    void btnNewQso_Click();
    void btnSaveQso_Click();
    void btnDuplicateQso_Click();
    void btnSearchQso_Click();
    void btnVorlage_Click();
    void btnAddOrganisation_Click();

    // Field entry and checks (frmMainFields.cpp).
    void watchFields();
    void FieldGotFocus(QLineEdit *field);
    bool FieldLostFocus(QLineEdit *field);
    void txtCallRuft_LostFocus();
    void CallSignForm(QLineEdit *field);
    void txtDok_LostFocus();
    // Bounds the text fields by m_textSizes.
    void LimitFieldLengths();
    void cbQslAb_Click();
    void cbQslAn_Click();

    // The two lists (frmMainLists.cpp). Both sort by a click on a heading themselves.
    void connectLists();
    void lvwQso_ItemClick(int row);
    void lvwQso_DblClick();
    void LoadCallQsoList();

    // UTC window command (frmMain.cpp).
    // The argument tells whether the window is open (the item carries its check mark).
    void mnu_ShowUtc_Click(bool isOpen);
    void mnu_Merkzettel_Click(bool isOpen);
    void CloseNotesWindow();
    void ShowUtcWindow();
    void UnloadUtcWindow();
    // The check mark, the tool-bar button's tip and the setting that tell whether the UTC
    // window (the notes window) is open.
    void SetUtcSwitch(bool on);
    void SetMerkzettelSwitch(bool on);
    void mnu_Maintenance_Click(const QString &mode);
    void UpdateKeyPanels();

    // Menu and tool-bar commands (frmMainMenu.cpp).
    void connectMenuCommands();
    void RunMenuCommand(const QString &name);
    void Toolbar_ButtonClick(const QString &key);
    void Toolbar_ButtonMenuClick(const QString &key);
    void Toolbar_Change();
    QString ToolBarPlace() const;
    void FitToolBarBand();
    void ShowWindowAndCountLabels(const QString &window);
    void ListPick(const QString &mode);
    void mnu_GSQA_Click();
    void mnu_Option_Click();
    void mnu_DeleteQso_Click();
    void ShowNewQsoAfterDelete();
    void mnu_Beispieldaten_Click();
    void ShowTextFile(const QString &fileName);
    void mnu_WWW_Click();
    void mnu_Kontakt_Click();
    void mnu_TipOfTheDay_Click();

    // Owned objects.
    std::unique_ptr<clsLogbuch> CurrentQso;
    std::unique_ptr<clsQsoListen> CallQsoList;
    std::unique_ptr<clsAfuOrganisationen> QsoOrganisationList;
    std::unique_ptr<DokPlaceLookup> m_dokPlaces;
    std::unique_ptr<MainMenu> m_menu;
    std::unique_ptr<KeyStates> m_keyStates;

    // Values the window keeps.
    QString CallAtFocus;
    qint32 PickedQsoNr = 0;
    // Boxes that show no selection because the stored QSO's value is not among their
    // entries; until the user picks an entry, the stored value stays as it was loaded.
    QHash<QComboBox *, bool> m_keepsLoadedValue;
    // The gathered values of the new QSO as the window showed it, before the user changed
    // anything; empty while the QSO shown is no such new QSO.
    QVariantList m_untouchedNewQso;
    LeaveRules *m_rules = nullptr;
    bool m_loaded = false;
    // The declared sizes of the logbook's text fields, by field name in lower case.
    QHash<QString, int> m_textSizes;
    // The lookup lists and text sizes came from the logbook (read, or kept from a window that
    // read them): only then are they kept for the next window.
    bool m_listsShown = false;
    // The command of every menu item by the item's name (the tool bar runs the same ones).
    QHash<QString, std::function<void()>> m_commands;
    // The tool bar's place as last stored (area, floating, orientation).
    QString m_toolBarPlace;

    // Controls.
    QWidget *m_client = nullptr;
    QToolBar *m_toolBar = nullptr;
    QComboBox *cbRufzeichen = nullptr, *cbDok = nullptr, *cbLocator = nullptr,
              *cbStation = nullptr, *cbAntenne = nullptr, *cbFrequenz = nullptr,
              *cbBetriebsart = nullptr, *cbQslAb = nullptr, *cbQslAn = nullptr;
    QLineEdit *txtCallRuft = nullptr, *txtQslVia = nullptr, *txtCallVerkehrtMit = nullptr,
              *txtRapport = nullptr, *txtDatum = nullptr, *txtZeit = nullptr,
              *txtDatumQslAb = nullptr, *txtDatumQslAn = nullptr, *txtCallRuftOp = nullptr,
              *txtCallRuftQth = nullptr, *txtBemerkung1 = nullptr, *txtBemerkung2 = nullptr,
              *txtDok = nullptr, *txtLocator = nullptr, *txtCqZone = nullptr,
              *txtItuZone = nullptr;
    QLabel *lblDok = nullptr;
    QPushButton *btnVorlage = nullptr, *btnAddOrganisation = nullptr;
    QToolButton *btnNewQso = nullptr, *btnSaveQso = nullptr, *btnDuplicateQso = nullptr,
                *btnSearchQso = nullptr;
    ListView *lvwAfuOrganisationen = nullptr, *lvwQso = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *pnlInfo = nullptr, *pnlUtcDate = nullptr, *pnlUtcTime = nullptr,
           *pnlInsert = nullptr, *pnlCaps = nullptr, *pnlNum = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QTimer *tmrUtc = nullptr;
    QPointer<QWidget> m_utcWindow;
    QPointer<QWidget> m_notesWindow;
    // The tip of the day shown at activation, while it is open.
    QPointer<QWidget> m_tipWindow;
};
