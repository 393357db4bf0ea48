#include "TestRunner.h"

#include "CaptionsFit.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "LabelFixture.h"
#include "OtherProgramsLock.h"
#include "logbook/clsBackupCopy.h"
#include "logbook/clsLogbuch.h"
#include "ModalWatch.h"
#include "output/frmLabelWizard.h"
#include "output/OutputWindows.h"
#include "platform/db/DbEngine.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/FormBuilder.h"
#include "platform/widgets/ModalWindow.h"
#include "platform/widgets/UpDown.h"
#include "platform/widgets/WindowFactory.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "startup/clsOptionen.h"
#include "startup/ContextIDs.h"
#include "startup/modGlobals.h"
#include "WholeWriteWatch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

// The label wizard driven through its controls: the steps and their buttons, the margins kept
// per label type, the refused values, and what "&Fertig" prints, asks and marks.
class tst_frmLabelWizard : public QObject {
    Q_OBJECT

    static constexpr const char *k14 = "Zweckform No. 3477 - 14 Etiketten";
    static constexpr const char *k12 = "Zweckform No. 3477 - 12 Etiketten";

    // The six fields in the order of the settings keys.
    static QStringList FieldNames()
    {
        return {"txtRandLinks", "txtRandRechts", "txtRandOben", "txtRandUnten", "txtTrennungH",
                "txtTrennungV"};
    }

    template <typename T> static T *get(frmLabelWizard &w, const QString &name)
    {
        T *control = w.findChild<T *>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
    static QPushButton *button(frmLabelWizard &w, const char *name)
    {
        return get<QPushButton>(w, QString::fromUtf8(name));
    }
    static void click(frmLabelWizard &w, const char *name)
    {
        QPushButton *b = button(w, name);
        QVERIFY2(b->isEnabled(), name);
        b->click();
    }
    static void pickType(frmLabelWizard &w, const QString &type)
    {
        auto *list = get<QListWidget>(w, "lstEtikettentyp");
        const QList<QListWidgetItem *> items = list->findItems(type, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items[0]).center());
    }
    static QStringList fieldTexts(frmLabelWizard &w)
    {
        QStringList texts;
        for (const QString &name : FieldNames())
            texts << get<QLineEdit>(w, name)->text();
        return texts;
    }
    // Which page shows and which buttons are enabled: "page Z W F".
    static QString state(frmLabelWizard &w)
    {
        QString page;
        for (const char *name : {"frameEtikettentyp", "frameFormat", "frameDruckStarten"})
            if (get<QGroupBox>(w, name)->isVisibleTo(&w))
                page += name;
        auto on = [&](const char *name) { return button(w, name)->isEnabled() ? "1" : "0"; };
        return QString("%1 %2%3%4").arg(page, on("btnZurück"), on("btnWeiter"), on("btnFertig"));
    }
    // Shows the window, active, as the user sees it.
    static void show(frmLabelWizard &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // Runs the wizard to step 3 with the given type.
    static void toStep3(frmLabelWizard &w, const QString &type = k14)
    {
        pickType(w, type);
        click(w, "btnWeiter");
        click(w, "btnWeiter");
        QCOMPARE(w.WizardStep(), 3);
    }

private slots:
    void init() { SettingsFixture::Clear(); }

    void loadShowsStepOneAndTheCount()
    {
        LabelFixture f;
        f.qso("N");
        f.qso("N");
        f.qso("B");
        frmLabelWizard w;
        QCOMPARE(w.windowTitle(), QString("Qsl-Label-Assistent"));
        QCOMPARE(w.size(), QSize(Twips(7920), Twips(4815)));
        QCOMPARE(get<QLabel>(w, "lblAnzahlEtiketten")->text(),
                 QString("Es sind 2 Qsl-Aufkleber zu drucken."));
        auto *list = get<QListWidget>(w, "lstEtikettentyp");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(0)->text(), QString("Zweckform No. 3477 - 2 Etiketten"));
        QCOMPARE(list->item(2)->text(), QString(k14));
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(HelpContextID(&w), 200);
        for (QPushButton *b : w.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault(), qPrintable(b->objectName()));
        QCOMPARE(get<QLineEdit>(w, "txtRandOben")->alignment() & Qt::AlignRight, Qt::AlignRight);
    }

