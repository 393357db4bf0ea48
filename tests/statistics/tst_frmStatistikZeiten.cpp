#include "ExportDialogAnswer.h"
#include "FixtureDb.h"
#include "ForeignSystemLocale.h"
#include "KeptRecorder.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestRunner.h"

#include "output/modOutput.h"
#include "platform/desktop/Shell.h"
#include "platform/files/SettingsStore.h"
#include "platform/pages/RecordingPageSurface.h"
#include "platform/widgets/FlexGrid.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikZeiten.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {
// The user's pick in a selection box.
void pick(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

QString ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}

// The weekday/hour window as the user works it: the grid after a pick, the filters, the copy
// keys, the remembered period and the report commands.
class tst_frmStatistikZeiten : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;
    QTemporaryDir m_dir;

    struct Window {
        frmStatistikZeiten form;
        FlexGrid *grid = form.findChild<FlexGrid *>("FlexGrid");
        QComboBox *zeitraum = form.findChild<QComboBox *>("cbZeitraum");
        QComboBox *frequenz = form.findChild<QComboBox *>("cbFrequenz");
        QComboBox *betriebsart = form.findChild<QComboBox *>("cbBetriebsart");

        QString cell(int row, int col) const { return grid->TextMatrix(row, col); }
        QString total() const { return cell(25, 8); }
        // Every text of the grid, rows joined by "|" between cells.
        QStringList rows() const
        {
            QStringList rows;
            for (int r = 0; r < grid->Rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->Cols(); ++c)
                    cells << cell(r, c);
                rows << cells.join('|');
            }
            return rows;
        }
    };


