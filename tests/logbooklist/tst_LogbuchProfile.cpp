#include "LogbookListKit.h"
#include "TestRunner.h"

#include "logbooklist/SelectionProfile.h"
#include "output/frmOutput.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/TextDecoding.h"
#include "platform/widgets/CommonDialog.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QToolButton>

// Selection profiles through the real window: saving and loading every control, what the
// reader makes of hand-made files, the bytes written, the profile box, the file dialogs, the
// replace question and failures.
class tst_LogbuchProfile : public QObject {
    Q_OBJECT

    QList<CommonDialogCall> m_dialogs;
    QList<std::optional<QString>> m_answers;

    void answerDialogs(QList<std::optional<QString>> answers)
    {
        m_dialogs.clear();
        m_answers = std::move(answers);
        SetCommonDialogHandler([this](const CommonDialogCall &call) -> std::optional<QString> {
            m_dialogs << call;
            if (m_answers.isEmpty()) {
                QTest::qFail("unexpected file dialog", __FILE__, __LINE__);
                return std::nullopt;
            }
            return m_answers.takeFirst();
        });
    }

    static QString appFile(const QString &name) { return QDir(Settings().AppPath()).filePath(name); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray crlf(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }

    // Every control of a profile as "name=state", for comparing two set-ups.
    static QStringList snapshot(LogbookListKit &kit)
    {
        QStringList state;
        for (QLineEdit *field : kit.window->findChildren<QLineEdit *>())
            if (!field->objectName().isEmpty() && field->parent()->objectName() != "cbProfil")
                state << field->objectName() + "=" + field->text() + (field->isEnabled() ? "" : " (off)");
        for (QComboBox *box : kit.window->findChildren<QComboBox *>())
            if (box->objectName() != "cbProfil")
                state << box->objectName() + "=" + box->currentText();
        for (QAbstractButton *button : kit.window->findChildren<QAbstractButton *>())
            if (button->isCheckable())
                state << button->objectName() + "=" + (button->isChecked() ? "1" : "0")
                             + (button->isEnabled() ? "" : " (off)");
        auto *fields = kit.get<QListWidget>("lstAusgabefelder");
        for (int i = 0; i < fields->count(); ++i)
            state << "field" + QString::number(i) + "=" + (fields->item(i)->checkState() == Qt::Checked ? "1" : "0");
        state << "notes=" + kit.get<QPlainTextEdit>("txtNotizen")->toPlainText();
        state.sort();
        return state;
    }

    // Loads a profile file of the program folder through "Selektions-Profil laden.".
    void load(LogbookListKit &kit, const QString &name)
    {
        answerDialogs({appFile(name)});
        kit.click("btnProfilLoad");
    }
    void save(LogbookListKit &kit, const QString &path)
    {
        answerDialogs({path});
        kit.click("btnProfilSave");
    }

private slots:
    void init()
    {
        // Every test starts with an empty program folder.
        m_dialogs.clear();
        QDir folder(Settings().AppPath());
        for (const QString &file : folder.entryList(QDir::Files))
            folder.remove(file);
    }

    void everyControlSurvivesSaveAndLoad()
    {
        LogbookListKit kit;
        kit.open();
        kit.typeInBox("cbFrequenz", "14 MHz");
        kit.typeInBox("cbBetriebsart", "Xmode");
        kit.text("txtCqZone")->setText("5");
        kit.text("txtItuZone")->setText("28");
        kit.text("txtDok")->setText("A-*");
        kit.text("txtLocator")->setText("JO31");
        kit.click("optOneDate");
        kit.click("chkDatumBis");
        kit.text("txtDatumVon")->setText("01.02.2020");
        kit.text("txtDatumBis")->setText("03.04.2021");
        kit.click("optOneTime");
        kit.text("txtZeitVon")->setText("10:11:12");
        kit.pick("cbQslAb", "Später bearbeiten");
        kit.click("optQslAbOneDate");
        kit.text("txtQslAbDatumVon")->setText("05.06.2020");
        kit.typeInBox("cbQslAn", "irgendwas");
        kit.text("txtCallRuftOp")->setText("O'Brien");
        kit.text("txtCallRuftQth")->setText("Köln");
        kit.text("txtBemerkung1")->setText("[Dok]");
        kit.text("txtBemerkung2")->setText("No Selection");
        kit.text("txtBerichtstitel")->setText("Titel ; mit Zeichen");
        kit.click("optKriterienSelektion");
        kit.get<QCheckBox>("chkBerichtstitel")->setChecked(false);
        kit.get<QCheckBox>("chkNotizen")->setChecked(true);
        kit.get<QCheckBox>("chkNeueSeite")->setChecked(true);
        kit.click("optLandscape");
        kit.get<QCheckBox>("chkAutoLoad")->setChecked(true);
        kit.tickOnly({1, 3, 8, 18});
        kit.get<QPlainTextEdit>("txtNotizen")->setPlainText("Zeile 1\n[Notizen]\n; keine Bemerkung\n");
        QStringList before = snapshot(kit);

        save(kit, appFile("Rund.mlp"));
        QVERIFY(QFile::exists(appFile("Rund.MLP")));
        QCOMPARE(kit.box("cbProfil")->currentText(), QString("Rund"));
        kit.click("btnProfilClear");
        QCOMPARE(kit.box("cbProfil")->currentText(), QString());
        QVERIFY(snapshot(kit) != before);
        load(kit, "Rund.MLP");
        QCOMPARE(kit.box("cbProfil")->currentText(), QString("Rund"));
        QVERIFY(kit.answers.boxes().isEmpty());

        // The two exceptions: a status box with a typed text and a text "No Selection".
        before.replaceInStrings(QRegularExpression("^cbQslAn=.*"), "cbQslAn=");
        before.replaceInStrings(QRegularExpression("^txtBemerkung2=.*"), "txtBemerkung2=");
        before.sort();
        QCOMPARE(snapshot(kit), before);

        // Saved again (the dialog proposes the profile's name) and read again: the notes
        // have not grown.
        kit.answers.queue(Vb::Yes); // replace the file
        save(kit, appFile("Rund"));
        QVERIFY(m_dialogs.at(0).initialPath.endsWith("/Rund"));
        QCOMPARE(kit.answers.boxes().at(0).text, frmOutput::ReplaceQuestion());
        kit.click("btnProfilClear");
        load(kit, "Rund.MLP");
        QCOMPARE(kit.get<QPlainTextEdit>("txtNotizen")->toPlainText(),
                 QString("Zeile 1\n[Notizen]\n; keine Bemerkung\n"));
        // Loading runs no selection.
        QCOMPARE(kit.list()->rowCount(), 0);
    }

    void writtenBytes()
    {
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("A-01");
        kit.pick("cbQslAb", "Neue Qsl");
        kit.get<QPlainTextEdit>("txtNotizen")->setPlainText("Zeile 1\nZeile 2");
        save(kit, appFile("Bytes"));
        const QDateTime local = LogbookListKit::Now().toLocalTime();
        const QString day = local.toString("dd.MM.yyyy");
        const QString time = local.toString("HH:mm:ss");
        QStringList lines = {"[Generation Timestamp]", day + " " + time, "[AutoLoad]", "No",
                             "[Frequenz]", "No Selection", "[Betriebsart]", "No Selection",
                             "[CQ-Zone]", "No Selection", "[ITU-Zone]", "No Selection", "[Dok]",
                             "A-01", "[Locator]", "No Selection"};
        auto range = [&](const QString &p, const QString &all, const QString &one,
                         const QString &field, const QString &value) {
            lines << "[" + p + all + "]" << "Yes" << "[" + p + one + "]" << "No"
                  << "[" + p + field + " Bis Enabled]" << "No" << "[" + p + field + " Von]"
                  << value << "[" + p + field + " Bis]" << value;
        };
        range("", "All Dates", "One Date", "Datum", day);
        range("", "All Times", "One Time", "Zeit", time);
        lines << "[KzQslAb]" << "N";
        range("QslAb ", "All Dates", "One Date", "Datum", day);
        lines << "[KzQslAn]" << "No Selection";
        range("QslAn ", "All Dates", "One Date", "Datum", day);
        lines << "[CallRuftOp]" << "No Selection" << "[CallRuftQth]" << "No Selection"
              << "[Bemerkung1]" << "No Selection" << "[Bemerkung2]" << "No Selection"
              << "[Berichtstitel]" << "No Selection" << "[Kriterien Alle]" << "Yes"
              << "[Kriterien Selektion]" << "No" << "[Kriterien Keine]" << "No"
              << "[Berichtstitel Ausgeben]" << "Yes" << "[Notizen Ausgeben]" << "No"
              << "[Neue Seite]" << "No" << "[Seite Hochformat]" << "Yes"
              << "[Seite Querformat]" << "No";
        const QStringList fields = {"Rufzeichen", "Qsl via", "Datum", "Zeit", "Frequenz",
                                    "Betriebsart", "RST", "In Qso mit", "Qsl-Status", "OP-Name",
                                    "QTH", "OP-Name & QTH", "Bemerkung 1", "Bemerkung 2",
                                    "Bemerkung 1 & 2", "Dok", "Locator", "CQ-Zone", "ITU-Zone"};
        for (int i = 0; i < fields.size(); ++i)
            lines << "[OutputField " + fields[i] + "]" << (i < 8 ? "Yes" : "No");
        lines << "[Notizen]" << "Zeile 1" << "Zeile 2";
        QCOMPARE(lines.size(), 2 * 63 + 1);
        QFile file(appFile("Bytes.MLP"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), crlf(lines));
    }

    void readerTakesWhatTheFileHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected"); // "name=state" entries of the snapshot
        QTest::addColumn<bool>("failed");
        QTest::newRow("empty file") << QByteArray() << QStringList{"txtDok=", "optAllDate=1"} << false;
        QTest::newRow("partial") << crlf({"[Dok]", "B-01"}) << QStringList{"txtDok=B-01", "txtLocator="} << false;
        QTest::newRow("comments, blanks, unknown brackets")
            << crlf({";[Dok]", "X", "", " [Dok]", "Y", "[Unbekannt]", "[Dok]", "Z-01"})
            << QStringList{"txtDok=Z-01"} << false;
        QTest::newRow("key case") << crlf({"[dok]", "A-01", "[Locator]   ", "JO31"})
                                  << QStringList{"txtDok=", "txtLocator=JO31"} << false;
        QTest::newRow("timestamp is not read")
            << crlf({"[Generation Timestamp]", "[Dok]", "A-02"}) << QStringList{"txtDok=A-02"} << false;
        QTest::newRow("notes not last")
            << crlf({"[Notizen]", "Eins", "[Dok]", "A-01"})
            << QStringList{"txtDok=", "notes=Eins\n[Dok]\nA-01"} << false;
        QTest::newRow("notes key last") << crlf({"[Dok]", "A-01", "[Notizen]"})
                                        << QStringList{"txtDok=A-01", "notes="} << false;
        QTest::newRow("value line missing") << QByteArray("[Dok]\r\nA-01\r\n[Locator]")
                                            << QStringList{"txtDok=A-01"} << true;
        QTest::newRow("all dates after bis")
            << crlf({"[One Date]", "Yes", "[Datum Bis Enabled]", "Yes", "[All Dates]", "Yes"})
            << QStringList{"optAllDate=1", "chkDatumBis=0 (off)", "txtDatumBis=14.12.2026 (off)"} << false;
        QTest::newRow("bis after one date")
            << crlf({"[One Date]", "Yes", "[Datum Bis Enabled]", "Yes", "[Datum Bis]", "01.01.2020"})
            << QStringList{"optOneDate=1", "chkDatumBis=1", "txtDatumBis=01.01.2020", "txtDatumVon=14.12.2026"}
            << false;
        QTest::newRow("both options No") << crlf({"[All Dates]", "No", "[One Date]", "No"})
                                         << QStringList{"optAllDate=1", "optOneDate=0"} << false;
        QTest::newRow("yes in other case")
            << crlf({"[AutoLoad]", "yes", "[OutputField Rufzeichen]", "YES", "[OutputField DOK]", "Yes",
                     "[Seite Querformat]", "yes"})
            << QStringList{"chkAutoLoad=0", "field0=0", "field15=0", "optPortrait=1"} << false;
        QTest::newRow("no selection and status letters")
            << crlf({"[Dok]", "No Selection", "[KzQslAb]", "S", "[KzQslAn]", "X"})
            << QStringList{"txtDok=", "cbQslAb=Später bearbeiten", "cbQslAn="} << false;
        // A control character cannot reach the selection's query text.
        QTest::newRow("control characters in values")
            << QByteArray("[Dok]\r\nA-\x00\x01" "01\r\n[Locator]\r\nJO\t31\r\n", 33)
            << QStringList{"txtDok=A-01", "txtLocator=JO31"} << false;
        QTest::newRow("windows-1252") << QByteArray("[CallRuftQth]\r\nK\xF6ln \x80\r\n")
                                      << QStringList{"txtCallRuftQth=Köln €"} << false;
        QTest::newRow("utf-8 with mark, CR line ends")
            << QByteArray("\xEF\xBB\xBF[CallRuftQth]\rK\xC3\xB6ln\r[Notizen]\rA\rB")
            << QStringList{"txtCallRuftQth=Köln", "notes=A\nB"} << false;
    }
    void readerTakesWhatTheFileHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        QFETCH(bool, failed);
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("vorher");
        writeFile(appFile("Hand.MLP"), bytes);
        if (failed)
            kit.answers.queue(Vb::OK);
        load(kit, "Hand.MLP");
        const QStringList state = snapshot(kit);
        for (const QString &entry : expected)
            QVERIFY2(state.contains(entry), qPrintable(entry + " not in " + state.join(" | ")));
        QCOMPARE(kit.answers.boxes().size(), failed ? 1 : 0);
        if (failed) {
            QCOMPARE(kit.answers.boxes().at(0).title, QString("Murvex - ReadProfil"));
            QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Critical));
            QCOMPARE(kit.box("cbProfil")->currentText(), QString("Hand"));
        }
    }

    // A profile with a line far longer than any of its lines (another kind of file chosen)
    // is not read: one box names the file and the line, and no entry of the lines before it
    // is taken. A line of just the limit is read (and passed over, as it is no key).
    void absurdlyLongLineIsNotRead_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("just the limit") << TextLineReader::kDefaultLineLimit;
        QTest::newRow("one over") << TextLineReader::kDefaultLineLimit + 1;
    }
    void absurdlyLongLineIsNotRead()
    {
        QFETCH(qsizetype, length);
        LogbookListKit kit;
        kit.open();
        // The long line is one the reader passes over.
        writeFile(appFile("Lang.MLP"), crlf({"[Dok]", "B-01"}) + QByteArray(length, 'n')
                                           + "\r\n" + crlf({"[Locator]", "JO31"}));
        const bool tooLong = length > TextLineReader::kDefaultLineLimit;
        if (tooLong)
            kit.answers.queue(Vb::OK);
        load(kit, "Lang.MLP");
        if (!tooLong) {
            QCOMPARE(kit.answers.boxes().size(), 0);
            QCOMPARE(kit.text("txtDok")->text(), QString("B-01"));
            QCOMPARE(kit.text("txtLocator")->text(), QString("JO31"));
            return;
        }
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).title, QString("Murvex - ReadProfil"));
        QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Critical));
        QCOMPARE(kit.answers.boxes().at(0).text,
                 "59, Zeile 3 der Datei \"" + appFile("Lang.MLP") + "\" ist länger als "
                 "4.000.000 Zeichen. So lange Zeilen hat eine solche Datei nicht; sie wird nicht "
                 "weiter gelesen.");
        QCOMPARE(kit.text("txtDok")->text(), QString());
        QCOMPARE(kit.text("txtLocator")->text(), QString());
    }

    void profileBoxListsMarkedFiles()
    {
        writeFile(appFile("Ja.MLP"), crlf({"[AutoLoad]", "Yes", "[Dok]", "A-01"}));
        writeFile(appFile("Nein.MLP"), crlf({"[AutoLoad]", "No"}));
        writeFile(appFile("Blank.MLP"), crlf({"[AutoLoad]", "Yes ", "[Dok]", "B-01"}));
        writeFile(appFile("Ohne.MLP"), crlf({"[Dok]", "A-01"}));
        writeFile(appFile("klein.mlp"), crlf({"[AutoLoad]  x", "Yes", "[Locator]", "JO31"}));
        writeFile(appFile("Zweimal.MLP"), crlf({"[AutoLoad]", "No", "[AutoLoad]", "Yes"}));
        writeFile(appFile("Anders.txt"), crlf({"[AutoLoad]", "Yes"}));
        // The box reads only the head of a file: a mark far behind it does not count.
        writeFile(appFile("Spät.MLP"),
                  QByteArray(100 * 1024, ';') + "\r\n" + crlf({"[AutoLoad]", "Yes"}));
        LogbookListKit kit;
        kit.open();
        QComboBox *box = kit.box("cbProfil");
        QStringList listed;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        QCOMPARE(listed, QStringList({"Blank", "Ja", "klein"}));
        QCOMPARE(box->currentText(), QString());

        // A pick reads that very file, and the selection is not run.
        kit.pick("cbProfil", "klein");
        QCOMPARE(kit.text("txtLocator")->text(), QString("JO31"));
        // "Yes " lists the profile, but its own switch reads back cleared.
        kit.pick("cbProfil", "Blank");
        QCOMPARE(kit.text("txtDok")->text(), QString("B-01"));
        QVERIFY(!kit.get<QCheckBox>("chkAutoLoad")->isChecked());
        QCOMPARE(kit.text("txtLocator")->text(), QString());
        QCOMPARE(kit.list()->rowCount(), 0);
        // The save dialog proposes the picked name; a typed box text names nothing.
        kit.typeInBox("cbProfil", "Getippt");
        answerDialogs({std::nullopt});
        kit.click("btnProfilSave");
        QVERIFY(m_dialogs.at(0).initialPath.endsWith("/Blank"));
        QVERIFY(!QFile::exists(appFile("Getippt.MLP")));
    }

    void dialogsNameOnlyTheProgramFolderFile()
    {
        QTemporaryDir elsewhere;
        const QString foreign = QDir(elsewhere.path()).filePath("Fremd.mlp");
        writeFile(foreign, crlf({"[Dok]", "X-99"}));
        writeFile(appFile("Fremd.MLP"), crlf({"[Dok]", "A-01"}));
        LogbookListKit kit;
        kit.open();
        answerDialogs({foreign});
        kit.click("btnProfilLoad");
        QCOMPARE(m_dialogs.at(0).kind, CommonDialogCall::OpenFile);
        QCOMPARE(m_dialogs.at(0).title, QString("Murvex-Logbuch-Profil auswählen"));
        QVERIFY(m_dialogs.at(0).filter.contains("*.mlp") && m_dialogs.at(0).filter.contains("*.MLP"));
        QCOMPARE(QDir(m_dialogs.at(0).initialPath).absolutePath(), QDir(Settings().AppPath()).absolutePath());
        QCOMPARE(kit.text("txtDok")->text(), QString("A-01"));

        kit.text("txtDok")->setText("B-02");
        save(kit, QDir(elsewhere.path()).filePath("Neu.txt"));
        QCOMPARE(m_dialogs.at(0).title, QString("Murvex-Logbuch-Profil speichern"));
        QVERIFY(QFile::exists(appFile("Neu.MLP")));
        QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("Neu.txt")));
        QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("Neu.MLP")));

        // A file in the program folder whose extension has another case is that profile.
        writeFile(appFile("Klein.mlp"), crlf({"[Dok]", "C-03"}));
        load(kit, "Klein.mlp");
        QCOMPARE(kit.text("txtDok")->text(), QString("C-03"));
        kit.answers.queue(Vb::Yes);
        save(kit, appFile("Klein.MLP"));
        QVERIFY(QFile::exists(appFile("Klein.mlp")));
        QVERIFY(!QFile::exists(appFile("Klein.MLP")));

        // A profile that the program folder does not hold: the read box, nothing else.
        kit.answers.queue(Vb::OK);
        answerDialogs({QDir(elsewhere.path()).filePath("Fehlt.mlp")});
        kit.click("btnProfilLoad");
        QCOMPARE(kit.answers.boxes().last().title, QString("Murvex - ReadProfil"));
    }

    void replaceQuestionNoGoesBackToTheDialog()
    {
        writeFile(appFile("Alt.MLP"), "alt");
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::No);
        answerDialogs({appFile("Alt.mlp"), std::nullopt});
        kit.click("btnProfilSave");
        QCOMPARE(m_dialogs.size(), 2);
        QCOMPARE(m_dialogs.at(1).initialPath, appFile("Alt.mlp"));
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).text, frmOutput::ReplaceQuestion());
        QFile file(appFile("Alt.MLP"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("alt"));
        QCOMPARE(kit.box("cbProfil")->currentText(), QString());
    }

    void failedWriteKeepsTheFormerFile()
    {
        writeFile(appFile("Heil.MLP"), crlf({"[Dok]", "A-01"}));
        LogbookListKit kit;
        kit.open();
        FileOps::SetFaultHook([](const FileOps::Call &call) -> std::optional<MurvexError> {
            if (call.kind == FileOps::Call::Write)
                return MurvexError(61, "Datenträger voll");
            return std::nullopt;
        });
        kit.answers.queue(Vb::Yes);
        kit.answers.queue(Vb::OK);
        save(kit, appFile("Heil.MLP"));
        FileOps::SetFaultHook(nullptr);
        QCOMPARE(kit.answers.boxes().size(), 2);
        QCOMPARE(kit.answers.boxes().at(1).title, QString("Murvex - WriteProfil"));
        QCOMPARE(kit.answers.boxes().at(1).text, QString::fromUtf8("61, Datenträger voll"));
        QFile file(appFile("Heil.MLP"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), crlf({"[Dok]", "A-01"}));
        QCOMPARE(QDir(Settings().AppPath()).entryList(QDir::Files), QStringList{"Heil.MLP"});
        QCOMPARE(kit.box("cbProfil")->currentText(), QString("Heil"));
    }

    // What a killed save left beside the profile, under the program's own name for it
    // (.murvex-Name.MLP.XXXXXX.tmp), goes with its next save; the user's files named like the
    // profile stay.
    void leftoverOfAKilledSaveIsRemoved()
    {
        writeFile(appFile("Heil.MLP"), crlf({"[Dok]", "A-01"}));
        writeFile(appFile(".murvex-Heil.MLP.q7Rt2X.tmp"), crlf({"[Dok]"}));
        writeFile(appFile("Heil.MLP.q7Rt2X"), crlf({"[Dok]"}));
        writeFile(appFile("Heil.MLP.backup"), crlf({"[Dok]"}));
        writeFile(appFile("Anders.MLP.q7Rt2X"), crlf({"[Dok]"}));
        LogbookListKit kit;
        kit.open();
        kit.answers.queue(Vb::Yes);
        save(kit, appFile("Heil.MLP"));
        QCOMPARE(QDir(Settings().AppPath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"Anders.MLP.q7Rt2X", "Heil.MLP", "Heil.MLP.backup", "Heil.MLP.q7Rt2X"}));
    }

    void badNamesReadAndWriteNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("title");
        QTest::newRow("open, empty name") << "btnProfilLoad" << "/tmp/.mlp" << "Murvex - OpenProfil";
        QTest::newRow("open, dot") << "btnProfilLoad" << "/tmp/..mlp" << "Murvex - OpenProfil";
        QTest::newRow("save, dot dot") << "btnProfilSave" << "/tmp/...mlp" << "Murvex - SaveProfil";
        QTest::newRow("save, backslash") << "btnProfilSave" << "/tmp/a\\b.mlp" << "Murvex - SaveProfil";
    }
    void badNamesReadAndWriteNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, chosen);
        QFETCH(QString, title);
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("bleibt");
        kit.answers.queue(Vb::OK);
        answerDialogs({chosen});
        kit.click(button);
        QCOMPARE(kit.answers.boxes().size(), 1);
        QCOMPARE(kit.answers.boxes().at(0).text, QString::fromUtf8("Ungültiger Profilname !!!"));
        QCOMPARE(kit.answers.boxes().at(0).title, title);
        QCOMPARE(kit.answers.boxes().at(0).icon(), int(Vb::Information));
        QCOMPARE(kit.text("txtDok")->text(), QString("bleibt"));
        QCOMPARE(QDir(Settings().AppPath()).entryList(QDir::Files), QStringList());
        QCOMPARE(kit.box("cbProfil")->currentText(), QString());
    }

    void cancelledDialogsChangeNothing()
    {
        LogbookListKit kit;
        kit.open();
        kit.text("txtDok")->setText("bleibt");
        answerDialogs({std::nullopt, std::nullopt});
        kit.click("btnProfilLoad");
        kit.click("btnProfilSave");
        QCOMPARE(m_dialogs.size(), 2);
        QCOMPARE(kit.text("txtDok")->text(), QString("bleibt"));
        QVERIFY(kit.answers.boxes().isEmpty());
    }

    // Mutated and random files: the reader never crashes nor hangs, whatever it reads.
    void randomFilesAreSafe()
    {
        LogbookListKit kit;
        kit.open();
        SetMsgBoxHandler([](const MsgBoxCall &) { return int(Vb::OK); });
        QRandomGenerator random(20261214);
        save(kit, appFile("Basis"));
        QFile base(appFile("Basis.MLP"));
        QVERIFY(base.open(QIODevice::ReadOnly));
        const QByteArray original = base.readAll();
        QSet<QString> keys;
        for (const char *key : {"[Dok]", "[AutoLoad]", "[One Date]", "[KzQslAb]", "[Datum Von]"})
            keys.insert(QString::fromLatin1(key));
        for (int round = 0; round < 400; ++round) {
            QByteArray bytes = original;
            if (round % 4 == 0) {
                bytes.resize(random.bounded(2000));
                for (char &c : bytes)
                    c = char(random.bounded(256));
            } else {
                for (int flips = random.bounded(1, 40); flips > 0; --flips)
                    bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
                if (round % 3 == 0)
                    bytes.truncate(random.bounded(int(bytes.size())));
            }
            SelectionProfile::Parse(bytes, keys);
            SelectionProfile::ListedInBox(bytes);
            if (round % 10 == 0) {
                writeFile(appFile("Zufall.MLP"), bytes);
                load(kit, "Zufall.MLP");
            }
        }
        QVERIFY(kit.window->isVisible());
    }
};
MURVEX_TEST(tst_LogbuchProfile)
#include "tst_LogbuchProfile.moc"
