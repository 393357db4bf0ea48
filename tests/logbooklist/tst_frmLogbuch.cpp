#include "LogbookListKit.h"
#include "TestRunner.h"

#include "startup/ContextIDs.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

// The logbook list window: its three modes, the ranges, the leave rules, the clear buttons,
// the question before an unfiltered list, and picking a QSO.
class tst_frmLogbuch : public QObject {
    Q_OBJECT

    static QString rangeState(LogbookListKit &kit, const QString &all, const QString &only,
                              const QString &bis, const QString &from, const QString &to)
    {
        auto on = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
        return "all=" + on(kit.get<QRadioButton>(all)->isChecked())
               + " only=" + on(kit.get<QRadioButton>(only)->isChecked())
               + " bis=" + on(kit.get<QCheckBox>(bis)->isEnabled())
               + on(kit.get<QCheckBox>(bis)->isChecked())
               + " from=" + on(kit.text(from)->isEnabled()) + " to=" + on(kit.text(to)->isEnabled());
    }

private slots:
    void standardViewOpensWithTheDefaults()
    {
        LogbookListKit kit;
        kit.open();
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht"));
        QCOMPARE(HelpContextID(kit.window), 230);
        QCOMPARE(kit.get<QTabBar>("TabStrip")->currentIndex(), 0);
        QVERIFY(kit.get<QWidget>("picBox_0")->isVisible());
        QVERIFY(!kit.get<QWidget>("picBox_3")->isVisible());
        QCOMPARE(kit.list()->columnCount(), 0);
        QCOMPARE(kit.list()->rowCount(), 0);
        QVERIFY(!kit.get<QPushButton>("btnShow")->isEnabled());
        QVERIFY(!DialogResult);
        QCOMPARE(kit.box("cbFrequenz")->count(), 2);
        QCOMPARE(kit.box("cbFrequenz")->currentText(), QString());
        // The mode box is sorted.
        QCOMPARE(kit.box("cbBetriebsart")->itemText(0), QString("AM"));
        QCOMPARE(kit.box("cbQslAb")->itemText(3), QString("Neue Qsl"));
        QCOMPARE(kit.box("cbQslAn")->itemText(6), QString("Call unbekannt"));
        QCOMPARE(kit.box("cbQslAb")->currentText(), QString());
        // The dates and times of the ranges are the local ones, whatever the UTC day is.
        const QDateTime local = LogbookListKit::Now().toLocalTime();
        for (const char *field : {"txtDatumVon", "txtDatumBis", "txtQslAbDatumVon", "txtQslAnDatumBis"})
            QCOMPARE(kit.text(field)->text(), local.date().toString("dd.MM.yyyy"));
        QCOMPARE(kit.text("txtZeitVon")->text(), local.time().toString("HH:mm:ss"));
        QVERIFY(kit.get<QRadioButton>("optAllDate")->isChecked());
        QVERIFY(!kit.text("txtDatumVon")->isEnabled());
        QVERIFY(kit.get<QRadioButton>("optKriterienAlle")->isChecked());
        QVERIFY(kit.get<QCheckBox>("chkBerichtstitel")->isChecked());
        QVERIFY(!kit.get<QCheckBox>("chkNotizen")->isChecked());
        QVERIFY(kit.get<QToolButton>("optPortrait")->isChecked());
        auto *fields = kit.get<QListWidget>("lstAusgabefelder");
        QCOMPARE(fields->count(), 19);
        for (int i = 0; i < 19; ++i)
            QCOMPARE(fields->item(i)->checkState() == Qt::Checked, i < 8);
        QCOMPARE(fields->item(11)->text(), QString("OP-Name & QTH"));
        // Enter starts nothing.
        for (QPushButton *button : kit.window->findChildren<QPushButton *>())
            QVERIFY2(!button->autoDefault() && !button->isDefault(), qPrintable(button->objectName()));
        QCOMPARE(kit.box("cbProfil")->currentText(), QString());
    }

