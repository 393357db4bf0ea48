#include "EngineErrors.h"
#include "DokKit.h"
#include "TestRunner.h"

#include "dok/frmDokVerwaltung.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "startup/ContextIDs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

// The DOK administration window: the two lists, the button states, the usage test, and new,
// change and delete through the DOK dialog.
class tst_frmDokVerwaltung : public QObject {
    Q_OBJECT

    struct Window {
        frmDokVerwaltung form;
        ListView *lvwDistrikt, *lvwDok;
        QPushButton *btnNewDok, *btnEditDok, *btnDeleteDok, *btnClose;
        Window()
            : lvwDistrikt(form.findChild<ListView *>("lvwDistrikt")),
              lvwDok(form.findChild<ListView *>("lvwDok")),
              btnNewDok(form.findChild<QPushButton *>("btnNewDok")),
              btnEditDok(form.findChild<QPushButton *>("btnEditDok")),
              btnDeleteDok(form.findChild<QPushButton *>("btnDeleteDok")),
              btnClose(form.findChild<QPushButton *>("btnClose"))
        {
            form.show();
        }
        static int RowOf(const ListView *list, const QString &key)
        {
            for (int i = 0; i < list->rowCount(); ++i)
                if (list->rowKey(i) == key)
                    return i;
            return -1;
        }
        // A mouse click on the row with this key.
        static void Click(ListView *list, const QString &key)
        {
            const int row = RowOf(list, key);
            QVERIFY2(row >= 0, qPrintable(key));
            const QRect rect = list->visualRect(list->rows()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
        QString states() const
        {
            return QString("%1%2%3").arg(btnNewDok->isEnabled()).arg(btnEditDok->isEnabled())
                .arg(btnDeleteDok->isEnabled());
        }
        QStringList doks() const
        {
            QStringList codes;
            for (int i = 0; i < lvwDok->rowCount(); ++i)
                codes << lvwDok->cell(i, 0) + "|" + lvwDok->cell(i, 1);
            return codes;
        }
    };

    // Fills the DOK dialog that comes up and presses Ok (or Abbrechen).
    static void AnswerDokDialog(const QString &code, const QString &place, int district,
                                bool ok = true)
    {
        WhenModalShown("frmDok", [=](QDialog *dialog) {
            auto *txtDok = dialog->findChild<QLineEdit *>("txtDok");
            auto *txtText = dialog->findChild<QLineEdit *>("txtText");
            auto *cbDistrikt = dialog->findChild<QComboBox *>("cbDistrikt");
            if (!code.isNull())
                txtDok->setText(code);
            if (!place.isNull())
                txtText->setText(place);
            if (district > 0)
                cbDistrikt->setCurrentIndex(cbDistrikt->findData(district));
            dialog->findChild<QPushButton *>(ok ? "btnOk" : "btnAbbrechen")->click();
        });
    }

private slots:
    void load()
    {
        DokWorld w;
        Settings().setGridInLists(true);
        Window win;
        QCOMPARE(win.form.windowTitle(), QString("Dok-Verwaltung"));
        QCOMPARE(win.form.size(), QSize(Twips(8295), Twips(5745)));
        QCOMPARE(HelpContextID(&win.form), 80);
        QCOMPARE(win.lvwDistrikt->rowCount(), 4);
        QCOMPARE(win.lvwDistrikt->rowKey(3), QString("DK22"));
        QVERIFY(win.lvwDistrikt->gridLines());
        QCOMPARE(win.lvwDok->rowCount(), 0);
        QCOMPARE(win.states(), QString("000"));
        QCOMPARE(win.btnClose->text(), QString("&Schließen"));
        QCOMPARE(win.lvwDok->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    }

    // The button states after each pick, and the shared variables the picks set.
    void picks()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK7");
        QCOMPARE(win.states(), QString("100"));
        QCOMPARE(SelectedDistriktId, 7);
        QCOMPARE(win.lvwDok->rowCount(), 0);
        QCOMPARE(win.lvwDok->columnCount(), 2);
        Window::Click(win.lvwDistrikt, "DK22");
        QCOMPARE(win.doks(), QStringList{"Z-01|Sonderstation"});
        Window::Click(win.lvwDok, "OKZ-01");
        QCOMPARE(win.states(), QString("011"));
        QCOMPARE(SelectedDok, QString("Z-01"));
        Window::Click(win.lvwDistrikt, "DK2");
        QCOMPARE(win.states(), QString("100"));
        QCOMPARE(SelectedDok, QString());
        QCOMPARE(win.doks(), (QStringList{QString("B-01|Nürnberg"), QString("B-02|Würzburg")}));
    }

    // The first click on the first heading sorts descending, the next one ascending again.
    void headingClicks()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        win.lvwDok->header()->sectionClicked(0);
        QCOMPARE(win.doks().first(), QString("B-02|Würzburg"));
        win.lvwDok->header()->sectionClicked(0);
        QCOMPARE(win.doks().first(), QString("B-01|Nürnberg"));
        win.lvwDok->header()->sectionClicked(1);
        QCOMPARE(win.doks().first(), QString("B-01|Nürnberg"));
    }

