#include "dok/DokSingleOverview.h"

#include "logbook/DokNumber.h"
#include "platform/db/Db.h"

QString DokSingleOverview::CatalogueQuery(QChar letter)
{
    return "SELECT DOK, Ortskenner From tblDoks WHERE (((IndexDistrikt)<>22) AND "
           "((Left$([DOK],1))=" + SqlLiteral(QString(letter)) + "));";
}

QString DokSingleOverview::FilterConditions(const DokFilters &filters)
{
    QString conditions;
    if (!filters.frequenz.isEmpty())
        conditions += " AND ((Frequenz)=" + SqlLiteral(filters.frequenz) + ")";
    if (!filters.betriebsart.isEmpty())
        conditions += " AND ((Betriebsart)=" + SqlLiteral(filters.betriebsart) + ")";
    if (!filters.jahr.isEmpty())
        conditions += " AND ((Format(Datum,'yyyy'))=" + SqlLiteral(filters.jahr) + ")";
    return conditions;
}

QString DokSingleOverview::ConfirmedQsoQuery(QChar letter, const DokFilters &filters)
{
    return "SELECT DOK From tblLogbuch WHERE (((Left([CallRuft],1))='D') AND "
           "((QslAn)='B' Or (QslAn)='D') AND " +
           DokLetterCondition(letter) + FilterConditions(filters) + ");";
}

DokSingleOverview DokSingleOverview::Read(const QString &pathDB, QChar letter,
                                          const DokFilters &filters)
{
    DokSingleOverview overview;
    Database db = OpenDatabase(pathDB, false, true);
    Recordset catalogue = db.OpenRecordset(CatalogueQuery(letter), dbOpenDynaset);
    Recordset qsos = db.OpenRecordset(ConfirmedQsoQuery(letter, filters), dbOpenDynaset);

    if (catalogue.RecordCount() > 0)
        catalogue.MoveFirst();
    while (!catalogue.Eof()) {
        const int number = DokNumber(catalogue.Fields("DOK").toStringOrEmpty());
        if (number > 0) {
            overview.visible[number - 1] = true;
            overview.toolTips[number - 1] = catalogue.Fields("Ortskenner").toStringOrEmpty();
            ++overview.vorhandeneDok;
        }
        catalogue.MoveNext();
    }

    if (qsos.RecordCount() > 0)
        qsos.MoveFirst();
    while (!qsos.Eof()) {
        const int number = DokNumber(qsos.Fields("DOK").toStringOrEmpty());
        if (number > 0) {
            if (!overview.bold[number - 1]) {
                overview.bold[number - 1] = true;
                ++overview.gefundeneDok;
            }
            ++overview.gefundeneQso;
        }
        qsos.MoveNext();
    }
    return overview;
}

qint32 CountConfirmedDoks(const QString &pathDB)
{
    Database db = OpenDatabase(pathDB, false, true);
    Recordset rs = db.OpenRecordset(
        "SELECT DISTINCTROW tblDoks.DOK FROM tblDoks INNER JOIN tblLogbuch ON tblDoks.DOK = "
        "tblLogbuch.DOK WHERE (((tblLogbuch.DOK)<>'') AND ((tblLogbuch.QslAn)='B' Or "
        "(tblLogbuch.QslAn)='D')) GROUP BY tblDoks.DOK;",
        dbOpenDynaset);
    return qint32(rs.RecordCount());
}
