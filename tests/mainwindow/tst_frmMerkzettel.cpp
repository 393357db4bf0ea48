#include "CompanionWindows.h"
#include "MainWindowKit.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "mainwindow/frmMerkzettel.h"
#include "options/OptionsWindows.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/WindowFrame.h"
#include "startup/ContextIDs.h"

#include <QListWidget>
#include <QScopeGuard>

namespace {
// Answers the field dialog the next time it is shown: the text to put in (or none to leave
// it) and whether to confirm; notes the text it showed.
void AnswerFieldDialog(const QString &text, bool ok, QString *shown = nullptr)
{
    QTimer::singleShot(0, [=] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != "frmField")
            return;
        auto *field = dialog->findChild<QLineEdit *>("txtText");
        if (shown)
            *shown = field->text();
        if (!text.isNull())
            field->setText(text);
        QTest::mouseClick(dialog->findChild<QPushButton *>(ok ? "btnOk" : "btnAbbrechen"),
                          Qt::LeftButton);
    });
}
} // namespace

// The notes pad: its place, the notes through the field dialog, and who switches it off.
class tst_frmMerkzettel : public QObject {
    Q_OBJECT

    static QListWidget *List(QWidget *pad) { return pad->findChild<QListWidget *>("lstMerkzettel"); }
    static QStringList Texts(QWidget *pad)
    {
        QStringList texts;
        for (int row = 0; row < List(pad)->count(); ++row)
            texts << List(pad)->item(row)->text();
        return texts;
    }
    static QAction *Button(QWidget *pad, const char *key)
    {
        return pad->findChild<QAction *>(key);
    }

private slots:
    void init()
    {
        SettingsFixture::Clear();
        SaveSetting("Parameter", "TipOfTheDay", "No");
        SelectedInfoId = 0;
        Options::RegisterWindows();
    }
    void cleanup() { WindowFactory::Unregister("frmField"); }

    void firstOpeningStandsBesideTheMainWindow()
    {
        MainWindowKit kit;
        kit.open();
        QPointer<frmMerkzettel> pad = new frmMerkzettel;
        QVERIFY(!pad->parentWidget());
        QCOMPARE(pad->windowTitle(), QString("Merkzettel"));
        QCOMPARE(HelpContextID(pad), 130);
        QVERIFY(!(pad->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QRect main = kit.window->frameGeometry();
        const QPoint expected(Twips(ToTwips(main.x()) + ToTwips(main.width()) + 100),
                              Twips(ToTwips(main.y()) + 1500));
        QVERIFY((pad->frameGeometry().topLeft() - expected).manhattanLength() <= 2);
        QCOMPARE(pad->size(), QSize(Twips(3975), Twips(1395)));
        const QStringList keys = {"btnClose", "btnMerkerNew", "btnMerkerEdit", "btnMerkerDelete"};
        QStringList tips;
        for (const QString &key : keys) {
            QVERIFY(Button(pad, key.toLatin1()));
            QVERIFY(!Button(pad, key.toLatin1())->icon().isNull());
            tips << Button(pad, key.toLatin1())->toolTip();
        }
        QCOMPARE(tips, (QStringList{"Merkzettel schließen", "Neue Notiz anlegen",
                                    "Notiz bearbeiten", "Notiz löschen"}));
        pad->show();
        QCOMPARE(List(pad)->geometry(),
                 QRect(0, Twips(360), pad->width(), pad->height() - Twips(360)));
        // Every resize after loading is stored.
        pad->resize(Twips(4500), Twips(2000));
        QCOMPARE(List(pad)->height(), Twips(2000) - Twips(360));
        QCOMPARE(GetSetting("Fenster\\Position", "frmMerkzettelWidth").toInt(),
                 ToTwips(pad->frameGeometry().width()));
        // Lower than the tool bar: the list keeps its height.
        pad->resize(Twips(4500), Twips(200));
        QCOMPARE(List(pad)->height(), Twips(2000) - Twips(360));
        pad->CloseByProgram();
        QTRY_VERIFY(!pad);
    }

    void notesThroughTheFieldDialog()
    {
        MainWindowKit kit;
        const qint64 first = kit.db.insert("tblMerkzettel", {{"Info", "QSL an DL1ABC"}});
        kit.db.insert("tblMerkzettel", {{"Info", "Kabel kaufen"}});
        QPointer<frmMerkzettel> pad = new frmMerkzettel;
        pad->show();
        QCOMPARE(Texts(pad), (QStringList{"QSL an DL1ABC", "Kabel kaufen"}));
        QCOMPARE(List(pad)->item(0)->data(Qt::UserRole).toLongLong(), first);

        AnswerFieldDialog("Antenne prüfen", true);
        Button(pad, "btnMerkerNew")->trigger();
        QCOMPARE(Texts(pad), (QStringList{"QSL an DL1ABC", "Kabel kaufen", "Antenne prüfen"}));
        const qint64 added = kit.db.scalar("SELECT max(InfoId) FROM tblMerkzettel").toLongLong();
        QCOMPARE(SelectedInfoId, qint32(added));

        // Editing right after adding acts on the new note.
        QString shown;
        AnswerFieldDialog("Antenne tauschen", true, &shown);
        Button(pad, "btnMerkerEdit")->trigger();
        QCOMPARE(shown, QString("Antenne prüfen"));
        QCOMPARE(Texts(pad).last(), QString("Antenne tauschen"));

        // A pick names the note; a cancelled dialog leaves list and pick alone.
        List(pad)->setCurrentRow(0);
        QCOMPARE(SelectedInfoId, qint32(first));
        AnswerFieldDialog(QString(), false);
        Button(pad, "btnMerkerDelete")->trigger();
        QCOMPARE(Texts(pad).size(), 3);
        QCOMPARE(List(pad)->currentRow(), 0);

        AnswerFieldDialog(QString(), true);
        Button(pad, "btnMerkerDelete")->trigger();
        QCOMPARE(Texts(pad), (QStringList{"Kabel kaufen", "Antenne tauschen"}));
        QCOMPARE(kit.db.count("tblMerkzettel"), 2L);

        // Changing the note just deleted: the dialog shows nothing, its Ok changes nothing,
        // and the list is read anew (with a note someone else added meanwhile).
        kit.db.insert("tblMerkzettel", {{"Info", "Von nebenan"}});
        AnswerFieldDialog(QString(), true, &shown);
        Button(pad, "btnMerkerEdit")->trigger();
        QCOMPARE(shown, QString());
        QCOMPARE(Texts(pad), (QStringList{"Kabel kaufen", "Antenne tauschen", "Von nebenan"}));
        QCOMPARE(kit.db.count("tblMerkzettel"), 3L);

        // A double click edits the note picked.
        List(pad)->setCurrentRow(1);
        AnswerFieldDialog("Antenne verkauft", true);
        emit List(pad)->itemDoubleClicked(List(pad)->item(1));
        QCOMPARE(Texts(pad).at(1), QString("Antenne verkauft"));
        pad->CloseByProgram();
    }

    void userCloseSwitchesThePadOff_data()
    {
        QTest::addColumn<bool>("ownButton");
        QTest::newRow("close box") << false;
        QTest::newRow("own tool-bar button") << true;
    }
    void userCloseSwitchesThePadOff()
    {
        QFETCH(bool, ownButton);
        CompanionWindows windows;
        SaveSetting("Parameter", "Merkzettel", "Yes");
        MainWindowKit kit;
        kit.open();
        QPointer<QWidget> pad = TopLevel("frmMerkzettel");
        QVERIFY(pad);
        QVERIFY(kit.item("mnu_Merkzettel")->isChecked());
        if (ownButton)
            Button(pad, "btnClose")->trigger();
        else
            pad->close();
        QTRY_VERIFY(!pad);
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("No"));
        QVERIFY(!kit.item("mnu_Merkzettel")->isChecked());
        QCOMPARE(kit.item("btnMerkzettel")->toolTip(), QString("Merkzettel anzeigen"));
        // The button opens it again.
        kit.item("btnMerkzettel")->trigger();
        QVERIFY(TopLevel("frmMerkzettel"));
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("Yes"));
    }

