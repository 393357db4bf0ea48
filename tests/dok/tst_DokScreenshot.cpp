#include "DokStandKit.h"
#include "TestRunner.h"

#include "dok/frmDok.h"
#include "dok/frmDokUpdate.h"
#include "dok/frmDokVerwaltung.h"

#include <QAbstractButton>

// The DOK windows in the program's font: every caption fits its control. With
// MURVEX_SCREENSHOT set to a folder, each window is also saved there as a picture.
class tst_DokScreenshot : public QObject {
    Q_OBJECT

    static void CheckCaptions(QWidget *window)
    {
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || !label->isVisibleTo(window))
                continue;
            QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                     qPrintable(label->text() + " is cut off"));
        }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(window) || button->text().isEmpty())
                continue;
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) <
                         button->width(),
                     qPrintable(button->text() + " is cut off"));
        }
    }
    static void Save(QWidget *window, const QString &name)
    {
        const QString folder = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (folder.isEmpty())
            return;
        window->show();
        QTest::qWait(800);
        window->grab().save(folder + "/" + name + ".png");
    }

private slots:
    void catalogueWindows()
    {
        DokWorld w;
        {
            DialogMode = "EditDok";
            SelectedDok = "B-01";
            frmDok dialog;
            CheckCaptions(&dialog);
            Save(&dialog, "frmDok");
        }
        {
            frmDokVerwaltung window;
            window.show();
            auto *districts = window.findChild<ListView *>("lvwDistrikt");
            emit districts->itemClick(1);
            CheckCaptions(&window);
            Save(&window, "frmDokVerwaltung");
        }
        {
            frmDokUpdate dialog;
            CheckCaptions(&dialog);
            Save(&dialog, "frmDokUpdate");
        }
    }

    void awardStatusWindow()
    {
        DokStandWorld w;
        DokStandWindow win;
        win.show();
        win.pickDistrict("B");
        win.button(6)->click();
        CheckCaptions(&win.form);
        Save(&win.form, "frmDokStand");
    }
};

MURVEX_TEST(tst_DokScreenshot)
#include "tst_DokScreenshot.moc"
