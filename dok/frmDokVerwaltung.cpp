/*
 * Manages the DOK catalogue by district. Picking a district in the left list loads its DOKs into
 * the right list, and picking a DOK there enables editing or deleting it. New, edit and delete
 * open frmDok modally; the mode is passed in DialogMode, DialogResult is read back, and the DOK
 * list is reloaded after a confirmed change. A DOK still found in the logbook is refused deletion
 * before the dialog opens. The district list is read through m_lists, and a click into either list
 * retries that read.
 */
#include "dok/frmDokVerwaltung.h"

#include "dok/clsDokDistrikt.h"
#include "dok/frmDok.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QEvent>
#include <QPushButton>

// The catalogue is owned by this window and deleted in the destructor.
frmDokVerwaltung::frmDokVerwaltung(QWidget *parent)
    : QDialog(parent), m_catalogue(new clsDokDistrikt)
{
    setObjectName(QStringLiteral("frmDokVerwaltung"));
    setWindowTitle(QStringLiteral("Dok-Verwaltung"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(8295), Twips(5745));

    FormBuilder f(this);
    lvwDistrikt = f.add<ListView>("lvwDistrikt", 120, 120, 3975, 5055);
    lvwDok = f.add<ListView>("lvwDok", 4200, 120, 3975, 5055);
    btnNewDok = f.add<QPushButton>("btnNewDok", 120, 5280, 1935, 375, "&Neuer Dok");
    btnEditDok = f.add<QPushButton>("btnEditDok", 2160, 5280, 1935, 375,
                                    QString::fromUtf8("Dok &ändern"));
    btnDeleteDok = f.add<QPushButton>("btnDeleteDok", 4200, 5280, 1935, 375,
                                      QString::fromUtf8("Dok &löschen"));
    btnClose = f.add<QPushButton>("btnClose", 6240, 5280, 1935, 375,
                                  QString::fromUtf8("&Schließen"));
    // All three buttons stay off until a district or a DOK is picked.
    for (QPushButton *button : {btnNewDok, btnEditDok, btnDeleteDok})
        button->setEnabled(false);

    connect(lvwDistrikt, &ListView::itemClick, this, &frmDokVerwaltung::lvwDistrikt_ItemClick);
    connect(lvwDok, &ListView::itemClick, this, &frmDokVerwaltung::lvwDok_ItemClick);
    connect(lvwDok, &ListView::dblClick, this, &frmDokVerwaltung::lvwDok_DblClick);
    connect(btnNewDok, &QPushButton::clicked, this, &frmDokVerwaltung::btnNewDok_Click);
    connect(btnEditDok, &QPushButton::clicked, this, &frmDokVerwaltung::btnEditDok_Click);
    connect(btnDeleteDok, &QPushButton::clicked, this, &frmDokVerwaltung::btnDeleteDok_Click);
    connect(btnClose, &QPushButton::clicked, this, &frmDokVerwaltung::btnClose_Click);
    AttachHelp(this);

    Form_Load();
}

frmDokVerwaltung::~frmDokVerwaltung() { delete m_catalogue; }

void frmDokVerwaltung::Form_Load()
{
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    try {
        SetFieldColors();
    } catch (...) {
    }
    try {
        m_catalogue->setPathDB(Settings().RunPathDB());
        m_catalogue->setGridInLists(Settings().GridInLists());
        m_catalogue->setShowAllDistrikt(true);
    } catch (...) {
    }
    // The filter goes on the viewports, because they receive the lists' mouse clicks.
    for (ListView *list : {lvwDistrikt, lvwDok})
        list->viewport()->installEventFilter(this);
    m_lists.Read();
}

void frmDokVerwaltung::ReadLists()
{
    try {
        m_catalogue->LoadListViewDistrikt(lvwDistrikt);
    } catch (...) {
    }
}

bool frmDokVerwaltung::eventFilter(QObject *watched, QEvent *event)
{
    // With nothing to pick, a click into a list is the only command the window has left: it
    // reads the districts that could not be read before.
    if (event->type() == QEvent::MouseButtonRelease && !m_lists.IsRead()
        && (watched == lvwDistrikt->viewport() || watched == lvwDok->viewport()))
        m_lists.Ready();
    return QDialog::eventFilter(watched, event);
}

void frmDokVerwaltung::SetFieldColors()
{
    SetFieldColour(lvwDistrikt, Settings().Feldfarbe());
    SetFieldColour(lvwDok, Settings().Feldfarbe());
}

void frmDokVerwaltung::lvwDistrikt_ItemClick(int row)
{
    if (row < 0 || row >= lvwDistrikt->rowCount())
        return;
    // The id is the row key without its first two characters; a remainder that is not a number
    // gives 0.
    SelectedDistriktId = lvwDistrikt->rowKey(row).mid(2).toInt();
    // A new district drops the DOK pick: New goes on, and Edit and Delete stay off until a DOK is
    // picked.
    SelectedDok.clear();
    btnNewDok->setEnabled(true);
    btnEditDok->setEnabled(false);
    btnDeleteDok->setEnabled(false);
    m_catalogue->setSelDistrikt(QString::number(SelectedDistriktId));
    m_catalogue->LoadListViewDok(lvwDok);
}

void frmDokVerwaltung::lvwDok_ItemClick(int row)
{
    if (row < 0 || row >= lvwDok->rowCount())
        return;
    // The DOK is the row key without its first two characters.
    SelectedDok = lvwDok->rowKey(row).mid(2);
    // While a DOK is picked, New stays off until a district is picked again.
    btnNewDok->setEnabled(false);
    btnEditDok->setEnabled(true);
    btnDeleteDok->setEnabled(true);
}

void frmDokVerwaltung::lvwDok_DblClick()
{
    // A double click edits only after a DOK pick has enabled Edit.
    if (btnEditDok->isEnabled())
        btnEditDok_Click();
}

bool frmDokVerwaltung::ShowDokDialog(const char *mode)
{
    // DialogMode is set before frmDok is built, and DialogResult is read after the modal run ends.
    DialogMode = QString::fromLatin1(mode);
    frmDok dialog(this);
    ShowModalDialog(dialog);
    return DialogResult;
}

void frmDokVerwaltung::btnNewDok_Click()
{
    if (ShowDokDialog("NewDok"))
        m_catalogue->LoadListViewDok(lvwDok);
}

void frmDokVerwaltung::btnEditDok_Click()
{
    if (!ShowDokDialog("EditDok"))
        return;
    m_catalogue->LoadListViewDok(lvwDok);
    // After a change, Edit and Delete wait for a new DOK pick in the reloaded list.
    btnEditDok->setEnabled(false);
    btnDeleteDok->setEnabled(false);
}

bool frmDokVerwaltung::DokInUse(const QString &dok)
{
    // Seeks the DOK on the logbook's DOK index, and any matching row means the DOK is in use.
    // Errors from opening the database or from the seek go to the caller.
    Database db = OpenDatabase(Settings().RunPathDB());
    Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
    rs.SetIndex("DOK");
    rs.Seek("=", dok);
    return !rs.NoMatch();
}

void frmDokVerwaltung::btnDeleteDok_Click()
{
    bool inUse = true;
    try {
        inUse = DokInUse(SelectedDok);
    } catch (const MurvexError &error) {
        // A DOK whose use could not be tested is not offered for deletion.
        ShowErrorBox(error);
        return;
    }
    // A DOK still found in the logbook is refused before the delete dialog opens.
    if (inUse) {
        MsgBox(QString::fromUtf8("Dieser Dok kann nicht gelöscht werden,\r\n"
                                 "da er noch benötigt wird !!!"),
               Vb::Exclamation);
        return;
    }
    // The list is reloaded only when the delete dialog returns true.
    if (!ShowDokDialog("DeleteDok"))
        return;
    m_catalogue->LoadListViewDok(lvwDok);
    btnEditDok->setEnabled(false);
    btnDeleteDok->setEnabled(false);
}

void frmDokVerwaltung::btnClose_Click() { close(); }
