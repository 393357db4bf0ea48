#include "options/frmField.h"

#include "options/MasterDataRows.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
enum class Action { New, Edit, Delete, Vorlage };
enum class CaseRule { None, Call, Upper };

// Runs one step of loading; a step that fails is skipped and the next one runs.
template <typename F>
void Step(F &&step)
{
    try {
        step();
    } catch (...) {
    }
}
} // namespace

struct frmField::Mode {
    const char *keyword;
    const char *caption;
    const char *prompt;
    Action action;
    MasterDataRows::Subject subject;
    CaseRule rule;
};

namespace {
using S = MasterDataRows::Subject;
// The modes in the order the dialog tests them; keywords compare exactly.
const frmField::Mode kModes[] = {
    {"NewMerker", "Neue Notiz anlegen", "Notiz :", Action::New, S::Merker, CaseRule::None},
    {"EditMerker", "Notiz ändern", "Notiz :", Action::Edit, S::Merker, CaseRule::None},
    {"DeleteMerker", "Notiz löschen - Bestätigen", "Zu löschende Notiz :", Action::Delete,
     S::Merker, CaseRule::None},
    {"Vorlage", "Vorlage für Bemerkung", "Vorlage für Bemerkung :", Action::Vorlage, S::Merker,
     CaseRule::None},
    {"NewCall", "Neues Eigenes Call anlegen", "Name des neuen Eigenen Calls :", Action::New,
     S::OwnCall, CaseRule::Call},
    {"EditCall", "Eigenes Call ändern", "Name des Eigenen Calls :", Action::Edit, S::OwnCall,
     CaseRule::Call},
    {"DeleteCall", "Eigenes Call löschen - Bestätigen", "Name des zu löschenden Eigenen Calls :",
     Action::Delete, S::OwnCall, CaseRule::None},
    {"NewDok", "Neuen Eigenen Dok anlegen", "Name des neuen Eigenen Doks :", Action::New,
     S::OwnDok, CaseRule::Upper},
    {"EditDok", "Eigenen Dok ändern", "Name des Eigenen Doks :", Action::Edit, S::OwnDok,
     CaseRule::Upper},
    {"DeleteDok", "Eigenen Dok löschen - Bestätigen", "Name des zu löschenden Eigenen Doks :",
     Action::Delete, S::OwnDok, CaseRule::None},
    {"NewLocator", "Neuen Eigenen Locator anlegen", "Name des neuen Eigenen Locators :",
     Action::New, S::OwnLocator, CaseRule::Upper},
    {"EditLocator", "Eigenen Locator ändern", "Name des Eigenen Locators :", Action::Edit,
     S::OwnLocator, CaseRule::Upper},
    {"DeleteLocator", "Eigenen Locator löschen - Bestätigen",
     "Name des zu löschenden Eigenen Locators :", Action::Delete, S::OwnLocator, CaseRule::None},
    {"NewStation", "Neue Stationsbeschreibung anlegen", "Neue Stationsbeschreibung :",
     Action::New, S::OwnStation, CaseRule::None},
    {"EditStation", "Stationsbeschreibung ändern", "Stationsbeschreibung :", Action::Edit,
     S::OwnStation, CaseRule::None},
    {"DeleteStation", "Stationsbeschreibung löschen - Bestätigen",
     "Zu löschende Stationsbeschreibung :", Action::Delete, S::OwnStation, CaseRule::None},
    {"NewAntenne", "Neue Antenne anlegen", "Name der neuen Antenne :", Action::New,
     S::OwnAntenne, CaseRule::None},
    {"EditAntenne", "Eigene Antenne ändern", "Name der Antenne :", Action::Edit, S::OwnAntenne,
     CaseRule::None},
    {"DeleteAntenne", "Antenne löschen - Bestätigen", "Name der zu löschenden Antenne :",
     Action::Delete, S::OwnAntenne, CaseRule::None},
};

const frmField::Mode *FindMode(const QString &keyword)
{
    for (const frmField::Mode &mode : kModes) {
        if (keyword == QString::fromUtf8(mode.keyword))
            return &mode;
    }
    return nullptr;
}
} // namespace

