#include "MainWindowKit.h"
#include "TestRunner.h"

#include "options/OptionsWindows.h"
#include "options/frmField.h"

#include <QScopeGuard>

// The main window with the real windows of the options part.
class tst_frmMainOptionWindows : public QObject {
    Q_OBJECT

    // Runs `act` on the modal dialog as soon as it is shown.
    template <typename Dialog, typename Act>
    static void OnModal(Act act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            act(dialog);
        });
    }

private slots:
    void init() { Options::RegisterWindows(); }
    void cleanup()
    {
        for (const char *name : {"frmField"})
            WindowFactory::Unregister(name);
    }

    // The template button opens the field dialog; Ok fills the first remark.
    void templateButton()
    {
        MainWindowKit kit;
        kit.open();
        QVERIFY(kit.get<QPushButton>("btnVorlage")->isEnabled());
        kit.click("btnNewQso");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("Tnx fer QSO"));
        OnModal<frmField>([](frmField *dialog) {
            QCOMPARE(dialog->windowTitle(), QString::fromUtf8("Vorlage für Bemerkung"));
            auto *text = dialog->findChild<QLineEdit *>("txtText");
            QCOMPARE(text->text(), QString("Tnx fer QSO"));
            text->setText("pse QSL via Büro");
            dialog->btnOk_Click();
        });
        kit.click("btnVorlage");
        QCOMPARE(CurrentVorlage, QString::fromUtf8("pse QSL via Büro"));
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString::fromUtf8("pse QSL via Büro"));

        // Abbrechen leaves the remark alone.
        kit.text("txtBemerkung1")->setText("eigene Bemerkung");
        OnModal<frmField>([](frmField *dialog) {
            dialog->findChild<QLineEdit *>("txtText")->setText("anders");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        kit.click("btnVorlage");
        QCOMPARE(kit.text("txtBemerkung1")->text(), QString("eigene Bemerkung"));
        QCOMPARE(CurrentVorlage, QString::fromUtf8("pse QSL via Büro"));
        QCOMPARE(kit.answers.boxes().size(), 0);
    }
};
MURVEX_TEST(tst_frmMainOptionWindows)
#include "tst_frmMainOptionWindows.moc"
