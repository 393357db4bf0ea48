#include "EngineErrors.h"
#include "DokKit.h"
#include "TestRunner.h"

#include "dok/frmDok.h"
#include "platform/db/SqlText.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/ContextIDs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The DOK dialog in its three modes: what it shows, the tests of Ok, and what it stores.
class tst_frmDok : public QObject {
    Q_OBJECT

    struct Dialog {
        frmDok form;
        QLineEdit *txtDok, *txtText;
        QComboBox *cbDistrikt;
        QPushButton *btnOk, *btnAbbrechen;
        Dialog()
            : txtDok(form.findChild<QLineEdit *>("txtDok")),
              txtText(form.findChild<QLineEdit *>("txtText")),
              cbDistrikt(form.findChild<QComboBox *>("cbDistrikt")),
              btnOk(form.findChild<QPushButton *>("btnOk")),
              btnAbbrechen(form.findChild<QPushButton *>("btnAbbrechen"))
        {
        }
        void show()
        {
            form.show();
            QApplication::setActiveWindow(&form);
            [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&form);
        }
        void pickDistrict(int id) { cbDistrikt->setCurrentIndex(cbDistrikt->findData(id)); }
    };

    static QString AppTitle() { return QCoreApplication::applicationName(); }

private slots:
    void init() { DialogResult = true; }