frmField::frmField(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmField"));
    // A fixed dialog frame without control box: no close button, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setProperty("BorderStyle", 3);
    setFixedSize(Twips(4455), Twips(1200));

    FormBuilder f(this);
    lblText = f.add<QLabel>("lblText", 120, 120, 4215, 255);
    txtText = f.add<QLineEdit>("txtText", 120, 360, 4215, 285);
    btnOk = f.add<QPushButton>("btnOk", 840, 720, 1215, 375, "&Ok");
    btnAbbrechen = f.add<QPushButton>("btnAbbrechen", 2400, 720, 1215, 375, "&Abbrechen");
    btnOk->setDefault(true);

    connect(btnOk, &QPushButton::clicked, this, &frmField::btnOk_Click);
    // Escape reaches reject(), the same as this button.
    connect(btnAbbrechen, &QPushButton::clicked, this, &frmField::btnAbbrechen_Click);
    connect(txtText, &QLineEdit::textChanged, this, &frmField::txtText_Change);
    InstallSelData(txtText);
    txtText->installEventFilter(this);

    Form_Load();
}

void frmField::Form_Load()
{
    m_mode = FindMode(DialogMode);
    if (m_mode) {
        setWindowTitle(QString::fromUtf8(m_mode->caption));
        lblText->setText(QString::fromUtf8(m_mode->prompt));
        switch (m_mode->action) {
        case Action::New:
            btnOk->setEnabled(false);
            break;
        case Action::Edit:
            LoadRow();
            break;
        case Action::Delete:
            LoadRow();
            // The entry shows greyed: the dialog only confirms its deletion.
            txtText->setEnabled(false);
            txtText->setReadOnly(true);
            break;
        case Action::Vorlage:
            txtText->setText(CurrentVorlage);
            break;
        }
    }
    Step([&] { WindowPositions().CenterForm(this); });
    Step([&] { SetFieldColors(); });
    // The text-change rule has run on a loaded text. A key that has gone leaves the text
    // empty and Ok enabled: Ok then changes nothing and the caller lists what is stored.
    if (m_loadFailed)
        btnOk->setEnabled(false);
}

void frmField::LoadRow()
{
    try {
        if (const std::optional<QString> text = MasterDataRows::Load(m_mode->subject))
            txtText->setText(*text);
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        m_loadFailed = true;
    }
}

void frmField::SetFieldColors() { SetFieldColour(txtText, Settings().Feldfarbe()); }

void frmField::txtText_Change()
{
    bool enabled = !txtText->text().trimmed().isEmpty();
    // The template may be empty, and a deletion confirms a row whatever its text is.
    if (m_mode && (m_mode->action == Action::Vorlage || m_mode->action == Action::Delete))
        enabled = true;
    btnOk->setEnabled(enabled && !m_loadFailed);
}

void frmField::ApplyCaseRule()
{
    if (!m_mode || m_mode->rule == CaseRule::None)
        return;
    const QString text = txtText->text();
    const QString ruled = m_mode->rule == CaseRule::Call ? FormatCall(text) : text.toUpper();
    if (ruled != text)
        txtText->setText(ruled);
}

bool frmField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtText && event->type() == QEvent::FocusOut)
        ApplyCaseRule();
    return QDialog::eventFilter(watched, event);
}

frmField::StoreResult frmField::Store()
{
    const QString text = txtText->text();
    try {
        switch (m_mode->action) {
        case Action::New:
            MasterDataRows::New(m_mode->subject, text);
            break;
        case Action::Edit:
            // A row that has gone meanwhile is passed over: the caller lists what is stored.
            MasterDataRows::Edit(m_mode->subject, text);
            break;
        case Action::Delete:
            if (MasterDataRows::Delete(m_mode->subject) == MasterDataRows::Outcome::InUse) {
                MasterDataRows::ShowInUseWarning();
                return StoreResult::Refused;
            }
            break;
        case Action::Vorlage:
            CurrentVorlage = text;
            if (Settings().SaveVorlage()) {
                Settings().setVorlage(CurrentVorlage);
                Settings().SaveOptionen();
            }
            break;
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        return StoreResult::Failed;
    }
    return StoreResult::Stored;
}

void frmField::btnOk_Click()
{
    // Enter leaves the focus in the text box: the rule of leaving it applies here too.
    ApplyCaseRule();
    if (!btnOk->isEnabled())
        return;
    switch (m_mode ? Store() : StoreResult::Stored) {
    case StoreResult::Stored:
        DialogResult = true;
        accept();
        break;
    case StoreResult::Failed:
        // The dialog stays open with its text; the user may try again or cancel.
        DialogResult = false;
        break;
    case StoreResult::Refused:
        // A QSO has come to use the entry: nothing to confirm any more.
        reject();
        break;
    }
}

void frmField::btnAbbrechen_Click() { reject(); }

void frmField::done(int result)
{
    // Escape and a close by the window manager count as Abbrechen.
    if (result != QDialog::Accepted)
        DialogResult = false;
    QDialog::done(result);
}
