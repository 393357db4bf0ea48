// The master-data buttons of the options dialog: "+", ".." and "X" beside the default boxes
// add, change and delete own call signs, DOKs, locators, stations and antennas through the
// field dialog; "X" refuses an entry that a QSO still uses.
#include "options/frmOption.h"

#include "options/MasterDataRows.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGetData.h"
#include "startup/modGlobals.h"

#include <QComboBox>
#include <QPushButton>

// One row of buttons beside a default box. Rows without a subject (frequencies and modes,
// fixed lists the program does not maintain) have their buttons and nothing else.
struct frmOption::MasterDataRow {
    const char *name;   // the buttons are btnAdd<name>, btnEdit<name>, btnDelete<name>
    int top;
    const char *addTip, *editTip, *deleteTip;
    bool live;
    MasterDataRows::Subject subject;
    void (clsDaten::*refill)(QComboBox *);
    const char *newMode, *editMode, *deleteMode;
    const char *nothingSelected;
};

namespace {
using S = MasterDataRows::Subject;
using Row = frmOption::MasterDataRow;
const Row kRows[] = {
    {"Rufzeichen", 240, "Neues Eigenes Call hinzufügen.", "Aktuelles Eigenes Call ändern.",
     "Aktuelles Eigenes Call löschen.", true, S::OwnCall,
     &clsDaten::LoadComboBoxRufzeichen, "NewCall", "EditCall", "DeleteCall",
     "Sie müssen ein Call auswählen !!!"},
    {"Dok", 600, "Neuen Eigenen Dok hinzufügen.", "Aktuellen Eigenen Dok ändern.",
     "Aktuellen Eigenen Dok löschen.", true, S::OwnDok, &clsDaten::LoadComboBoxDok,
     "NewDok", "EditDok", "DeleteDok", "Sie müssen einen DOK auswählen !!!"},
    {"Locator", 960, "Neuen Eigenen Locator hinzufügen.", "Aktuellen Eigenen Locator ändern.",
     "Aktuellen Eigenen Locator löschen.", true, S::OwnLocator,
     &clsDaten::LoadComboBoxLocator, "NewLocator", "EditLocator", "DeleteLocator",
     "Sie müssen einen Locator auswählen !!!"},
    {"Frequenz", 1440, "Neue Frequenz hinzufügen.", "Aktuelle Frequenz ändern.",
     "Aktuelle Frequenz löschen.", false, S::OwnCall, nullptr, "", "", "", ""},
    {"Betriebsart", 1800, "Neue Betriebsart hinzufügen.", "Aktuelle Betriebsart ändern.",
     "Aktuelle Betriebsart löschen.", false, S::OwnCall, nullptr, "", "", "", ""},
    {"Station", 2280, "Neue Stationsbeschreibung hinzufügen.",
     "Aktuelle Stationsbeschreibung ändern.", "Aktuelle Stationsbeschreibung löschen.", true,
     S::OwnStation, &clsDaten::LoadComboBoxStation, "NewStation", "EditStation",
     "DeleteStation", "Sie müssen eine Station auswählen !!!"},
    {"Antenne", 2640, "Neue Antenne hinzufügen.", "Aktuelle Antenne ändern.",
     "Aktuelle Antenne löschen.", true, S::OwnAntenne,
     &clsDaten::LoadComboBoxAntenne, "NewAntenne", "EditAntenne", "DeleteAntenne",
     "Sie müssen eine Antenne auswählen !!!"},
};

QString Text(const char *text) { return QString::fromUtf8(text); }
} // namespace

QComboBox *frmOption::BoxOf(const MasterDataRow &row) const
{
    QComboBox *const boxes[] = {cbRufzeichen, cbDok, cbLocator, cbFrequenz, cbBetriebsart,
                                cbStation, cbAntenne};
    return boxes[&row - kRows];
}

void frmOption::ConnectMasterDataButtons(QWidget *page)
{
    FormBuilder f(page);
    for (const Row &row : kRows) {
        QComboBox *box = BoxOf(row);
        const QString name = Text(row.name);
        QPushButton *buttons[] = {
            f.add<QPushButton>("btnAdd" + name, 4920, row.top, 255, 255, "+", Text(row.addTip)),
            f.add<QPushButton>("btnEdit" + name, 5280, row.top, 255, 255, "..",
                               Text(row.editTip)),
            f.add<QPushButton>("btnDelete" + name, 5640, row.top, 255, 255, "X",
                               Text(row.deleteTip)),
        };
        // The Tab key goes from the box to its buttons, then on to the next row.
        QWidget *previous = box;
        for (QPushButton *button : buttons) {
            QFont bold = button->font();
            bold.setBold(true);
            button->setFont(bold);
            button->setAutoDefault(false);
            button->setEnabled(row.live);
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
        if (!row.live)
            continue;
        connect(buttons[0], &QPushButton::clicked, this, [this, &row] { AddEntry(row); });
        connect(buttons[1], &QPushButton::clicked, this, [this, &row] { EditEntry(row); });
        connect(buttons[2], &QPushButton::clicked, this, [this, &row] { DeleteEntry(row); });
    }
}

void frmOption::Refill(const MasterDataRow &row) const { (LookupLists().*row.refill)(BoxOf(row)); }

void frmOption::AddEntry(const MasterDataRow &row)
{
    DialogMode = Text(row.newMode);
    ShowModalWindow(QStringLiteral("frmField"), this);
    if (!DialogResult)
        return;
    QComboBox *box = BoxOf(row);
    Refill(row);
    // The entry just added; the first one when no entry has that id.
    box->setCurrentIndex(box->count() > 0 ? GetComboIndex(box, SelectedId) : -1);
}

void frmOption::EditEntry(const MasterDataRow &row)
{
    QComboBox *box = BoxOf(row);
    if (box->currentText().isEmpty()) {
        MsgBox(Text(row.nothingSelected), Vb::Information | Vb::OKOnly, Settings().AppName());
        box->setFocus();
        return;
    }
    SelectedId = box->currentData().toInt();
    DialogMode = Text(row.editMode);
    ShowModalWindow(QStringLiteral("frmField"), this);
    if (!DialogResult)
        return;
    Refill(row);
    box->setCurrentIndex(box->count() > 0 ? GetComboIndex(box, SelectedId) : -1);
}

void frmOption::DeleteEntry(const MasterDataRow &row)
{
    QComboBox *box = BoxOf(row);
    if (box->currentText().isEmpty()) {
        MsgBox(Text(row.nothingSelected), Vb::Information | Vb::OKOnly, Settings().AppName());
        box->setFocus();
        return;
    }
    SelectedId = box->currentData().toInt();
    try {
        if (MasterDataRows::InUse(row.subject, SelectedId)) {
            MasterDataRows::ShowInUseWarning();
            return;
        }
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        return;
    }
    DialogMode = Text(row.deleteMode);
    ShowModalWindow(QStringLiteral("frmField"), this);
    if (!DialogResult)
        return;
    Refill(row);
    box->setCurrentIndex(-1);
}
