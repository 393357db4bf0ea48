#include "dok/DokSingleReport.h"

#include "logbook/DokNumber.h"
#include "output/QsoReportColumns.h"
#include "output/ReportRun.h"
#include "platform/db/Db.h"

#include <QHash>
#include <QList>
#include <array>
#include <vector>

namespace {
using QsoColumn = QsoReportColumn;
constexpr const auto &kQsoColumns = kQsoReportColumns;

using QsoCells = std::array<QString, kQsoColumns.size()>;

QString Cell(const Recordset &rs, const char *field)
{
    const DbValue value = rs.Fields(field).Value();
    if (value.isNull())
        return QString();
    if (qstrcmp(field, "Datum") == 0)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (qstrcmp(field, "Zeit") == 0)
        return value.toTime().toString(QStringLiteral("HH:mm"));
    return value.toString();
}

QString Criterion(const char *label, const QString &value)
{
    return QString::fromUtf8(label) + (value.isEmpty() ? QStringLiteral("Kein Filter") : value);
}
} // namespace

QString DokSingleReport::DokQuery(QChar letter)
{
    return "SELECT DOK, Ortskenner From tblDoks WHERE (((IndexDistrikt)<>22) AND "
           "((Left$([DOK],1))=" + SqlLiteral(QString(letter)) + ")) ORDER BY DOK;";
}

QString DokSingleReport::QsoQuery(QChar letter, const DokFilters &filters)
{
    return "SELECT * From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND "
           "((QslAn)='B' Or (QslAn)='D') AND " +
           DokLetterCondition(letter) + DokSingleOverview::FilterConditions(filters) +
           ") ORDER BY Datum, Zeit, IndexLogbuch;";
}

void DokSingleReport::writeHeading(clsOutput &out) const
{
    out.setFontSize(8);
    out.setFontBold(true);
    for (const QsoColumn &column : kQsoColumns)
        out.AddToLine(QString::fromUtf8(column.heading), column.width, AlignLeft);
    out.OutputLine();
    out.OutputLine();
    out.setFontBold(true);
}

void DokSingleReport::Write(ReportRun &run, const QString &pathDB) const
{
    const QChar letter = m_district.isEmpty() ? QChar() : m_district[0];
    Database db = OpenDatabase(pathDB, false, true);
    Recordset doks = db.OpenRecordset(DokQuery(letter), dbOpenDynaset);
    Recordset qsos = db.OpenRecordset(QsoQuery(letter, m_filters), dbOpenDynaset);

    // The QSOs once, by DOK number, each group in date and time order.
    QHash<int, std::vector<QsoCells>> byNumber;
    if (qsos.RecordCount() > 0)
        qsos.MoveFirst();
    while (!qsos.Eof()) {
        const int number = DokNumber(qsos.Fields("DOK").toStringOrEmpty());
        if (number > 0) {
            QsoCells cells;
            for (size_t i = 0; i < kQsoColumns.size(); ++i)
                cells[i] = Cell(qsos, kQsoColumns[i].field);
            byNumber[number].push_back(std::move(cells));
        }
        qsos.MoveNext();
    }
    qsos.Close();

    if (!run.Begin())
        return;
    clsOutput &out = run.Out();
    out.setFontSize(14);
    out.setFontBold(true);
    out.AddToLine(QString::fromUtf8(kTitle));
    out.OutputLine();
    out.setFontSize(8);
    out.setFontBold(true);
    out.OutputLine();
    out.AddToLine(Criterion("Distrikt    : ", m_district));
    out.OutputLine();
    out.AddToLine(Criterion("Zeitraum    : ", m_filters.jahr));
    out.OutputLine();
    out.AddToLine(Criterion("Frequenz    : ", m_filters.frequenz));
    out.OutputLine();
    out.AddToLine(Criterion("Betriebsart : ", m_filters.betriebsart));
    out.OutputLine();
    out.OutputLine();
    out.setTable(QStringLiteral("Start"));
    writeHeading(out);

    // A full page is closed after any line: the foot, a new page and the heading again.
    auto breakIfFull = [&] { run.BreakPageIfFull([&] { writeHeading(out); }); };
    auto spacer = [&](bool rule) {
        out.setFontSize(3);
        out.OutputLine();
        breakIfFull();
        if (rule) {
            out.PrintLine();
            breakIfFull();
            out.OutputLine();
            breakIfFull();
        }
        out.setFontSize(8);
    };

    const long count = doks.RecordCount();
    if (count > 0) {
        run.StartProgress(count);
        doks.MoveFirst();
    }
    qint64 done = 0;
    while (!doks.Eof() && run.Writing()) {
        run.Progress(++done);
        const QString dok = doks.Fields("DOK").toStringOrEmpty();
        out.AddToLine(dok, 10, AlignLeft);
        out.AddToLine(doks.Fields("Ortskenner").toStringOrEmpty(), 35, AlignLeft);
        out.OutputLine();
        breakIfFull();
        spacer(false);
        const int number = DokNumber(dok);
        const auto group = byNumber.constFind(number);
        if (number > 0 && group != byNumber.constEnd()) {
            for (const QsoCells &cells : *group) {
                out.ClearLine();
                for (size_t i = 0; i < kQsoColumns.size(); ++i)
                    out.AddToLine(cells[i], kQsoColumns[i].width, AlignLeft);
                out.OutputLine();
                breakIfFull();
            }
        }
        spacer(true);
        doks.MoveNext();
    }
    if (!run.Writing())
        return;
    run.CompleteTable();
}
