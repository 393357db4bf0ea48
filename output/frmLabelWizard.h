#pragma once
#include "logbook/clsLogbuch.h"
#include "output/QslLabelSheet.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Qsl-Label-Assistent": prints one sheet of QSL labels for the QSOs whose card is still to be
// sent and, once the user confirms the print, marks them as sent. Three steps: the label type,
// the sheet's margins and gaps (kept per type in the settings section "Label-Parameter"), and
// the print.
class frmLabelWizard : public QDialog {
    Q_OBJECT
public:
    explicit frmLabelWizard(QWidget *parent = nullptr);

    int WizardStep() const { return m_wizardStep; }
    QString LabelType() const { return m_labelType; }
    LabelMargins Margins() const { return m_margins; }
    const QslLabelSheet &Sheet() const { return m_sheet; }

    // The work of the steps: a fresh sheet of QSOs (false when it could not be stored), its
    // print (false when it failed or there is no sheet; the failure has been shown), and the
    // marking of the printed QSOs.
    bool FillLabelTable();
    bool PrintLabels();
    void MarkLabelsSent();

    // The margin and gap values accepted by step 2: whole numbers from 0 to 2500.
    static bool IsMarginValue(const QString &text, int *value = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void btnAbbrechen_Click();
    void btnZurueck_Click();
    void btnWeiter_Click();
    void btnFertig_Click();
    void lstEtikettentyp_Click();
    void lstEtikettentyp_DblClick();

private:
    void buildPages();
    void Form_Load();
    void SetFieldColors();
    void ShowWizardStep();
    void showPage(QGroupBox *page);
    void LoadValues();
    // Takes the six fields into the values; false (focus on the field, message shown) when
    // one holds no margin value.
    bool TakeValues();
    void SaveValues();

    int m_wizardStep = 1;
    QString m_labelType;
    LabelMargins m_margins;
    clsLogbuch m_logbuch;
    QslLabelSheet m_sheet;

    QGroupBox *frameEtikettentyp = nullptr;
    QGroupBox *frameFormat = nullptr;
    QGroupBox *frameDruckStarten = nullptr;
    QListWidget *lstEtikettentyp = nullptr;
    QLabel *lblAnzahlEtiketten = nullptr;
    QLabel *lblEtikettenformat = nullptr;
    QCheckBox *chkTestdruck = nullptr;
    QPushButton *btnAbbrechen = nullptr;
    QPushButton *btnZurueck = nullptr;
    QPushButton *btnWeiter = nullptr;
    QPushButton *btnFertig = nullptr;
    QLineEdit *m_fields[6] = {};
};
