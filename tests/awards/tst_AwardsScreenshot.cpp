#include "TestRunner.h"

#include "AwardsFixture.h"
#include "awards/frmGSQA.h"
#include "awards/frmZonen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// Every caption of a window fits its control.
void CaptionsFit(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(window) || label->wordWrap())
            continue;
        QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                 qPrintable(QString("%1 is cut off (%2 of %3 pixels)")
                                .arg(label->text())
                                .arg(label->width())
                                .arg(label->sizeHint().width())));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&'))
                     < button->width(),
                 qPrintable(button->text() + " is cut off"));
    }
}

// With MURVEX_SCREENSHOT set to a file name prefix, the window is saved as a picture, and it
// stays on the screen for MURVEX_SCREENSHOT_HOLD milliseconds.
void Keep(QWidget *window, const QString &name)
{
    const QString target = qEnvironmentVariable("MURVEX_SCREENSHOT");
    if (target.isEmpty())
        return;
    QTest::qWait(200);
    window->grab().save(target + "-" + name + ".png");
    QTest::qWait(qEnvironmentVariableIntValue("MURVEX_SCREENSHOT_HOLD"));
}
}

// The award windows as the user sees them, on a logbook with worked
// squares and zones: every caption fits its control.
class tst_AwardsScreenshot : public QObject {
    Q_OBJECT

    // The field colour and the other options as a user's program has them.
    static void userSettings(const AwardsFixture &f)
    {
        Settings().LoadOptionen();
        f.db.usePathDB();
        Settings().setAnzahlJahre(5);
    }

private slots:
    void squares()
    {
        AwardsFixture f;
        userSettings(f);
        const QStringList locators = {"JO62AB", "JO31CD", "JN58TD", "JO40AA", "JO54XX", "JN49BB",
                                      "JO01AA", "JO73QQ"};
        for (int i = 0; i < 24; ++i)
            f.qso({{"CallRuft", QString("DL%1ABC").arg(i)}, {"Locator", locators[i % 8]},
                   {"Datum", QString("0%1.03.2003").arg(1 + i % 9)}});
        frmGSQA w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QPushButton *>("JO62")->click();
        CaptionsFit(&w);
        Keep(&w, "gsqa");
    }

    void zones()
    {
        AwardsFixture f;
        userSettings(f);
        const int cq[] = {14, 14, 15, 5, 3, 25, 33, 40, 16};
        const int itu[] = {28, 28, 27, 8, 6, 45, 39, 75, 29};
        for (int i = 0; i < 9; ++i)
            f.qso({{"CallRuft", QString("K%1ABC").arg(i)}, {"CqZone", QString::number(cq[i])},
                   {"ItuZone", QString::number(itu[i])}});
        frmZonen w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findChild<QPushButton *>("btnDok_13")->click();
        CaptionsFit(&w);
        Keep(&w, "zonen-cq");
        QTest::mouseClick(w.findChild<QRadioButton *>("optItuZonen"), Qt::LeftButton);
        w.findChild<QPushButton *>("btnDok_27")->click();
        CaptionsFit(&w);
        Keep(&w, "zonen-itu");
    }
};
MURVEX_TEST(tst_AwardsScreenshot)
#include "tst_AwardsScreenshot.moc"
