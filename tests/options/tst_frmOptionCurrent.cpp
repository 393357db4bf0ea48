#include "FixtureDb.h"
#include "ScriptedResponder.h"
#include "SettingsFixture.h"
#include "TestEnvironment.h"
#include "TestRunner.h"

#include "logbook/clsVorgaben.h"
#include "options/frmOption.h"
#include "platform/files/SettingsStore.h"
#include "platform/widgets/CommonDialog.h"
#include "startup/clsDaten.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The options dialog starts from what is current: the field colour in use, and the settings
// as another running copy of the program left them in the shared settings file.
namespace {

const char *const kSharedSettingsVariable = "MURVEX_SHARED_SETTINGS";

// A logbook with one entry of every own-data list, two frequencies and two modes, and the
// settings of a run on it.
struct Logbook {
    FixtureDb db;
    qint64 call = db.insert("tblEigeneCalls", {{"EigenesCall", "DE0XQZ"}});
    qint64 dok = db.insert("tblEigeneDoks", {{"Dok", "B-22"}});
    qint64 locator = db.insert("tblLocator", {{"Locator", "JO31AB"}});
    qint64 station = db.insert("tblStationen", {{"Station", "Empfänger A"}});
    qint64 antenna = db.insert("tblAntennen", {{"Antenne", "Langdraht"}});
    Logbook()
    {
        db.insert("tblFrequenzen", {{"Frequenz", "7 MHz"}, {"Band", "40 m"}});
        db.insert("tblFrequenzen", {{"Frequenz", "14 MHz"}, {"Band", "20 m"}});
        for (const char *mode : {"SSB", "CW"})
            db.insert("tblBetriebsarten", {{"Betriebsart", mode}});
    }
    // The stored settings of a first run: the logbook, its defaults, grid lines, 5 years.
    void storeSettings() const
    {
        SaveSetting("Parameter", "PathDB", db.path());
        SaveSetting("Parameter", "GridInLists", "Yes");
        SaveSetting("Parameter", "AnzahlJahre", "5");
        const QList<QPair<const char *, qint64>> ids = {
            {"Rufzeichen", call}, {"Dok", dok}, {"Locator", locator}, {"Station", station},
            {"Antenne", antenna}};
        for (const auto &[key, id] : ids)
            SaveSetting("Vorgaben", key, QString::number(id));
        SaveSetting("Vorgaben", "Frequenz", "7 MHz");
        SaveSetting("Vorgaben", "Betriebsart", "SSB");
    }
};

// What start-up does with the settings before a window can open the options.
void LoadAsAtStart()
{
    TestEnvironment::ResetProgramState();
    Settings().LoadOptionen();
    Settings().LoadBackup();
    Settings().setRunPathDB(Settings().PathDB());
    LookupLists().setPathDB(Settings().RunPathDB());
    NewQsoDefaults().LoadVorgaben();
}

struct Dialog {
    QPointer<frmOption> window;
    Dialog()
    {
        window = new frmOption;
        window->show();
        QApplication::setActiveWindow(window);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window);
    }
    ~Dialog() { delete window.data(); }
    template <typename T> T *get(const char *name) const
    {
        T *control = window->findChild<T *>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
    QCheckBox *check(const char *name) const { return get<QCheckBox>(name); }
    QLineEdit *text(const char *name) const { return get<QLineEdit>(name); }
    QComboBox *box(const char *name) const { return get<QComboBox>(name); }
    void click(const char *name) const { get<QPushButton>(name)->click(); }
};

// The settings file as a reader of its own sees it.
QString InFile(const QString &file, const QString &key)
{
    return QSettings(file, QSettings::IniFormat).value(key, "<fehlt>").toString();
}

} // namespace

class tst_frmOptionCurrent : public QObject {
    Q_OBJECT

    QString m_ownSettings;

private slots:
    void init()
    {
        SettingsFixture::Clear();
        m_ownSettings = SettingsFilePath();
    }
    void cleanup()
    {
        SetSettingsFilePath(m_ownSettings);
        SetCommonDialogHandler([](const CommonDialogCall &call) -> std::optional<QString> {
            QTest::qFail(qPrintable("unexpected common dialog: " + call.title), __FILE__,
                         __LINE__);
            return std::nullopt;
        });
    }