    void modes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("district");
        QTest::addColumn<bool>("codeOpen");
        QTest::addColumn<bool>("restOpen");
        QTest::newRow("NewDok") << "NewDok" << "Neuen Dok anlegen" << "Name des neuen Dok's :"
                                << "" << "" << "B - Franken" << true << true;
        QTest::newRow("EditDok") << "EditDok" << QString("Dok ändern") << "Name des Dok's :"
                                 << "Z-01" << "Sonderstation" << "Z - Sonder-DOKs" << false
                                 << true;
        QTest::newRow("DeleteDok") << "DeleteDok" << QString("Dok löschen - Bestätigen")
                                   << "Name des zu löschenden Dok's :" << "Z-01"
                                   << "Sonderstation" << "Z - Sonder-DOKs" << false << false;
    }
    void modes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(QString, district);
        QFETCH(bool, codeOpen);
        QFETCH(bool, restOpen);
        DokWorld w;
        DialogMode = mode;
        SelectedDistriktId = 2;
        SelectedDok = "z-01";
        Dialog d;
        QVERIFY(!DialogResult);
        QCOMPARE(d.form.windowTitle(), caption);
        QCOMPARE(d.form.findChild<QLabel *>("lblText")->text(), label);
        QCOMPARE(d.txtDok->text(), code);
        QCOMPARE(d.txtText->text(), place);
        QCOMPARE(d.cbDistrikt->currentText(), district);
        // The special district is offered too.
        QCOMPARE(d.cbDistrikt->count(), 4);
        QCOMPARE(d.txtDok->isEnabled(), codeOpen);
        QCOMPARE(d.txtDok->isReadOnly(), !codeOpen);
        QCOMPARE(d.txtText->isEnabled(), restOpen);
        QCOMPARE(d.cbDistrikt->isEnabled(), restOpen);
        QVERIFY(d.btnOk->isDefault());
        QCOMPARE(d.form.size(), QSize(Twips(5190), Twips(2505)));
        QVERIFY(!(d.form.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(HelpContextID(&d.form), 110);
        QCOMPARE(d.txtDok->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    }

    // A district that no entry carries preselects the first one.
    void newDokUnknownDistrict()
    {
        DokWorld w;
        DialogMode = "NewDok";
        SelectedDistriktId = 99;
        Dialog d;
        QCOMPARE(d.cbDistrikt->currentIndex(), 0);
    }

    // Ok in "NewDok": each refusal names its field and keeps the dialog open; what passes is
    // stored as typed. Enter presses Ok without leaving the code field, so Ok trims the code
    // and refuses a blank inside it first.
    void newDok_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("district");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case") << "b-09" << "Erlangen" << 2 << "" << "" << "b-09";
        QTest::newRow("padded") << " B-09 " << "Erlangen" << 2 << "" << "" << "B-09";
        QTest::newRow("blank inside")
            << "B 09" << "Erlangen" << 2
            << QString("Sie dürfen im Dok-Kürzel keine Leerzeichen verwenden !!!") << "txtDok"
            << "";
        QTest::newRow("no district") << "B-09" << "Erlangen" << -1
                                     << QString("Sie müssen einen Distrikt auswählen !!!")
                                     << "cbDistrikt" << "";
        QTest::newRow("no code") << "  " << "Erlangen" << 2
                                 << QString("Sie müssen einen Dok-Namen angeben !!!") << "txtDok"
                                 << "";
        QTest::newRow("no name") << "B-09" << "" << 2
                                 << QString("Sie müssen eine Dok-Bezeichnung angeben !!!")
                                 << "txtText" << "";
        QTest::newRow("blank name passes") << "B-09" << "   " << 2 << "" << "" << "B-09";
        QTest::newRow("special characters")
            << "B-'*%" << QString("O'Brien * % äöü") << 22 << "" << "" << "B-'*%";
        QTest::newRow("duplicate, other case")
            << "b-01" << "Doppelt" << 2 << "Dieser Dok ist bereits vorhanden !!!" << "txtDok"
            << "";
    }
    void newDok()
    {
        QFETCH(QString, code);
        QFETCH(QString, place);
        QFETCH(int, district);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stored);
        DokWorld w;
        const QStringList before = w.doks();
        DialogMode = "NewDok";
        SelectedDistriktId = 2;
        SelectedDok = "A-01";
        Dialog d;
        d.show();
        d.pickDistrict(district);
        d.txtText->setText(place);
        d.txtDok->setFocus();
        d.txtDok->setText(code);
        if (!message.isEmpty())
            w.answers.queue(Vb::OK);
        QTest::keyClick(d.txtDok, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(w.answers.boxes().isEmpty());
            QVERIFY(DialogResult);
            QVERIFY(!d.form.isVisible());
            QCOMPARE(SelectedDok, stored);
            QCOMPARE(w.db.scalar("SELECT Ortskenner || '|' || IndexDistrikt FROM tblDoks "
                                 "WHERE Dok = " + SqlLiteral(stored) + " COLLATE BINARY")
                         .toStringOrEmpty(),
                     place + "|" + QString::number(district));
            QCOMPARE(w.doks().size(), before.size() + 1);
        } else {
            QCOMPARE(w.takeTexts(), QStringList{message});
            QVERIFY(d.form.isVisible());
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            QCOMPARE(w.doks(), before);
            QCOMPARE(SelectedDok, QString("A-01"));
            if (focus == "txtDok")
                QCOMPARE(d.txtDok->text(), code.trimmed());
        }
    }

    // Leaving the code field trims it; a blank inside brings the message back into the field
    // and keeps the text.
    void leavingTheCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("refused");
        QTest::newRow("padded") << " B-05 " << "B-05" << false;
        QTest::newRow("blank inside") << " B 05" << "B 05" << true;
    }
    void leavingTheCode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(bool, refused);
        DokWorld w;
        DialogMode = "NewDok";
        Dialog d;
        d.show();
        d.txtDok->setFocus();
        QTest::keyClicks(d.txtDok, typed);
        if (refused)
            w.answers.queue(Vb::OK);
        QTest::keyClick(d.txtDok, Qt::Key_Tab);
        QCOMPARE(d.txtDok->text(), after);
        QCOMPARE(w.takeTexts().size(), refused ? 1 : 0);
        QCOMPARE(QApplication::focusWidget() == d.txtDok, refused);
    }

    void editMovesToAnotherDistrict()
    {
        DokWorld w;
        DialogMode = "EditDok";
        SelectedDok = "B-02";
        Dialog d;
        d.txtText->setText("Würzburg-Land");
        d.pickDistrict(1);
        d.btnOk->click();
        QVERIFY(DialogResult);
        QVERIFY(w.doks().contains(QString("B-02|Würzburg-Land|1|0")));
        QCOMPARE(SelectedDok, QString("B-02"));
    }

    void deleteConfirmedAndCancelled()
    {
        DokWorld w;
        DialogMode = "DeleteDok";
        SelectedDok = "B-02";
        {
            Dialog d;
            d.show();
            QTest::keyClick(&d.form, Qt::Key_Escape);
            QVERIFY(!DialogResult);
            QVERIFY(!d.form.isVisible());
        }
        QCOMPARE(w.doks().size(), 4);
        {
            Dialog d;
            d.btnOk->click();
            QVERIFY(DialogResult);
        }
        QCOMPARE(w.db.count("tblDoks", "Dok = 'B-02'"), 0L);
        QCOMPARE(w.doks().size(), 3);
    }

    // Closing the dialog by other means counts as Abbrechen.
    void closeCountsAsCancel()
    {
        DokWorld w;
        DialogMode = "EditDok";
        SelectedDok = "B-01";
        Dialog d;
        d.show();
        d.txtText->setText("anders");
        d.form.close();
        QVERIFY(!DialogResult);
        QVERIFY(w.doks().contains(QString("B-01|Nürnberg|2|0")));
    }

    // A DOK removed after the dialog loaded: the inconsistency is reported and the dialog
    // closes as confirmed, so the caller refreshes its list.
    void vanishedDok_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("EditDok") << "EditDok";
        QTest::newRow("DeleteDok") << "DeleteDok";
    }
    void vanishedDok()
    {
        QFETCH(QString, mode);
        DokWorld w;
        DialogMode = mode;
        SelectedDok = "B-01";
        Dialog d;
        d.show();
        w.db.exec("DELETE FROM tblDoks WHERE Dok = 'B-01';");
        w.answers.queue(Vb::OK);
        d.btnOk->click();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(w.answers.boxes()[0].title, AppTitle());
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(DialogResult);
        QVERIFY(!d.form.isVisible());
        QCOMPARE(w.doks().size(), 3);
    }

    // A DOK missing already when the dialog loads: the catalogue reports it, and Ok stops at
    // the empty code, so only Abbrechen ends the dialog.
    void missingAtLoad()
    {
        DokWorld w;
        DialogMode = "EditDok";
        SelectedDok = "B-77";
        w.answers.queue(Vb::OK);
        Dialog d;
        QCOMPARE(w.takeTexts(), QStringList{"Fehler - Inkonstistenz der Datenbank"});
        QCOMPARE(d.cbDistrikt->currentIndex(), 0);
        w.answers.queue(Vb::OK);
        d.btnOk->click();
        QCOMPARE(w.takeTexts(), QStringList{QString("Sie müssen einen Dok-Namen angeben !!!")});
        QVERIFY(!DialogResult);
    }

    // A row the table refuses: the error box, the dialog stays open, nothing is stored.
    void refusedRow()
    {
        DokWorld w;
        w.db.exec("CREATE TRIGGER refuse BEFORE INSERT ON tblDoks WHEN NEW.Dok = 'B-77' "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        DialogMode = "NewDok";
        SelectedDistriktId = 2;
        Dialog d;
        d.show();
        d.txtDok->setText("B-77");
        d.txtText->setText("Irgendwo");
        w.answers.queue(Vb::OK);
        d.btnOk->click();
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::ConversionError)));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(w.answers.boxes()[0].title, AppTitle());
        QVERIFY(d.form.isVisible());
        QVERIFY(!DialogResult);
        QCOMPARE(w.doks().size(), 4);
    }
};

MURVEX_TEST(tst_frmDok)
#include "tst_frmDok.moc"
