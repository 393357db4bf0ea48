#include "EngineErrors.h"
#include "TestRunner.h"

#include "awards/AwardFilterRow.h"
#include "awards/AwardsWindows.h"
#include "awards/frmGSQA.h"
#include "awards/SquaresEvaluation.h"
#include "AwardsFixture.h"
#include "platform/db/Db.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WindowFactory.h"
#include "startup/ContextIDs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The German Squares Award window through its controls: the grid, the evaluation with its
// counts and bold squares, the filters, the QSO list of a square and its sorting.
class tst_frmGSQA : public QObject {
    Q_OBJECT

    static QString text(frmGSQA &w, const char *label)
    {
        return w.findChild<QLabel *>(label)->text();
    }
    static QStringList boldSquares(frmGSQA &w)
    {
        QStringList bold;
        for (const QString &square : frmGSQA::ActiveSquares())
            if (w.findChild<QPushButton *>(square)->font().bold())
                bold << square;
        return bold;
    }
    static QString counts(frmGSQA &w)
    {
        return text(w, "lblAnzahlQso") + "/" + text(w, "lblAnzahlFelder");
    }
    static ListView *list(frmGSQA &w) { return w.findChild<ListView *>("LV"); }
    static QStringList column(ListView *lv, int position)
    {
        QStringList cells;
        for (int row = 0; row < lv->rowCount(); ++row)
            cells << lv->cell(row, position);
        return cells;
    }

private slots:
    void layout()
    {
        AwardsFixture f;
        frmGSQA w;
        QCOMPARE(w.windowTitle(), QString("German Squares Award"));
        QCOMPARE(w.size(), QSize(Twips(6975), Twips(5535)));
        QCOMPARE(HelpContextID(&w), 120);
        QCOMPARE(frmGSQA::ActiveSquares().size(), 40);
        int enabled = 0;
        int disabled = 0;
        for (QPushButton *b : w.findChildren<QPushButton *>(QRegularExpression("^J[NO]\\d\\d$"))) {
            (b->isEnabled() ? enabled : disabled)++;
            QCOMPARE(b->text(), b->objectName().mid(2));
            QCOMPARE(b->size(), QSize(Twips(375), Twips(375)));
        }
        QCOMPARE(enabled, 40);
        QCOMPARE(disabled, 14);
        QVERIFY(!w.findChild<QPushButton *>("JO25")->isEnabled());
        QCOMPARE(w.findChild<QPushButton *>("JO45")->pos(), QPoint(Twips(600 + 360 * 2), Twips(360)));
        QCOMPARE(w.findChild<QPushButton *>("JN37")->pos(), QPoint(Twips(600 + 360), Twips(360 + 360 * 8)));
        auto *close = w.findChild<QPushButton *>(QString::fromUtf8("btnSchließen"));
        QVERIFY(close->isDefault());
        for (const char *name : {"btnNoFilterJahr", "btnNoFilterFrequenz", "btnNoFilterBetriebsart"}) {
            auto *clear = w.findChild<QToolButton *>(name);
            QVERIFY(clear);
            QVERIFY(!clear->icon().isNull());
        }
        QCOMPARE(w.findChild<QComboBox *>("cbJahr")->count(), 5);
        QCOMPARE(w.findChild<QComboBox *>("cbBetriebsart")->itemText(0), QString("CW"));
        QCOMPARE(w.findChild<QComboBox *>("cbFrequenz")->itemText(0), QString("7 MHz"));
        for (const char *box : {"cbJahr", "cbFrequenz", "cbBetriebsart"})
            QCOMPARE(w.findChild<QComboBox *>(box)->currentText(), QString());
    }

