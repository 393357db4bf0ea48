#include "CaptionsFit.h"
#include "FixtureDb.h"
#include "TestRunner.h"

#include "platform/ChartControl.h"
#include "platform/WindowFactory.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/StatistikWindows.h"
#include "statistics/frmStatistikQso.h"
#include "statistics/frmStatistikQsoAllgemein.h"

#include <QComboBox>
#include <QTest>

// The statistics windows on the starter logbook with a year of QSOs: the windows are
// registered, and their captions fit. With MURVEX_SCREENSHOT set to a file name prefix, each
// window (and each chart type) is also saved as a picture.
class tst_StatistikScreenshot : public QObject {
    Q_OBJECT
private slots:
    void registrationMakesTheWindowsKnown()
    {
        Statistik::RegisterWindows();
        QVERIFY(WindowFactory::Has("frmStatistikQso"));
        FixtureDb db(FixtureDb::WithSeed);
        db.usePathDB();
        QWidget *window = WindowFactory::Create("frmStatistikQso", nullptr);
        QVERIFY(qobject_cast<frmStatistikQso *>(window));
        delete window;
        window = WindowFactory::Create("frmStatistikQsoAllgemein", nullptr);
        QVERIFY(qobject_cast<frmStatistikQsoAllgemein *>(window));
        delete window;
        WindowFactory::Unregister("frmStatistikQso");
        WindowFactory::Unregister("frmStatistikQsoAllgemein");
    }

    void chartWindowShowsEveryChartType()
    {
        FixtureDb db(FixtureDb::WithSeed);
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                "SELECT 'DL1ABC', '7 MHz', 'SSB', date('2024-01-01', '+' || (i * i % 366) || ' days'), "
                "'12:00:00', 'N', 'K' FROM n");
        db.usePathDB();
        Settings().LoadOptionen();   // the field colour as a user's program has it
        db.usePathDB();
        frmStatistikQso window;
        auto *auswertung = window.findChild<QComboBox *>("cbAuswertung");
        auswertung->setCurrentIndex(auswertung->findText("Qso pro Monat"));
        emit auswertung->activated(auswertung->currentIndex());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VerifyCaptionsFit(&window);

        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (target.isEmpty())
            return;
        auto *typ = window.findChild<QComboBox *>("cbDiagrammTyp");
        for (int i = 0; i < typ->count(); ++i) {
            typ->setCurrentIndex(i);
            emit typ->activated(i);
            QTest::qWait(300);
            window.grab().save(QString("%1-qso-%2.png").arg(target).arg(i));
        }
    }

    void logbookStatisticsFit()
    {
        FixtureDb db(FixtureDb::WithSeed);
        db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1234566) "
                "INSERT INTO tblLogbuch (CallRuft, Frequenz, Betriebsart, Datum, Zeit, QslAb, QslAn) "
                "SELECT 'DL1ABC', '7 MHz', 'SSB', '2024-01-01', '12:00:00', "
                "substr('NBDKS', i % 5 + 1, 1), substr('BDNKPSU', i % 7 + 1, 1) FROM n");
        Settings().LoadOptionen();
        db.usePathDB();
        frmStatistikQsoAllgemein window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        VerifyCaptionsFit(&window);
        const QString target = QString::fromLocal8Bit(qgetenv("MURVEX_SCREENSHOT"));
        if (!target.isEmpty()) {
            QTest::qWait(300);
            window.grab().save(target + "-logbuch.png");
        }
    }
};
MURVEX_TEST(tst_StatistikScreenshot)
#include "tst_StatistikScreenshot.moc"
