#include "dok/frmDok.h"

#include "dok/clsDokDistrikt.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const char *const kBlankText = "Sie dürfen im Dok-Kürzel keine Leerzeichen verwenden !!!";
const char *const kDuplicateText = "Dieser Dok ist bereits vorhanden !!!";

struct ModeTexts {
    const char *mode;
    const char *caption;
    const char *label;
};
const ModeTexts kModes[] = {
    {"NewDok", "Neuen Dok anlegen", "Name des neuen Dok's :"},
    {"EditDok", "Dok ändern", "Name des Dok's :"},
    {"DeleteDok", "Dok löschen - Bestätigen", "Name des zu löschenden Dok's :"},
};

void Lock(QWidget *field)
{
    field->setEnabled(false);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setReadOnly(true);
}

Recordset OpenDoks(Database &db)
{
    Recordset rs = db.OpenRecordset("tblDoks", dbOpenTable);
    rs.SetIndex("PrimaryKey");
    return rs;
}
} // namespace

frmDok::frmDok(QWidget *parent) : QDialog(parent), m_catalogue(new clsDokDistrikt)
{
    DialogResult = false;
    setObjectName(QStringLiteral("frmDok"));
    // A fixed dialog without a close button; only Ok and Abbrechen end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(5190), Twips(2505));

    FormBuilder f(this);
    f.add<QLabel>("lblDok", 120, 120, 4935, 255, QString::fromUtf8("Dok-Kürzel :"));
    txtDok = f.add<QLineEdit>("txtDok", 120, 360, 4935, 285);
    lblText = f.add<QLabel>("lblText", 120, 720, 4935, 255);
    txtText = f.add<QLineEdit>("txtText", 120, 960, 4935, 285);
    f.add<QLabel>("lblDistrikt", 120, 1320, 4935, 255, "Distrikt :");
    cbDistrikt = f.add<QComboBox>("cbDistrikt", 120, 1560, 4935, 315);
    btnOk = f.add<QPushButton>("btnOk", 2280, 2040, 1335, 375, "&Ok");
    btnAbbrechen = f.add<QPushButton>("btnAbbrechen", 3720, 2040, 1335, 375, "&Abbrechen");
    btnOk->setDefault(true);
    cbDistrikt->setEditable(false);

    InstallSelData(txtDok);
    InstallSelData(txtText);
    txtDok->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, &frmDok::btnOk_Click);
    connect(btnAbbrechen, &QPushButton::clicked, this, &frmDok::btnAbbrechen_Click);
    AttachHelp(this);

    m_mode = DialogMode;
    Form_Load();
}

frmDok::~frmDok() { delete m_catalogue; }

void frmDok::Form_Load()
{
    // Each step on its own: a failing one leaves the others to run.
    try {
        m_catalogue->setPathDB(Settings().RunPathDB());
        m_catalogue->setShowAllDistrikt(true);
    } catch (...) {
    }
    try {
        for (const ModeTexts &texts : kModes) {
            if (m_mode != QLatin1String(texts.mode))
                continue;
            setWindowTitle(QString::fromUtf8(texts.caption));
            lblText->setText(QString::fromUtf8(texts.label));
        }
        if (m_mode == QLatin1String("EditDok") || m_mode == QLatin1String("DeleteDok")) {
            txtDok->setText(SelectedDok);
            Lock(txtDok);
            if (m_mode == QLatin1String("DeleteDok")) {
                Lock(txtText);
                Lock(cbDistrikt);
            }
        }
    } catch (...) {
    }
    m_lists.Read();
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
    try {
        SetFieldColors();
    } catch (...) {
    }
}

void frmDok::ReadLists()
{
    try {
        m_catalogue->LoadComboBoxDistrikt(cbDistrikt);
    } catch (...) {
    }
    try {
        if (m_mode == QLatin1String("NewDok")) {
            cbDistrikt->setCurrentIndex(GetComboIndex(cbDistrikt, SelectedDistriktId));
        } else if (m_mode == QLatin1String("EditDok") || m_mode == QLatin1String("DeleteDok")) {
            m_catalogue->setDok(SelectedDok);
            m_catalogue->LoadDok();
            txtDok->setText(m_catalogue->Dok());
            if (txtText->text().isEmpty())
                txtText->setText(m_catalogue->Ortskenner());
            cbDistrikt->setCurrentIndex(GetComboIndex(cbDistrikt, m_catalogue->DistriktId()));
        }
    } catch (...) {
    }
}

void frmDok::SetFieldColors()
{
    for (QWidget *field : {static_cast<QWidget *>(txtDok), static_cast<QWidget *>(txtText),
                           static_cast<QWidget *>(cbDistrikt)})
        SetFieldColour(field, Settings().Feldfarbe());
}

