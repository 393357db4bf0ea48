#include "mainwindow/modLogbuchBefehle.h"

#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/db/Db.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/Hourglass.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modCharChange.h"
#include "startup/modGlobals.h"

#include <QDate>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

const char *const kQslTitle = "Versendung der Qsl-Karten";
const char *const kCrLf = "\r\n";
const char *const kAddYearTitle = "Jahr anfügen";

// A year as the period commands take it: four digits, not starting with 0 (the rows of the
// order code "0000" are the program's own, such as " Alle Daten").
bool IsFourDigitYear(const QString &text)
{
    static const QRegularExpression year(QStringLiteral("^[1-9][0-9]{3}$"));
    return year.match(text).hasMatch();
}

void ShowInvalidYear()
{
    MsgBox(QString::fromUtf8("Ungültige Jahreszahl !!!"), Vb::Information, Settings().AppName());
}

// The day of a template period's bound moved into the new year: the last day of February
// stays the last day of February, whether or not either year is a leap year.
QString MovedBound(const QDate &bound, int newYear)
{
    int day = bound.day();
    const int month = bound.month();
    if (month == 2 && day >= 28) {
        const bool wasLastDay = day == bound.daysInMonth();
        const int lastDay = QDate(newYear, 2, 1).daysInMonth();
        day = wasLastDay ? lastDay : std::min(day, lastDay);
    }
    return QDate(newYear, month, day).toString(QStringLiteral("dd.MM.yyyy"));
}

// A failure of a single row is skipped without a message; another program's hold, a full disk
// or a size limit stops the whole command, and is told with how far it got.
void StopOnOutsideCause(const std::exception &error)
{
    if (OutsideCauseOf(error) != OutsideCause::None)
        throw;
}

// An order code as the table compares it: without regard to case.
QString OrderKey(const QString &order) { return order.toCaseFolded(); }

// A count as the program's messages write it ("24.576").
QString GermanNumber(qint64 number) { return QLocale(QLocale::German).toString(number); }

struct PeriodTemplate {
    QString sortierfolge;
    QDate datumVon, datumBis;
    QString zeitraumLang, zeitraumKurz;
};

} // namespace

bool SetQslSentDate(const QString &pathDB)
{
    const QString title = QString::fromUtf8(kQslTitle);
    try {
        Database db = OpenDatabase(pathDB, false, false);
        Recordset rs = db.OpenRecordset(
            "SELECT * From tblLogbuch WHERE (((QslAb)='B') AND ((DatumQslAb) Is Null));",
            dbOpenDynaset);
        if (rs.RecordCount() == 0) {
            MsgBox(QString::fromUtf8("Es sind momentan keine Qso's, bei denen") + kCrLf +
                       QString::fromUtf8("das Versendungsdatum gesetzt werden könnte."),
                   Vb::Information, title);
            return true;
        }
        rs.MoveLast();
        const long rows = rs.RecordCount();
        const QString question = "Sollen bei allen " + QString::number(rows) +
                                 QString::fromUtf8(" Qso's, für die eine Büro-Qsl") + kCrLf +
                                 "gedruckt wurde, das Tagesdatum als" + kCrLf +
                                 "Versendungsdatum gesetzt werden ???";
        if (MsgBox(question, Vb::Question | Vb::YesNo, title) != Vb::Yes)
            return true;

        Hourglass hourglass;
        // The computer's own calendar day: the card went out today where the user is.
        const QString today = ClockTodayText();
        long written = 0;
        rs.MoveFirst();
        while (!rs.Eof()) {
            rs.Edit();
            rs.Fields("DatumQslAb") = today;
            rs.Update();
            ++written;
            rs.MoveNext();
        }
        hourglass.restore();
        MsgBox("Es wurden " + QString::number(written) + " Qso's mit" + kCrLf +
                   "Versendungsdatum versehen.",
               Vb::Information, title);
        return true;
    } catch (const std::exception &error) {
        ShowErrorBox(error);
        return false;
    }
}

