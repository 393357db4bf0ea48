#include "FixtureDb.h"
#include "ForeignSystemLocale.h"
#include "ScriptedResponder.h"
#include "TestRunner.h"

#include "platform/core/Clock.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"
#include "statistics/frmStatistikQsoAllgemein.h"
#include "statistics/LogbuchStatistik.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {
const char *const kNames[] = {"QsoGesamt", "QslOffen", "QslSpäter", "QslKeine", "QslOut",
                              "QslOutBüro", "QslOutDirekt", "QslIn", "QslInBüro", "QslInDirekt",
                              "QslReturn", "QslNotInLog", "QslPirat", "QslSilentKey",
                              "QslCallUnbekannt"};

// The value fields of every row: "count percent [share]", rows joined by " | ".
QString Figures(const QWidget &window)
{
    QStringList rows;
    for (const char *name : kNames) {
        const QString n = QString::fromUtf8(name);
        QStringList cells{window.findChild<QLabel *>("lbl" + n)->text(),
                          window.findChild<QLabel *>("lblPrz" + n)->text()};
        if (auto *share = window.findChild<QLabel *>("lblPrzSub" + n))
            cells << share->text();
        rows << cells.join(' ');
    }
    return rows.join(" | ");
}
}

class tst_frmStatistikQsoAllgemein : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureDb> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<FixtureDb>();
        m_db->usePathDB();
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(23, 30), Qt::LocalTime));
    }
    void cleanup()
    {
        SetClockOverride(std::nullopt);
        m_db.reset();
    }

    void figuresOfTheLogbook_data()
    {
        QTest::addColumn<QStringList>("letters");   // "sent/received", "~" for Null
        QTest::addColumn<QString>("figures");
        QTest::newRow("empty logbook")
            << QStringList{}
            << "0 100,00% | 0 0,00% | 0 0,00% | 0 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | "
               "0 0,00% 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | "
               "0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00%";
        QTest::newRow("no card sent, received or returned")
            << QStringList{"N/K", "N/K", "N/K"}
            << "3 100,00% | 3 100,00% | 0 0,00% | 0 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | "
               "0 0,00% 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | "
               "0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00%";
        QTest::newRow("three QSOs")
            << QStringList{"B/B", "D/K", "N/N"}
            << "3 100,00% | 1 33,33% | 0 0,00% | 0 0,00% | 2 66,67% 100,00% | 1 33,33% 50,00% | "
               "1 33,33% 50,00% | 1 33,33% 100,00% | 1 33,33% 100,00% | 0 0,00% 0,00% | "
               "1 33,33% 100,00% | 1 33,33% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00%";
        // Empty, missing, lower-case and other letters count only in the total.
        QTest::newRow("letters that count nowhere")
            << QStringList{"/", "~/~", "b/d", "X/Y", "BB/K"}
            << "5 100,00% | 0 0,00% | 0 0,00% | 0 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | "
               "0 0,00% 0,00% | 0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | "
               "0 0,00% 100,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00% | 0 0,00% 0,00%";
        QTest::newRow("every letter")
            << QStringList{"K/P", "S/S", "S/U", "B/D", "D/N"}
            << "5 100,00% | 0 0,00% | 2 40,00% | 1 20,00% | 2 40,00% 100,00% | 1 20,00% 50,00% | "
               "1 20,00% 50,00% | 1 20,00% 100,00% | 0 0,00% 0,00% | 1 20,00% 100,00% | "
               "4 80,00% 100,00% | 1 20,00% 25,00% | 1 20,00% 25,00% | 1 20,00% 25,00% | "
               "1 20,00% 25,00%";
    }
    void figuresOfTheLogbook()
    {
        QFETCH(QStringList, letters);
        QFETCH(QString, figures);
        for (const QString &pair : letters) {
            const QString ab = pair.section('/', 0, 0), an = pair.section('/', 1);
            m_db->insertQso({{"QslAb", ab == "~" ? DbValue() : DbValue(ab)},
                             {"QslAn", an == "~" ? DbValue() : DbValue(an)}});
        }
        ScriptedResponder responder;
        frmStatistikQsoAllgemein window;
        QCOMPARE(Figures(window), figures);
        QCOMPARE(window.StatistikText().count("\r\n"), 19);
        QVERIFY(responder.boxes().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // Group separators and decimal commas whatever the locale of the system the program
    // starts on: 1,003 QSOs, one card sent.
    void germanFiguresWhateverTheSystemLocale_data() { ForeignSystemLocale::AddRows(); }
    void germanFiguresWhateverTheSystemLocale()
    {
        QFETCH(QLocale, system);
        ForeignSystemLocale started(system);
        m_db->insertQso({{"QslAb", "B"}, {"QslAn", "K"}});
        m_db->copyQso(m_db->insertQso({{"QslAb", "N"}, {"QslAn", "K"}}), 1001);
        ScriptedResponder responder;
        frmStatistikQsoAllgemein window;
        window.show();
        QCOMPARE(Figures(window).section(" | ", 0, 5),
                 QString("1.003 100,00% | 1.002 99,90% | 0 0,00% | 0 0,00% | 1 0,10% 100,00% | "
                         "1 0,10% 100,00%"));
    }

    void theWindowAndItsFields()
    {
        frmStatistikQsoAllgemein window;
        QCOMPARE(window.windowTitle(), QString("Logbuch-Statistik"));
        QCOMPARE(window.findChild<QLabel *>("lblCaption3")->text(),
                 QString("davon Qsl später bearbeiten :"));
        QVERIFY(window.findChild<QLabel *>("lblPrzSubQslOut"));
        QVERIFY(!window.findChild<QLabel *>("lblPrzSubQslKeine"));
        QCOMPARE(window.findChildren<QLabel *>(QRegularExpression("^lbl(Prz|PrzSub)?Q")).size(), 41);
        QVERIFY(window.findChild<QLabel *>("lblQslIn")->alignment() & Qt::AlignRight);
        QVERIFY(window.findChild<QPushButton *>("btnSchließen")->isDefault());
        QVERIFY(!window.findChild<QCheckBox *>("chkTimestamp")->isChecked());
        QVERIFY(!window.findChild<QCheckBox *>("chkHtmlTag")->isChecked());
        QCOMPARE(window.property("HelpContextID").toInt(), 170);
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The three-QSO example as text: fixed columns, CR LF, an empty line after rows 1, 4, 7
    // and 10.
    void theStatisticsText()
    {
        m_db->insertQso({{"QslAb", "B"}, {"QslAn", "B"}});
        m_db->insertQso({{"QslAb", "D"}, {"QslAn", "K"}});
        m_db->insertQso({{"QslAb", "N"}, {"QslAn", "N"}});
        frmStatistikQsoAllgemein window;
        const QString expected =
            "Anzahl Qso's gesamt :                     3  100,00%\r\n"
            "\r\n"
            "  davon noch Qsl erstellen :              1   33,33%\r\n"
            "  davon Qsl später erstellen :            0    0,00%\r\n"
            "  davon keine Qsl :                       0    0,00%\r\n"
            "\r\n"
            "  davon Qsl versendet :                   2   66,67%  100,00%\r\n"
            "    davon via Büro versendet :            1   33,33%   50,00%\r\n"
            "    davon Direkt versendet :              1   33,33%   50,00%\r\n"
            "\r\n"
            "  davon Qsl erhalten :                    1   33,33%  100,00%\r\n"
            "    davon via Büro erhalten :             1   33,33%  100,00%\r\n"
            "    davon Direkt erhalten :               0    0,00%    0,00%\r\n"
            "\r\n"
            "  davon Qsl-Rückläufer :                  1   33,33%  100,00%\r\n"
            "    davon nicht im Log :                  1   33,33%  100,00%\r\n"
            "    davon Piraten :                       0    0,00%    0,00%\r\n"
            "    davon Silent Key :                    0    0,00%    0,00%\r\n"
            "    davon Call unbekannt :                0    0,00%    0,00%\r\n";
        QCOMPARE(window.StatistikText(), expected);
    }

    // A seven-digit count takes 9 characters after one blank.
    void aSevenDigitCountInTheText()
    {
        LogbuchStatistik::Counts counts;
        counts.n[LogbuchStatistik::QsoGesamt] = 1234567;
        counts.n[LogbuchStatistik::QslOffen] = 1234567;
        const QStringList lines = LogbuchStatistik::StatistikText(counts).split("\r\n");
        QCOMPARE(lines[0], QString("Anzahl Qso's gesamt :             1.234.567  100,00%"));
        QCOMPARE(lines[2], QString("  davon noch Qsl erstellen :      1.234.567  100,00%"));
    }

    // Both boxes, twice, one cleared between: each press starts from the same text.
    void copyDecoratesTheTextAsChosen()
    {
        m_db->insertQso({{"QslAb", "B"}, {"QslAn", "B"}});
        frmStatistikQsoAllgemein window;
        auto *copy = window.findChild<QPushButton *>("btnCopy");
        window.findChild<QCheckBox *>("chkTimestamp")->setChecked(true);
        window.findChild<QCheckBox *>("chkHtmlTag")->setChecked(true);
        const QString text = window.StatistikText();
        const QString both = "<PRE>\r\nQso-Statistik vom 14.12.2026 : \r\n\r\n" + text + "\r\n</PRE>";
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), both);
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), both);
        window.findChild<QCheckBox *>("chkTimestamp")->setChecked(false);
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), "<PRE>\r\n" + text + "\r\n</PRE>");
        window.findChild<QCheckBox *>("chkHtmlTag")->setChecked(false);
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(window.StatistikText(), text);
    }

    // A missing database: one box, no figures, the normal pointer; a copy puts only the
    // chosen heading on the clipboard.
    void aMissingDatabase()
    {
        Settings().setRunPathDB(m_db->folder() + "weg.mdb");
        ScriptedResponder responder;
        responder.queue(Vb::OK);
        frmStatistikQsoAllgemein window;
        QCOMPARE(responder.boxes().size(), 1);
        QCOMPARE(responder.boxes()[0].title, QString("Murvex"));
        QCOMPARE(responder.boxes()[0].icon(), int(Vb::Critical));
        QVERIFY(!QApplication::overrideCursor());
        for (QLabel *field : window.findChildren<QLabel *>(QRegularExpression("^lbl(Prz|PrzSub)?Q")))
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(window.StatistikText().isEmpty());
        window.findChild<QCheckBox *>("chkTimestamp")->setChecked(true);
        window.findChild<QPushButton *>("btnCopy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Qso-Statistik vom 14.12.2026 : \r\n\r\n"));
    }
};

MURVEX_TEST(tst_frmStatistikQsoAllgemein)
#include "tst_frmStatistikQsoAllgemein.moc"
