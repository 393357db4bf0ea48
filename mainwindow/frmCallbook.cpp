#include "mainwindow/frmCallbook.h"

#include "platform/core/Errors.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/MsgBox.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modEingabe.h"
#include "startup/modGlobals.h"
#include "startup/modSelData.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QString TextOf(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *block = qobject_cast<QPlainTextEdit *>(field))
        return block->toPlainText();
    return QString();
}
} // namespace

frmCallbook::frmCallbook(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmCallbook");
    setWindowTitle("Callbook");
    MakeFixedDialog(this, 5640, 3705);

    FormBuilder form(this);
    //                       name          left  top   width height caption
    form.add<QLabel>("Label1", 120, 120, 735, 255, "Call :");
    txtCall = form.add<QLineEdit>("txtCall", 960, 120, 1455, 285);
    btnSearch = form.add<QPushButton>("btnSearch", 2520, 120, 255, 255, "?");
    form.add<QLabel>("Label2", 120, 480, 735, 255, "Qsl via :");
    txtQslVia = form.add<QLineEdit>("txtQslVia", 960, 480, 1455, 285);
    btnLoadQslVia = form.add<QPushButton>("btnLoadQslVia", 2520, 480, 255, 255, "!");
    form.add<QLabel>("Label3", 120, 840, 735, 255, "Name :");
    txtName = form.add<QLineEdit>("txtName", 960, 840, 4575, 285);
    form.add<QLabel>("Label4", 120, 1200, 735, 255, "Anschrift :");
    txtAdresse = form.add<QPlainTextEdit>("txtAdresse", 960, 1200, 4575, 735);
    form.add<QLabel>("Label5", 120, 2040, 735, 255, "eMail :");
    txtEMail = form.add<QLineEdit>("txtEMail", 960, 2040, 4575, 285);
    form.add<QLabel>("Label6", 120, 2400, 735, 255, "Notizen :");
    txtNotizen = form.add<QPlainTextEdit>("txtNotizen", 960, 2400, 4575, 735);
    btnClose = form.add<QPushButton>("btnClose", 2040, 3240, 1455, 375,
                                     QString::fromUtf8("&Schließen"));

    QFont bold = btnSearch->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    // No default button: Enter starts no lookup. Esc is QDialog's own reject.
    for (QPushButton *button : {btnSearch, btnLoadQslVia, btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    btnSearch->setFont(bold);
    btnLoadQslVia->setFont(bold);
    btnLoadQslVia->setEnabled(false);
    for (QWidget *field : {static_cast<QWidget *>(txtCall), static_cast<QWidget *>(txtQslVia),
                           static_cast<QWidget *>(txtName), static_cast<QWidget *>(txtAdresse),
                           static_cast<QWidget *>(txtEMail), static_cast<QWidget *>(txtNotizen)})
        InstallSelData(field);
    txtCall->installEventFilter(this);

    connect(btnSearch, &QPushButton::clicked, this, [this] { SearchCallbook(txtCall); });
    connect(btnLoadQslVia, &QPushButton::clicked, this, [this] { SearchCallbook(txtQslVia); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    AttachHelp(this);

    SetFieldColors();
    try {
        WindowPositions().CenterForm(this);
    } catch (...) {
    }
}

void frmCallbook::SetFieldColors()
{
    for (QWidget *field : {static_cast<QWidget *>(txtCall), static_cast<QWidget *>(txtQslVia),
                           static_cast<QWidget *>(txtName), static_cast<QWidget *>(txtAdresse),
                           static_cast<QWidget *>(txtEMail), static_cast<QWidget *>(txtNotizen)})
        SetFieldColour(field, Settings().Feldfarbe());
}

bool frmCallbook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCall && event->type() == QEvent::FocusOut)
        txtCall->setText(FormatCall(txtCall->text().trimmed()));
    return QDialog::eventFilter(watched, event);
}

void frmCallbook::SearchCallbook(QWidget *keyField)
{
    // A pure lookup: the logbook is opened read-only, so a write-protected file is read too.
    // The key reaches the table only through the index seek.
    Database db;
    Recordset callbook;
    try {
        db = OpenDatabase(Settings().RunPathDB(), false, true);
        callbook = db.OpenRecordset("tblCallbook", dbOpenTable);
        callbook.SetIndex("PrimaryKey");
    } catch (const MurvexError &error) {
        callbook.Close();
        db.Close();
        btnLoadQslVia->setEnabled(false);
        ShowErrorBox(error);
        return;
    }
    try {
        callbook.Seek("=", TextOf(keyField));
        if (callbook.NoMatch()) {
            MsgBox("Keinen Callbook-Eintrag gefunden !!!", Vb::Exclamation,
                   Settings().AppName());
        } else {
            auto field = [&](const char *name) {
                return callbook.Fields(name).toStringOrEmpty();
            };
            txtCall->setText(field("Callsign"));
            txtQslVia->setText(field("QslVia"));
            txtName->setText(field("Name"));
            txtAdresse->setPlainText(field("Adresse"));
            txtEMail->setText(field("eMail"));
            txtNotizen->setPlainText(field("Notizen"));
            callbook.Seek("=", txtQslVia->text());
            btnLoadQslVia->setEnabled(!callbook.NoMatch());
        }
    } catch (const std::exception &) {
        // Each step of the lookup ignores its errors.
    }
    callbook.Close();
    db.Close();
}