int AppendYearToPeriods(const QString &pathDB)
{
    const QString templateYear =
        InputBox("Welches Jahr ( 4-stellig ) soll als Vorlage dienen ???", "Jahr Vorlage");
    if (templateYear.isEmpty())
        return 0;
    if (!IsFourDigitYear(templateYear)) {
        ShowInvalidYear();
        return 0;
    }
    const QString newYear =
        InputBox(QString::fromUtf8("Welches Jahr ( 4-stellig ) soll erzeugt werden ???"),
                 QString::fromUtf8(kAddYearTitle));
    if (newYear.isEmpty())
        return 0;
    if (!IsFourDigitYear(newYear)) {
        ShowInvalidYear();
        return 0;
    }

    // Copying a year onto itself would only double its periods.
    if (newYear == templateYear) {
        ShowInvalidYear();
        return 0;
    }

    // The periods of the template year as the table holds them now, and the order codes the
    // new year has already; the copies added below are never taken as templates.
    QList<PeriodTemplate> templates;
    QSet<QString> present;
    Database db;
    Recordset rs;
    try {
        db = OpenDatabase(pathDB, false, false);
        rs = db.OpenRecordset("tblZeitraum", dbOpenTable);
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
        while (!rs.Eof()) {
            const QString order = rs.Fields("Sortierfolge").toStringOrEmpty();
            if (order.left(4) == newYear)
                present.insert(OrderKey(order));
            if (order.left(4) == templateYear) {
                try {
                    templates.append({order, rs.Fields("DatumVon").toDate(),
                                      rs.Fields("DatumBis").toDate(),
                                      rs.Fields("ZeitraumLang").toStringOrEmpty(),
                                      rs.Fields("ZeitraumKurz").toStringOrEmpty()});
                } catch (const std::exception &error) {
                    // A template without its bounds cannot be copied; the others still are.
                    StopOnOutsideCause(error);
                }
            }
            rs.MoveNext();
        }
    } catch (const MurvexError &error) {
        // Another program's hold, a full disk or a size limit is told; any other failure
        // adds nothing without a message.
        if (error.hasOutsideCause())
            ShowErrorBox(error, QString::fromUtf8(kAddYearTitle));
        return 0;
    } catch (const std::exception &) {
        return 0;
    }

    // A template period is missing from the new year where no period there has its order
    // code: those are what a run stopped midway left to do. Each code is added once.
    QList<PeriodTemplate> missing;
    QSet<QString> wanted;
    for (const PeriodTemplate &period : templates) {
        const QString twin = newYear + period.sortierfolge.mid(4, 2);
        if (present.contains(OrderKey(twin)) || wanted.contains(OrderKey(twin)))
            continue;
        wanted.insert(OrderKey(twin));
        missing.append(period);
    }
    if (!templates.isEmpty() && missing.isEmpty()) {
        MsgBox(QString::fromUtf8("Das Jahr %1 ist bereits vollständig in der Zeitraum-Liste.")
                   .arg(newYear),
               Vb::Information, Settings().AppName());
        return 0;
    }

    const int year = newYear.toInt();
    int added = 0;
    for (const PeriodTemplate &period : missing) {
        try {
            rs.AddNew();
            rs.Fields("DatumVon") = MovedBound(period.datumVon, year);
            rs.Fields("DatumBis") = MovedBound(period.datumBis, year);
            rs.Fields("ZeitraumLang") = CharChange(period.zeitraumLang, templateYear, newYear);
            rs.Fields("ZeitraumKurz") =
                CharChange(period.zeitraumKurz, templateYear.right(2), newYear.right(2));
            rs.Fields("Sortierfolge") = newYear + period.sortierfolge.mid(4, 2);
            rs.Update();
            ++added;
        } catch (const std::exception &error) {
            // A copy that fails is missing afterwards; the next one is still made.
            try {
                if (rs.EditMode() != 0)
                    rs.CancelUpdate();
            } catch (const std::exception &) {
            }
            // Another program's hold, a full disk or a size limit fails every copy: the
            // command stops and says how far it got; running it again adds the rest.
            if (const auto *own = dynamic_cast<const MurvexError *>(&error);
                own && own->hasOutsideCause()) {
                ShowErrorBox(*own, QString::fromUtf8(kAddYearTitle),
                             QString::fromUtf8("%1 von %2 Zeiträumen angefügt.")
                                 .arg(GermanNumber(added), GermanNumber(missing.size())));
                break;
            }
        }
    }
    return added;
}

