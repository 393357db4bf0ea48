#include "ForeignSystemLocale.h"
#include "LogbookListKit.h"
#include "TestRunner.h"

// The list's caption counts in German whatever the system locale.
class tst_LogbuchListLocale : public QObject {
    Q_OBJECT

private slots:
    void captionGroupsThousandsInGerman_data() { ForeignSystemLocale::AddRows(); }
    void captionGroupsThousandsInGerman()
    {
        QFETCH(QLocale, system);
        ForeignSystemLocale started(system);
        LogbookListKit kit;
        kit.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1229) "
                    "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, Frequenz, Betriebsart, Rapport, "
                    "CallVerkehrtMit, QslAb, QslAn) SELECT 'DF' || i, '2019-01-01', '10:00:00', "
                    "'7 MHz', 'SSB', '59', 'DE0XQZ', 'N', 'K' FROM n");
        kit.open(QString("QslNochZuErstellen"));
        QCOMPARE(kit.list()->rowCount(), 1230);
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht - 1.230 Qso's gefunden"));
    }
};
MURVEX_TEST(tst_LogbuchListLocale)
#include "tst_LogbuchListLocale.moc"
