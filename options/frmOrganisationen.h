#pragma once
#include <QDialog>
#include <memory>

class ListView;
class QLabel;
class QLineEdit;
class QPushButton;
class clsAfuOrganisationen;

// The organisations window: lists the amateur radio organisations and clubs, and adds,
// changes and deletes one at a time through the organisation object. It is idle while the
// list can be used, and in its edit state while the two fields are filled in; "&Ok" then
// inserts, changes or deletes, and the window is idle again with the list filled anew.
class frmOrganisationen : public QDialog {
    Q_OBJECT
public:
    explicit frmOrganisationen(QWidget *parent = nullptr);
    ~frmOrganisationen() override;

    void btnNewOrg_Click();
    void btnEditOrg_Click();
    void btnDeleteOrg_Click();
    void btnOk_Click();
    void btnAbbrechen_Click();
    void btnClose_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    // Every control and the focus for the idle or the edit state.
    void SetEditState(bool editing);
    // Loads the organisation of the id and enters the edit state with the caption of Ok; an
    // organisation that is gone leaves the window idle with the list filled anew.
    void EnterEdit(qint32 id, const QString &okCaption);
    void RefillList();
    void LV_ItemClick(int row);
    void LV_DblClick();
    // Ok only while both fields hold text (blanks count as text).
    void OkRule();

    std::unique_ptr<clsAfuOrganisationen> m_organisations;
    qint32 SelectedOrganisationId = 0;

    ListView *LV = nullptr;
    QLabel *lblOrganisation = nullptr, *lblOrganisationsname = nullptr;
    QLineEdit *txtOrganisation = nullptr, *txtOrganisationsname = nullptr;
    QPushButton *btnOk = nullptr, *btnAbbrechen = nullptr, *btnNewOrg = nullptr,
                *btnEditOrg = nullptr, *btnDeleteOrg = nullptr, *btnClose = nullptr;
};