    void presetModesListAtOnce_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("later") << QString::fromUtf8("QsoSpäterBearbeiten") << "Später bearbeiten"
                               << "Noch zu bearbeitende Qso's ( Kz-Qsl-Ab = Später bearbeiten )"
                               << QStringList{"dk"};
        QTest::newRow("new cards") << "QslNochZuErstellen" << "Neue Qsl"
                                   << "Noch zu erstellende Qsl's ( Kz-Qsl-Ab = Neue Qsl )"
                                   << QStringList{"zz"};
    }
    void presetModesListAtOnce()
    {
        QFETCH(QString, mode);
        QFETCH(QString, status);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        LogbookListKit kit;
        kit.open(mode); // no question: a criterion is set
        QCOMPARE(kit.get<QTabBar>("TabStrip")->currentIndex(), 3);
        QVERIFY(kit.get<QWidget>("picBox_3")->isVisible());
        QCOMPARE(kit.box("cbQslAb")->currentText(), status);
        QCOMPARE(kit.text("txtBerichtstitel")->text(), title);
        QCOMPARE(kit.listed(), kit.numbers(expected));
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht - 1 Qso's gefunden"));
    }

    void unknownModeOpensAsTheStandardView()
    {
        LogbookListKit kit;
        kit.open("Irgendwas");
        QCOMPARE(kit.get<QTabBar>("TabStrip")->currentIndex(), 0);
        QCOMPARE(kit.list()->rowCount(), 0);
        QVERIFY(kit.answers.boxes().isEmpty());
    }

    void rangesFollowTheirSwitches()
    {
        LogbookListKit kit;
        kit.open();
        auto state = [&kit] {
            return rangeState(kit, "optAllDate", "optOneDate", "chkDatumBis", "txtDatumVon",
                              "txtDatumBis");
        };
        QCOMPARE(state(), QString("all=1 only=0 bis=00 from=0 to=0"));
        kit.click("optOneDate");
        QCOMPARE(state(), QString("all=0 only=1 bis=10 from=1 to=0"));
        kit.click("chkDatumBis");
        QCOMPARE(state(), QString("all=0 only=1 bis=11 from=1 to=1"));
        kit.type("txtDatumVon", "1.3.2020", "txtDatumBis");
        kit.click("optAllDate");
        QCOMPARE(state(), QString("all=1 only=0 bis=00 from=0 to=0"));
        // The typed date is still there when the range is switched on again.
        kit.click("optOneDate");
        QCOMPARE(state(), QString("all=0 only=1 bis=10 from=1 to=0"));
        QCOMPARE(kit.text("txtDatumVon")->text(), QString("01.03.2020"));

        // By code: the reset selects "alle" also where it is selected already.
        kit.get<QCheckBox>("chkZeitBis")->setEnabled(true);
        kit.text("txtZeitBis")->setEnabled(true);
        kit.window->ClearProfil();
        QCOMPARE(state(), QString("all=1 only=0 bis=00 from=0 to=0"));
        QCOMPARE(rangeState(kit, "optAllTime", "optOneTime", "chkZeitBis", "txtZeitVon", "txtZeitBis"),
                 QString("all=1 only=0 bis=00 from=0 to=0"));
        // Checking "bis" in code enables the to field as a click does.
        kit.get<QRadioButton>("optQslAnOneDate")->setChecked(true);
        kit.get<QCheckBox>("chkQslAnDatumBis")->setChecked(true);
        QCOMPARE(rangeState(kit, "optQslAnAllDate", "optQslAnOneDate", "chkQslAnDatumBis",
                            "txtQslAnDatumVon", "txtQslAnDatumBis"),
                 QString("all=0 only=1 bis=11 from=1 to=1"));
    }

    void leaveRules_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        const QString warn = QString::fromUtf8("Ungültiger Wert !!!");
        QTest::newRow("cq blanks") << "" << "txtCqZone" << " 14 " << "14" << "";
        QTest::newRow("cq 0") << "" << "txtCqZone" << "0" << "" << "";
        QTest::newRow("cq 00") << "" << "txtCqZone" << "00" << "" << "";
        QTest::newRow("cq abc") << "" << "txtCqZone" << "abc" << "" << "";
        QTest::newRow("cq 1") << "" << "txtCqZone" << "1" << "1" << "";
        QTest::newRow("cq 40") << "" << "txtCqZone" << "40" << "40" << "";
        QTest::newRow("cq 41") << "" << "txtCqZone" << "41" << "41" << warn;
        QTest::newRow("cq -1") << "" << "txtCqZone" << "-1" << "-1" << warn;
        QTest::newRow("itu 75") << "" << "txtItuZone" << "75" << "75" << "";
        QTest::newRow("itu 76") << "" << "txtItuZone" << "76" << "76" << warn;
        QTest::newRow("dok") << "" << "txtDok" << " a -01 " << "A -01" << "";
        QTest::newRow("locator") << "" << "txtLocator" << " jo31ab" << "JO31AB" << "";
        QTest::newRow("date completed") << "optOneDate" << "txtDatumVon" << "5.3" << "05.03.2026" << "";
        QTest::newRow("date empty") << "optOneDate" << "txtDatumVon" << "" << "14.12.2026" << "";
        QTest::newRow("date three dots") << "optQslAbOneDate" << "txtQslAbDatumVon" << "1.2.3.4"
                                         << "1.2.3.4" << "Zu viele Punkte im Datum !!!";
        QTest::newRow("time empty") << "optOneTime" << "txtZeitVon" << "" << "13:45:30" << "";
        QTest::newRow("time completed") << "optOneTime" << "txtZeitVon" << "9" << "09:45:30" << "";
        QTest::newRow("time three dots") << "optOneTime" << "txtZeitVon" << "1:2.3.4" << "1:2.3.4"
                                         << "Zu viele Punkte in der Zeit !!!";
    }
    void leaveRules()
    {
        QFETCH(QString, option);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        LogbookListKit kit;
        kit.open();
        if (!option.isEmpty())
            kit.click(option);
        if (!message.isEmpty())
            kit.answers.queue(Vb::OK);
        const QString next = field.startsWith("txtQsl") ? "txtCallRuftOp" : "txtLocator";
        kit.type(field, typed, field == "txtLocator" ? "txtDok" : next);
        QCOMPARE(kit.text(field)->text(), shown);
        QCOMPARE(kit.takeTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(kit.focus() == kit.text(field), !message.isEmpty());
    }

    void clearButtonsEmptyTheirFieldOnly()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        const int rows = kit.list()->rowCount();
        kit.text("txtCqZone")->setText("99"); // no check runs on clearing
        kit.click("btnNoFilterCqZone");
        QCOMPARE(kit.text("txtCqZone")->text(), QString());
        kit.click("btnNoFilterKzQslAb");
        QCOMPARE(kit.box("cbQslAb")->currentText(), QString());
        QCOMPARE(kit.box("cbQslAb")->currentIndex(), -1);
        kit.click("btnNoBerichtstitel");
        QCOMPARE(kit.text("txtBerichtstitel")->text(), QString());
        QCOMPARE(kit.list()->rowCount(), rows);
        QVERIFY(kit.answers.boxes().isEmpty());
    }

    void unfilteredListAsksFirst()
    {
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::No);
        kit.click("btnQuery");
        QCOMPARE(kit.answers.boxes().size(), 1);
        const MsgBoxCall question = kit.answers.boxes().at(0);
        QCOMPARE(question.text, QString("Wollen Sie wirklich alle Daten auswählen ???"));
        QCOMPARE(question.title, QString("Murvex"));
        QCOMPARE(question.buttons(), int(Vb::YesNo));
        QVERIFY(question.style & Vb::DefaultButton2);
        QCOMPARE(kit.list()->columnCount(), 0);
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht"));

        kit.answers.clear();
        kit.answers.queue(Vb::Yes);
        kit.click("btnQuery");
        QCOMPARE(kit.listed(), kit.numbers({"null", "dk", "abc", "zz", "ea"}));
        QCOMPARE(kit.window->windowTitle(), QString("Logbuch - Listenansicht - 5 Qso's gefunden"));
        // A refresh does not change the page.
        QCOMPARE(kit.get<QTabBar>("TabStrip")->currentIndex(), 0);
    }

    // The real question box: it is answered with the normal pointer, and once it is gone the
    // window is painted again, under the hourglass, before the selection runs; no trace of
    // the box stays on the window while a large logbook is read.
    void windowIsPaintedAgainOnceTheQuestionIsAnswered()
    {
        LogbookListKit kit;
        kit.open();
        SetMsgBoxHandler(nullptr);
        struct PaintWatch : QObject {
            bool boxGone = false;
            int afterTheBox = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && boxGone && QGuiApplication::overrideCursor()
                    && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor)
                    ++afterTheBox;
                return false;
            }
        } watch;
        kit.window->installEventFilter(&watch);
        bool asked = false;
        bool normalPointer = false;
        std::function<void()> answer = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(5, answer);
                return;
            }
            asked = box->text() == QString("Wollen Sie wirklich alle Daten auswählen ???");
            normalPointer = !QGuiApplication::overrideCursor();
            connect(box, &QObject::destroyed, &watch, [&watch] { watch.boxGone = true; });
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QString("&Ja"))
                    button->click();
        };
        QTimer::singleShot(5, answer);
        kit.click("btnQuery");
        QVERIFY(asked);
        QVERIFY(normalPointer);
        QVERIFY(watch.boxGone);
        QVERIFY(watch.afterTheBox > 0);
        QCOMPARE(kit.list()->rowCount(), 5);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void badBisDateStopsWithOneBox()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        kit.click("optOneDate");
        kit.click("chkDatumBis");
        kit.text("txtDatumBis")->setText("  "); // not left, so no rule completed it
        kit.answers.queue(Vb::OK);
        QTest::mouseClick(kit.get<QPushButton>("btnQuery"), Qt::LeftButton);
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).title, QString("frmLogbuch - MakeMySQL"));
        QCOMPARE(kit.answers.boxes().at(0).text, QString::fromUtf8("13, Typen unverträglich"));
        QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Critical));
        // Nothing ran: the list of the start stays; the box was trimmed.
        QCOMPARE(kit.listed(), kit.numbers({"dk"}));
        QCOMPARE(kit.text("txtDatumBis")->text(), QString());
    }

    void pickAndShowReturnsTheQso()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        ListView *list = kit.list();
        QVERIFY(!kit.get<QPushButton>("btnShow")->isEnabled());
        const QRect row = list->visualRect(list->model()->index(0, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(SelectedQsoNr, qint32(kit.qso["dk"]));
        QVERIFY(kit.get<QPushButton>("btnShow")->isEnabled());
        // Tab 1 disables "An&zeigen"; coming back does not enable it again.
        kit.get<QTabBar>("TabStrip")->setCurrentIndex(0);
        QVERIFY(!kit.get<QPushButton>("btnShow")->isEnabled());
        kit.get<QTabBar>("TabStrip")->setCurrentIndex(3);
        QVERIFY(!kit.get<QPushButton>("btnShow")->isEnabled());
        // A double click: its first click picks the row, the double click shows it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(DialogResult);
        QVERIFY(!kit.window->isVisible());
    }

    void escapeAfterAPickReturnsNothing()
    {
        LogbookListKit kit;
        kit.open(QString::fromUtf8("QsoSpäterBearbeiten"));
        ListView *list = kit.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 1)).center());
        QVERIFY(kit.get<QPushButton>("btnShow")->isEnabled());
        QTest::keyClick(kit.window, Qt::Key_Escape);
        QVERIFY(!DialogResult);
        QVERIFY(!kit.window->isVisible());
        QCOMPARE(SelectedQsoNr, qint32(kit.qso["dk"])); // set, but the caller opens nothing
    }

    void enterStartsNothing()
    {
        LogbookListKit kit;
        kit.open();
        kit.enter("txtDok");
        QTest::keyClick(kit.text("txtDok"), Qt::Key_Return);
        QVERIFY(kit.window->isVisible());
        QVERIFY(kit.answers.boxes().isEmpty());
    }
};
MURVEX_TEST(tst_frmLogbuch)
#include "tst_frmLogbuch.moc"
