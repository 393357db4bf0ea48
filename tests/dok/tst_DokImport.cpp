#include "EngineErrors.h"
#include "DokKit.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "HotJournal.h"
#include "TestRunner.h"

#include "dok/clsDokImport.h"
#include "dok/frmDokUpdate.h"
#include "platform/db/Db.h"
#include "platform/files/TextDecoding.h"
#include "platform/widgets/FormBuilder.h"
#include "startup/ContextIDs.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <QLabel>
#include <QPushButton>

namespace {
// Connections opened while the object lives keep only a few pages in memory, so that a
// large change goes out to the file while its transaction is still open.
int FewPages(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_exec(db, "PRAGMA cache_size = 10", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}
struct SmallPageCache {
    using Entry = void (*)();
    static Entry entry() { return reinterpret_cast<Entry>(&FewPages); }
    SmallPageCache() { sqlite3_auto_extension(entry()); }
    ~SmallPageCache() { sqlite3_cancel_auto_extension(entry()); }
};
}

// The DOK update file: cutting a line, and the import through the dialog "Dok-Update".
class tst_DokImport : public QObject {
    Q_OBJECT

    static QString UpdateFile() { return Settings().AppPath() + "Dok-Update.txt"; }
    static void WriteUpdateFile(const QByteArray &bytes)
    {
        QFile file(UpdateFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A record line: district in columns 1-2, code in 3-12, place from 13 on.
    static QString Line(const QString &district, const QString &code, const QString &place)
    {
        return district.leftJustified(2, ' ') + code.leftJustified(10, ' ') + place;
    }
    static QString Result(int read, int added, int changed, const QStringList &refused = {})
    {
        QString text = QString("Eingabedatei verarbeitet.\r\n\r\n%1 Eingelesene Sätze\r\n"
                               "%2 Neue Dok's\r\n%3 Geänderte Dok's\r\n")
                           .arg(read).arg(added).arg(changed);
        if (!refused.isEmpty())
            text += QString("\r\nNicht übernommene Zeilen :\r\n") + refused.join("\r\n") + "\r\n";
        return text;
    }
    // Runs the import through the dialog's button; returns the result box's text.
    static QString RunImport(DokWorld &w, frmDokUpdate &dialog)
    {
        w.answers.queue(Vb::OK);
        dialog.findChild<QPushButton *>("btnImport")->click();
        if (w.answers.boxes().size() != 1)
            return "boxes: " + w.takeTexts().join(" / ");
        const MsgBoxCall box = w.answers.boxes().first();
        w.answers.clear();
        if (box.title != QString("Ergebnis Import Dok's") ||
            box.style != (Vb::OKOnly | Vb::Information))
            return "box: " + box.title + " " + QString::number(box.style);
        return box.text;
    }

private slots:
    void cutLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("district");
        QTest::addColumn<QString>("dok");
        QTest::addColumn<QString>("place");
        QTest::newRow("full") << "02B-01      Nürnberg" << 2 << "B-01" << QString("Nürnberg");
        QTest::newRow("padded fields") << " 2  B-01    Nürnberg   " << 2 << "B-01"
                                       << QString("Nürnberg");
        QTest::newRow("one digit, blank") << "7 G-01      Köln" << 7 << "G-01" << QString("Köln");
        QTest::newRow("code from column 1") << "B-01      Nürnberg" << 0 << QString("01      Nü")
                                            << "rnberg";
        QTest::newRow("no digit") << "XXB-01" << 0 << "B-01" << "";
        QTest::newRow("digit then letter") << "2XB-01" << 2 << "B-01" << "";
        QTest::newRow("short") << "02" << 2 << "" << "";
        QTest::newRow("empty") << "" << 0 << "" << "";
        QTest::newRow("place cut at column 99")
            << "02B-01      " + QString(87, 'x') + "yyy" << 2 << "B-01" << QString(87, 'x');
        QTest::newRow("code cut at column 12") << "02ABCDEFGHIJKL" << 2 << "ABCDEFGHIJ" << "KL";
    }
    void cutLine()
    {
        QFETCH(QString, line);
        QFETCH(int, district);
        QFETCH(QString, dok);
        QFETCH(QString, place);
        const DokUpdateLine record = CutDokLine(line);
        QCOMPARE(record.distrikt, district);
        QCOMPARE(record.dok, dok);
        QCOMPARE(record.ortskenner, place);
    }

    void dialog()
    {
        DokWorld w;
        frmDokUpdate dialog;
        QCOMPARE(dialog.windowTitle(), QString("Dok-Update"));
        QCOMPARE(dialog.size(), QSize(Twips(6030), Twips(2745)));
        // The import dialog has no help topic of its own.
        QCOMPARE(HelpContextID(&dialog), 0);
        auto *close = dialog.findChild<QPushButton *>("btnSchließen");
        QVERIFY(close->isDefault());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    }

    // The file's umlauts arrive whether it is written in UTF-8 or in Windows-1252.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = Line("02", "B-03", "Bamberg-Süd") + "\r\n" +
                             Line("01", "A-02", "Überlingen") + "\r\n";
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("Windows-1252") << text.toLatin1();
        QTest::newRow("UTF-8, LF") << QString(text).replace("\r\n", "\n").toUtf8();
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + text.toUtf8();
        QByteArray utf16("\xFF\xFE");
        for (const QChar c : text)
            utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
        QTest::newRow("UTF-16 with mark") << utf16;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        DokWorld w;
        WriteUpdateFile(bytes);
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog), Result(2, 2, 0));
        QVERIFY(w.doks().contains(QString("B-03|Bamberg-Süd|2|0")));
        QVERIFY(w.doks().contains(QString("A-02|Überlingen|1|0")));
        QCOMPARE(dialog.findChild<QLabel *>("lblDokName")->text(), QString("A-02"));
    }

    void commentsOnly()
    {
        DokWorld w;
        const QStringList before = w.doks();
        WriteUpdateFile(";DOK-Liste\r\n;" + Line("02", "B-09", "Test").toUtf8() + "\r\n");
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog), Result(0, 0, 0));
        QCOMPARE(w.doks(), before);
    }

    // Unchanged rows count as read only; a case-only difference and a set NeverChange flag
    // are rewritten; blank lines are skipped; rows the file does not name stay.
    void updatesTheCatalogue()
    {
        DokWorld w;
        w.dok("A-05", "Lörrach", 1, true);
        w.dok("A-06", DbValue::Null(), 1);
        WriteUpdateFile(QString(";Kopf\r\n" + Line("02", "B-01", "Nürnberg") + "\r\n\r\n   \r\n" +
                                Line("02", "b-02", "Würzburg") + "\r\n" +
                                Line("01", "A-05", "Lörrach-Stadt") + "\r\n" +
                                Line("01", "A-06", "") + "\r\n" +
                                Line("02", "Z-01", "Sonderstation") + "\r\n")
                            .toUtf8());
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog), Result(5, 0, 3));
        QCOMPARE(w.doks(), (QStringList{"A-01|Karlsruhe|1|0", QString("A-05|Lörrach-Stadt|1|-1"),
                                        "A-06|<Null>|1|0", QString("B-01|Nürnberg|2|0"),
                                        "Z-01|Sonderstation|2|0", QString("b-02|Würzburg|2|0")}));
    }

    // A line without a code and a row the table refuses count as read; nothing is written
    // for them, and the box names their line numbers.
    void refusedLines()
    {
        DokWorld w;
        w.db.exec("DROP TABLE tblDoks;"
                  "CREATE TABLE tblDoks (Dok TEXT COLLATE NOCASE,"
                  " Ortskenner VARCHAR(20) COLLATE NOCASE"
                  " CONSTRAINT len_Ortskenner CHECK (length(Ortskenner) <= 20),"
                  " IndexDistrikt INTEGER, NeverChange BOOLEAN DEFAULT 0);"
                  "CREATE UNIQUE INDEX \"tblDoks.PrimaryKey\" ON tblDoks (Dok);");
        WriteUpdateFile(QString(";Kopf\r\n" + Line("02", "B-01", "Nürnberg") + "\r\n" +
                                Line("02", "", "ohne Kürzel") + "\r\n" +
                                Line("02", "B-02", QString(25, 'x')) + "\r\n" +
                                Line("02", "B-03", "Bamberg") + "\r\n")
                            .toUtf8());
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog),
                 Result(4, 2, 0,
                        {QString("Zeile 3: kein Dok-Kürzel"),
                         QString("Zeile 4: 3163, Das Feld ist zu klein für die Datenmenge, die "
                                 "Sie hinzufügen wollten. Versuchen Sie, weniger Daten "
                                 "einzufügen.")}));
        QCOMPARE(w.doks(), (QStringList{QString("B-01|Nürnberg|2|0"), "B-03|Bamberg|2|0"}));
    }

    // A code with a control character is no code: a NUL, a tab; a UTF-16 file without its
    // mark gives NULs in every code and adds nothing.
    void controlCharactersInTheCode()
    {
        DokWorld w;
        const QStringList before = w.doks();
        WriteUpdateFile(QString(Line("02", QString("B-0") + QChar(0) + "4", "Nul") + "\r\n" +
                                Line("02", "B-\t05", "Tab") + "\r\n" +
                                Line("02", "B-06", "Bayreuth") + "\r\n")
                            .toUtf8());
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog),
                 Result(3, 1, 0,
                        {QString("Zeile 1: Steuerzeichen im Dok-Kürzel"),
                         QString("Zeile 2: Steuerzeichen im Dok-Kürzel")}));
        QStringList after = QStringList(before) << "B-06|Bayreuth|2|0";
        after.sort();
        QCOMPARE(w.doks(), after);

        QByteArray utf16;
        for (const QChar c : QString(Line("02", "B-07", "Coburg") + "\r\n"))
            utf16 += QByteArray(reinterpret_cast<const char *>(&c), 2);
        WriteUpdateFile(utf16);
        RunImport(w, dialog);
        QCOMPARE(w.doks(), after);
    }

    // A control character makes no code and no place: DEL in a code would list like the code
    // without it, a NUL cuts the place short on screen. The line is refused with its reason
    // and the next line is taken.
    void controlCharactersInCodeOrPlace_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("reason");
        const auto line = [](const QString &code, const QString &place) {
            return Line("02", code, place).toUtf8();
        };
        QTest::newRow("DEL in the code") << line("Q\x7F" "02", "Bonn") << "Steuerzeichen im Dok-Kürzel";
        QTest::newRow("C1 control in the code")
            << line(QString("Q0") + QChar(0x9B) + "3", "Bonn") << "Steuerzeichen im Dok-Kürzel";
        QTest::newRow("NUL in the place")
            << line("Q04", QString("Aa") + QChar(0) + "chen") << "Steuerzeichen im Ortskenner";
        QTest::newRow("DEL in the place") << line("Q05", "Aa\x7F" "chen") << "Steuerzeichen im Ortskenner";
        QTest::newRow("tab inside the place") << line("Q06", "Bad\tEms") << "Steuerzeichen im Ortskenner";
        QTest::newRow("escape in the place") << line("Q07", "Bonn\x1B[2J") << "Steuerzeichen im Ortskenner";
        QTest::newRow("C1 control from a windows-1252 file")
            << QByteArray("02Q08       Aa\x81" "chen \xF6") << "Steuerzeichen im Ortskenner";
    }
    void controlCharactersInCodeOrPlace()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, reason);
        DokWorld w;
        const QStringList before = w.doks();
        WriteUpdateFile(line + "\r\n" + Line("08", "Q09", "Bonn").toUtf8() + "\r\n");
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog), Result(2, 1, 0, {"Zeile 1: " + reason}));
        QStringList after = QStringList(before) << "Q09|Bonn|8|0";
        after.sort();
        QCOMPARE(w.doks(), after);
    }

    // Two records stay two wherever the file's pieces end: here an invalid byte is the last
    // byte of the first piece read, and the line end after it still ends the record.
    void invalidByteAtAPieceBorderKeepsTheLineEnd()
    {
        DokWorld w;
        QByteArray bytes("\xEF\xBB\xBF");
        while (bytes.size() < TextLineReader::kDefaultChunkSize - 100)
            bytes += ";Kommentar\r\n";
        // The mark is skipped before the first piece: the piece ends at the byte after it.
        const QByteArray record = Line("01", "Q01", "Aachen").toLatin1();
        bytes += QByteArray(TextLineReader::kDefaultChunkSize + 3 - bytes.size() - record.size() - 2, ';')
                 + "\n" + record + "\xE4";
        QCOMPARE(bytes.size(), TextLineReader::kDefaultChunkSize + 3);
        bytes += "\n" + Line("08", "Q02", "Bonn").toLatin1() + "\n";
        WriteUpdateFile(bytes);
        frmDokUpdate dialog;
        QCOMPARE(RunImport(w, dialog), Result(2, 2, 0));
        QVERIFY(w.doks().contains(QString("Q01|Aachen") + QChar::ReplacementCharacter + "|1|0"));
        QVERIFY(w.doks().contains(QString("Q02|Bonn|8|0")));
    }

    // An engine error other than the table's refusal of a row (here a full disk) ends the
    // import: one box with the engine's text, which names the folder that ran full, and the
    // table stays as it was before.
    void fullDiskStopsTheImport()
    {
        DokWorld w;
        const QStringList before = w.doks();
        QString text = Line("02", "B-01", "Nürnberg-Nord") + "\r\n";
        for (int i = 0; i < 3000; ++i)
            text += Line("02", QString("N-%1").arg(i), QString(80, 'p')) + "\r\n";
        WriteUpdateFile(text.toUtf8());
        FullDisk disk(2);
        frmDokUpdate dialog;
        w.answers.queue(Vb::OK);
        dialog.ImportDokFile();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 QString("3035, Nicht genügend Speicher auf dem Datenträger im Ordner \"%1\". "
                         "Es wurde kein Dok übernommen.")
                     .arg(QFileInfo(w.db.path()).absolutePath()));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(w.doks(), before);
    }

    // A disk that refuses a write in the middle of the run, while changed pages go out to
    // the file, ends the transaction there and leaves its journal beside the logbook. By the
    // time the box shows, the journal is played back and gone, the logbook opens read-only,
    // and the box says that no DOK was taken over.
    void writeRefusedInTheMiddleLeavesNoJournal()
    {
        DokWorld w;
        const QStringList before = w.doks();
        QString text;
        for (int i = 0; i < 3000; ++i)
            text += Line("02", QString("N-%1").arg(i), QString(80, 'p')) + "\r\n";
        WriteUpdateFile(text.toUtf8());
        const QString logbook = Settings().RunPathDB();
        QStringList texts;
        bool journalAtTheBox = true;
        SetMsgBoxHandler([&](const MsgBoxCall &box) {
            texts << box.text;
            journalAtTheBox = HotJournal::Present(logbook);
            return int(Vb::OK);
        });
        frmDokUpdate dialog;
        {
            SmallPageCache cache;
            FileSizeLimit limit(QFileInfo(logbook).size() + 8192);
            dialog.ImportDokFile();
        }
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].endsWith(" Es wurde kein Dok übernommen."), qPrintable(texts[0]));
        QVERIFY(!journalAtTheBox);
        QVERIFY(!HotJournal::Present(logbook));
        QCOMPARE(OpenDatabase(logbook, false, true).TableNames().contains("tblDoks"), true);
        QCOMPARE(w.doks(), before);
    }

    void manyRefusedLines()
    {
        DokWorld w;
        QString text;
        for (int i = 0; i < 22; ++i)
            text += Line("02", "", "leer") + "\r\n";
        WriteUpdateFile(text.toUtf8());
        frmDokUpdate dialog;
        QStringList refused;
        for (int i = 1; i <= 20; ++i)
            refused << QString("Zeile %1: kein Dok-Kürzel").arg(i);
        refused << QString("…");
        QCOMPARE(RunImport(w, dialog), Result(22, 0, 0, refused));
    }

    // A line far longer than any record (another kind of file picked up as the list) ends
    // the import at that line as a failed read does: one box that names the file and the
    // line, and no DOK of the lines before it is taken over. A line of just the limit is
    // still a record, its place cut at its column's end.
    void absurdlyLongLineStopsTheImport_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("just the limit") << TextLineReader::kDefaultLineLimit;
        QTest::newRow("one over") << TextLineReader::kDefaultLineLimit + 1;
        QTest::newRow("far over") << 3 * TextLineReader::kDefaultLineLimit;
    }
    void absurdlyLongLineStopsTheImport()
    {
        QFETCH(qsizetype, length);
        DokWorld w;
        const QStringList before = w.doks();
        const QByteArray longLine = Line("03", "Q05", "").toLatin1()
                                    + QByteArray(length - 12, 'x');
        WriteUpdateFile(Line("02", "B-09", "Neu").toUtf8() + "\r\n" + longLine + "\r\n"
                        + Line("08", "Q09", "Bonn").toUtf8() + "\r\n");
        frmDokUpdate dialog;
        if (length <= TextLineReader::kDefaultLineLimit) {
            QCOMPARE(RunImport(w, dialog), Result(3, 3, 0));
            QVERIFY(w.doks().contains("Q05|" + QString(87, 'x') + "|3|0"));
            return;
        }
        w.answers.queue(Vb::OK);
        dialog.findChild<QPushButton *>("btnImport")->click();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 "59, Zeile 2 der Datei \"" + UpdateFile() + "\" ist länger als 4.000.000 "
                 "Zeichen. So lange Zeilen hat eine solche Datei nicht; sie wird nicht weiter "
                 "gelesen. Es wurde kein Dok übernommen.");
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
        QCOMPARE(w.doks(), before);
    }

    void missingFile()
    {
        DokWorld w;
        const QStringList before = w.doks();
        QFile::remove(UpdateFile());
        frmDokUpdate dialog;
        w.answers.queue(Vb::OK);
        dialog.ImportDokFile();
        QCOMPARE(w.answers.boxes().size(), 1);
        QCOMPARE(w.answers.boxes()[0].text,
                 "Die Datei " + UpdateFile() + " kann nicht gelesen werden !!!");
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Information));
        QCOMPARE(w.doks(), before);
    }

    void databaseMissing()
    {
        DokWorld w;
        WriteUpdateFile(Line("02", "B-09", "Test").toUtf8());
        Settings().setRunPathDB(w.db.folder() + "fehlt.mdb");
        frmDokUpdate dialog;
        w.answers.queue(Vb::OK);
        dialog.ImportDokFile();
        QCOMPARE(w.answers.boxes().size(), 1);
        QVERIFY(w.answers.boxes()[0].text.startsWith(ErrorBoxStart(DbError::FileNotFound)));
        QCOMPARE(w.answers.boxes()[0].icon(), int(Vb::Critical));
    }
};

MURVEX_TEST(tst_DokImport)
#include "tst_DokImport.moc"
