#include "EngineErrors.h"
#include "DokKit.h"
#include "TestRunner.h"

#include "dok/clsDokDistrikt.h"
#include "platform/widgets/ListView.h"

#include <QComboBox>

// The DOK catalogue object: its district box and lists, loading one DOK, and the change flag.
class tst_clsDokDistrikt : public QObject {
    Q_OBJECT

    static QStringList Entries(const QComboBox &box)
    {
        QStringList entries;
        for (int i = 0; i < box.count(); ++i)
            entries << box.itemText(i) + "=" + box.itemData(i).toString();
        return entries;
    }
    static QStringList Rows(const ListView &list)
    {
        QStringList rows;
        for (int i = 0; i < list.rowCount(); ++i)
            rows << list.rowKey(i) + ":" + list.cell(i, 0) + "|" + list.cell(i, 1);
        return rows;
    }
    static QStringList Headings(const ListView &list)
    {
        QStringList headings;
        for (int i = 0; i < list.columnCount(); ++i)
            headings << list.column(i).caption + "/" + QString::number(list.column(i).widthTwips);
        return headings;
    }

private slots:
    // District 22 is offered only with ShowAllDistrikt; a district without a name shows its
    // letter and " - ". Districts come in the order of their numbers.
    void districts_data()
    {
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("without 22")
            << false << QStringList{"A - Baden=1", "B - Franken=2", "G - =7"}
            << QStringList{"DK1:A|Baden", "DK2:B|Franken", "DK7:G|"};
        QTest::newRow("with 22")
            << true << QStringList{"A - Baden=1", "B - Franken=2", "G - =7", "Z - Sonder-DOKs=22"}
            << QStringList{"DK1:A|Baden", "DK2:B|Franken", "DK7:G|", "DK22:Z|Sonder-DOKs"};
    }
    void districts()
    {
        QFETCH(bool, showAll);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, rows);
        DokWorld w;
        clsDokDistrikt catalogue;
        catalogue.setPathDB(Settings().RunPathDB());
        catalogue.setShowAllDistrikt(showAll);
        catalogue.setGridInLists(true);
        QComboBox box;
        box.addItem("old");
        catalogue.LoadComboBoxDistrikt(&box);
        QCOMPARE(Entries(box), entries);
        QCOMPARE(box.currentIndex(), -1);
        ListView list;
        list.addColumn("old", 100);
        list.addRow("x", "old");
        catalogue.LoadListViewDistrikt(&list);
        QCOMPARE(Headings(list), (QStringList{"DK/500", "Distrikt/3175"}));
        QCOMPARE(Rows(list), rows);
        QVERIFY(list.gridLines());
        QVERIFY(list.headersVisible());
        QVERIFY(w.answers.boxes().isEmpty());
    }

    // SelDistrikt is compared with the decimal form of the number: "2" lists district 2,
    // "02", " 2" or an empty text list nothing; a district without DOKs gives headings only.
    void doksOfDistrict_data()
    {
        QTest::addColumn<QString>("selDistrikt");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("2") << "2" << QStringList{"OKB-01:B-01|Nürnberg", "OKB-02:B-02|Würzburg"};
        QTest::newRow("22") << "22" << QStringList{"OKZ-01:Z-01|Sonderstation"};
        QTest::newRow("leading zero") << "02" << QStringList{};
        QTest::newRow("blank") << " 2" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no DOKs") << "7" << QStringList{};
        QTest::newRow("not a number") << "2 OR 1=1" << QStringList{};
    }
    void doksOfDistrict()
    {
        QFETCH(QString, selDistrikt);
        QFETCH(QStringList, rows);
        DokWorld w;
        w.dok("B-03", DbValue::Null(), 2);
        if (selDistrikt == "2")
            rows << "OKB-03:B-03|";
        clsDokDistrikt catalogue;
        catalogue.setPathDB(Settings().RunPathDB());
        catalogue.setSelDistrikt(selDistrikt);
        ListView list;
        list.setGridLines(true);
        catalogue.LoadListViewDok(&list);
        QCOMPARE(Headings(list), (QStringList{"Dok/700", "Ortskenner/2975"}));
        QCOMPARE(Rows(list), rows);
        QVERIFY(!list.gridLines());
        QVERIFY(w.answers.boxes().isEmpty());
    }

    void emptyDistrictTable()
    {
        DokWorld w;
        w.db.exec("DELETE FROM tblDistrikte;");
        clsDokDistrikt catalogue;
        catalogue.setPathDB(Settings().RunPathDB());
        QComboBox box;
        box.addItem("old");
        catalogue.LoadComboBoxDistrikt(&box);
        QCOMPARE(box.count(), 0);
        ListView list;
        catalogue.LoadListViewDistrikt(&list);
        QCOMPARE(list.columnCount(), 2);
        QCOMPARE(list.rowCount(), 0);
        QVERIFY(w.answers.boxes().isEmpty());
    }

    // A file that cannot be opened: the box, and the lists keep what they showed.
    void missingFileKeepsContents()
    {
        DokWorld w;
        clsDokDistrikt catalogue;
        catalogue.setPathDB(w.db.folder() + "fehlt.mdb");
        QComboBox box;
        box.addItem("old");
        ListView list;
        list.addColumn("old", 100);
        list.addRow("x", "old");
        w.answers.queue(Vb::OK);
        w.answers.queue(Vb::OK);
        w.answers.queue(Vb::OK);
        catalogue.LoadComboBoxDistrikt(&box);
        catalogue.LoadListViewDistrikt(&list);
        catalogue.setSelDistrikt("2");
        catalogue.LoadListViewDok(&list);
        QCOMPARE(box.count(), 1);
        QCOMPARE(list.rowCount(), 1);
        QCOMPARE(w.answers.boxes().size(), 3);
        QCOMPARE(w.answers.boxes()[0].title, QString("clsDokDistrikt - LoadComboBoxDistrikt"));
        QCOMPARE(w.answers.boxes()[1].title, QString("clsDokDistrikt - LoadListViewDistrikt"));
        QCOMPARE(w.answers.boxes()[2].title, QString("clsDokDistrikt - LoadListViewDok"));
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
    }

    // Loading by code ignores letter case and gives the code as stored; a missing code
    // empties the fields and reports the inconsistency. A found row clears IsChanged.
    void loadDok_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("dok");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("district");
        QTest::addColumn<bool>("never");
        QTest::newRow("exact") << "B-01" << true << "B-01" << QString("Nürnberg") << 2 << false;
        QTest::newRow("other case") << "b-01" << true << "B-01" << QString("Nürnberg") << 2
                                    << false;
        QTest::newRow("null name, flag set") << "C-09" << true << "C-09" << "" << 3 << true;
        QTest::newRow("missing") << "B-99" << false << "" << "" << 0 << false;
        QTest::newRow("padded") << "B-01 " << false << "" << "" << 0 << false;
    }
    void loadDok()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, dok);
        QFETCH(QString, place);
        QFETCH(int, district);
        QFETCH(bool, never);
        DokWorld w;
        w.dok("C-09", DbValue::Null(), 3, true);
        clsDokDistrikt catalogue;
        catalogue.setPathDB(Settings().RunPathDB());
        catalogue.setOrtskenner("vorher");
        catalogue.setDistriktId(9);
        catalogue.setNeverChange(true);
        QVERIFY(catalogue.IsChanged());
        catalogue.setDok(code);
        if (!found)
            w.answers.queue(Vb::OK);
        QCOMPARE(catalogue.LoadDok(), found);
        QCOMPARE(catalogue.Dok(), dok);
        QCOMPARE(catalogue.Ortskenner(), place);
        QCOMPARE(catalogue.DistriktId(), district);
        QCOMPARE(catalogue.NeverChange(), never);
        // A failed load leaves the change flag as it was.
        QCOMPARE(catalogue.IsChanged(), !found);
        if (!found) {
            QCOMPARE(w.answers.boxes().size(), 1);
            QCOMPARE(w.answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
            QCOMPARE(w.answers.boxes()[0].title, QString("clsDokDistrikt - LoadDok"));
            QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        }
    }

    // Writing Dok never counts as a change; the other three count when the value differs,
    // texts compared letter for letter.
    void changeFlag_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changed");
        QTest::newRow("Dok") << "Dok" << QVariant("X-99") << false;
        QTest::newRow("same name") << "Ortskenner" << QVariant("Nürnberg") << false;
        QTest::newRow("name in other case") << "Ortskenner" << QVariant("nürnberg") << true;
        QTest::newRow("same district") << "DistriktId" << QVariant(2) << false;
        QTest::newRow("other district") << "DistriktId" << QVariant(3) << true;
        QTest::newRow("same flag") << "NeverChange" << QVariant(false) << false;
        QTest::newRow("other flag") << "NeverChange" << QVariant(true) << true;
    }
    void changeFlag()
    {
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        QFETCH(bool, changed);
        DokWorld w;
        clsDokDistrikt catalogue;
        catalogue.setPathDB(Settings().RunPathDB());
        catalogue.setDok("B-01");
        QVERIFY(catalogue.LoadDok());
        QVERIFY(!catalogue.IsChanged());
        if (member == "Dok")
            catalogue.setDok(value.toString());
        else if (member == "Ortskenner")
            catalogue.setOrtskenner(value.toString());
        else if (member == "DistriktId")
            catalogue.setDistriktId(value.toInt());
        else
            catalogue.setNeverChange(value.toBool());
        QCOMPARE(catalogue.IsChanged(), changed);
    }
};

MURVEX_TEST(tst_clsDokDistrikt)
#include "tst_clsDokDistrikt.moc"
