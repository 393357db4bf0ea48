#include "FixtureDb.h"
#include "TestRunner.h"

#include "logbook/DokPlaceLookup.h"

#include <QTest>

// The place name of a DOK for the main window's label beside the DOK field.
class tst_DokPlaceLookup : public QObject {
    Q_OBJECT
private slots:
    void placeOfADok_data()
    {
        QTest::addColumn<QString>("dok");
        QTest::addColumn<QString>("place");
        QTest::newRow("in the catalogue") << "B-01" << "Nordstadt";
        QTest::newRow("not in the catalogue") << "Z-99" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("quote") << "B-0'1" << "";
    }
    void placeOfADok()
    {
        QFETCH(QString, dok);
        QFETCH(QString, place);
        FixtureDb db;
        db.insert("tblDoks", {{"Dok", "B-01"}, {"Ortskenner", "Nordstadt"}});
        DokPlaceLookup lookup;
        lookup.setPathDB(db.path());
        QCOMPARE(lookup.PlaceOf(dok), place);
    }

    // A logbook that cannot be opened costs only the place name: no box, no exception.
    void missingLogbookGivesNoName()
    {
        FixtureDb db;
        DokPlaceLookup lookup;
        lookup.setPathDB(db.folder() + "nowhere.mdb");
        QCOMPARE(lookup.PlaceOf("B-01"), QString());
    }
};
MURVEX_TEST(tst_DokPlaceLookup)
#include "tst_DokPlaceLookup.moc"
