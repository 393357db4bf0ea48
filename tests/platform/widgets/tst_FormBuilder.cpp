#include "CaptionsFit.h"
#include "TestRunner.h"

#include "platform/widgets/FormBuilder.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QAbstractItemView>
#include <QScreen>
#include <QTest>

// A word-wrapped label of a twips table shows its whole text inside its box, also where the
// program's font runs wider than the one the table was drawn for.
class tst_FormBuilder : public QObject {
    Q_OBJECT

    static int neededHeight(const QLabel &label)
    {
        return QFontMetrics(label.font())
            .boundingRect(QRect(0, 0, label.width(), 10000), Qt::TextWordWrap, label.text())
            .height();
    }

private slots:
    void wrappedCaptionFitsItsBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("two lines, box of two") << QString("Zwei Zeilen") << false;
        QTest::newRow("too long for the box")
            << QString::fromUtf8("Call, DOK, Locator, Station und Antenne werden aus den "
                                 "Standardwerten übernommen.")
            << true;
    }
    void wrappedCaptionFitsItsBox()
    {
        QFETCH(QString, text);
        QFETCH(bool, smaller);
        QWidget form;
        QLabel label(&form);
        QFont font = label.font();
        font.setPointSizeF(12);
        label.setFont(font);
        FormBuilder::place(&label, "Label3", 3240, 120, 3375, 495, text);
        const bool fitted = neededHeight(label) <= label.height();
        FormBuilder::FitWrappedCaption(&label);
        QVERIFY(label.wordWrap());
        QCOMPARE(label.font().pointSizeF() < 12, smaller && !fitted);
        QVERIFY(neededHeight(label) <= label.height());
        QCOMPARE(label.geometry(), QRect(Twips(3240), Twips(120), Twips(3375), Twips(495)));
    }

    // A selection box laid out narrower than an entry (the program's font runs wider than the
    // one the tables were drawn for) shows each entry whole: the box grows into the room
    // beside it, up to the next control, its place and the other controls' stay; its list is
    // as wide as the widest entry, also for entries that come once the window shows and in a
    // list with a scroll bar.
    void selectionBoxShowsEntriesWhole_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("editable");
        QTest::newRow("a few entries") << 5 << false;
        QTest::newRow("more than the list shows at once") << 40 << false;
        QTest::newRow("a box that takes typed text") << 5 << true;
    }
    void selectionBoxShowsEntriesWhole()
    {
        QFETCH(int, entries);
        QFETCH(bool, editable);
        QWidget form;
        FormBuilder f(&form);
        f.clientSize(8550, 5205);
        auto *box = f.add<QComboBox>("cbAuswertung", 1800, 120, 1695, 315);
        box->setEditable(editable);
        auto *button = f.add<QPushButton>("btnCopyDiagramm", 3720, 120, 4695, 315, "Kopieren");
        auto *below = f.add<QComboBox>("cbZeitraum", 1800, 480, 1695, 315);
        below->addItem("Alle Daten");
        for (int i = 0; i < entries; ++i)
            box->addItem(i == entries / 2 ? QString("Qso pro Betriebsart")
                                          : QString("Qso %1").arg(i));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        VerifyEntriesWhole(&form);
        QCOMPARE(box->pos(), QPoint(Twips(1800), Twips(120)));
        QCOMPARE(box->height(), Twips(315));
        QVERIFY(box->geometry().right() < button->x());
        QCOMPARE(button->geometry(), QRect(Twips(3720), Twips(120), Twips(4695), Twips(315)));
        QCOMPARE(below->geometry(), QRect(Twips(1800), Twips(480), Twips(1695), Twips(315)));

        // An entry too long for the room beside the box: the box stops before the button, and
        // the list still shows the entry whole.
        const QString longer = QString::fromUtf8("Qso pro Betriebsart und Frequenzbereich über "
                                                 "alle Jahre");
        box->addItem(longer);
        QCoreApplication::processEvents();
        QVERIFY(box->geometry().right() < button->x());
        box->showPopup();
        QVERIFY(box->view()->viewport()->width()
                >= box->view()->sizeHintForIndex(box->model()->index(box->count() - 1, 0)).width());
        box->hidePopup();
    }

    // An entry of any length reads whole in a box that grows for it: measured on what Qt
    // draws, to the part of a pixel, also in a box that takes typed text, whose line edit
    // keeps a margin beside the text and scrolls a text that does not fit.
    void everyLengthOfEntryReadsWhole_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("a box to pick from") << false;
        QTest::newRow("a box that takes typed text") << true;
    }
    void everyLengthOfEntryReadsWhole()
    {
        QFETCH(bool, editable);
        const QString words = QString::fromUtf8("Qso pro Betriebsart und Frequenzbereich über "
                                                "alle Jahre hinweg");
        for (int length = 1; length <= words.size(); ++length) {
            QWidget form;
            FormBuilder f(&form);
            f.clientSize(8550, 1000);
            auto *box = f.add<QComboBox>("cbAuswertung", 120, 120, 495, 315);
            box->setEditable(editable);
            box->addItem(words.left(length));
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            VerifyEntriesWhole(&form);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A window's selection boxes are measured without their lists: Qt makes the list of a
    // box to pick from when it is first opened, and making every box's list would slow the
    // start of every window (a box that takes typed text has its list from Qt at once).
    // However a list is first opened (a click, the keyboard, the program), it opens as wide
    // as its widest entry, also where the box cannot grow that far, and one that grows past
    // the screen's edge is moved back onto it.
    void listsAreMadeWhenFirstOpened_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<bool>("atTheEdge");
        QTest::newRow("clicked") << false << "click" << false;
        QTest::newRow("by the keyboard") << false << "key" << false;
        QTest::newRow("by the program") << false << "program" << false;
        QTest::newRow("typed text, clicked") << true << "click" << false;
        QTest::newRow("typed text, by the keyboard") << true << "key" << false;
        QTest::newRow("typed text, by the program") << true << "program" << false;
        QTest::newRow("at the screen's right edge") << false << "click" << true;
        QTest::newRow("typed text at the screen's right edge") << true << "click" << true;
    }
    void listsAreMadeWhenFirstOpened()
    {
        QFETCH(bool, editable);
        QFETCH(QString, opening);
        QFETCH(bool, atTheEdge);
        QWidget form;
        FormBuilder f(&form);
        f.clientSize(5000, 1500);
        auto *box = f.add<QComboBox>("cbAuswertung", 120, 120, 1695, 315);
        f.add<QPushButton>("btnCopyDiagramm", 2000, 120, 1500, 315, "Kopieren");
        auto *other = f.add<QComboBox>("cbZeitraum", 120, 600, 1695, 315);
        box->setEditable(editable);
        box->addItem("Qso pro Jahr");
        box->addItem(QString::fromUtf8("Qso pro Betriebsart und Frequenzbereich über alle Jahre"));
        other->addItem("Alle Daten");
        const QRect screen = form.screen()->availableGeometry();
        // The box's right end a little before the screen's edge.
        if (atTheEdge)
            form.move(screen.right() - Twips(120 + 1695) - 20, screen.top() + 50);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QVERIFY(editable || !box->findChild<QAbstractItemView *>());
        QVERIFY(!other->findChild<QAbstractItemView *>());

        if (opening == "click") {
            QTest::mouseClick(box, Qt::LeftButton, {},
                              QPoint(box->width() - 5, box->height() / 2));
        } else if (opening == "key") {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_F4);
        } else {
            box->showPopup();
        }
        QAbstractItemView *view = box->findChild<QAbstractItemView *>();
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        VerifyOpenListWhole(box);
        if (atTheEdge)
            QVERIFY(screen.contains(view->window()->geometry()));
        box->hidePopup();
        QVERIFY(!other->findChild<QAbstractItemView *>());
    }
};
MURVEX_TEST(tst_FormBuilder)
#include "tst_FormBuilder.moc"
