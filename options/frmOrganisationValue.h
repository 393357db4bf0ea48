#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Notes what one QSO brings for one organisation: a member number, points, or both. In the
// mode "OrganisationValueNew" its "&Ok" adds one row for the QSO SelectedQsoNr and closes
// with DialogResult True; a missing organisation, points that are no whole number and a
// database error are reported and keep the dialog open. Every other way of closing gives
// False.
class frmOrganisationValue : public QDialog {
    Q_OBJECT
public:
    explicit frmOrganisationValue(QWidget *parent = nullptr);

    void btnOk_Click();
    void btnAbbrechen_Click();

protected:
    void done(int result) override;

private:
    void Form_Load();
    void SetFieldColors();
    void LoadComboBoxOrganisation();
    // Adds the row; false when the database refused it (the error box has been shown).
    bool NewOrganisationValue(const QString &points);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox *cbOrganisation = nullptr;
    QLineEdit *txtMitgliedsnr = nullptr, *txtPunkte = nullptr;
    QPushButton *btnOk = nullptr, *btnAbbrechen = nullptr;
};
