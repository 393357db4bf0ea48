#pragma once
#include "logbook/clsQslAbAn.h"
#include "logbooklist/OutputFields.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <memory>

class LeaveRules;
class ListView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
struct CriterionLine;
struct SelectionCriteria;
struct SelectionRange;

// The logbook list "Logbuch - Listenansicht": the QSOs of the logbook that match the selection
// criteria of two tabs, in the columns chosen on the third, listed on the fourth. It only reads
// the logbook. It also serves the main window as a picker: a clicked QSO and "An&zeigen" close
// it with DialogResult True and the QSO's number in SelectedQsoNr.
//
// DialogMode picks the start: "StandardAnsicht" opens on the criteria, "QsoSpäterBearbeiten"
// and "QslNochZuErstellen" list the QSOs whose sent status is "S" or "N" at once.
class frmLogbuch : public QDialog {
    Q_OBJECT
public:
    explicit frmLogbuch(QWidget *parent = nullptr);
    ~frmLogbuch() override;

    // The query of the present criteria, or "EXIT" when nothing is to run (the question was
    // answered No, or a date or time is no valid one; its box was shown).
    QString MakeMySQL();
    // Copies the ticks of the field list into the 19 output-field flags.
    void CheckListBox();
    const OutputFieldFlags &OutputFields() const { return m_outputFields; }

    // Resets every criterion, every report option and the field list to the defaults.
    void ClearProfil();

    void reject() override;

private:
    // One of the four ranges: its options, its "bis" box and its two fields.
    struct Range {
        QRadioButton *all = nullptr;
        QRadioButton *only = nullptr;
        QCheckBox *bis = nullptr;
        QLineEdit *from = nullptr;
        QLineEdit *to = nullptr;
    };

    // Layout (frmLogbuch.cpp).
    void buildForm();
    void buildCriteriaPage1(QWidget *page);
    void buildCriteriaPage2(QWidget *page);
    void buildOutputPage(QWidget *page);
    QToolButton *addClearButton(QWidget *page, const QString &name, int left, int top,
                                const QString &toolTip, QWidget *field);
    Range addRange(QWidget *frame, const QString &prefix, int top, bool time);
    void connectHandlers();

    // Life cycle and buttons (frmLogbuch.cpp).
    void Form_Load();
    void SetFieldColors();
    void TabStrip_Click(int index);
    void btnQuery_Click();
    void btnShow_Click();

    // Criteria entry and the query (frmLogbuchCriteria.cpp).
    void watchFields();
    void RangeChanged(const Range &range);
    void SelectOption(QRadioButton *option);
    void TrimFilterFields();
    static int ListIndex(const QComboBox *box);
    SelectionRange RangeOf(const Range &range) const;
    SelectionCriteria Criteria() const;

    // The report (frmLogbuchReport.cpp).
    void btnPreview_Click();
    void btnPrint_Click();
    void btnExport_Click();
    // Writes the selection as a report of output type "1" .. "5" (files to `file`); True when
    // it was written to its end.
    bool OutputQsoList(const QString &type, const QString &file = QString());
    QList<CriterionLine> CriteriaLinesOf() const;

    // Selection profiles (frmLogbuchProfile.cpp).
    struct ProfileField {
        QString key;
        std::function<QString()> value;
        std::function<void(const QString &)> apply;
    };
    QList<ProfileField> ProfileFields();
    QString ProfileFile(const QString &name) const;
    bool TakeProfileName(const QString &chosenPath, const QString &procedure);
    bool OpenProfil();
    bool SaveProfil();
    void ReadProfil();
    void WriteProfil();
    void LoadComboBoxProfil();
    void btnProfilLoad_Click();
    void btnProfilSave_Click();
    void btnProfilClear_Click();
    void cbProfil_Click(int index);

    // Output fields and the result list (frmLogbuchList.cpp).
    void LoadOutputFields();
    bool AnyOutputFieldTicked() const;
    void ShowQsoList();
    void LV_ItemClick(int row);
    void LV_DblClick();

    // The window's own QSL vocabulary.
    clsQslAbAn &ListQslCodes() const;

    mutable std::unique_ptr<clsQslAbAn> m_listQslCodes;
    // The current profile's name (file name without folder and extension) and the file in the
    // program folder that it reads and writes.
    QString ProfilName;
    QString m_profileFile;
    OutputFieldFlags m_outputFields{};
    LeaveRules *m_rules = nullptr;

    Range m_datum, m_zeit, m_qslAbDatum, m_qslAnDatum;

    QTabBar *TabStrip = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *picBox[4] = {};
    QComboBox *cbProfil = nullptr, *cbFrequenz = nullptr, *cbBetriebsart = nullptr,
              *cbQslAb = nullptr, *cbQslAn = nullptr;
    QLineEdit *txtCqZone = nullptr, *txtItuZone = nullptr, *txtDok = nullptr,
              *txtLocator = nullptr, *txtCallRuftOp = nullptr, *txtCallRuftQth = nullptr,
              *txtBemerkung1 = nullptr, *txtBemerkung2 = nullptr, *txtBerichtstitel = nullptr;
    QPlainTextEdit *txtNotizen = nullptr;
    QListWidget *lstAusgabefelder = nullptr;
    QCheckBox *chkAutoLoad = nullptr, *chkBerichtstitel = nullptr, *chkNotizen = nullptr,
              *chkNeueSeite = nullptr;
    QRadioButton *optKriterienAlle = nullptr, *optKriterienSelektion = nullptr,
                 *optKriterienKeine = nullptr;
    QToolButton *optPortrait = nullptr, *optLandscape = nullptr;
    QToolButton *btnProfilLoad = nullptr, *btnProfilSave = nullptr, *btnProfilClear = nullptr;
    QPushButton *btnQuery = nullptr, *btnClose = nullptr, *btnShow = nullptr,
                *btnPreview = nullptr, *btnPrint = nullptr, *btnExport = nullptr;
    ListView *LV = nullptr;
};