    // The steps and their buttons, forward and back.
    void stepsAndButtons()
    {
        LabelFixture f;
        frmLabelWizard w;
        QCOMPARE(state(w), QString("frameEtikettentyp 000"));
        pickType(w, k12);
        QCOMPARE(w.LabelType(), QString(k12));
        QCOMPARE(state(w), QString("frameEtikettentyp 010"));
        click(w, "btnWeiter");
        QCOMPARE(state(w), QString("frameFormat 110"));
        click(w, "btnWeiter");
        QCOMPARE(state(w), QString("frameDruckStarten 101"));
        QCOMPARE(get<QLabel>(w, "lblEtikettenformat")->text(),
                 QString("Gewählter Etikettentyp : ") + k12);
        click(w, "btnZurück");
        QCOMPARE(state(w), QString("frameFormat 110"));
        click(w, "btnZurück");
        QCOMPARE(state(w), QString("frameEtikettentyp 010"));
        QCOMPARE(w.WizardStep(), 1);
    }

    // Shown, the list takes the focus and a current row of its own: that is no choice. Only
    // a pick of an entry lets step 1 be left, and Enter runs no button anywhere.
    void shownWizardWaitsForAPick()
    {
        LabelFixture f;
        frmLabelWizard w;
        show(w);
        auto *list = get<QListWidget>(w, "lstEtikettentyp");
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(w.LabelType(), QString());
        QCOMPARE(state(w), QString("frameEtikettentyp 000"));
        for (QPushButton *b : w.findChildren<QPushButton *>())
            QVERIFY2(!b->isDefault() && !b->autoDefault(), qPrintable(b->objectName()));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(w.WizardStep(), 1);

        // The arrow keys pick too, as the user sees it: the row is highlighted.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(w.LabelType(), list->selectedItems()[0]->text());
        QCOMPARE(state(w), QString("frameEtikettentyp 010"));
        pickType(w, k12);
        QCOMPARE(w.LabelType(), QString(k12));
        click(w, "btnWeiter");

        // Step 2: Tab goes down the rows as they stand on the screen; Enter in a field keeps
        // the wizard open with the typed value.
        auto *top = get<QLineEdit>(w, "txtRandOben");
        top->setFocus(Qt::TabFocusReason);
        QStringList order;
        for (QWidget *next = top; order.size() < 6; next = next->nextInFocusChain())
            if (qobject_cast<QLineEdit *>(next) && next->isVisibleTo(&w))
                order << next->objectName();
        QCOMPARE(order, (QStringList{"txtRandOben", "txtRandUnten", "txtRandLinks",
                                     "txtRandRechts", "txtTrennungH", "txtTrennungV"}));
        top->selectAll();
        QTest::keyClicks(top, "450");
        QTest::keyClick(top, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QCOMPARE(w.WizardStep(), 2);
        QCOMPARE(top->text(), QString("450"));
    }

    // Each step, shown, has its texts and fields whole inside its frame, below the frame's
    // title and border line: the first lines of step 2 too.
    void shownStepsHoldTheirTextsInsideTheFrame()
    {
        LabelFixture f;
        frmLabelWizard w;
        show(w);
        VerifyCaptionsFit(&w);
        pickType(w, k14);
        click(w, "btnWeiter");
        QCOMPARE(w.WizardStep(), 2);
        VerifyCaptionsFit(&w);
        auto *frame = get<QGroupBox>(w, "frameFormat");
        for (const char *name : {"lblFormat1", "lblFormat2"}) {
            auto *text = get<QLabel>(w, name);
            // The rectangle the text is laid out in, line by line in the label's font.
            const QRect laidOut = text->fontMetrics().boundingRect(
                text->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                text->text());
            const QRect inFrame = laidOut.translated(text->pos());
            QVERIFY2(inFrame.top() > frame->contentsRect().top(), name);
            QVERIFY2(text->geometry().contains(inFrame), name);
        }
        click(w, "btnWeiter");
        QCOMPARE(w.WizardStep(), 3);
        VerifyCaptionsFit(&w);
    }

    // With nothing picked, the first arrow key picks the first type, the row the list marks
    // when it gets the focus; the next one moves on from there.
    void firstArrowPicksTheFirstType_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
    }
    void firstArrowPicksTheFirstType()
    {
        QFETCH(int, key);
        LabelFixture f;
        frmLabelWizard w;
        show(w);
        auto *list = get<QListWidget>(w, "lstEtikettentyp");
        list->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(w.LabelType(), QString("Zweckform No. 3477 - 2 Etiketten"));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w.LabelType(), QString(k12));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(w.LabelType(), QString("Zweckform No. 3477 - 2 Etiketten"));
    }

    void doubleClickGoesOn()
    {
        LabelFixture f;
        frmLabelWizard w;
        show(w);
        auto *list = get<QListWidget>(w, "lstEtikettentyp");
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w.WizardStep(), 2);
        QCOMPARE(w.LabelType(), QString(k12));
    }

    // Step 2 reads the six keys of the chosen type, step 3 writes them, in the order of the
    // settings table; other types keep their own values.
    void valuesAreKeptPerType()
    {
        LabelFixture f;
        {
            frmLabelWizard w;
            pickType(w, k14);
            click(w, "btnWeiter");
            QCOMPARE(fieldTexts(w), (QStringList{"600", "0", "600", "0", "300", "300"}));
            const QStringList typed = {"610", "20", "630", "40", "250", "260"};
            for (int i = 0; i < 6; ++i)
                get<QLineEdit>(w, FieldNames()[i])->setText(typed[i]);
            SettingsFixture::WriteRecorder writes;
            WholeWriteWatch watch;
            click(w, "btnWeiter");
            QStringList expected;
            const QStringList suffixes = {"-Links", "-Rechts", "-Oben", "-Unten", "-TrennungH",
                                          "-TrennungV"};
            for (int i = 0; i < 6; ++i)
                expected << QString("Label-Parameter|%1%2=%3").arg(k14, suffixes[i], typed[i]);
            QCOMPARE(writes.writes, expected);
            // The six keys reach the file in one write.
            QCOMPARE(watch.files, QStringList{SettingsFilePath()});
            QCOMPARE(w.Margins().links, 610);
            QCOMPARE(w.Margins().trennungV, 260);
        }
        frmLabelWizard w;
        pickType(w, k14);
        click(w, "btnWeiter");
        QCOMPARE(fieldTexts(w), (QStringList{"610", "20", "630", "40", "250", "260"}));
        click(w, "btnZurück");
        pickType(w, k12);
        click(w, "btnWeiter");
        QCOMPARE(fieldTexts(w), (QStringList{"600", "0", "600", "0", "300", "300"}));
    }

    // On a full disk the margins are not stored in the file, and the error box says so,
    // naming the file; the wizard goes on to print with them all the same, and they count for
    // the rest of the run.
    void fullDiskKeepsTheStoredMarginsAndSaysSo()
    {
        LabelFixture f;
        SaveSetting("Label-Parameter", QString(k14) + "-Links", "610");
        frmLabelWizard w;
        pickType(w, k14);
        click(w, "btnWeiter");
        get<QLineEdit>(w, "txtRandLinks")->setText("700");
        get<QLineEdit>(w, "txtRandOben")->setText("650");
        ScriptedResponder answers;
        answers.queue(Vb::OK);
        {
            WholeWriteWatch fullDisk(WholeWriteWatch::Full);
            click(w, "btnWeiter");
            QCOMPARE(fullDisk.files.size(), 1);
        }
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text,
                 QString::fromUtf8("61, Datenträger voll: \"%1\"").arg(SettingsFilePath()));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(GetSetting("Label-Parameter", QString(k14) + "-Links"), QString("700"));
        QCOMPARE(GetSetting("Label-Parameter", QString(k14) + "-Oben", "none"), QString("650"));
        QCOMPARE(w.WizardStep(), 3);
        QCOMPARE(state(w), QString("frameDruckStarten 101"));
        QCOMPARE(w.Margins().links, 700);
    }

    // A stored value that is no margin value shows the default.
    void badStoredValuesShowTheDefault()
    {
        LabelFixture f;
        SaveSetting("Label-Parameter", QString(k14) + "-Links", "abc");
        SaveSetting("Label-Parameter", QString(k14) + "-Oben", "3000");
        SaveSetting("Label-Parameter", QString(k14) + "-TrennungH", "");
        SaveSetting("Label-Parameter", QString(k14) + "-Unten", "125");
        frmLabelWizard w;
        pickType(w, k14);
        click(w, "btnWeiter");
        QCOMPARE(fieldTexts(w), (QStringList{"600", "0", "600", "125", "300", "300"}));
    }

    // Going back from step 2 drops what was typed; coming back from step 3 resets the test
    // print box to the setting.
    void backDropsTypedValuesAndResetsTestPrint()
    {
        LabelFixture f;
        Settings().setTestDruck(true);
        frmLabelWizard w;
        pickType(w, k14);
        click(w, "btnWeiter");
        auto *check = get<QCheckBox>(w, "chkTestdruck");
        QVERIFY(check->isChecked());
        get<QLineEdit>(w, "txtRandOben")->setText("1234");
        click(w, "btnZurück");
        click(w, "btnWeiter");
        QCOMPARE(get<QLineEdit>(w, "txtRandOben")->text(), QString("600"));
        click(w, "btnWeiter");
        check->setChecked(false);
        click(w, "btnZurück");
        QVERIFY(check->isChecked());
        Settings().setTestDruck(false);
        click(w, "btnWeiter");
        check->setChecked(true);
        click(w, "btnZurück");
        QVERIFY(!check->isChecked());
    }

    // Step 2 goes on only with whole numbers from 0 to 2500; otherwise one message, the focus
    // on the field, nothing saved, the sheet not refilled.
    void badValuesAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "txtRandOben" << "";
        QTest::newRow("letters") << "txtRandUnten" << "abc";
        QTest::newRow("negative") << "txtRandLinks" << "-1";
        QTest::newRow("too large") << "txtRandRechts" << "2501";
        QTest::newRow("fraction") << "txtTrennungH" << "12.5";
        QTest::newRow("comma") << "txtTrennungV" << "12,5";
        QTest::newRow("huge") << "txtRandOben" << "99999999999";
    }
    void badValuesAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        LabelFixture f;
        f.qso("N");
        ScriptedResponder answers;
        frmLabelWizard w;
        show(w);
        pickType(w, k14);
        click(w, "btnWeiter");
        get<QLineEdit>(w, field)->setText(text);
        // Another field wrong too, further down: the first one is named.
        get<QLineEdit>(w, "txtTrennungV")->setText(field == "txtTrennungV" ? text : "7x");
        SettingsFixture::WriteRecorder writes;
        answers.queue(Vb::OK);
        click(w, "btnWeiter");
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text,
                 QString("Bitte geben Sie eine ganze Zahl von 0 bis 2500 ein !!!"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(w.WizardStep(), 2);
        QCOMPARE(state(w), QString("frameFormat 110"));
        QCOMPARE(QApplication::focusWidget(), get<QLineEdit>(w, field));
        QVERIFY(writes.writes.isEmpty());
        QCOMPARE(f.db.count("tblTmpQslLabel"), 0L);
    }

    void marginValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << "0" << true << 0;
        QTest::newRow("2500") << "2500" << true << 2500;
        QTest::newRow("blanks around") << " 45 " << true << 45;
        QTest::newRow("leading zeros") << "0050" << true << 50;
        QTest::newRow("plus") << "+5" << false << 0;
        QTest::newRow("inner blank") << "1 0" << false << 0;
    }
    void marginValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(int, value);
        int got = -1;
        QCOMPARE(frmLabelWizard::IsMarginValue(text, &got), accepted);
        if (accepted)
            QCOMPARE(got, value);
    }

    // The arrows step by 10 within 0 to 2500.
    void arrowsStepWithinTheBounds_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("result");
        QTest::newRow("up") << "600" << true << "610";
        QTest::newRow("down") << "600" << false << "590";
        QTest::newRow("at the top") << "2495" << true << "2500";
        QTest::newRow("at the bottom") << "5" << false << "0";
        QTest::newRow("no number") << "abc" << true << "10";
    }
    void arrowsStepWithinTheBounds()
    {
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, result);
        LabelFixture f;
        frmLabelWizard w;
        pickType(w, k14);
        click(w, "btnWeiter");
        auto *arrows = get<UpDown>(w, "udRandOben");
        QCOMPARE(arrows->buddy(), get<QLineEdit>(w, "txtRandOben"));
        arrows->buddy()->setText(start);
        QToolButton *arrow = arrows->findChild<QToolButton *>(up ? "up" : "down");
        QVERIFY(arrow);
        arrow->click();
        QCOMPARE(arrows->buddy()->text(), result);
    }

    // Each pass into step 3 refills the sheet; it never holds a QSO twice.
    void stepThreeRefillsTheSheet()
    {
        LabelFixture f;
        const qint64 a = f.qso("N");
        const qint64 b = f.qso("N");
        frmLabelWizard w;
        toStep3(w);
        QCOMPARE(f.workTable(), (QList<qint64>{a, b}));
        click(w, "btnZurück");
        click(w, "btnWeiter");
        QCOMPARE(f.workTable(), (QList<qint64>{a, b}));
        QCOMPARE(w.Sheet().FilledQsos(), (QList<qint32>{qint32(a), qint32(b)}));
    }

    // A QSO whose antenna has gone stops the fill with the inconsistency message. While the
    // user reads it, the rows before it are already committed: someone else working on the
    // same logbook can write, and sees them.
    void inconsistencyIsShownAfterTheCommit()
    {
        LabelFixture f;
        const qint64 good = f.qso("N");
        const qint64 faulty = f.qso("N");
        f.db.exec(QString("UPDATE tblLogbuch SET EigeneAntenne = 99 WHERE IndexLogbuch = %1")
                      .arg(faulty));
        ScriptedResponder answers;
        QStringList texts;
        QList<qint64> seenByOthers;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            texts << call.text;
            seenByOthers = f.workTable();
            f.db.exec("INSERT INTO tblMerkzettel (Info) VALUES ('von nebenan')");
            return int(Vb::OK);
        });
        frmLabelWizard w;
        show(w);
        toStep3(w);
        QCOMPARE(texts, QStringList{"Fehler - Inkonstistenz der Datenbank"});
        QCOMPARE(seenByOthers, QList<qint64>{good});
        QCOMPARE(f.db.count("tblMerkzettel"), 1L);
        QCOMPARE(f.workTable(), QList<qint64>{good});
    }

    // "&Fertig": prints, asks unless it is a test print or the print failed, marks on Yes,
    // and closes.
    void finish_data()
    {
        QTest::addColumn<bool>("testPrint");
        QTest::addColumn<bool>("printFails");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<bool>("marked");
        QTest::newRow("confirmed") << false << false << int(Vb::Yes) << true;
        QTest::newRow("not confirmed") << false << false << int(Vb::No) << false;
        QTest::newRow("test print") << true << false << 0 << false;
        QTest::newRow("print fails") << false << true << 0 << false;
        QTest::newRow("test print fails") << true << true << 0 << false;
    }
    void finish()
    {
        QFETCH(bool, testPrint);
        QFETCH(bool, printFails);
        QFETCH(int, answer);
        QFETCH(bool, marked);
        LabelFixture f;
        ScriptedResponder answers;
        const qint64 a = f.qso("N");
        const qint64 b = f.qso("N");
        Settings().setTestDruck(testPrint);
        f.failPrinter = printFails;
        frmLabelWizard w;
        w.show();
        toStep3(w);
        QCOMPARE(get<QCheckBox>(w, "chkTestdruck")->isChecked(), testPrint);
        if (printFails)
            answers.queue(Vb::OK);
        if (answer)
            answers.queue(answer);
        click(w, "btnFertig");
        QCOMPARE(answers.pending(), 0);
        if (printFails) {
            QCOMPARE(answers.boxes()[0].text,
                     QString("Druckerfehler: Es ist kein Drucker eingerichtet."));
            QCOMPARE(answers.boxes()[0].style, int(Vb::OKOnly));
            QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        } else {
            QCOMPARE(f.surface->texts().count("DL1ABC"), 2);
        }
        if (answer) {
            QCOMPARE(answers.boxes().last().text, QString("Ausdruck ok ???"));
            QCOMPARE(answers.boxes().last().style, int(Vb::YesNo | Vb::Question));
        }
        QCOMPARE(answers.boxes().size(), (printFails ? 1 : 0) + (answer ? 1 : 0));
        const QString expected = marked ? "B" : "N";
        QCOMPARE(f.status(a), expected);
        QCOMPARE(f.status(b), expected);
        QVERIFY(!w.isVisible());
        // The sheet stays in the table after the run.
        QCOMPARE(f.workTable(), (QList<qint64>{a, b}));
    }

    // A fill that cannot be stored says so at once in one box that names the cause, and the
    // work table keeps the earlier fill, whose label still shows the call the QSO had then:
    // "&Fertig" stays disabled, nothing is printed or marked. "Wiederholen" after the other
    // program let go fills the sheet anew and prints what the QSO says now.
    void fillThatCannotBeStored_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("retry");
        QTest::newRow("read hold") << "read" << false;
        QTest::newRow("write hold") << "write" << false;
        QTest::newRow("exclusive hold") << "exclusive" << false;
        QTest::newRow("full disk") << "disk" << false;
        QTest::newRow("size limit") << "size" << false;
        QTest::newRow("read hold, Wiederholen") << "read" << true;
    }
    void fillThatCannotBeStored()
    {
        QFETCH(QString, cause);
        QFETCH(bool, retry);
        LabelFixture f;
        DBEngine::SetBusyTimeout(200);
        Settings().setTestDruck(false);
        const qint64 changed = f.qso("N", {{"CallRuft", "DJ0XQC"}});
        QVERIFY(QslLabelSheet(f.db.path()).Fill(14));
        f.db.exec(QString("UPDATE tblLogbuch SET CallRuft = 'DL9NEW' WHERE IndexLogbuch = %1")
                      .arg(changed));
        // Remarks too long for the pages the file has to spare.
        QList<qint64> qsos{changed};
        for (int i = 0; i < 4; ++i)
            qsos << f.qso("N", {{"Bemerkung1", QString(3000, QChar('x'))}});
        const QList<qint64> earlierSheet = f.workTable();
        QCOMPARE(earlierSheet, QList<qint64>{changed});

        frmLabelWizard w;
        w.show();
        pickType(w, k14);
        click(w, "btnWeiter");
        std::optional<OtherProgramsLock> lock;
        std::optional<FullDisk> disk;
        std::optional<FileSizeLimit> limit;
        if (cause == "read")
            lock.emplace(f.db.path(), OtherProgramsLock::Read);
        else if (cause == "write")
            lock.emplace(f.db.path(), OtherProgramsLock::Immediate);
        else if (cause == "exclusive")
            lock.emplace(f.db.path(), OtherProgramsLock::Exclusive);
        else if (cause == "disk")
            disk.emplace(0);
        else
            limit.emplace(rlim_t(QFileInfo(f.db.path()).size()));
        if (lock)
            QVERIFY(lock->held());
        QList<MsgBoxCall> boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            if (call.text == "Ausdruck ok ???")
                return int(Vb::Yes);
            if (retry) {
                lock.reset();
                return int(Vb::Retry);
            }
            return int(Vb::Cancel);
        });
        click(w, "btnWeiter");
        QCOMPARE(w.WizardStep(), 3);
        QVERIFY(!boxes.isEmpty());
        const MsgBoxCall box = boxes.first();
        QCOMPARE(box.title, QString("Murvex"));
        QCOMPARE(box.icon(), int(Vb::Critical));
        if (lock || retry) {
            QCOMPARE(box.text, clsBackupCopy::InUseText());
            QCOMPARE(box.buttons(), int(Vb::RetryCancel));
        } else if (disk) {
            QCOMPARE(box.text, QString("3035, Nicht genügend Speicher auf dem Datenträger im "
                                       "Ordner \"%1\".")
                                   .arg(QFileInfo(f.db.path()).absolutePath()));
        } else {
            QVERIFY2(box.text.contains("Die Datei ist zu groß") && box.text.contains(f.db.path()),
                     qPrintable(box.text));
        }

        if (retry) {
            QCOMPARE(boxes.size(), 1);
            click(w, "btnFertig");
            QCOMPARE(boxes.size(), 2);
            QVERIFY(f.surface->texts().contains("DL9NEW"));
            QVERIFY(!f.surface->texts().contains("DJ0XQC"));
            QCOMPARE(f.status(changed), QString("B"));
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!button(w, "btnFertig")->isEnabled());
        QVERIFY(!w.Sheet().Filled());
        QVERIFY(!w.PrintLabels());
        button(w, "btnFertig")->click();
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!f.surface);
        lock.reset();
        disk.reset();
        limit.reset();
        QCOMPARE(f.workTable(), earlierSheet);
        for (const qint64 qso : qsos) {
            QCOMPARE(f.status(qso), QString("N"));
            QCOMPARE(f.printedCount(qso), 0);
        }
    }

    // The wizard opened from a click while another program holds the logbook: its count tells
    // the hold once, and "Weiter" to the fill is a click of its own that tells it once more
    // (not as one told before), with nothing filled, printed or marked. Back in the click that
    // opened the wizard, counting again tells nothing more.
    void heldLogbookIsToldOnOpeningAndOnTheFill()
    {
        LabelFixture f;
        DBEngine::SetBusyTimeout(200);
        Settings().setTestDruck(false);
        const qint64 waiting = f.qso("N");
        const QList<qint64> earlierSheet = f.workTable();
        OtherProgramsLock lock(f.db.path(), OtherProgramsLock::Exclusive);
        QVERIFY(lock.held());
        QList<MsgBoxCall> boxes;
        SetMsgBoxHandler([&](const MsgBoxCall &call) {
            boxes << call;
            return int(Vb::Cancel);
        });
        Output::RegisterWindows();
        const auto unregister = qScopeGuard([] { WindowFactory::Unregister("frmLabelWizard"); });

        // The user's clicks in the wizard, each from the wizard's own loop.
        int step = 0;
        bool fertig = true;
        bool filled = true;
        WatchForModal("frmLabelWizard", [&](QWidget *window) {
            auto *w = qobject_cast<frmLabelWizard *>(window);
            pickType(*w, k14);
            QTimer::singleShot(20ms, w, [&, w] {
                button(*w, "btnWeiter")->click();
                QTimer::singleShot(20ms, w, [&, w] {
                    button(*w, "btnWeiter")->click();
                    QTimer::singleShot(20ms, w, [&, w] {
                        step = w->WizardStep();
                        fertig = button(*w, "btnFertig")->isEnabled();
                        filled = w->Sheet().Filled();
                        button(*w, "btnAbbrechen")->click();
                    });
                });
            });
        });
        int boxesInTheWizard = -1;
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            ShowModalWindow("frmLabelWizard", nullptr);
            boxesInTheWizard = boxes.size();
            clsLogbuch logbook;
            logbook.setPathDB(f.db.path());
            logbook.CountQslLabel();
            loop.quit();
        });
        QTimer::singleShot(10s, &loop, [&] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            loop.quit();
        });
        loop.exec();
        lock.release();

        QCOMPARE(step, 3);
        QVERIFY(!fertig);
        QVERIFY(!filled);
        QCOMPARE(boxesInTheWizard, 2);
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].text.startsWith("3218, Aktualisieren nicht möglich; momentan gesperrt.\r\n")
                     && boxes[0].text.contains("wird gerade von einem anderen Programm verwendet"),
                 qPrintable(boxes[0].text));
        QCOMPARE(boxes[1].text, clsBackupCopy::InUseText());
        QVERIFY(!f.surface);
        QCOMPARE(f.workTable(), earlierSheet);
        QCOMPARE(f.status(waiting), QString("N"));
        QCOMPARE(f.printedCount(waiting), 0);
    }

    void cancelClosesWithoutPrinting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen") << "button";
        QTest::newRow("Escape") << "escape";
    }
    void cancelClosesWithoutPrinting()
    {
        QFETCH(QString, how);
        LabelFixture f;
        f.qso("N");
        frmLabelWizard w;
        w.show();
        toStep3(w);
        if (how == "button")
            click(w, "btnAbbrechen");
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!f.surface);
        QCOMPARE(f.db.count("tblLogbuch", "QslAb = 'N'"), 1L);
    }

    // With no QSO waiting the wizard still runs through all steps.
    void emptyLogbookRunsThrough()
    {
        LabelFixture f;
        ScriptedResponder answers;
        Settings().setTestDruck(false);
        frmLabelWizard w;
        QCOMPARE(get<QLabel>(w, "lblAnzahlEtiketten")->text(),
                 QString("Es sind 0 Qsl-Aufkleber zu drucken."));
        toStep3(w);
        answers.queue(Vb::Yes);
        click(w, "btnFertig");
        QVERIFY(f.surface->texts().isEmpty());
        QCOMPARE(answers.boxes().size(), 1);
    }

    // Every caption fits its control on each page. With MURVEX_SCREENSHOT set to a file name
    // prefix, the pages are saved as pictures.
    void captionsFit()
    {
        LabelFixture f;
        Settings().LoadOptionen(); // the field colour as a user's program has it
        f.db.usePathDB();
        frmLabelWizard w;
        show(w);
        const QString target = qEnvironmentVariable("MURVEX_SCREENSHOT");
        for (int step = 1; step <= 3; ++step) {
            for (QLabel *label : w.findChildren<QLabel *>()) {
                if (label->text().isEmpty() || !label->isVisibleTo(&w) || label->wordWrap())
                    continue;
                QVERIFY2(label->sizeHint().width() <= label->width() + 1,
                         qPrintable(label->text() + " is cut off"));
            }
            for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
                if (!b->isVisibleTo(&w) || b->text().isEmpty())
                    continue;
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text().remove('&')) < b->width(),
                         qPrintable(b->text() + " is cut off"));
            }
            if (!target.isEmpty()) {
                QTest::qWait(200);
                w.grab().save(QString("%1-label-%2.png").arg(target).arg(step));
                QTest::qWait(qEnvironmentVariableIntValue("MURVEX_SCREENSHOT_HOLD"));
            }
            if (step == 1)
                pickType(w, k14);
            if (step < 3)
                click(w, "btnWeiter");
        }
    }

    void registeredWithTheWindowFactory()
    {
        WindowFactory::Unregister("frmLabelWizard");
        Output::RegisterWindows();
        QVERIFY(WindowFactory::Has("frmLabelWizard"));
        LabelFixture f;
        QWidget *window = WindowFactory::Create("frmLabelWizard");
        QVERIFY(qobject_cast<frmLabelWizard *>(window));
        delete window;
        WindowFactory::Unregister("frmLabelWizard");
    }
};
MURVEX_TEST(tst_frmLabelWizard)
#include "tst_frmLabelWizard.moc"
