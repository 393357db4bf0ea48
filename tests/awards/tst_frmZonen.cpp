#include "CaptionsFit.h"
#include "TestRunner.h"

#include "awards/AwardFilterRow.h"
#include "awards/frmZonen.h"
#include "awards/ZoneNumber.h"
#include "AwardsFixture.h"
#include "platform/db/Db.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The worked zones window through its controls: the zone grid and its marks, the count in the
// title, the zone kinds, the filters, the QSO list of a zone, and the keys that close it.
class tst_frmZonen : public QObject {
    Q_OBJECT

    static QPushButton *button(frmZonen &w, int zone)
    {
        return w.findChild<QPushButton *>(QString("btnDok_%1").arg(zone - 1));
    }
    static QList<int> boldZones(frmZonen &w)
    {
        QList<int> bold;
        for (int zone = 1; zone <= 80; ++zone)
            if (button(w, zone)->font().bold())
                bold << zone;
        return bold;
    }
    static int visibleZones(frmZonen &w)
    {
        int last = 0;
        for (int zone = 1; zone <= 80; ++zone)
            if (!button(w, zone)->isHidden())
                last = zone;
        return last;
    }
    static ListView *list(frmZonen &w) { return w.findChild<ListView *>("LV"); }
    static QString label(frmZonen &w) { return w.findChild<QLabel *>("lblSelectZone")->text(); }

private slots:
    // A zone text's number as Val reads it, and whether it is a zone of the kind.
    void zoneNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cq");  // 0: no zone
        QTest::addColumn<int>("itu");
        QTest::newRow("14") << "14" << 14 << 14;
        QTest::newRow("05") << "05" << 5 << 5;
        QTest::newRow("blank first") << " 5" << 5 << 5;
        QTest::newRow("letter after") << "5a" << 5 << 5;
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("45") << "45" << 0 << 45;
        QTest::newRow("75") << "75" << 0 << 75;
        QTest::newRow("81") << "81" << 0 << 0;
        QTest::newRow("letters") << "abc" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("fraction") << "5.5" << 0 << 0;
        QTest::newRow("negative") << "-5" << 0 << 0;
        QTest::newRow("inner blank") << "1 4" << 14 << 14;
    }
    void zoneNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, cq);
        QFETCH(int, itu);
        QCOMPARE(ZoneNumber(text, CqZoneCount).value_or(0), cq);
        QCOMPARE(ZoneNumber(text, ItuZoneCount).value_or(0), itu);
    }

    // The window's reading of a zone text agrees with the database's Val, which the zone
    // lists use.
    void zoneNumbersAgreeWithTheDatabase()
    {
        FixtureDb db;
        const QStringList texts = {"14", "05", " 5", "5a", "0", "45", "81", "abc", "", "5.5",
                                   "-5", "1 4", "007", "+3", "3e1", ".5", "1.0"};
        for (const QString &text : texts)
            db.insertQso({{"CqZone", text}});
        Database d = OpenDatabase(db.path(), false, true);
        Recordset rs = d.OpenRecordset("SELECT CqZone, Val([CqZone]) AS Wert FROM tblLogbuch;");
        int rows = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++rows)
            QCOMPARE(ZoneTextValue(rs.Fields("CqZone").toString()), rs.Fields("Wert").toDouble());
        QCOMPARE(rows, int(texts.size()));
    }

    void layout()
    {
        AwardsFixture f;
        frmZonen w;
        QCOMPARE(w.size(), QSize(Twips(8055), Twips(4935)));
        QCOMPARE(button(w, 1)->text(), QString("01"));
        QCOMPARE(button(w, 80)->text(), QString("80"));
        QCOMPARE(button(w, 23)->pos(), QPoint(Twips(120 + 360 * 2), Twips(120 + 360 * 2)));
        QCOMPARE(button(w, 23)->size(), QSize(Twips(375), Twips(375)));
        QVERIFY(w.findChild<QRadioButton *>("optCqZonen")->isChecked());
        QCOMPARE(w.findChild<QGroupBox *>("Frame1")->title(), QString(" Zonen-Art "));
        for (QPushButton *b : w.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        QVERIFY(!w.findChild<QToolButton *>("btnNoFilterJahr")->icon().isNull());

        // Shown, both options stand inside their frame, below its title and top line, and
        // every caption is whole.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        VerifyCaptionsFit(&w);
    }

    // The title count, the marks and the visible buttons for the zone texts in the logbook.
    void evaluation_data()
    {
        QTest::addColumn<QStringList>("cqZones");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("bold");
        QTest::newRow("empty logbook") << QStringList() << "Gearbeitete Zonen : 0" << QList<int>();
        QTest::newRow("two QSOs in 14") << QStringList{"14", "14"} << "Gearbeitete Zonen : 1"
                                        << QList<int>{14};
        QTest::newRow("5 and 05 are one zone") << QStringList{"5", "05", " 5"}
                                               << "Gearbeitete Zonen : 1" << QList<int>{5};
        QTest::newRow("45 is no CQ zone") << QStringList{"45", "40"} << "Gearbeitete Zonen : 1"
                                          << QList<int>{40};
        QTest::newRow("0, 81, abc ignored")
            << QStringList{"0", "81", "abc", "3"} << "Gearbeitete Zonen : 1" << QList<int>{3};
        QTest::newRow("empty and Null") << QStringList{"", "NULL"} << "Gearbeitete Zonen : 0"
                                        << QList<int>();
        QTest::newRow("a quote") << QStringList{"1'2"} << "Gearbeitete Zonen : 1"
                                 << QList<int>{1};
    }
    void evaluation()
    {
        QFETCH(QStringList, cqZones);
        QFETCH(QString, title);
        QFETCH(QList<int>, bold);
        AwardsFixture f;
        for (const QString &zone : cqZones)
            f.qso({{"CqZone", zone == "NULL" ? DbValue() : DbValue(zone)}});
        frmZonen w;
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(boldZones(w), bold);
        QCOMPARE(visibleZones(w), 40);
        QVERIFY(button(w, 41)->isHidden());
    }

    // ITU zones: 75 buttons, the ITU count, the list emptied; back to CQ.
    void zoneKinds()
    {
        AwardsFixture f;
        f.qso({{"CqZone", "14"}, {"ItuZone", "28"}});
        f.qso({{"CqZone", "15"}, {"ItuZone", "60"}});
        f.qso({{"CqZone", "15"}, {"ItuZone", "75"}});
        frmZonen w;
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 2"));
        button(w, 14)->click();
        QCOMPARE(list(w)->rowCount(), 1);
        QTest::mouseClick(w.findChild<QRadioButton *>("optItuZonen"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 3"));
        QCOMPARE(visibleZones(w), 75);
        QCOMPARE(boldZones(w), (QList<int>{28, 60, 75}));
        QCOMPARE(list(w)->rowCount(), 0);
        QCOMPARE(label(w), QString());
        button(w, 60)->click();
        QCOMPARE(list(w)->rowCount(), 1);
        QTest::mouseClick(w.findChild<QRadioButton *>("optCqZonen"), Qt::LeftButton);
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 2"));
        QCOMPARE(visibleZones(w), 40);
        QCOMPARE(boldZones(w), (QList<int>{14, 15}));
    }

    // The QSO list of a zone shows every spelling of it, under the filters.
    void zoneList()
    {
        AwardsFixture f;
        f.qso({{"CallRuft", "DL1AAA"}, {"CqZone", "5"}, {"Datum", "03.01.2001"}});
        f.qso({{"CallRuft", "OE2BBB"}, {"CqZone", "05"}, {"Datum", "01.01.2000"}});
        f.qso({{"CallRuft", "F3CCC"}, {"CqZone", "5a"}, {"Datum", "02.01.2002"}});
        f.qso({{"CallRuft", "G4DDD"}, {"CqZone", "15"}});
        frmZonen w;
        button(w, 5)->click();
        QCOMPARE(label(w), QString("5"));
        ListView *lv = list(w);
        QCOMPARE(lv->rowCount(), 3);
        QCOMPARE(lv->columnCount(), 7);
        lv->headingClick(3);
        QStringList days;
        for (int row = 0; row < lv->rowCount(); ++row)
            days << lv->cell(row, 3);
        QCOMPARE(days, (QStringList{"01.01.2000", "03.01.2001", "02.01.2002"}));
        button(w, 7)->click();
        QCOMPARE(label(w), QString("7"));
        QCOMPARE(lv->cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // A pick runs the evaluation, typing does not; the clear buttons run it again; texts
    // are literals.
    void filters()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        const int year = QDate::currentDate().year();
        f.qso({{"CqZone", "14"}, {"Datum", QString("01.02.%1").arg(year)}});
        f.qso({{"CqZone", "15"}, {"Datum", QString("01.02.%1").arg(year - 1)}});
        f.qso({{"CqZone", "16"}, {"Datum", QString("01.02.%1").arg(year)}, {"Frequenz", "14 MHz"}});
        frmZonen w;
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 3"));
        AwardsFixture::pick(&w, "cbJahr", QString::number(year));
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 2"));
        auto *frequency = w.findChild<QComboBox *>("cbFrequenz");
        QTest::keyClicks(frequency->lineEdit(), "14 MHz");
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 2"));
        w.findChild<QToolButton *>("btnNoFilterJahr")->click();
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 1"));
        QCOMPARE(boldZones(w), QList<int>{16});
        for (const char *typed : {"7' MHz", "2003' OR '1'='1", "*"}) {
            frequency->setEditText(typed);
            w.findChild<QToolButton *>("btnNoFilterJahr")->click();
            QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 0"));
        }
        w.findChild<QToolButton *>("btnNoFilterFrequenz")->click();
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 3"));
        QVERIFY(answers.boxes().isEmpty());
    }

    // Enter closes nothing; Esc closes the window.
    void keys()
    {
        AwardsFixture f;
        frmZonen w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.findChild<QComboBox *>("cbJahr")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(w.isVisible());
        button(w, 3)->setFocus();
        QTest::keyClick(&w, Qt::Key_Enter);
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }

    void missingDatabaseGivesOneBox()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        Settings().setRunPathDB(f.db.folder() + "fehlt.mdb");
        LookupLists().setPathDB(Settings().RunPathDB());
        for (int i = 0; i < 4; ++i)
            answers.queue(Vb::OK);
        frmZonen w;
        QList<MsgBoxCall> own;
        for (const MsgBoxCall &call : answers.boxes())
            if (call.title == "Murvex")
                own << call;
        QCOMPARE(own.size(), 1);
        QVERIFY(own[0].text.startsWith("3024, "));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(w.windowTitle(), QString("Gearbeitete Zonen : 0"));
    }
};
MURVEX_TEST(tst_frmZonen)
#include "tst_frmZonen.moc"