    // Which QSOs count, which squares are fields and which buttons turn bold.
    void evaluation_data()
    {
        QTest::addColumn<QStringList>("qsos");
        QTest::addColumn<QString>("counts"); // QSOs/fields
        QTest::addColumn<QStringList>("bold");
        QTest::newRow("empty logbook") << QStringList() << "0/0" << QStringList();
        QTest::newRow("JO01AB, off the grid") << QStringList{"DL1AAA|JO01AB"} << "1/1"
                                              << QStringList();
        QTest::newRow("a JP locator") << QStringList{"DL1AAA|JP40AA"} << "1/0" << QStringList();
        QTest::newRow("duplicates grouped")
            << QStringList{"DL1AAA|JO62AB", "DL1AAA|JO62AB"} << "1/1" << QStringList{"JO62"};
        QTest::newRow("same square, two QSOs")
            << QStringList{"DL1AAA|JO62AB", "DL1AAA|JO62XY"} << "2/1" << QStringList{"JO62"};
        QTest::newRow("same station, other time")
            << QStringList{"DL1AAA|JN58TD||12:00:00", "DL1AAA|JN58TD||13:00:00"} << "2/1"
            << QStringList{"JN58"};
        QTest::newRow("JN00, JO85, JO99 are fields")
            << QStringList{"DL1AAA|JN00AA", "DL1AAA|JO85AA", "DL1AAA|JO99AA"} << "3/3"
            << QStringList();
        QTest::newRow("no square digits") << QStringList{"DL1AAA|JN", "DL1AAA|JNAB", "DL1AAA|JN5"}
                                          << "3/0" << QStringList();
        QTest::newRow("non-German call")
            << QStringList{"OE1ABC|JN78AA", "F5ABC|JN37AA"} << "0/0" << QStringList();
        QTest::newRow("lower-case locator") << QStringList{"DL1AAA|jo62ab"} << "1/0"
                                            << QStringList();
        QTest::newRow("empty or Null locator")
            << QStringList{"DL1AAA|", "DL1AAA|NULL"} << "0/0" << QStringList();
        QTest::newRow("a quote in the locator") << QStringList{"DL1AAA|JO3'AA"} << "1/0"
                                                << QStringList();
        QTest::newRow("grid corners")
            << QStringList{"DK1AA|JO45AA", "DK1AA|JN37AA", "DK1AA|JO70AA", "DK1AA|JN69AA",
                           "DK1AA|JO20AA"}
            << "5/5" << QStringList{"JO45", "JO70", "JO20", "JN69", "JN37"};
    }
    void evaluation()
    {
        QFETCH(QStringList, qsos);
        QFETCH(QString, counts);
        QFETCH(QStringList, bold);
        AwardsFixture f;
        f.qsos(qsos);
        frmGSQA w;
        QCOMPARE(tst_frmGSQA::counts(w), counts);
        QStringList expected = bold;
        QStringList got = boldSquares(w);
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
    }

