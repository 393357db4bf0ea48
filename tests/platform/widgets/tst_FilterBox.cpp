#include "TestRunner.h"

#include "platform/widgets/FilterBox.h"
#include "platform/widgets/FormBuilder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// The filter box and its clear button that the windows share.
class tst_FilterBox : public QObject {
    Q_OBJECT
private slots:
    // The clear button empties its field, whatever filled it, and then runs the window's
    // evaluation once, where the window gave one.
    void clearButtonEmptiesItsField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withEvaluation");
        QTest::newRow("picked entry") << "box" << QString() << true;
        QTest::newRow("typed text") << "box" << "2003x" << true;
        QTest::newRow("text field") << "text" << "DL" << true;
        QTest::newRow("nothing runs after") << "box" << "7 MHz" << false;
    }
    void clearButtonEmptiesItsField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, withEvaluation);
        QWidget form;
        FormBuilder f(&form);
        QComboBox *box = AddFilterBox(f, "cbJahr", 120, 300, 1215, "Filter Jahr setzen.");
        box->addItems({"2002", "2003"});
        auto *text = f.add<QLineEdit>("txtDok", 120, 900, 1215, 315);
        QToolButton *clear =
            AddClearFilterButton(f, "btnNoFilterJahr", 1380, 300, "Filter Jahr aufheben.");
        int runs = 0;
        std::function<void()> evaluate;
        if (withEvaluation)
            evaluate = [&runs] { ++runs; };
        ClearFilterOnClick(clear, field == "box" ? static_cast<QWidget *>(box) : text, evaluate);
        if (typed.isEmpty())
            box->setCurrentIndex(1);
        else if (field == "box")
            box->setEditText(typed);
        else
            text->setText(typed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Only the button's own field is emptied.
        const QString otherBox = box->currentText();
        QTest::mouseClick(clear, Qt::LeftButton);
        if (field == "box") {
            QCOMPARE(box->currentText(), QString());
            QCOMPARE(box->currentIndex(), -1);
        } else {
            QCOMPARE(box->currentText(), otherBox);
        }
        QCOMPARE(text->text(), QString());
        QCOMPARE(runs, withEvaluation ? 1 : 0);
        QCOMPARE(box->count(), 2);
        QCOMPARE(clear->toolTip(), QString("Filter Jahr aufheben."));
        QVERIFY(!clear->icon().isNull());
        QCOMPARE(clear->geometry(), QRect(Twips(1380), Twips(300), Twips(315), Twips(315)));
    }

    // A typed text, also one that begins like an entry of the list, stays as typed and adds
    // no entry; Enter does not report it as a pick, so the window's evaluation does not run.
    void typedTextIsNoPick()
    {
        QWidget form;
        FormBuilder f(&form);
        QComboBox *box = AddFilterBox(f, "cbFrequenz", 120, 300, 1815, "Filter Frequenz setzen.");
        box->addItems({"14 MHz", "7 MHz"});
        EmptyFilterBox(box);
        QSignalSpy picks(box, &QComboBox::activated);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box->setFocus();
        QTest::keyClicks(box, "14");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->currentText(), QString("14"));
        QCOMPARE(box->count(), 2);
        QCOMPARE(picks.count(), 0);
        QCOMPARE(box->toolTip(), QString("Filter Frequenz setzen."));
    }
};
MURVEX_TEST(tst_FilterBox)
#include "tst_FilterBox.moc"
