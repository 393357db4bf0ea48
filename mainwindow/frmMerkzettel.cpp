#include "mainwindow/frmMerkzettel.h"

#include "mainwindow/frmMain.h"
#include "mainwindow/MainWindowResources.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsFensterposition.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QToolBar>

namespace {
constexpr int kToolBarHeight = 330;
constexpr int kListTop = 360;
}

frmMerkzettel::frmMerkzettel()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmMerkzettel");
    setWindowTitle("Merkzettel");
    setAttribute(Qt::WA_DeleteOnClose);
    // Sizable border.
    setProperty("BorderStyle", 2);
    resize(Twips(3975), Twips(1395));

    RegisterMainWindowResources();
    tlbrMerkzettel = new QToolBar(this);
    tlbrMerkzettel->setObjectName("tlbrMerkzettel");
    tlbrMerkzettel->setIconSize(QSize(16, 16));
    tlbrMerkzettel->setMovable(false);
    struct Button {
        const char *key;
        const char *toolTip;
        void (frmMerkzettel::*command)();
    };
    const Button buttons[] = {
        {"btnClose", "Merkzettel schließen", nullptr},
        {"btnMerkerNew", "Neue Notiz anlegen", &frmMerkzettel::MerkerNew},
        {"btnMerkerEdit", "Notiz bearbeiten", &frmMerkzettel::MerkerEdit},
        {"btnMerkerDelete", "Notiz löschen", &frmMerkzettel::MerkerDelete},
    };
    for (const Button &button : buttons) {
        const QString key = QString::fromLatin1(button.key);
        QAction *action = tlbrMerkzettel->addAction(
            QIcon(":/mainwindow/" + key + ".png"), QString::fromUtf8(button.toolTip));
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(button.toolTip));
        if (button.command)
            connect(action, &QAction::triggered, this, button.command);
        else
            // The user's own close, the same as the close box.
            connect(action, &QAction::triggered, this, &QWidget::close);
    }
    lstMerkzettel = new QListWidget(this);
    lstMerkzettel->setObjectName("lstMerkzettel");
    lstMerkzettel->setUniformItemSizes(true);
    connect(lstMerkzettel, &QListWidget::itemSelectionChanged, this,
            &frmMerkzettel::lstMerkzettel_Click);
    connect(lstMerkzettel, &QListWidget::itemDoubleClicked, this, &frmMerkzettel::MerkerEdit);
    AttachHelp(this);

    FormLoad();
}

void frmMerkzettel::FormLoad()
{
    m_loading = true;
    // First opening: 100 twips right of the main window, 1500 twips below its top.
    std::optional<double> left;
    std::optional<double> top;
    if (const QWidget *main = frmMain::Instance()) {
        const QRect frame = main->frameGeometry();
        left = ToTwips(frame.x()) + ToTwips(frame.width()) + 100;
        top = ToTwips(frame.y()) + 1500;
    }
    WindowPositions().LoadWindowPos(this, left, top);
    m_loading = false;
    SizeList();
    SetFieldColors();
    LoadMerkzettel();
    m_closedByProgram = false;
}

void frmMerkzettel::SetFieldColors() { SetFieldColour(lstMerkzettel, Settings().Feldfarbe()); }

void frmMerkzettel::SizeList()
{
    tlbrMerkzettel->setGeometry(0, 0, width(), Twips(kToolBarHeight));
    // A window lower than the tool bar leaves the list at its last height.
    const int height = this->height() - Twips(kListTop);
    if (height < 0)
        return;
    lstMerkzettel->setGeometry(0, Twips(kListTop), width(), height);
}

void frmMerkzettel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_loading)
        return;
    WindowPositions().SaveWindowPos(this);
    if (!isMinimized())
        SizeList();
}

void frmMerkzettel::LoadMerkzettel()
{
    // A logbook that cannot be read leaves the list empty without a message; where another
    // program holds it, the user learns that the notes could not be read, so they do not
    // look gone.
    lstMerkzettel->clear();
    try {
        Database db = OpenDatabase(Settings().RunPathDB(), false, true);
        Recordset notes = db.OpenRecordset("SELECT * FROM tblMerkzettel", dbOpenDynaset);
        while (!notes.Eof()) {
            auto *item = new QListWidgetItem(notes.Fields("Info").toStringOrEmpty());
            item->setData(Qt::UserRole, notes.Fields("InfoId").toLongLong());
            lstMerkzettel->addItem(item);
            notes.MoveNext();
        }
        notes.Close();
        db.Close();
    } catch (const MurvexError &error) {
        if (error.hasOutsideCause())
            ShowErrorBox(error, Settings().AppName(),
                         QString::fromUtf8("Die Notizen des Merkzettels konnten nicht gelesen "
                                           "werden."));
    } catch (const std::exception &) {
    }
}

void frmMerkzettel::lstMerkzettel_Click()
{
    const QList<QListWidgetItem *> picked = lstMerkzettel->selectedItems();
    if (!picked.isEmpty())
        SelectedInfoId = qint32(picked.first()->data(Qt::UserRole).toLongLong());
}

void frmMerkzettel::RunFieldDialog(const QString &mode)
{
    DialogMode = mode;
    if (!ShowModalWindow("frmField", this))
        return;
    if (DialogResult)
        LoadMerkzettel();
}

void frmMerkzettel::MerkerNew() { RunFieldDialog("NewMerker"); }
void frmMerkzettel::MerkerEdit() { RunFieldDialog("EditMerker"); }
void frmMerkzettel::MerkerDelete() { RunFieldDialog("DeleteMerker"); }

void frmMerkzettel::CloseByProgram()
{
    m_closedByProgram = true;
    close();
}

void frmMerkzettel::closeEvent(QCloseEvent *event)
{
    WindowPositions().SaveWindowPos(this);
    if (!m_closedByProgram) {
        // The user switched the pad off: the main window's mark, tool tip and setting follow.
        if (frmMain *main = frmMain::Instance())
            main->MerkzettelClosed();
        else
            Settings().setShowMerkzettel(false);
    }
    event->accept();
}
