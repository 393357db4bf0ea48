#include "CaptionsFit.h"
#include "TestRunner.h"

#include "platform/widgets/FormBuilder.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QAbstractItemView>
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
        QTest::newRow("a few entries") << 5;
        QTest::newRow("more than the list shows at once") << 40;
    }
    void selectionBoxShowsEntriesWhole()
    {
        QFETCH(int, entries);
        QWidget form;
        FormBuilder f(&form);
        f.clientSize(8550, 5205);
        auto *box = f.add<QComboBox>("cbAuswertung", 1800, 120, 1695, 315);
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
};
MURVEX_TEST(tst_FormBuilder)
#include "tst_FormBuilder.moc"
