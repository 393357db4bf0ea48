#include "EngineErrors.h"
#include "TestRunner.h"

#include "LabelFixture.h"
#include "OtherProgramsLock.h"
#include "platform/db/DbEngine.h"
#include "output/QslLabelRenderer.h"
#include "output/QslLabelSheet.h"
#include "platform/db/SqlText.h"
#include "platform/pages/PrinterPageSurface.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(LabelMargins)

// One sheet of QSL labels: which QSOs the fill takes, what the work table holds, how the
// labels are laid out on the printed sheet, and how the printed QSOs are marked as sent.
class tst_QslLabelSheet : public QObject {
    Q_OBJECT

    static constexpr const char *k14 = "Zweckform No. 3477 - 14 Etiketten";
    static constexpr const char *k12 = "Zweckform No. 3477 - 12 Etiketten";
    static constexpr const char *k2 = "Zweckform No. 3477 - 2 Etiketten";

    static LabelMargins DefaultMargins() { return {600, 0, 600, 0, 300, 300}; }

    static QString describe(const PageRecord &r)
    {
        return QString("%1 %2 %3 %4%5 %6")
            .arg(qRound(r.x))
            .arg(qRound(r.y))
            .arg(r.fontName)
            .arg(r.fontSize)
            .arg(r.fontBold ? " bold" : "")
            .arg(r.text);
    }

private slots:
    void labelsPerSheet_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("labels");
        QTest::newRow("2") << k2 << 2;
        QTest::newRow("12") << k12 << 12;
        QTest::newRow("14") << k14 << 14;
        QTest::newRow("other case") << "zweckform No. 3477 - 14 Etiketten" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void labelsPerSheet()
    {
        QFETCH(QString, type);
        QFETCH(int, labels);
        QCOMPARE(QslLabelSheet::LabelsPerSheet(type), labels);
    }