    void newDok()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        AnswerDokDialog("B-03", "Bamberg", 0);
        win.btnNewDok->click();
        QCOMPARE(win.doks(), (QStringList{QString("B-01|Nürnberg"), QString("B-02|Würzburg"),
                                          "B-03|Bamberg"}));
        QCOMPARE(SelectedDok, QString("B-03"));
        QCOMPARE(win.states(), QString("100"));
        // Given another district in the dialog, the new DOK is stored there and not listed.
        AnswerDokDialog("A-02", "Freiburg", 1);
        win.btnNewDok->click();
        QCOMPARE(win.lvwDok->rowCount(), 3);
        QVERIFY(w.doks().contains("A-02|Freiburg|1|0"));
    }

    void editByDoubleClick()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK22");
        Window::Click(win.lvwDok, "OKZ-01");
        AnswerDokDialog(QString(), "Sonderstation Nord", 0);
        const int row = Window::RowOf(win.lvwDok, "OKZ-01");
        QTest::mouseDClick(win.lvwDok->viewport(), Qt::LeftButton, {},
                           win.lvwDok->visualRect(win.lvwDok->rows()->index(row, 0)).center());
        QCOMPARE(win.doks(), QStringList{"Z-01|Sonderstation Nord"});
        QCOMPARE(win.states(), QString("000"));
        QCOMPARE(SelectedDok, QString("Z-01"));
    }

    void cancelledDialogChangesNothing()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        Window::Click(win.lvwDok, "OKB-02");
        AnswerDokDialog(QString(), "anders", 0, false);
        win.btnEditDok->click();
        QCOMPARE(win.states(), QString("011"));
        QVERIFY(w.doks().contains(QString("B-02|Würzburg|2|0")));
    }

    void deleteUnusedDok()
    {
        DokWorld w;
        w.db.insertQso({{"Dok", "B-01"}});
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        Window::Click(win.lvwDok, "OKB-02");
        AnswerDokDialog(QString(), QString(), 0);
        win.btnDeleteDok->click();
        QCOMPARE(win.doks(), QStringList{QString("B-01|Nürnberg")});
        QCOMPARE(win.states(), QString("000"));
        QCOMPARE(w.db.count("tblDoks"), 3L);
    }

    // A QSO that carries the DOK, in any letter case, blocks the deletion; the dialog is not
    // shown.
    void deleteRefusedWhileInUse()
    {
        DokWorld w;
        w.db.insertQso({{"Dok", "b-01"}});
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        Window::Click(win.lvwDok, "OKB-01");
        w.answers.queue(Vb::OK);
        win.btnDeleteDok->click();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString("Dieser Dok kann nicht gelöscht werden,\r\nda er noch benötigt wird !!!"));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Exclamation));
        QCOMPARE(w.db.count("tblDoks"), 4L);
        QCOMPARE(win.states(), QString("011"));
    }

    // When the usage test cannot run, nothing is offered for deletion.
    void usageTestFails()
    {
        DokWorld w;
        Window win;
        Window::Click(win.lvwDistrikt, "DK2");
        Window::Click(win.lvwDok, "OKB-02");
        w.db.exec("DROP INDEX \"tblLogbuch.DOK\";");
        w.answers.queue(Vb::OK);
        win.btnDeleteDok->click();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::NotAnIndex)));
        QCOMPARE(w.db.count("tblDoks"), 4L);
    }

    void closes()
    {
        DokWorld w;
        Window win;
        win.btnClose->click();
        QVERIFY(!win.form.isVisible());
    }
};

MURVEX_TEST(tst_frmDokVerwaltung)
#include "tst_frmDokVerwaltung.moc"
