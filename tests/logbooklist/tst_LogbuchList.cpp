#include "../mainwindow/MainWindowKit.h"
#include "ForeignSystemLocale.h"
#include "LogbookListKit.h"
#include "TestRunner.h"

#include "logbook/clsQslAbAn.h"
#include "logbooklist/LogbookList.h"
#include "logbooklist/SelectionQuery.h"
#include "logbooklist/SelectionRows.h"
#include "platform/widgets/ProgressBar.h"

#include <QProgressBar>
#include <QPushButton>

// The result list: its columns and cells, the row without values, the count in the caption,
// the information row, date sorting, and the window opened from the main window's menu.
class tst_LogbuchList : public QObject {
    Q_OBJECT

    static int rowOf(LogbookListKit &kit, qint64 qsoNr)
    {
        for (int row = 0; row < kit.list()->rowCount(); ++row)
            if (kit.list()->rowKey(row) == "IL" + QString::number(qsoNr))
                return row;
        return -1;
    }

private slots:
    void allFieldsGiveTwentyOneColumns()
    {
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        ListView *list = kit.list();
        QStringList headings;
        for (int c = 0; c < list->columnCount(); ++c)
            headings << list->column(c).caption;
        QCOMPARE(headings,
                 QStringList({"Index", "Rufzeichen", "Qsl via", "DatumSort", "Datum", "Zeit",
                              "Frequenz", "Betriebsart", "RST", "In Qso mit", "Qsl-Status",
                              "OP-Name", "QTH", "OP-Name & QTH", "Bemerkung 1", "Bemerkung 2",
                              "Bemerkung 1 & 2", "DOK", "Locator", "CQ", "ITU"}));
        QCOMPARE(list->column(0).widthTwips, 0);
        QCOMPARE(list->column(3).widthTwips, 0);
        QCOMPARE(list->column(10).widthTwips, 3200);
        QVERIFY(list->headersVisible());

        const int abc = rowOf(kit, kit.qso["abc"]);
        QCOMPARE(list->cell(abc, 0), QString::number(kit.qso["abc"]));
        QCOMPARE(list->cell(abc, 3), QString("20200301"));
        QCOMPARE(list->cell(abc, 4), QString("01.03.2020"));
        QCOMPARE(list->cell(abc, 5), QString("12:00"));
        QCOMPARE(list->cell(abc, 10), QString("Qsl am 10.04.2020 direkt erhalten"));
        QCOMPARE(list->cell(abc, 13), QString("O'Brien KÖLN"));
        QCOMPARE(list->cell(abc, 16), QString("100% sicher a_b"));
        // Without an OP name, the combined cell has no leading blank.
        QCOMPARE(list->cell(rowOf(kit, kit.qso["zz"]), 13), QString("Bonn"));
        QCOMPARE(list->cell(rowOf(kit, kit.qso["zz"]), 10), QString("Qsl noch versenden !!!"));

        // The row without values: empty cells, also the date columns; the fill goes on.
        const int none = rowOf(kit, kit.qso["null"]);
        QCOMPARE(none, 0);
        for (int c = 1; c < list->columnCount(); ++c)
            QCOMPARE(list->cell(none, c), QString());
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht - 5 Qso's gefunden"));
    }

    void chosenFieldsOnlyInFieldOrder()
    {
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({15, 0, 17}); // the order of ticking does not matter
        kit.text("txtDok")->setText("A-01");
        kit.click("btnQuery");
        QCOMPARE(kit.list()->columnCount(), 4);
        QCOMPARE(kit.list()->column(1).caption, QString("Rufzeichen"));
        QCOMPARE(kit.list()->column(2).caption, QString("DOK"));
        QCOMPARE(kit.list()->column(3).caption, QString("CQ"));
        QCOMPARE(kit.list()->cell(0, 3), QString("14"));
        // The flags follow the ticks only when the list is filled again.
        kit.tickOnly({0});
        QVERIFY(kit.window->OutputFields()[15]);
        kit.click("btnQuery");
        QVERIFY(!kit.window->OutputFields()[15]);
    }

