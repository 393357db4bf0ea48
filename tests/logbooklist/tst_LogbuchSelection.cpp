#include "LogbookListKit.h"
#include "TestRunner.h"

#include "logbooklist/SelectionQuery.h"
#include "platform/core/Errors.h"

#include <QPushButton>

// Criteria set in the window select the QSOs they should, in call, date and time order.
class tst_LogbuchSelection : public QObject {
    Q_OBJECT

    // Applies "name=value" steps: a text box gets the text, a combo box the typed text,
    // "pick:box=entry" picks an entry, a bare option or check box name is clicked.
    static void apply(LogbookListKit &kit, const QStringList &steps)
    {
        for (const QString &step : steps) {
            if (step.startsWith("pick:")) {
                const QString rest = step.mid(5);
                kit.pick(rest.section('=', 0, 0), rest.section('=', 1));
                continue;
            }
            if (!step.contains('=')) {
                kit.click(step);
                continue;
            }
            const QString name = step.section('=', 0, 0);
            const QString value = step.section('=', 1);
            if (name.startsWith("cb"))
                kit.typeInBox(name, value);
            else
                kit.text(name)->setText(value);
        }
    }

private slots:
    void criteriaSelect_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("frequency") << QStringList{"cbFrequenz=14 MHz"} << QStringList{"dk"};
        QTest::newRow("frequency blank counts") << QStringList{"cbFrequenz= "} << QStringList{};
        QTest::newRow("mode") << QStringList{"cbBetriebsart=CW"} << QStringList{"dk"};
        QTest::newRow("cq zone") << QStringList{"txtCqZone=5"} << QStringList{"dk"};
        QTest::newRow("itu zone") << QStringList{"txtItuZone=28"} << QStringList{"dk", "abc"};
        QTest::newRow("dok exact") << QStringList{"txtDok=A-01"} << QStringList{"abc"};
        QTest::newRow("dok exact other case") << QStringList{"txtDok=A-02"} << QStringList{"dk"};
        QTest::newRow("dok trimmed") << QStringList{"txtDok=  B-01 "} << QStringList{"zz"};
        QTest::newRow("dok star") << QStringList{"txtDok=A-*"} << QStringList{"dk", "abc"};
        QTest::newRow("dok question") << QStringList{"txtDok=?-0?"} << QStringList{"dk", "abc", "zz"};
        QTest::newRow("dok digit") << QStringList{"txtDok=A-#1"} << QStringList{"abc"};
        QTest::newRow("dok list") << QStringList{"txtDok=[AB]-01"} << QStringList{"abc", "zz"};
        QTest::newRow("dok not list") << QStringList{"txtDok=[!A]-01"} << QStringList{"zz"};
        QTest::newRow("dok unclosed bracket") << QStringList{"txtDok=A[1"} << QStringList{"ea"};
        QTest::newRow("locator star") << QStringList{"txtLocator=JO3*"} << QStringList{"abc"};
        QTest::newRow("op with quote") << QStringList{"txtCallRuftOp=O'Brien"} << QStringList{"abc"};
        QTest::newRow("qth umlaut case") << QStringList{"txtCallRuftQth=köln"} << QStringList{"abc"};
        QTest::newRow("qth umlaut star") << QStringList{"txtCallRuftQth=köln*"} << QStringList{"dk", "abc"};
        QTest::newRow("qth umlaut question") << QStringList{"txtCallRuftQth=k?ln"} << QStringList{"abc"};
        QTest::newRow("percent plain") << QStringList{"txtBemerkung1=100%*"} << QStringList{"abc"};
        QTest::newRow("no wildcard added") << QStringList{"txtBemerkung1=100"} << QStringList{};
        QTest::newRow("underscore plain") << QStringList{"txtBemerkung2=a_b"} << QStringList{"abc"};
        QTest::newRow("date") << QStringList{"optOneDate", "txtDatumVon=01.03.2020"} << QStringList{"abc"};
        QTest::newRow("date ignores bis box text")
            << QStringList{"optOneDate", "txtDatumVon=02.03.2020", "txtDatumBis=31.12.2020"}
            << QStringList{"dk"};
        QTest::newRow("date range bounds")
            << QStringList{"optOneDate", "chkDatumBis", "txtDatumVon=01.03.2020", "txtDatumBis=02.03.2020"}
            << QStringList{"dk", "abc"};
        QTest::newRow("date range same day")
            << QStringList{"optOneDate", "chkDatumBis", "txtDatumVon=31.12.2020", "txtDatumBis=31.12.2020"}
            << QStringList{"zz"};
        QTest::newRow("date range reversed")
            << QStringList{"optOneDate", "chkDatumBis", "txtDatumVon=02.03.2020", "txtDatumBis=01.03.2020"}
            << QStringList{};
        QTest::newRow("time") << QStringList{"optOneTime", "txtZeitVon=12:00:00"} << QStringList{"abc"};
        QTest::newRow("time range bounds")
            << QStringList{"optOneTime", "chkZeitBis", "txtZeitVon=00:00:00", "txtZeitBis=12:00:00"}
            << QStringList{"dk", "abc", "ea"};
        QTest::newRow("sent status pick") << QStringList{"pick:cbQslAb=Später bearbeiten"} << QStringList{"dk"};
        QTest::newRow("sent status typed other case") << QStringList{"cbQslAb=neue qsl"} << QStringList{"zz"};
        QTest::newRow("sent status typed other text") << QStringList{"cbQslAb=keine"} << QStringList{"ea"};
        QTest::newRow("sent status edited pick")
            << QStringList{"pick:cbQslAb=Neue Qsl", "cbQslAb=Neue Qs"} << QStringList{"ea"};
        QTest::newRow("received status") << QStringList{"pick:cbQslAn=Direkt erhalten"} << QStringList{"abc"};
        QTest::newRow("sent date") << QStringList{"optQslAbOneDate", "txtQslAbDatumVon=05.03.2020"}
                                   << QStringList{"abc"};
        QTest::newRow("received date range")
            << QStringList{"optQslAnOneDate", "chkQslAnDatumBis", "txtQslAnDatumVon=01.04.2020",
                           "txtQslAnDatumBis=30.04.2020"}
            << QStringList{"abc"};
        QTest::newRow("all together") << QStringList{"cbFrequenz=7 MHz", "txtDok=*-01"}
                                      << QStringList{"abc", "zz"};
    }
    void criteriaSelect()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        LogbookListKit kit;
        kit.open();
        apply(kit, steps);
        QTest::mouseClick(kit.get<QPushButton>("btnQuery"), Qt::LeftButton);
        QVERIFY2(kit.answers.boxes().isEmpty(), qPrintable(kit.takeTexts().join(" | ")));
        QCOMPARE(kit.listed(), kit.numbers(expected));
        if (expected.isEmpty())
            QCOMPARE(kit.list()->cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
    }

    // The query text itself, for the forms the engine layer knows.
    void statementForms()
    {
        SelectionCriteria c;
        QVERIFY(!SelectionQuery::AnySet(c));
        QCOMPARE(SelectionQuery::Statement(c),
                 QString("SELECT * FROM tblLogbuch ORDER BY CallRuft, Datum, Zeit;"));
        c.dok = "A-*";
        c.datum = {true, true, "01.03.2020", "02.03.2020"};
        c.callRuftOp = "O'Brien";
        QVERIFY(SelectionQuery::AnySet(c));
        QCOMPARE(SelectionQuery::Statement(c),
                 QString("SELECT * FROM tblLogbuch WHERE (Dok Like 'A-*') AND (Datum Between "
                         "#03/01/2020# And #03/02/2020#) AND (CallRuftOp Like 'O''Brien') "
                         "ORDER BY CallRuft, Datum, Zeit;"));
        c.zeit = {true, false, "25:00:00", ""};
        try {
            SelectionQuery::Statement(c);
            QFAIL("no error for a bad time");
        } catch (const MurvexError &error) {
            QCOMPARE(error.number(), 13);
        }
    }
};
MURVEX_TEST(tst_LogbuchSelection)
#include "tst_LogbuchSelection.moc"