    // "..." beside the field colour opens the colour dialog at the colour in use; accepted
    // at once, it changes nothing: not the setting (a system colour stays one), not a
    // field, and Ok stores the setting as it was.
    void colourDialogStartsAtTheColourInUse_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("window background (default)") << QString();
        QTest::newRow("chosen colour") << QString("8454143");
    }
    void colourDialogStartsAtTheColourInUse()
    {
        QFETCH(QString, stored);
        Logbook logbook;
        logbook.storeSettings();
        if (!stored.isEmpty())
            SaveSetting("Parameter", "Feldfarbe", stored);
        LoadAsAtStart();
        const qint32 before = Settings().Feldfarbe();
        ScriptedResponder answers;
        Dialog d;
        QLineEdit *field = d.text("txtVorlage");
        const QColor inUse = field->palette().color(QPalette::Base);
        if (!stored.isEmpty())
            QCOMPARE(inUse, QColor(0xFF, 0xFF, 0x80));
        const QColor sample = d.get<QLabel>("lblFeldfarbe")->palette().color(QPalette::Window);
        QList<CommonDialogCall> calls;
        SetCommonDialogHandler([&calls](const CommonDialogCall &call) {
            calls << call;
            return std::optional<QString>(call.initialColor.name());
        });

        d.click("btnFeldfarbe");
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].kind, CommonDialogCall::Color);
        QCOMPARE(calls[0].initialColor, inUse);
        QCOMPARE(Settings().Feldfarbe(), before);
        QCOMPARE(field->palette().color(QPalette::Base), inUse);
        QCOMPARE(d.box("cbRufzeichen")->palette().color(QPalette::Base), inUse);
        QCOMPARE(d.get<QLabel>("lblFeldfarbe")->palette().color(QPalette::Window), sample);

        d.click("btnOk");
        QVERIFY(!d.window->isVisible());
        QCOMPARE(answers.boxes().size(), 0);
        QCOMPARE(InFile(SettingsFilePath(), "Parameter/Feldfarbe"), QString::number(before));
    }

    // Two running copies on one settings file. The other copy (a second process) unticks
    // the grid lines, sets 7 years and another default frequency, and presses Ok: before
    // this copy opens its options, or while they are open. This copy's dialog shows what
    // the file holds when it opens; its Oks store only what is changed in it (here the QSL
    // counter), so the other copy's values stay in the file, also after a second Ok.
    void anotherCopysChangesAreShownAndKept_data()
    {
        QTest::addColumn<bool>("beforeOpening");
        QTest::newRow("stored before the dialog opens") << true;
        QTest::newRow("stored while the dialog is open") << false;
    }
    void anotherCopysChangesAreShownAndKept()
    {
        QFETCH(bool, beforeOpening);
        QTemporaryDir folder;
        const QString shared = folder.filePath("Murvex.ini");
        SetSettingsFilePath(shared);
        Logbook logbook;
        logbook.storeSettings();
        LoadAsAtStart();
        ScriptedResponder answers;
        const auto otherCopy = [&shared] {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(kSharedSettingsVariable, shared);
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {"-class", "tst_frmOptionCurrent", "otherCopy"});
            return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit
                && child.exitCode() == 0;
        };
        const auto showsTheOtherCopysValues = [](const Dialog &d) {
            return !d.check("chkGridInLists")->isChecked()
                && d.text("txtJahre")->text() == QLatin1String("7")
                && d.box("cbFrequenz")->currentText() == QLatin1String("14 MHz");
        };

        if (beforeOpening)
            QVERIFY(otherCopy());
        {
            Dialog d;
            if (beforeOpening) {
                QVERIFY(showsTheOtherCopysValues(d));
            } else {
                QVERIFY(d.check("chkGridInLists")->isChecked());
                QCOMPARE(d.text("txtJahre")->text(), QString("5"));
                QVERIFY(otherCopy());
                d.check("chkQslCounter")->setChecked(true);
                d.click("btnUebernehmen");
            }
            d.click("btnOk");
            QVERIFY(!d.window->isVisible());
        }
        {
            Dialog again;
            QVERIFY(showsTheOtherCopysValues(again));
            QCOMPARE(again.check("chkQslCounter")->isChecked(), !beforeOpening);
            again.click("btnOk");
            QVERIFY(!again.window->isVisible());
        }
        QCOMPARE(answers.boxes().size(), 0);
        QCOMPARE(InFile(shared, "Parameter/GridInLists"), QString("No"));
        QCOMPARE(InFile(shared, "Parameter/AnzahlJahre"), QString("7"));
        QCOMPARE(InFile(shared, "Vorgaben/Frequenz"), QString("14 MHz"));
        QCOMPARE(InFile(shared, "Parameter/QslCounter"),
                 QString(beforeOpening ? "No" : "Yes"));
    }

    // The other copy of the test above, run as a second process; skipped otherwise.
    void otherCopy()
    {
        const QString shared = qEnvironmentVariable(kSharedSettingsVariable);
        if (shared.isEmpty())
            QSKIP("runs only as the second process of the test above");
        SetSettingsFilePath(shared);
        LoadAsAtStart();
        Dialog d;
        d.check("chkGridInLists")->setChecked(false);
        d.text("txtJahre")->setText("7");
        d.box("cbFrequenz")->setCurrentIndex(d.box("cbFrequenz")->findText("14 MHz"));
        d.click("btnOk");
        QVERIFY(!d.window->isVisible());
        QCOMPARE(DialogResult, true);
    }
};
MURVEX_TEST(tst_frmOptionCurrent)
#include "tst_frmOptionCurrent.moc"