bool frmDok::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the code field by the user's move (not because a box or another window took
    // the focus, and not on the way to Abbrechen) checks the code.
    if (watched == txtDok && event->type() == QEvent::FocusOut && txtDok->isEnabled() &&
        !m_closing && isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            QApplication::focusWidget() != btnAbbrechen)
            txtDok_Check();
    }
    return QDialog::eventFilter(watched, event);
}

bool frmDok::txtDok_Check()
{
    txtDok->setText(txtDok->text().trimmed());
    if (!txtDok->text().contains(u' '))
        return true;
    Refuse(QString::fromUtf8(kBlankText), txtDok);
    return false;
}

void frmDok::Refuse(const QString &text, QWidget *field)
{
    MsgBox(text, Vb::Information);
    if (field->isEnabled())
        field->setFocus();
}

void frmDok::btnOk_Click()
{
    try {
        // Nothing is stored from a dialog whose district list and DOK could not be read.
        if (!m_lists.Ready())
            return;
        // Enter presses Ok without leaving the code field, so the code is checked here too.
        if (txtDok->isEnabled() && !txtDok_Check())
            return;
        if (cbDistrikt->currentIndex() < 0) {
            Refuse(QString::fromUtf8("Sie müssen einen Distrikt auswählen !!!"), cbDistrikt);
            return;
        }
        if (txtDok->text().isEmpty()) {
            Refuse(QString::fromUtf8("Sie müssen einen Dok-Namen angeben !!!"), txtDok);
            return;
        }
        if (txtText->text().isEmpty()) {
            Refuse(QString::fromUtf8("Sie müssen eine Dok-Bezeichnung angeben !!!"), txtText);
            return;
        }
        Outcome outcome = Outcome::Refused;
        if (m_mode == QLatin1String("NewDok"))
            outcome = SaveNewDok();
        else if (m_mode == QLatin1String("EditDok"))
            outcome = SaveChangedDok();
        else if (m_mode == QLatin1String("DeleteDok"))
            outcome = DeleteSelectedDok();
        else
            outcome = Outcome::Stored;
        if (outcome == Outcome::Refused)
            return;
        DialogResult = true;
        m_closing = true;
        QDialog::accept();
    } catch (...) {
    }
}

void frmDok::btnAbbrechen_Click()
{
    DialogResult = false;
    m_closing = true;
    QDialog::reject();
}

void frmDok::reject() { btnAbbrechen_Click(); }

frmDok::Outcome frmDok::SaveNewDok()
{
    const QString dok = txtDok->text();
    try {
        Database db = OpenDatabase(Settings().RunPathDB());
        Recordset rs = OpenDoks(db);
        // Codes are unique without regard to letter case.
        rs.Seek("=", dok);
        if (!rs.NoMatch()) {
            Refuse(QString::fromUtf8(kDuplicateText), txtDok);
            return Outcome::Refused;
        }
        rs.AddNew();
        rs.Fields("Dok") = dok;
        rs.Fields("Ortskenner") = txtText->text();
        rs.Fields("IndexDistrikt") = cbDistrikt->currentData().toInt();
        rs.Update();
        SelectedDok = dok;
        return Outcome::Stored;
    } catch (const MurvexError &error) {
        if (error.number() == DbError::DuplicateKey) {
            Refuse(QString::fromUtf8(kDuplicateText), txtDok);
            return Outcome::Refused;
        }
        ShowErrorBox(error);
        return Outcome::Refused;
    }
}

frmDok::Outcome frmDok::SaveChangedDok()
{
    try {
        Database db = OpenDatabase(Settings().RunPathDB());
        Recordset rs = OpenDoks(db);
        rs.Seek("=", SelectedDok);
        if (rs.NoMatch())
            return ReportVanished();
        rs.Edit();
        rs.Fields("Ortskenner") = txtText->text();
        rs.Fields("IndexDistrikt") = cbDistrikt->currentData().toInt();
        rs.Update();
        return Outcome::Stored;
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
        return Outcome::Refused;
    }
}

frmDok::Outcome frmDok::DeleteSelectedDok()
{
    try {
        Database db = OpenDatabase(Settings().RunPathDB());
        Recordset rs = OpenDoks(db);
        rs.Seek("=", SelectedDok);
        if (rs.NoMatch())
            return ReportVanished();
        rs.Delete();
        return Outcome::Stored;
    } catch (const MurvexError &error) {
        ShowErrorBox(error);
        return Outcome::Refused;
    }
}

frmDok::Outcome frmDok::ReportVanished()
{
    MsgBox(kInconsistencyText, Vb::Critical);
    return Outcome::Vanished;
}