    // Under a window manager that frames the sizable pad otherwise than the fixed main window
    // (a grip at the bottom) and frames a window only once it is shown, the pad comes back at
    // its place and size however often it is closed and reopened, and at every start, when
    // it opens before the main window is framed.
    void geometrySurvivesReopeningAndRestarts()
    {
        SetFrameMarginsProvider([](const QWidget *window) {
            if (!window->isVisible())
                return QMargins();
            return window->objectName() == "frmMerkzettel" ? QMargins(1, 22, 1, 5)
                                                           : QMargins(1, 22, 1, 1);
        });
        auto restore = qScopeGuard([] { SetFrameMarginsProvider(nullptr); });
        CompanionWindows windows;
        SaveSetting("Fenster\\Position", "frmMerkzettelLeft", "9000");
        SaveSetting("Fenster\\Position", "frmMerkzettelTop", "3000");
        SaveSetting("Fenster\\Position", "frmMerkzettelWidth", "4500");
        SaveSetting("Fenster\\Position", "frmMerkzettelHeight", "2100");
        const QRect stored(600, 200, 300, 140);
        const auto padFrame = [] {
            QWidget *pad = TopLevel("frmMerkzettel");
            return pad ? QRect(FramePosition(pad), FrameSize(pad)) : QRect();
        };
        const auto storedFrame = [] {
            const QString section = "Fenster\\Position";
            return QRect(GetSetting(section, "frmMerkzettelLeft").toInt() / 15,
                         GetSetting(section, "frmMerkzettelTop").toInt() / 15,
                         GetSetting(section, "frmMerkzettelWidth").toInt() / 15,
                         GetSetting(section, "frmMerkzettelHeight").toInt() / 15);
        };
        {
            MainWindowKit kit;
            kit.open();
            for (int round = 0; round < 5; ++round) {
                kit.item("btnMerkzettel")->trigger();
                QTRY_COMPARE(padFrame(), stored);
                TopLevel("frmMerkzettel")->close();
                QTRY_VERIFY(!TopLevel("frmMerkzettel"));
                QCOMPARE(storedFrame(), stored);
            }
            kit.item("btnMerkzettel")->trigger();
            QTRY_COMPARE(padFrame(), stored);
            kit.answers.queue(Vb::Yes);
            kit.window->close();
            QTRY_VERIFY(!TopLevel("frmMerkzettel"));
        }
        for (int start = 0; start < 3; ++start) {
            MainWindowKit kit;
            kit.open();
            QTRY_COMPARE(padFrame(), stored);
            kit.answers.queue(Vb::Yes);
            kit.window->close();
            QTRY_VERIFY(!TopLevel("frmMerkzettel"));
            QCOMPARE(storedFrame(), stored);
        }
    }

    void endingTheProgramKeepsThePadOn()
    {
        CompanionWindows windows;
        SaveSetting("Parameter", "Merkzettel", "Yes");
        MainWindowKit kit;
        kit.open();
        QPointer<QWidget> pad = TopLevel("frmMerkzettel");
        QVERIFY(pad);
        kit.answers.queue(Vb::Yes);
        kit.window->close();
        QTRY_VERIFY(!pad);
        QCOMPARE(GetSetting("Parameter", "Merkzettel"), QString("Yes"));
    }
};
MURVEX_TEST(tst_frmMerkzettel)
#include "tst_frmMerkzettel.moc"
