#include "TestRunner.h"

#include "platform/widgets/FormBuilder.h"

#include <QFontMetrics>
#include <QLabel>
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
};
MURVEX_TEST(tst_FormBuilder)
#include "tst_FormBuilder.moc"
