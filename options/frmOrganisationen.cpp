#include "options/frmOrganisationen.h"

#include "options/clsAfuOrganisationen.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const kNoData = "Keine Daten gefunden !!!";
// The caption of Ok that makes it delete.
const char *const kDeleteCaption = "Löschen";
}

frmOrganisationen::frmOrganisationen(QWidget *parent)
    : QDialog(parent), m_organisations(std::make_unique<clsAfuOrganisationen>())
{
    setObjectName(QStringLiteral("frmOrganisationen"));
    setWindowTitle(QStringLiteral("Amateurfunk-Organisationen"));
    MakeFixedDialog(this, 6735, 4455);

    FormBuilder f(this);
    LV = f.add<ListView>("LV", 120, 120, 6495, 2775);
    lblOrganisation = f.add<QLabel>("lblOrganisation", 120, 3000, 1215, 255, "Kürzel der Org. :");
    lblOrganisationsname = f.add<QLabel>("lblOrganisationsname", 1440, 3000, 4215, 255,
                                         "Voller Name der Organisation / des Clubs :");
    txtOrganisation = f.add<QLineEdit>("txtOrganisation", 120, 3240, 1215, 285);
    txtOrganisationsname = f.add<QLineEdit>("txtOrganisationsname", 1440, 3240, 3495, 285);
    btnOk = f.add<QPushButton>("btnOk", 5160, 3000, 1455, 375, "&Ok");
    btnAbbrechen = f.add<QPushButton>("btnAbbrechen", 5160, 3480, 1455, 375, "&Abbrechen");
    btnNewOrg = f.add<QPushButton>("btnNewOrg", 120, 3960, 1455, 375, "&Neue Org.");
    btnEditOrg = f.add<QPushButton>("btnEditOrg", 1800, 3960, 1455, 375, "Org. &ändern");
    btnDeleteOrg = f.add<QPushButton>("btnDeleteOrg", 3480, 3960, 1455, 375, "Org. &löschen");
    btnClose = f.add<QPushButton>("btnClose", 5160, 3960, 1455, 375, "&Schließen");
    LV->setDateSortRule(false);
    // The window has no default button: Enter presses none of them.
    for (QPushButton *button : {btnOk, btnAbbrechen, btnNewOrg, btnEditOrg, btnDeleteOrg, btnClose})
        button->setAutoDefault(false);

    connect(btnNewOrg, &QPushButton::clicked, this, &frmOrganisationen::btnNewOrg_Click);
    connect(btnEditOrg, &QPushButton::clicked, this, &frmOrganisationen::btnEditOrg_Click);
    connect(btnDeleteOrg, &QPushButton::clicked, this, &frmOrganisationen::btnDeleteOrg_Click);
    connect(btnOk, &QPushButton::clicked, this, &frmOrganisationen::btnOk_Click);
    connect(btnAbbrechen, &QPushButton::clicked, this, &frmOrganisationen::btnAbbrechen_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmOrganisationen::btnClose_Click);
    connect(txtOrganisation, &QLineEdit::textChanged, this, &frmOrganisationen::OkRule);
    connect(txtOrganisationsname, &QLineEdit::textChanged, this, &frmOrganisationen::OkRule);
    connect(LV, &ListView::itemClick, this, &frmOrganisationen::LV_ItemClick);
    connect(LV, &ListView::dblClick, this, &frmOrganisationen::LV_DblClick);
    InstallSelData(txtOrganisation);
    InstallSelData(txtOrganisationsname);
    AttachHelp(this);

    Form_Load();
}

frmOrganisationen::~frmOrganisationen() = default;

void frmOrganisationen::Form_Load()
{
    WindowPositions().CenterForm(this);
    for (QWidget *field : std::initializer_list<QWidget *>{LV, txtOrganisation,
                                                           txtOrganisationsname})
        SetFieldColour(field, Settings().Feldfarbe());
    m_organisations->setPathDB(Settings().RunPathDB());
    m_organisations->setGridInLists(Settings().GridInLists());
    RefillList();
    SetEditState(false);
}

void frmOrganisationen::SetEditState(bool editing)
{
    for (QWidget *field : std::initializer_list<QWidget *>{
             lblOrganisation, lblOrganisationsname, txtOrganisation, txtOrganisationsname,
             btnAbbrechen})
        field->setEnabled(editing);
    btnNewOrg->setEnabled(!editing);
    // An item click enables these again.
    btnEditOrg->setEnabled(false);
    btnDeleteOrg->setEnabled(false);
    btnClose->setEnabled(!editing);
    LV->setEnabled(!editing);
    if (editing) {
        OkRule();
        txtOrganisation->setFocus();
    } else {
        btnOk->setEnabled(false);
        btnClose->setFocus();
    }
}

void frmOrganisationen::OkRule()
{
    btnOk->setEnabled(!txtOrganisation->text().isEmpty()
                      && !txtOrganisationsname->text().isEmpty());
}

void frmOrganisationen::RefillList() { m_organisations->LoadListView(LV); }

void frmOrganisationen::EnterEdit(qint32 id, const QString &okCaption)
{
    m_organisations->setOrganisationId(id);
    if (!m_organisations->Load()) {
        // The object has said that the organisation is gone: the list shows what is there.
        RefillList();
        SetEditState(false);
        return;
    }
    txtOrganisation->setText(m_organisations->Organisation());
    txtOrganisationsname->setText(m_organisations->OrganisationName());
    btnOk->setText(okCaption);
    SetEditState(true);
}

void frmOrganisationen::btnNewOrg_Click() { EnterEdit(0, QStringLiteral("Einfügen")); }

void frmOrganisationen::btnEditOrg_Click()
{
    EnterEdit(SelectedOrganisationId, QString::fromUtf8("Ändern"));
}

void frmOrganisationen::btnDeleteOrg_Click()
{
    EnterEdit(SelectedOrganisationId, QString::fromUtf8(kDeleteCaption));
}

void frmOrganisationen::btnOk_Click()
{
    if (btnOk->text() == QString::fromUtf8(kDeleteCaption)) {
        m_organisations->Delete();
    } else {
        m_organisations->setOrganisation(txtOrganisation->text());
        m_organisations->setOrganisationName(txtOrganisationsname->text());
        m_organisations->Save();
    }
    // The object has reported any failure; the list shows what is stored now.
    txtOrganisation->clear();
    txtOrganisationsname->clear();
    SetEditState(false);
    RefillList();
}

void frmOrganisationen::btnAbbrechen_Click()
{
    txtOrganisation->clear();
    txtOrganisationsname->clear();
    SetEditState(false);
}

void frmOrganisationen::btnClose_Click() { close(); }

void frmOrganisationen::LV_ItemClick(int row)
{
    if (row < 0 || row >= LV->rowCount())
        return;
    const bool info = LV->cell(row, 0) == QString::fromUtf8(kNoData) && LV->rowKey(row).isEmpty();
    if (!info)
        SelectedOrganisationId = LV->rowKey(row).mid(2).toInt();
    btnEditOrg->setEnabled(!info);
    btnDeleteOrg->setEnabled(!info);
}

void frmOrganisationen::LV_DblClick()
{
    if (btnEditOrg->isEnabled())
        btnEditOrg_Click();
}

void frmOrganisationen::keyPressEvent(QKeyEvent *event)
{
    // Escape is the close button's key: it closes only while that button can be pressed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (btnClose->isEnabled())
            btnClose->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