    // The counts of the grouped query equal those of the walk over every grouped row, on a
    // logbook with repeats, foreign calls and squares on and off the grid.
    void countsEqualTheRowWalk()
    {
        AwardsFixture f;
        QStringList qsos;
        const QStringList calls = {"DL1AAA", "DK2BBB", "OE3CCC", "DJ4DDD"};
        const QStringList locators = {"JO62AB", "JO62XY", "JN58TD", "JO01AA", "JO99ZZ", "JP10AA",
                                      "jo31aa", "JN", "", "JO31CD"};
        for (int i = 0; i < 120; ++i)
            qsos << QString("%1|%2|0%3.03.200%4|1%5:00:00|%6")
                        .arg(calls[i % 4], locators[(i * 7) % 10])
                        .arg(1 + i % 3)
                        .arg(i % 2)
                        .arg(i % 4)
                        .arg(i % 5 ? "7 MHz" : "14 MHz");
        f.qsos(qsos);
        for (const QString &filter : {QString(), QString(" AND Frequenz = '7 MHz'")}) {
            // The walk: one row per group of the eight fields, as the evaluation once read them.
            Database db = OpenDatabase(Settings().PathDB(), false, true);
            Recordset rs = db.OpenRecordset(
                "SELECT Left([Locator],4) AS Mittelfeld, CallRuft, CallVerkehrtMit, Datum, Zeit, "
                "Frequenz, Betriebsart, Locator FROM tblLogbuch WHERE Left([CallRuft],1)='D' AND "
                "Left([Locator],1)='J'" + filter + " GROUP BY Left([Locator],4), CallRuft, "
                "CallVerkehrtMit, Datum, Zeit, Frequenz, Betriebsart, Locator ORDER BY "
                "Left([Locator],4), CallRuft;");
            qint32 walkQsos = 0;
            QSet<QString> walkFields;
            QSet<QString> walkBold;
            const QStringList active = frmGSQA::ActiveSquares();
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString locator = rs.Fields("Locator").toString();
                ++walkQsos;
                if (active.contains(locator.left(4)))
                    walkBold << locator.left(4);
                if ((locator.startsWith("JN") || locator.startsWith("JO")) && locator.size() >= 4
                    && locator[2].isDigit() && locator[3].isDigit())
                    walkFields << locator.left(4);
            }
            const SquaresEvaluation result = SquaresEvaluation::Run(Settings().PathDB(), filter);
            QVERIFY(walkQsos > 20);
            QCOMPARE(result.QsoCount(), walkQsos);
            QCOMPARE(result.FieldCount(), qint32(walkFields.size()));
            for (const QString &square : active)
                QCOMPARE(result.Worked(square), walkBold.contains(square));
        }
    }

    // A pick from a filter list runs the evaluation; typing does not, the typed text counts
    // from the next run on; the clear buttons run it over everything again.
    void filters()
    {
        AwardsFixture f;
        const int year = QDate::currentDate().year();
        f.qsos({QString("DL1AAA|JO62AB|01.02.%1").arg(year), QString("DL1AAA|JO31AB|01.02.%1").arg(year - 1),
                QString("DL1AAA|JN58AB|01.02.%1|||CW").arg(year)});
        frmGSQA w;
        QCOMPARE(counts(w), QString("3/3"));
        AwardsFixture::pick(&w, "cbJahr", QString::number(year));
        QCOMPARE(counts(w), QString("2/2"));
        QVERIFY(!boldSquares(w).contains("JO31"));
        // Typed text alone runs nothing.
        auto *mode = w.findChild<QComboBox *>("cbBetriebsart");
        QTest::keyClicks(mode->lineEdit(), "CW");
        QCOMPARE(counts(w), QString("2/2"));
        // The next run takes it.
        w.findChild<QToolButton *>("btnNoFilterJahr")->click();
        QCOMPARE(w.findChild<QComboBox *>("cbJahr")->currentText(), QString());
        QCOMPARE(counts(w), QString("1/1"));
        QCOMPARE(boldSquares(w), QStringList{"JN58"});
        w.findChild<QToolButton *>("btnNoFilterBetriebsart")->click();
        QCOMPARE(counts(w), QString("3/3"));
    }

    // Filter texts are literals: quotes, wildcards and SQL text match nothing and raise nothing.
    void filterTextsAreLiterals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote") << "cbFrequenz" << "7' MHz";
        QTest::newRow("star") << "cbFrequenz" << "*";
        QTest::newRow("percent") << "cbBetriebsart" << "%";
        QTest::newRow("sql") << "cbJahr" << "2003' OR '1'='1";
        QTest::newRow("two-digit year") << "cbJahr" << "00";
        QTest::newRow("year letters") << "cbJahr" << "abc";
    }
    void filterTextsAreLiterals()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        AwardsFixture f;
        ScriptedResponder answers;
        f.qsos({"DL1AAA|JO62AB|01.02.2003", "DL1AAA|JO31AB|01.02.2000"});
        frmGSQA w;
        QCOMPARE(counts(w), QString("2/2"));
        w.findChild<QComboBox *>(box)->setEditText(typed);
        AwardsFixture::pick(&w, "cbFrequenz", "7 MHz");
        w.findChild<QComboBox *>(box)->setEditText(typed);
        w.findChild<QToolButton *>(box == "cbFrequenz" ? "btnNoFilterBetriebsart"
                                                       : "btnNoFilterFrequenz")
            ->click();
        QCOMPARE(counts(w), QString("0/0"));
        QVERIFY(answers.boxes().isEmpty());
    }

    // A click on a square lists its QSOs under the filters, or the information row.
    void squareList()
    {
        AwardsFixture f;
        f.qsos({"DL1AAA|JO62AB|03.01.2001", "DK2BBB|JO62XY|02.01.2002", "DJ3CCC|JO62CD|01.01.2000",
                "OE1ABC|JO62AB|01.01.2000"});
        frmGSQA w;
        ListView *lv = list(w);
        QVERIFY(!lv->headersVisible());
        QCOMPARE(lv->rowCount(), 0);
        w.findChild<QPushButton *>("JO62")->click();
        QCOMPARE(text(w, "lblSelectLocator"), QString("JO62"));
        QCOMPARE(lv->rowCount(), 3);
        QCOMPARE(lv->column(lv->columnCount() - 1).caption, QString("RST"));
        // "Datum" sorts by the hidden day column.
        const int datum = 3;
        QCOMPARE(lv->column(datum).caption, QString("Datum"));
        lv->headingClick(datum);
        QCOMPARE(column(lv, datum), (QStringList{"01.01.2000", "03.01.2001", "02.01.2002"}));
        lv->headingClick(datum);
        QCOMPARE(column(lv, datum), (QStringList{"02.01.2002", "03.01.2001", "01.01.2000"}));
        // A square without QSOs.
        w.findChild<QPushButton *>("JO45")->click();
        QCOMPARE(text(w, "lblSelectLocator"), QString("JO45"));
        QCOMPARE(lv->rowCount(), 1);
        QCOMPARE(lv->cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
        // A new evaluation empties the list.
        AwardsFixture::pick(&w, "cbFrequenz", "7 MHz");
        QCOMPARE(lv->rowCount(), 0);
        QCOMPARE(text(w, "lblSelectLocator"), QString());
    }

    void firstClickOnTheCallSortsDescending()
    {
        AwardsFixture f;
        f.qsos({"DK2BBB|JO62AB", "DL1AAA|JO62AB", "DJ3CCC|JO62AB"});
        frmGSQA w;
        w.findChild<QPushButton *>("JO62")->click();
        ListView *lv = list(w);
        lv->headingClick(0);
        QCOMPARE(column(lv, 0), (QStringList{"DL1AAA", "DK2BBB", "DJ3CCC"}));
        lv->headingClick(0);
        QCOMPARE(column(lv, 0), (QStringList{"DJ3CCC", "DK2BBB", "DL1AAA"}));
    }

    void missingDatabaseGivesOneBox()
    {
        AwardsFixture f;
        ScriptedResponder answers;
        Settings().setRunPathDB(f.db.folder() + "fehlt.mdb");
        LookupLists().setPathDB(Settings().RunPathDB());
        // The lookup lists report their own failures; the evaluation one box of its own.
        for (int i = 0; i < 3; ++i)
            answers.queue(Vb::OK);
        answers.queue(Vb::OK);
        frmGSQA w;
        QList<MsgBoxCall> own;
        for (const MsgBoxCall &call : answers.boxes())
            if (call.title == "Murvex")
                own << call;
        QCOMPARE(own.size(), 1);
        QVERIFY(own[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(own[0].icon(), int(Vb::Critical));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(counts(w), QString("/"));
    }

    void registered()
    {
        Awards::RegisterWindows();
        QVERIFY(WindowFactory::Has("frmGSQA"));
        AwardsFixture f;
        QWidget *window = WindowFactory::Create("frmGSQA");
        QVERIFY(qobject_cast<frmGSQA *>(window));
        delete window;
        WindowFactory::Unregister("frmGSQA");
        WindowFactory::Unregister("frmZonen");
    }
};
MURVEX_TEST(tst_frmGSQA)
#include "tst_frmGSQA.moc"
