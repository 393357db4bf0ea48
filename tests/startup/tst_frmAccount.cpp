#include "SettingsFixture.h"
#include "TestRunner.h"

#include "platform/files/SettingsStore.h"
#include "platform/widgets/VbColor.h"
#include "startup/clsOptionen.h"
#include "startup/frmAccount.h"
#include "startup/modGlobals.h"
#include "startup/modScramble.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class tst_frmAccount : public QObject {
    Q_OBJECT

    static QLineEdit *field(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(name); }

private slots:
    void init()
    {
        SettingsFixture::Clear();
        Settings().LoadOptionen(); // account "Admin", empty password
        Settings().setPassword(ScrambleText("geheim"));
        Settings().setFeldfarbe(0x00C0FFFF);
        Settings().setSelectData(true);
    }

    void showsTheClearTextsInItsControls()
    {
        frmAccount dialog;
        QCOMPARE(dialog.windowTitle(), QString("Anmelde-Daten"));
        QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QString("Access-Benutzer-Konto"));
        QCOMPARE(dialog.findChild<QLabel *>("Label2")->text(), QString("Passwort"));
        QCOMPARE(dialog.findChild<QPushButton *>("SF_OK")->text(), QString("&Ok"));
        QCOMPARE(dialog.findChild<QPushButton *>("SF_Abbrechen")->text(), QString("&Abbrechen"));
        QCOMPARE(field(dialog, "lblAccount")->text(), QString("Admin"));
        QCOMPARE(field(dialog, "lblPasswort")->text(), QString("geheim"));
        QCOMPARE(field(dialog, "lblPasswort")->echoMode(), QLineEdit::Password);
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QColor colour = VbColorToQColor(0x00C0FFFF, dialog.palette());
        QCOMPARE(field(dialog, "lblAccount")->palette().color(QPalette::Base), colour);
        QCOMPARE(field(dialog, "lblPasswort")->palette().color(QPalette::Base), colour);
    }

    void okKeepsTheScrambledTextsInMemoryOnly()
    {
        frmAccount dialog;
        field(dialog, "lblAccount")->setText("Max Muster");
        field(dialog, "lblPasswort")->setText("zu geheim");
        QTest::mouseClick(dialog.findChild<QPushButton *>("SF_OK"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Settings().Account(), ScrambleText("Max Muster"));
        QCOMPARE(UnscrambleText(Settings().Account()), QString("Max Muster"));
        QCOMPARE(UnscrambleText(Settings().Password()), QString("zu geheim"));
        // Only a later save of the settings stores them.
        QCOMPARE(GetSetting("Engines\\Jet", "Account", "<absent>"), QString("<absent>"));
    }

    void cancelAndEscapeChangeNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("button") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscapeChangeNothing()
    {
        QFETCH(bool, escape);
        const QString account = Settings().Account();
        const QString password = Settings().Password();
        frmAccount dialog;
        dialog.show();
        field(dialog, "lblAccount")->setText("Anders");
        field(dialog, "lblPasswort")->setText("anders");
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.findChild<QPushButton *>("SF_Abbrechen"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Settings().Account(), account);
        QCOMPARE(Settings().Password(), password);
    }

    // On activation the focus goes to the password unless no account is set; a field
    // selects its text on focus.
    void focusFollowsTheAccount_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("focused");
        QTest::newRow("account set") << "Firns" << "lblPasswort";
        QTest::newRow("no account") << "" << "lblAccount";
    }
    void focusFollowsTheAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, focused);
        Settings().setAccount(account);
        frmAccount dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                 : QString(),
                     focused);
        QLineEdit *box = field(dialog, qPrintable(focused));
        box->setText("Inhalt");
        box->clearFocus();
        box->setFocus();
        QTRY_COMPARE(box->selectedText(), QString("Inhalt"));
    }
};
MURVEX_TEST(tst_frmAccount)
#include "tst_frmAccount.moc"