private slots:
    void init()
    {
        SettingsFixture::Clear();
        m_db = std::make_unique<FixtureDb>(FixtureDb::WithSeed);
        m_db->exec("DELETE FROM tblLogbuch");
        m_db->addPeriod("Jahr 2000", "2000-01-01", "2000-12-31");
        // 1.1.2000 is a Saturday, 2.1. and 31.12.2000 Sundays: both ends of the year, a QSO just
        // before and one just after it, and one without a time.
        m_db->insertQso({{"Datum", "01.01.2000"}, {"Zeit", "10:00:00"}, {"Frequenz", "14 MHz"},
                         {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "02.01.2000"}, {"Zeit", "00:30:00"}, {"Frequenz", "7 MHz"},
                         {"Betriebsart", "SSB"}});
        m_db->insertQso({{"Datum", "31.12.2000"}, {"Zeit", "23:59:00"}, {"Frequenz", "7 MHz"},
                         {"Betriebsart", "CW"}});
        m_db->insertQso({{"Datum", "05.05.2000"}, {"Zeit", DbValue::Null()}, {"Frequenz", "7 MHz"},
                         {"Betriebsart", "CW"}});
        m_db->insertQso({{"Datum", "31.12.1999"}, {"Zeit", "10:00:00"}, {"Frequenz", "7 MHz"}});
        m_db->insertQso({{"Datum", "01.01.2001"}, {"Zeit", "10:00:00"}, {"Frequenz", "7 MHz"}});
        m_db->usePathDB();
        Settings().setSaveZeitraum(false);
        Settings().setOpenAfterExport(false);
        QGuiApplication::clipboard()->clear();
    }
    void cleanup()
    {
        SetShellHandler(nullptr);
        SetPageSurfaceFactory(nullptr);
        m_db.reset();
    }

    void loadFillsTheGridForAllData()
    {
        ScriptedResponder responder;
        Window w;
        QCOMPARE(w.form.windowTitle(), QString("Anzahl Qso pro Wochentag und Uhrzeit"));
        QCOMPARE(w.zeitraum->currentText(), QString(" Alle Daten"));
        QVERIFY(!w.zeitraum->isEditable() && w.frequenz->isEditable() && w.betriebsart->isEditable());
        QCOMPARE(w.frequenz->currentText(), QString());
        QCOMPARE(w.betriebsart->currentText(), QString());
        QCOMPARE(w.frequenz->itemText(0), QString("1,8 MHz"));   // table order
        QCOMPARE(w.betriebsart->itemText(0), QString("AM"));     // sorted
        QCOMPARE(w.grid->Rows(), 26);
        QCOMPARE(w.grid->Cols(), 9);
        QCOMPARE(w.grid->FixedRows(), 1);
        QCOMPARE(w.grid->FixedCols(), 1);
        const QStringList rows = w.rows();
        QCOMPARE(rows[0], QString("UTC|So.|Mo.|Di.|Mi.|Do.|Fr.|Sa.|Summe"));
        QCOMPARE(rows[1], QString("00 - 01|1|||||||1"));
        QCOMPARE(rows[11], QString("10 - 11||1||||1|1|3"));
        QCOMPARE(rows[24], QString("23 - 24|1|||||||1"));
        QCOMPARE(rows[25], QString("Summe|2|1|0|0|0|1|1|5"));
        // Sums grey, data cells right-aligned; sizes as laid out.
        QCOMPARE(w.grid->CellBackColor(25, 8), std::optional<qint32>(12632256));
        QCOMPARE(w.grid->CellBackColor(7, 8), std::optional<qint32>(12632256));
        QCOMPARE(w.grid->CellBackColor(25, 3), std::optional<qint32>(12632256));
        QCOMPARE(w.grid->CellBackColor(7, 3), std::nullopt);
        QCOMPARE(w.grid->CellAlignment(5, 4), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(w.grid->ColWidth(0), 800);
        QCOMPARE(w.grid->ColWidth(7), 600);
        QVERIFY(w.grid->ColWidth(8) >= 600);   // widened where "Summe" needs it
        QCOMPARE(w.grid->RowHeight(25), 220);
        QCOMPARE(responder.boxes().size(), 0);
    }

    // Period and filters, picked or typed and then applied by a pick.
    void periodAndFiltersNarrowTheCount_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("frequenz");
        QTest::addColumn<QString>("betriebsart");
        QTest::addColumn<QStringList>("cells");   // "row,col=text"
        QTest::newRow("year 2000, both ends") << "Jahr 2000" << "" << ""
            << QStringList{"1,1=1", "24,1=1", "11,7=1", "11,8=1", "25,1=2", "25,8=3"};
        QTest::newRow("frequency") << "Jahr 2000" << "7 MHz" << ""
            << QStringList{"1,1=1", "24,1=1", "11,7=", "25,8=2"};
        QTest::newRow("mode") << "Jahr 2000" << "" << "SSB"
            << QStringList{"1,1=1", "24,1=", "11,7=1", "25,8=2"};
        QTest::newRow("both") << "Jahr 2000" << "7 MHz" << "SSB"
            << QStringList{"1,1=1", "24,1=", "25,1=1", "25,8=1"};
        QTest::newRow("a quote") << " Alle Daten" << "7' MHz" << ""
            << QStringList{"1,1=", "1,8=0", "25,1=0", "25,8=0"};
        QTest::newRow("a star") << " Alle Daten" << "*" << "*"
            << QStringList{"25,8=0"};
    }
    void periodAndFiltersNarrowTheCount()
    {
        QFETCH(QString, period);
        QFETCH(QString, frequenz);
        QFETCH(QString, betriebsart);
        QFETCH(QStringList, cells);
        ScriptedResponder responder;   // no box may come up
        Window w;
        w.frequenz->setEditText(frequenz);
        w.betriebsart->setEditText(betriebsart);
        // Typed text alone changes nothing.
        QCOMPARE(w.total(), QString("5"));
        pick(w.zeitraum, period);
        for (const QString &expected : cells) {
            const QStringList parts = expected.split('=');
            const QStringList at = parts[0].split(',');
            QCOMPARE(w.cell(at[0].toInt(), at[1].toInt()), parts[1]);
        }
        // The headings stay.
        QCOMPARE(w.cell(0, 1), QString("So."));
        QCOMPARE(w.cell(1, 0), QString("00 - 01"));
    }

    // The weekday names are German whatever the locale of the system the program starts on.
    void germanWeekdaysWhateverTheSystemLocale_data() { ForeignSystemLocale::AddRows(); }
    void germanWeekdaysWhateverTheSystemLocale()
    {
        QFETCH(QLocale, system);
        ForeignSystemLocale started(system);
        Window w;
        w.form.show();
        QCOMPARE(w.rows()[0], QString("UTC|So.|Mo.|Di.|Mi.|Do.|Fr.|Sa.|Summe"));
    }

    void pickingAFilterAndClearingIt()
    {
        Window w;
        pick(w.frequenz, "7 MHz");
        QCOMPARE(w.total(), QString("4"));   // the QSO without a time is not counted
        pick(w.betriebsart, "CW");
        QCOMPARE(w.total(), QString("1"));
        w.form.findChild<QToolButton *>("btnNoFilterFrequenz")->click();
        QCOMPARE(w.frequenz->currentText(), QString());
        QCOMPARE(w.total(), QString("1"));   // the one CW QSO with a time
        w.form.findChild<QToolButton *>("btnNoFilterBetriebsart")->click();
        QCOMPARE(w.betriebsart->currentText(), QString());
        QCOMPARE(w.total(), QString("5"));
        pick(w.zeitraum, "Jahr 2000");
        QCOMPARE(w.total(), QString("3"));
        w.frequenz->setEditText("14 MHz");
        w.form.findChild<QToolButton *>("btnNoZeitraum")->click();
        QCOMPARE(w.zeitraum->currentText(), QString(" Alle Daten"));
        QCOMPARE(w.total(), QString("1"));
    }

    // Sums beyond 16 bits, from generated rows.
    void sumsAbove32767()
    {
        m_db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                   "INSERT INTO tblLogbuch (CallRuft, Datum, Zeit, QslAb, QslAn) "
                   "SELECT 'DL1ABC', '2000-03-05', '12:15:00', 'N', 'K' FROM n");
        Window w;
        QCOMPARE(w.cell(13, 1), QString("40000"));
        QCOMPARE(w.cell(13, 8), QString("40000"));
        QCOMPARE(w.cell(25, 1), QString("40002"));
        QCOMPARE(w.total(), QString("40005"));
    }

    void copyKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("copies");
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                      << false;
        QTest::newRow("Ctrl+Alt+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << false;
        QTest::newRow("C") << int(Qt::Key_C) << 0 << false;
        QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << false;
    }
    void copyKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, copies);
        Window w;
        w.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.form));
        // Sunday and Monday of the first two hours, with the row sums' column left out.
        QAbstractItemModel *model = w.grid->model();
        w.grid->setFocus();
        w.grid->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 1)),
                                         QItemSelectionModel::ClearAndSelect);
        QGuiApplication::clipboard()->setText("vorher");
        QTest::keyClick(w.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QGuiApplication::clipboard()->text(), copies ? QString("1\t\r\n\t") : QString("vorher"));
    }

    // The period chosen is stored at closing and chosen again at the next opening only with
    // SaveZeitraum on.
    void thePeriodIsRememberedOnlyWhenSwitchedOn_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("SaveZeitraum on") << true;
        QTest::newRow("SaveZeitraum off") << false;
    }
    void thePeriodIsRememberedOnlyWhenSwitchedOn()
    {
        QFETCH(bool, save);
        Settings().setSaveZeitraum(save);
        {
            Window w;
            pick(w.zeitraum, "Jahr 2000");
            w.form.reject();
        }
        QCOMPARE(GetSetting("Parameter\\Zeitraum", "frmStatistikZeiten", "nichts"),
                 save ? QString("Jahr 2000") : QString("nichts"));
        Window again;
        QCOMPARE(again.zeitraum->currentText(), save ? QString("Jahr 2000") : QString(" Alle Daten"));
        QCOMPARE(again.total(), save ? QString("3") : QString("5"));
    }

    // A remembered period that is gone: no box, no selection, the grid unfilled; a report then
    // writes the unfilled grid, and a pick fills it.
    void aVanishedRememberedPeriod()
    {
        Settings().setSaveZeitraum(true);
        SaveSetting("Parameter\\Zeitraum", "frmStatistikZeiten", "Jahr 1897");
        ScriptedResponder responder;
        Window w;
        QCOMPARE(responder.boxes().size(), 0);
        QCOMPARE(w.zeitraum->currentIndex(), -1);
        QCOMPARE(w.rows()[0], QString("UTC|So.|Mo.|Di.|Mi.|Do.|Fr.|Sa.|Summe"));
        QCOMPARE(w.rows()[25], QString("Summe||||||||"));
        QCOMPARE(w.grid->CellBackColor(25, 8), std::nullopt);
        const QString file = m_dir.filePath("leer.csv");
        QVERIFY(w.form.OutputHourStatistics("5", file));
        const QStringList lines = ReadFile(file).split("\r\n");
        QCOMPARE(lines[2], QString("Zeitraum    : ;"));
        QCOMPARE(lines[7], QString("00 - 01;;;;;;;;;"));
        QCOMPARE(lines[31], QString("Summe;;;;;;;;;"));
        pick(w.zeitraum, "Jahr 2000");
        QCOMPARE(w.total(), QString("3"));
    }

    // The report commands: the typed filter is applied to the table before it is written; the
    // file opens only after a complete report; a refill that fails writes nothing.
    void exportCommand_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("databaseGone");
        QTest::addColumn<bool>("written");
        QTest::newRow("text") << "Text" << false << false << true;
        QTest::newRow("cancelled") << "Text" << true << false << false;
        QTest::newRow("no format") << "" << false << false << false;
        QTest::newRow("refill fails") << "Text" << false << true << false;
    }
    void exportCommand()
    {
        QFETCH(QString, format);
        QFETCH(bool, cancel);
        QFETCH(bool, databaseGone);
        QFETCH(bool, written);
        QList<ShellCall> calls;
        SetShellHandler([&calls](const ShellCall &call) {
            calls << call;
            return true;
        });
        Settings().setOpenAfterExport(true);
        ScriptedResponder responder;
        Window w;
        pick(w.zeitraum, "Jahr 2000");
        w.frequenz->setEditText("7 MHz");
        QCOMPARE(w.total(), QString("3"));
        if (databaseGone) {
            Settings().setRunPathDB(m_db->folder() + "weg.mdb");
            responder.queue(Vb::OK);
        }
        const QString file = m_dir.filePath(QString("export-%1.txt").arg(QTest::currentDataTag()));
        if (cancel)
            CancelExportDialog();
        else
            AnswerExportDialog(format, file);
        w.form.findChild<QPushButton *>("btnExport")->click();
        QCOMPARE(OutputTitle, QString("Anzahl Qso pro Stunde und Tag"));
        QCOMPARE(QFile::exists(file), written);
        QCOMPARE(calls.size(), written ? 1 : 0);
        QCOMPARE(responder.boxes().size(), databaseGone ? 1 : 0);
        if (databaseGone) {
            QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
            QCOMPARE(w.total(), QString("3"));   // the cells stay
        }
        if (!written)
            return;
        const QStringList lines = ReadFile(file).split("\r\n");
        QCOMPARE(lines[2], QString("Zeitraum    : Jahr 2000"));
        QCOMPARE(lines[3], QString("Frequenz    : 7 MHz"));
        QCOMPARE(lines[4], QString("Betriebsart : Kein Filter"));
        QCOMPARE(lines[31], QString("Summe            2        0        0        0        0        "
                                    "0        0        2"));
        QCOMPARE(w.total(), QString("2"));
    }

    // Print and preview go to the page with the boxes' texts; one page, no break.
    void printWritesOnePage()
    {
        QList<PageRecord> records;
        SetPageSurfaceFactory([&records](PageTarget, QSizeF) -> std::unique_ptr<PageSurface> {
            return std::make_unique<KeptRecorder>(records);
        });
        Window w;
        w.betriebsart->setEditText("SSB");
        w.form.findChild<QPushButton *>("btnPrint")->click();
        QStringList texts;
        for (const PageRecord &r : records) {
            QVERIFY(r.kind != PageRecord::NewPage);
            if (r.kind == PageRecord::Text)
                texts << r.text;
        }
        QCOMPARE(texts.value(1), QString("Zeitraum    : Kein Filter"));
        QCOMPARE(texts.value(3), QString("Betriebsart : SSB"));
        QVERIFY(texts.filter(QRegularExpression("^Summe")).size() >= 1);
        QCOMPARE(texts.last(), QString("Seite 1"));
        QCOMPARE(w.total(), QString("4"));
    }
};

MURVEX_TEST(tst_frmStatistikZeiten)
#include "tst_frmStatistikZeiten.moc"