    void noFieldTickedKeepsTheList()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        kit.tickOnly({});
        kit.answers.queue(Vb::OK);
        kit.click("btnQuery");
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).text, QString::fromUtf8("Sie müssen mindestens 1 Ausgabefeld wählen !!!"));
        QCOMPARE(kit.answers.boxes().at(0).title, QString("Sicherheitsabfrage"));
        QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Information));
        QCOMPARE(kit.listed(), kit.numbers({"dk"}));
    }

    void emptyResultShowsTheInformationRow()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        kit.text("txtDok")->setText("X-99");
        kit.click("btnQuery");
        ListView *list = kit.list();
        QCOMPARE(list->columnCount(), 1);
        QCOMPARE(list->column(0).caption, QString("Hinweis zum Suchergebnis"));
        QCOMPARE(list->column(0).widthTwips, 4000);
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->cell(0, 0), QString("Keine passenden Qso's gefunden !!!"));
        QVERIFY(!list->headersVisible());
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht - 0 Qso's gefunden"));
        kit.get<QTabBar>("TabStrip")->setCurrentIndex(3);
        const QPoint info = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, info);
        QVERIFY(!kit.get<QPushButton>("btnShow")->isEnabled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, info);
        QVERIFY(kit.window->isVisible());
        QVERIFY(!DialogResult);
    }

    // German whatever the locale of the system the program starts on.
    void thousandsAreGroupedInTheCaption_data()
    {
        ForeignSystemLocale::AddRows();
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    }
    void thousandsAreGroupedInTheCaption()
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

    void dateHeadingSortsByDate()
    {
        LogbookListKit kit;
        kit.open();
        kit.tickOnly({2});
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        ListView *list = kit.list();
        QCOMPARE(list->columnCount(), 3);
        QVERIFY(list->isColumnHidden(0));
        QVERIFY(list->isColumnHidden(1));
        list->headingClick(2);
        QCOMPARE(kit.listed(), kit.numbers({"null", "abc", "dk", "zz", "ea"}));
        list->headingClick(2);
        QCOMPARE(kit.listed(), kit.numbers({"ea", "zz", "dk", "abc", "null"}));
        // The sort stays when the list is filled again.
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        QCOMPARE(kit.listed(), kit.numbers({"ea", "zz", "dk", "abc", "null"}));
    }

    // The rows are read after their numbers in the list's order: a QSO deleted in between is
    // left out, one added in between comes last, for the list and for the report alike.
    void rowsChangedBetweenTheTwoReads()
    {
        LogbookListKit kit;
        const clsQslAbAn codes;
        SelectionRows selection(kit.db.path(), SelectionQuery::Statement(SelectionCriteria{}),
                                codes);
        QCOMPARE(selection.Count(), 5L);
        kit.db.exec(QStringLiteral("DELETE FROM tblLogbuch WHERE IndexLogbuch = %1")
                        .arg(kit.qso["dk"]));
        const qint64 added = kit.db.insertQso({{"CallRuft", "AA1AA"}, {"Datum", "01.01.2000"}});
        OutputFieldFlags fields{};
        fields[ofRufzeichen] = fields[ofDatum] = fields[ofQslStatus] = true;
        ListRows rows;
        QCOMPARE(selection.ReadList(rows, fields), qint64(5));
        QStringList keys, calls;
        for (int row = 0; row < rows.Size(); ++row) {
            keys << rows.Key(row);
            calls << rows.Cell(row, 1);
        }
        const auto key = [](qint64 number) { return QStringLiteral("IL%1").arg(number); };
        QCOMPARE(keys, (QStringList{key(kit.qso["null"]), key(kit.qso["abc"]), key(kit.qso["zz"]),
                                    key(kit.qso["ea"]), key(added)}));
        QCOMPARE(calls, (QStringList{"", "DL1ABC", "DL9ZZ", "EA8AA", "AA1AA"}));
        QCOMPARE(rows.Row(1).cells.mid(2),
                 (QStringList{"20200301", "01.03.2020", "Qsl am 10.04.2020 direkt erhalten"}));
        selection.First(fields);
        QStringList reported;
        for (; !selection.AtEnd(); selection.Next())
            reported << selection.Cell(ofRufzeichen).toString() + "|"
                            + selection.Cell(ofDatum).toString();
        QCOMPARE(reported, (QStringList{"|", "DL1ABC|01.03.2020", "DL9ZZ|31.12.2020",
                                        "EA8AA|15.06.2021", "AA1AA|01.01.2000"}));
    }

    // The QSL status shows the letters and the dates they name; QSOs alike in some of them
    // and not in others each show their own status, also when met again.
    void qslStatusOfEachQso()
    {
        LogbookListKit kit;
        kit.db.exec("DELETE FROM tblLogbuch");
        struct Case {
            const char *sent, *sentDay, *received, *receivedDay, *status;
        };
        const Case cases[] = {
            {"B", "01.01.2020", "", nullptr, "Qsl via Büro am 01.01.2020 versendet"},
            {"B", "02.01.2020", "", nullptr, "Qsl via Büro am 02.01.2020 versendet"},
            {"B", "01.01.2020", "D", "02.02.2020", "Qsl am 02.02.2020 direkt erhalten"},
            {"B", "02.01.2020", "D", "02.02.2020", "Qsl am 02.02.2020 direkt erhalten"},
            {"D", "01.01.2020", "", nullptr, "Qsl am 01.01.2020 direkt versendet"},
            {"B", nullptr, "", nullptr, "Qsl via Büro am  versendet"},
            {"", nullptr, "N", nullptr, "Qso not in Log"},
            {"B", "01.01.2020", "B", "03.03.2020", "Qsl via Büro am 03.03.2020 erhalten"},
            {"K", "01.01.2020", "", nullptr, "Keine Qsl versendet"},
            {"BB", "01.01.2020", "", nullptr, ""},
        };
        QStringList expected;
        for (int round = 0; round < 2; ++round)
            for (const Case &c : cases) {
                const QString call = QStringLiteral("C%1").arg(expected.size(), 2, 10, QChar('0'));
                kit.db.insertQso({{"CallRuft", call}, {"QslAb", c.sent},
                                  {"DatumQslAb", c.sentDay ? DbValue(c.sentDay) : DbValue()},
                                  {"QslAn", c.received},
                                  {"DatumQslAn", c.receivedDay ? DbValue(c.receivedDay) : DbValue()}});
                expected << QString::fromUtf8(c.status);
            }
        const clsQslAbAn codes;
        SelectionRows selection(kit.db.path(), SelectionQuery::Statement(SelectionCriteria{}),
                                codes);
        OutputFieldFlags fields{};
        fields[ofQslStatus] = true;
        ListRows rows;
        selection.ReadList(rows, fields);
        QStringList shown;
        for (int row = 0; row < rows.Size(); ++row)
            shown << rows.Cell(row, 1);
        QCOMPARE(shown, expected);

        // A second read, into a list whose texts stand under other numbers, and the report's
        // walk show the same texts: nothing of the first list is taken over.
        ListRows other;
        other.Append(ListRow{QStringLiteral("X"), {QStringLiteral("X"), QStringLiteral("Pirat"),
                                                   QStringLiteral("Silent Key")}});
        selection.ReadList(other, fields);
        shown.clear();
        for (int row = 1; row < other.Size(); ++row)
            shown << other.Cell(row, 1);
        QCOMPARE(shown, expected);
        shown.clear();
        for (selection.First(fields); !selection.AtEnd(); selection.Next())
            shown << selection.Cell(ofQslStatus).toString();
        QCOMPARE(shown, expected);
    }

    void progressBarIsHiddenAfterTheFill()
    {
        MainWindowKit main;
        main.open();
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        QVERIFY(ProgressBar());
        QVERIFY(!ProgressBar()->isVisible());
        QCOMPARE(ProgressBar()->maximum(), 5);
        QCOMPARE(ProgressBar()->value(), 5);
    }

    void pickedQsoOpensInTheMainWindow()
    {
        MainWindowKit kit;
        LogbookList::RegisterWindows();
        const qint64 picked = kit.db.insertQso({{"CallRuft", "DL7XYZ"}, {"QslAb", "S"}});
        kit.db.insertQso({{"CallRuft", "DK1AA"}, {"QslAb", "N"}});
        kit.open();
        QVERIFY(kit.item("mnu_Logbuch")->isEnabled());
        QVERIFY(kit.item("mnu_NochZuBearbeiten")->isEnabled());
        QVERIFY(kit.item("mnu_QslNochZuErstellen")->isEnabled());

        // Esc after a pick: nothing is opened.
        WhenModalShown([](QWidget *dialog) {
            auto *list = dialog->findChild<ListView *>("LV");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 1)).center());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        kit.item("mnu_NochZuBearbeiten")->trigger();
        QCOMPARE(kit.text("txtCallRuft")->text(), QString());

        // "An&zeigen" after a pick opens the QSO.
        WhenModalShown([](QWidget *dialog) {
            auto *list = dialog->findChild<ListView *>("LV");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 1)).center());
            dialog->findChild<QPushButton *>("btnShow")->click();
        });
        kit.item("mnu_NochZuBearbeiten")->trigger();
        QCOMPARE(SelectedQsoNr, qint32(picked));
        QCOMPARE(kit.text("txtCallRuft")->text(), QString("DL7XYZ"));
    }

private:
    // Runs the check on the next modal window once it is shown.
    static void WhenModalShown(std::function<void(QWidget *)> check, int triesLeft = 400)
    {
        QTimer::singleShot(5, [check = std::move(check), triesLeft]() mutable {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal) {
                if (triesLeft > 0)
                    WhenModalShown(std::move(check), triesLeft - 1);
                return;
            }
            check(modal);
        });
    }
};
MURVEX_TEST(tst_LogbuchList)
#include "tst_LogbuchList.moc"