    // Only QSOs whose sent status is exactly "N" come on the sheet, the first ones by QSO
    // number, never more than the sheet holds.
    void fillTakesTheFirstWaitingQsos_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QList<int>>("expected"); // positions in `statuses`
        QTest::newRow("empty logbook") << 14 << QStringList() << QList<int>();
        QTest::newRow("five on fourteen")
            << 14 << QStringList(5, "N") << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("other statuses left out")
            << 14 << QStringList{"B", "N", "D", "K", "S", "n", "", "N", "NULL", "N "}
            << QList<int>{1, 7};
        QTest::newRow("two on the 2 type") << 2 << QStringList{"B", "N", "N", "N"}
                                           << QList<int>{1, 2};
        QList<int> first12;
        for (int i = 0; i < 12; ++i)
            first12 << i;
        QTest::newRow("thirty on twelve") << 12 << QStringList(30, "N") << first12;
    }
    void fillTakesTheFirstWaitingQsos()
    {
        QFETCH(int, labels);
        QFETCH(QStringList, statuses);
        QFETCH(QList<int>, expected);
        LabelFixture f;
        QList<qint64> ids;
        for (const QString &status : statuses)
            ids << f.qso(status == "NULL" ? DbValue() : DbValue(status));
        QList<qint64> want;
        for (int position : expected)
            want << ids[position];

        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(labels);
        QCOMPARE(f.workTable(), want);
        QList<qint64> filled;
        for (qint32 n : sheet.FilledQsos())
            filled << n;
        QCOMPARE(filled, want);
    }

    // A refill empties the table first (also of another run's rows); the sheet never holds a
    // QSO twice.
    void refillReplacesTheSheet()
    {
        LabelFixture f;
        const qint64 a = f.qso("N");
        const qint64 b = f.qso("N");
        f.db.insert("tblTmpQslLabel", {{"IndexLogbuch", 999}, {"CallRuft", "FREMD"}});
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        sheet.Fill(14);
        QCOMPARE(f.workTable(), (QList<qint64>{a, b}));
    }

    // Each row holds the QSO's data with the texts of its own call, station and antenna, the
    // band, the time cut to hours and minutes, and "via :" only with a QSL route.
    void fillCopiesTheLabelData()
    {
        LabelFixture f;
        const qint64 withVia = f.qso("N", {{"QslVia", "DL1XYZ"}, {"Zeit", "09:05:00"},
                                           {"Frequenz", "14 MHz"}, {"CallRuft", "O'BRIEN*"},
                                           {"Bemerkung1", "Tnx 100%"}, {"Rapport", "57"}});
        const qint64 emptyVia = f.qso("N", {{"QslVia", ""}});
        const qint64 nullVia = f.qso("N", {{"QslVia", DbValue()}});
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);

        auto field = [&](qint64 qso, const char *name) {
            return f.db.scalar(QString("SELECT %1 FROM tblTmpQslLabel WHERE IndexLogbuch = %2")
                                   .arg(name)
                                   .arg(qso));
        };
        QCOMPARE(field(withVia, "EigenesCall").toString(), QString("DE0XQZ"));
        QCOMPARE(field(withVia, "EigeneStation").toString(), QString("Empfänger A"));
        QCOMPARE(field(withVia, "EigeneAntenne").toString(), QString("Langdraht"));
        QCOMPARE(field(withVia, "Datum").toString(), QString("2000-03-01"));
        QCOMPARE(field(withVia, "Zeit").toString(), QString("09:05"));
        QCOMPARE(field(withVia, "CallRuft").toString(), QString("O'BRIEN*"));
        QCOMPARE(field(withVia, "CallVerkehrtMit").toString(), QString("DE0XQZ"));
        QCOMPARE(field(withVia, "QslVia").toString(), QString("DL1XYZ"));
        QCOMPARE(field(withVia, "TxtVia").toString(), QString("via :"));
        QCOMPARE(field(withVia, "Frequenz").toString(), QString("14 MHz"));
        QCOMPARE(field(withVia, "Band").toString(), QString("20 m"));
        QCOMPARE(field(withVia, "Betriebsart").toString(), QString("SSB"));
        QCOMPARE(field(withVia, "Rapport").toString(), QString("57"));
        QCOMPARE(field(withVia, "Bemerkung1").toString(), QString("Tnx 100%"));
        QCOMPARE(field(emptyVia, "QslVia").toString(), QString(""));
        QVERIFY(field(emptyVia, "TxtVia").isNull());
        QVERIFY(field(nullVia, "QslVia").isNull());
        QVERIFY(field(nullVia, "TxtVia").isNull());

        const QList<QslLabel> labels = sheet.ReadLabels();
        QCOMPARE(labels.size(), 3);
        QCOMPARE(labels[0].datum, QString("01.03.2000"));
        QCOMPARE(labels[0].zeit, QString("09:05"));
        QCOMPARE(labels[0].txtVia, QString("via :"));
        QCOMPARE(labels[2].qslVia, QString());
    }

    // A QSO whose own data or frequency has no row stops the fill with one message; the
    // rows written before it stay.
    void missingMasterRowStopsTheFill_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("antenna") << "EigeneAntenne" << QVariant(99);
        QTest::newRow("station") << "EigeneStation" << QVariant(99);
        QTest::newRow("own call") << "EigenesCall" << QVariant(99);
        QTest::newRow("own call Null") << "EigenesCall" << QVariant();
        QTest::newRow("frequency") << "Frequenz" << QVariant("3,5 MHz");
    }
    void missingMasterRowStopsTheFill()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        LabelFixture f;
        ScriptedResponder answers;
        const qint64 good = f.qso("N");
        const qint64 faulty = f.qso("N");
        f.qso("N");
        const QString literal = !value.isValid()            ? QString("NULL")
                                : value.typeId() == QMetaType::Int ? value.toString()
                                                                   : SqlLiteral(value.toString());
        f.db.exec(QString("UPDATE tblLogbuch SET %1 = %2 WHERE IndexLogbuch = %3")
                      .arg(field, literal)
                      .arg(faulty));
        answers.queue(Vb::OK);
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QCOMPARE(f.workTable(), QList<qint64>{good});
        QCOMPARE(sheet.FilledQsos(), QList<qint32>{qint32(good)});
    }

    void missingDatabaseGivesOneErrorBox()
    {
        LabelFixture f;
        ScriptedResponder answers;
        Settings().setRunPathDB(f.db.folder() + "fehlt.mdb");
        answers.queue(Vb::OK);
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(answers.boxes().size(), 1);
        QVERIFY(answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QVERIFY(sheet.FilledQsos().isEmpty());
    }

    // Label i stands at the left and top margins plus its column and row times the label's
    // size and the gap; the sheet is two labels wide and seven high.
    void labelRectsFollowMarginsAndGaps_data()
    {
        QTest::addColumn<LabelMargins>("margins");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("hundredths"); // expected, in 1/100 mm
        const LabelMargins defaults = DefaultMargins();
        // width (21000 - 600 - 0 - 300) / 2 = 10050, height (29700 - 600 - 0 - 1800) / 7 = 3900
        QTest::newRow("first") << defaults << 0 << QRectF(600, 600, 10050, 3900);
        QTest::newRow("second, right") << defaults << 1 << QRectF(10950, 600, 10050, 3900);
        QTest::newRow("third, next row") << defaults << 2 << QRectF(600, 4800, 10050, 3900);
        QTest::newRow("last") << defaults << 13 << QRectF(10950, 25800, 10050, 3900);
        const LabelMargins zero{0, 0, 0, 0, 0, 0};
        QTest::newRow("no margins") << zero << 13 << QRectF(10500, 29700 * 6 / 7.0, 10500,
                                                            29700 / 7.0);
        const LabelMargins wide{1000, 700, 400, 200, 250, 100};
        // width (21000 - 400 - 200 - 250) / 2 = 10075, height (29700 - 1000 - 700 - 600) / 7
        QTest::newRow("all set") << wide << 5 << QRectF(400 + 10075 + 250, 1000 + 2 * (3914.2857142857 + 100),
                                                        10075, 3914.2857142857);
    }
    void labelRectsFollowMarginsAndGaps()
    {
        QFETCH(LabelMargins, margins);
        QFETCH(int, index);
        QFETCH(QRectF, hundredths);
        const QRectF rect = QslLabelRenderer::LabelRect(index, margins);
        const double k = 1440.0 / 2540.0;
        QVERIFY(qAbs(rect.left() - hundredths.left() * k) < 0.01);
        QVERIFY(qAbs(rect.top() - hundredths.top() * k) < 0.01);
        QVERIFY(qAbs(rect.width() - hundredths.width() * k) < 0.01);
        QVERIFY(qAbs(rect.height() - hundredths.height() * k) < 0.01);
    }

    // A full sheet through the recorder, against the stored drawing of every label: positions
    // from the margins and gaps, fonts and sizes, texts cut to the label's width.
    void fullSheetGoldenRecords()
    {
        LabelFixture f;
        for (int i = 1; i <= 14; ++i) {
            const QString via = i % 3 == 0 ? QString("DL%1MGR").arg(i) : QString();
            f.qso("N", {{"CallRuft", QString("DL%1ABC").arg(i)},
                        {"QslVia", via},
                        {"Frequenz", i % 2 ? "7 MHz" : "14 MHz"},
                        {"Zeit", QString("%1:05:00").arg(i, 2, 10, QChar('0'))},
                        {"Bemerkung1", i == 5 ? QString(200, 'x') : QString("Tnx QSO %1").arg(i)}});
        }
        // A call too long for the label and a route that no longer fits beside it.
        f.db.exec("UPDATE tblLogbuch SET CallRuft = 'VERYLONGCALLSIGN/MOBILE/PORTABLE/MARITIME', "
                  "QslVia = 'IK2ABC' WHERE IndexLogbuch = 14");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        QVERIFY(f.surface);
        QVERIFY(f.surface->fullPage());
        QCOMPARE(f.surface->orientation(), 1);
        QCOMPARE(f.surface->paperSize(), 9);
        QVERIFY(f.surface->begun());
        QVERIFY(f.surface->ended());
        QCOMPARE(f.surface->records(PageRecord::NewPage).size(), 0);

        QStringList drawn;
        for (const PageRecord &r : f.surface->records(PageRecord::Text))
            drawn << describe(r);
        const QString goldenPath = QStringLiteral(MURVEX_SOURCE_DIR)
                                   + "/tests/output/golden/LabelSheet14.txt";
        if (qEnvironmentVariableIsSet("MURVEX_WRITE_GOLDEN")) {
            QFile out(goldenPath);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write((drawn.join('\n') + '\n').toUtf8());
        }
        QFile golden(goldenPath);
        QVERIFY(golden.open(QIODevice::ReadOnly));
        const QStringList expected =
            QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(drawn.size(), expected.size());
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QCOMPARE(drawn[i], expected[i]);

        // Independent of the stored drawing: each call stands inside its label, in order,
        // in bold 14 pt, and no text reaches beyond its label.
        const QList<qint32> printed = sheet.PrintedQsos();
        QCOMPARE(printed, sheet.FilledQsos());
        int label = 0;
        for (const PageRecord &r : f.surface->records(PageRecord::Text)) {
            if (r.fontSize == 14) {
                QVERIFY(r.fontBold);
                QCOMPARE(r.fontName, QString("Liberation Sans"));
                const QRectF rect = QslLabelRenderer::LabelRect(label, DefaultMargins());
                QCOMPARE(qRound(r.x), qRound(rect.left() + 115));
                QCOMPARE(qRound(r.y), qRound(rect.top() + 115));
                ++label;
            }
            const QRectF rect = QslLabelRenderer::LabelRect(qMax(0, label - 1), DefaultMargins());
            const double width = r.text.size() * r.fontSize
                                 * RecordingPageSurface::CharWidthPerPoint;
            QVERIFY2(r.x + width <= rect.right() + 0.01, qPrintable(describe(r)));
            QVERIFY2(r.y + r.fontSize * RecordingPageSurface::LineHeightPerPoint
                         <= rect.bottom() + 0.01,
                     qPrintable(describe(r)));
        }
        QCOMPARE(label, 14);
    }

    // A label too low for all its lines draws what fits and nothing below its edge.
    void nothingBelowTheLabel()
    {
        RecordingPageSurface surface(11906, 16838);
        QslLabel label;
        label.callRuft = "DL1ABC";
        label.callVerkehrtMit = "DE0XQZ";
        label.bemerkung1 = "Tnx";
        label.eigenesCall = "DE0XQZ";
        const QRectF rect(0, 0, 5000, 900);
        QslLabelRenderer::DrawLabel(surface, label, rect);
        QVERIFY(!surface.texts().isEmpty());
        for (const PageRecord &r : surface.records(PageRecord::Text))
            QVERIFY2(r.y + r.fontSize * RecordingPageSurface::LineHeightPerPoint <= rect.bottom(),
                     qPrintable(describe(r)));
        QVERIFY(!surface.texts().contains("DE0XQZ"));
    }

    // The own station line leaves out parts that are empty.
    void ownStationLine()
    {
        RecordingPageSurface surface(11906, 16838);
        QslLabel label;
        label.eigenesCall = "DE0XQZ";
        label.eigeneAntenne = "Langdraht";
        QslLabelRenderer::DrawLabel(surface, label, QRectF(0, 0, 5700, 2200));
        QCOMPARE(surface.texts().last(), QString("DE0XQZ - Langdraht"));
        QCOMPARE(surface.records(PageRecord::Text).last().fontSize, 7.0);
    }

    void emptySheetPrintsAnEmptyPage()
    {
        LabelFixture f;
        f.qso("B");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        QVERIFY(f.surface->begun());
        QVERIFY(f.surface->ended());
        QVERIFY(f.surface->texts().isEmpty());
        QVERIFY(sheet.PrintedQsos().isEmpty());
    }

    void printFailureIsReturned()
    {
        LabelFixture f;
        f.qso("N");
        f.failPrinter = true;
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()),
                 QString("Druckerfehler: Es ist kein Drucker eingerichtet."));
        QVERIFY(sheet.PrintedQsos().isEmpty());
    }

    // The print takes only this run's rows, one label per QSO, in fill order, even when
    // another run has written to the shared table meanwhile.
    void printReadsOnlyThisRunsRows()
    {
        LabelFixture f;
        const qint64 a = f.qso("N", {{"CallRuft", "DL1AAA"}});
        const qint64 b = f.qso("N", {{"CallRuft", "DL2BBB"}});
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        f.db.insert("tblTmpQslLabel", {{"IndexLogbuch", 4711}, {"CallRuft", "FREMD"}});
        f.db.insert("tblTmpQslLabel", {{"IndexLogbuch", b}, {"CallRuft", "DOPPELT"}});
        f.db.exec(QString("DELETE FROM tblTmpQslLabel WHERE IndexLogbuch = %1 AND rowid = "
                          "(SELECT min(rowid) FROM tblTmpQslLabel)").arg(a));
        f.db.insert("tblTmpQslLabel", {{"IndexLogbuch", a}, {"CallRuft", "DL1AAA"}});
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        QStringList calls;
        for (const PageRecord &r : f.surface->records(PageRecord::Text))
            if (r.fontSize == 14)
                calls << r.text;
        QCOMPARE(calls, (QStringList{"DL1AAA", "DL2BBB"}));
        QCOMPARE(sheet.PrintedQsos(), (QList<qint32>{qint32(a), qint32(b)}));
    }

    // A sheet whose fill could not be stored is no sheet to print: its print draws nothing,
    // not even the rows an earlier fill left in the work table, and nothing is marked.
    void sheetNotStoredPrintsNothing()
    {
        LabelFixture f;
        DBEngine::SetBusyTimeout(100);
        const qint64 a = f.qso("N");
        QVERIFY(QslLabelSheet(f.db.path()).Fill(14));
        QslLabelSheet sheet(f.db.path());
        ScriptedResponder answers;
        answers.queue(Vb::Cancel);
        {
            OtherProgramsLock reader(f.db.path(), OtherProgramsLock::Read);
            QVERIFY(reader.held());
            QVERIFY(!sheet.Fill(14));
        }
        QCOMPARE(answers.boxes().size(), 1);
        QVERIFY(!sheet.Filled());
        QVERIFY(sheet.FilledQsos().isEmpty());
        QCOMPARE(sheet.Print(DefaultMargins()), QString::fromUtf8(kNotFilledText));
        QVERIFY(!f.surface);
        QVERIFY(sheet.MarkSent());
        QCOMPARE(f.workTable(), QList<qint64>{a});
        QCOMPARE(f.status(a), QString("N"));
    }

    // Marking covers exactly the QSOs printed on this sheet, all of them or none.
    void markMarksThisRunsQsos()
    {
        LabelFixture f;
        ScriptedResponder answers;
        const qint64 a = f.qso("N", {{"QslAbNr", 1}, {"DatumQslAb", "2001-02-03"}});
        const qint64 b = f.qso("N", {{"QslAbNr", DbValue()}});
        const qint64 c = f.qso("N");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(2);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        // Another run's sheet in the shared table is none of this run's business.
        f.db.exec("DELETE FROM tblTmpQslLabel");
        f.db.insert("tblTmpQslLabel", {{"IndexLogbuch", c}});
        QVERIFY(sheet.MarkSent());
        QCOMPARE(f.status(a), QString("B"));
        QCOMPARE(f.printedCount(a), 2);
        QCOMPARE(f.db.scalar(QString("SELECT DatumQslAb FROM tblLogbuch WHERE IndexLogbuch = %1")
                                 .arg(a)).toString(),
                 QString("2001-02-03"));
        QCOMPARE(f.status(b), QString("B"));
        QCOMPARE(f.printedCount(b), 1);
        QCOMPARE(f.status(c), QString("N"));
        QCOMPARE(f.printedCount(c), 0);
        QVERIFY(answers.boxes().isEmpty());
    }

    void markLeavesNewerChangesAlone()
    {
        LabelFixture f;
        ScriptedResponder answers;
        const qint64 a = f.qso("N");
        const qint64 b = f.qso("N");
        const qint64 c = f.qso("N");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        f.db.exec(QString("UPDATE tblLogbuch SET QslAb = 'D' WHERE IndexLogbuch = %1").arg(a));
        f.db.exec(QString("UPDATE tblLogbuch SET QslAb = 'n' WHERE IndexLogbuch = %1").arg(c));
        QVERIFY(sheet.MarkSent());
        QCOMPARE(f.status(a), QString("D"));
        QCOMPARE(f.printedCount(a), 0);
        QCOMPARE(f.status(b), QString("B"));
        QCOMPARE(f.status(c), QString("n"));
        QVERIFY(answers.boxes().isEmpty());
    }

    void markReportsAGoneQsoOnceAndMarksTheRest()
    {
        LabelFixture f;
        ScriptedResponder answers;
        const qint64 a = f.qso("N");
        const qint64 b = f.qso("N");
        const qint64 c = f.qso("N");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        f.db.exec(QString("DELETE FROM tblLogbuch WHERE IndexLogbuch = %1").arg(b));
        answers.queue(Vb::OK);
        QVERIFY(sheet.MarkSent());
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].text, QString("Fehler - Inkonstistenz der Datenbank"));
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(f.status(a), QString("B"));
        QCOMPARE(f.status(c), QString("B"));
    }

    void markFailureRollsEverythingBack()
    {
        LabelFixture f;
        ScriptedResponder answers;
        QList<qint64> ids;
        for (int i = 0; i < 4; ++i)
            ids << f.qso("N");
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        f.db.exec(QString("CREATE TRIGGER refuse BEFORE UPDATE ON tblLogbuch WHEN "
                          "NEW.IndexLogbuch = %1 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                      .arg(ids[2]));
        answers.queue(Vb::OK);
        QVERIFY(!sheet.MarkSent());
        QCOMPARE(answers.boxes().size(), 1);
        QCOMPARE(answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(answers.boxes()[0].title, QString("Murvex"));
        QVERIFY(answers.boxes()[0].text.contains(", "));
        for (qint64 id : ids) {
            QCOMPARE(f.status(id), QString("N"));
            QCOMPARE(f.printedCount(id), 0);
        }
    }

    // Thirty waiting QSOs on the 12 type: once a sheet is confirmed, the next run takes the
    // next twelve.
    void confirmedSheetsFollowEachOther()
    {
        LabelFixture f;
        QList<qint64> ids;
        for (int i = 0; i < 30; ++i)
            ids << f.qso("N");
        for (int run = 0; run < 3; ++run) {
            QslLabelSheet sheet(Settings().RunPathDB());
            sheet.Fill(12);
            QCOMPARE(f.workTable(), ids.mid(run * 12, 12));
            QCOMPARE(sheet.Print(DefaultMargins()), QString());
            QVERIFY(sheet.MarkSent());
        }
        QCOMPARE(f.db.count("tblLogbuch", "QslAb = 'B'"), 30L);
    }

    // A QSO set back to "N" after it was marked counts its second label.
    void secondPrintCountsTwo()
    {
        LabelFixture f;
        const qint64 a = f.qso("N");
        for (int run = 0; run < 2; ++run) {
            QslLabelSheet sheet(Settings().RunPathDB());
            sheet.Fill(14);
            QCOMPARE(sheet.Print(DefaultMargins()), QString());
            QVERIFY(sheet.MarkSent());
            if (run == 0)
                f.db.exec("UPDATE tblLogbuch SET QslAb = 'N'");
        }
        QCOMPARE(f.printedCount(a), 2);
    }

    // A real print: the sheet written to a PDF file by the printer surface. Set
    // MURVEX_PAGE_IMAGES to a folder to keep the file.
    void sheetToPdf()
    {
        LabelFixture f;
        for (int i = 1; i <= 14; ++i)
            f.qso("N", {{"CallRuft", QString("DL%1ABC").arg(i)},
                        {"QslVia", i % 4 == 0 ? "DJ9MGR" : ""},
                        {"Bemerkung1", "Tnx fer nice QSO, 73 es gd DX"}});
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("MURVEX_PAGE_IMAGES");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + "/labels14.pdf";
        SetPageSurfaceFactory([&](PageTarget, QSizeF) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            return std::make_unique<PrinterPageSurface>(std::move(printer));
        });
        QslLabelSheet sheet(Settings().RunPathDB());
        sheet.Fill(14);
        QCOMPARE(sheet.Print(DefaultMargins()), QString());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(bytes.contains("LiberationSans"));
    }
};
MURVEX_TEST(tst_QslLabelSheet)
#include "tst_QslLabelSheet.moc"