SampleDataDeletion DeleteSampleData(const QString &pathDB, QProgressBar *progressBar)
{
    SampleDataDeletion result;
    const QString question =
        QString::fromUtf8("Sie möchten alle Beispiel-Daten aus Murvex löschen ???") + kCrLf +
        kCrLf + QString::fromUtf8("Es werden alle Logbuch-Einträge zum Rufzeichen ") +
        kSampleDataCall + QString::fromUtf8(" gelöscht.") + kCrLf +
        QString::fromUtf8("Sonstige Einträge ( Call, Dok, Station etc. ) sind danach manuell") +
        kCrLf + QString::fromUtf8("über -Vorgaben / Optionen einstellen- zu löschen.");
    if (MsgBox(question, Vb::OKCancel | Vb::Question, "Beispiel-Daten löschen") != Vb::OK)
        return result;
    result.confirmed = true;

    Hourglass hourglass;
    // The number of sample QSOs, once it is known.
    std::optional<long> sampleQsos;
    try {
        Database db = OpenDatabase(pathDB, false, false);

        // The own call sign of the sample data; of several such rows the last one counts.
        // Without one, no id is known, and nothing is taken for sample data.
        qint32 sampleCallId = 0;
        Recordset calls = db.OpenRecordset("tblEigeneCalls", dbOpenTable);
        if (calls.RecordCount() > 0)
            calls.MoveFirst();
        while (!calls.Eof()) {
            try {
                if (calls.Fields("EigenesCall").toStringOrEmpty() ==
                    QLatin1String(kSampleDataCall))
                    sampleCallId = calls.Fields("IndexEigenesCall").toInt();
            } catch (const std::exception &error) {
                StopOnOutsideCause(error);
            }
            calls.MoveNext();
        }
        calls.Close();
        if (sampleCallId > 0)
            sampleQsos = db.OpenRecordset("SELECT Count(*) AS N FROM tblLogbuch WHERE EigenesCall = "
                                          + QString::number(sampleCallId))
                             .Fields("N")
                             .toLongLong();

        Recordset logbook = db.OpenRecordset("tblLogbuch", dbOpenTable);
        const long rows = logbook.RecordCount();
        if (progressBar) {
            progressBar->setRange(0, int(rows));
            progressBar->setValue(0);
            progressBar->show();
        }
        long visited = 0;
        if (rows > 0)
            logbook.MoveFirst();
        while (!logbook.Eof()) {
            ++visited;
            if (progressBar)
                progressBar->setValue(int(visited));
            try {
                const qint32 ownCall = logbook.Fields("EigenesCall").Value().toIntOrZero();
                if (sampleCallId > 0 && ownCall == sampleCallId) {
                    const qint32 qsoNr = logbook.Fields("IndexLogbuch").toInt();
                    logbook.Delete();
                    result.deletedQsos.append(qsoNr);
                }
            } catch (const std::exception &error) {
                // A row that cannot be deleted stays; the walk goes on.
                StopOnOutsideCause(error);
            }
            logbook.MoveNext();
        }
    } catch (const MurvexError &error) {
        // The deletion ends where it failed; what was deleted stays deleted. Where another
        // program's hold, a full disk or a size limit stopped it, the user learns how far it
        // got: running it again finishes it.
        if (error.hasOutsideCause()) {
            if (progressBar)
                progressBar->hide();
            hourglass.restore();
            const QString title = QString::fromUtf8("Beispiel-Daten löschen");
            // Before the sample QSOs were counted, none was deleted.
            ShowErrorBox(error, title,
                         sampleQsos ? QString::fromUtf8("%1 von %2 Qsos gelöscht.")
                                          .arg(GermanNumber(result.deletedQsos.size()),
                                               GermanNumber(*sampleQsos))
                                    : QString::fromUtf8("Es wurde kein Qso gelöscht."));
        }
    } catch (const std::exception &) {
    }
    if (progressBar)
        progressBar->hide();
    return result;
}
