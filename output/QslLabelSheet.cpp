#include "output/QslLabelSheet.h"

#include "logbook/clsBackupCopy.h"
#include "output/QslLabelRenderer.h"
#include "platform/db/Db.h"
#include "platform/pages/PageSurface.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QHash>
#include <optional>

namespace {

const QString kWorkTable = QStringLiteral("tblTmpQslLabel");
const QString kSentStatusNew = QStringLiteral("N");
const QString kSentStatusBureau = QStringLiteral("B");

QString AppTitle() { return Settings().AppName(); }

void ShowInconsistency()
{
    MsgBox(QString::fromUtf8(kInconsistencyText), Vb::Critical, AppTitle());
}

// A table opened to look one text up by its key.
struct Lookup {
    Recordset table;
    const char *textField;

    Lookup(Database &db, const char *name, const char *index, const char *field)
        : table(db.OpenRecordset(QString::fromLatin1(name), dbOpenTable)), textField(field)
    {
        table.SetIndex(QString::fromLatin1(index));
    }
    // The text of the row with this key, or nothing when there is no such row.
    std::optional<DbValue> find(const DbValue &key)
    {
        if (key.isNull())
            return std::nullopt;
        table.Seek(QStringLiteral("="), key);
        if (table.NoMatch())
            return std::nullopt;
        return table.Fields(textField).Value();
    }
};

// The label's texts as the program shows them; Null reads as an empty text.
QString Text(const Recordset &rs, const char *field) { return rs.Fields(field).toStringOrEmpty(); }

} // namespace

int QslLabelSheet::LabelsPerSheet(const QString &labelType)
{
    static const QHash<QString, int> sizes = {
        {QStringLiteral("Zweckform No. 3477 - 2 Etiketten"), 2},
        {QStringLiteral("Zweckform No. 3477 - 12 Etiketten"), 12},
        {QStringLiteral("Zweckform No. 3477 - 14 Etiketten"), 14},
    };
    return sizes.value(labelType, 0);
}

bool QslLabelSheet::Fill(int labelsPerSheet)
{
    for (;;) {
        m_filled.clear();
        m_printed.clear();
        m_stored = false;
        bool inconsistent = false;
        try {
            // The message comes after the commit: on a shared logbook the others could not
            // write while the user reads it.
            m_filled = FillRows(labelsPerSheet, inconsistent);
            m_stored = true;
        } catch (const MurvexError &error) {
            // The work table is as it was, maybe with another fill's rows: nothing of it is
            // this sheet. A logbook another program holds can be tried again.
            if (error.number() != DbError::CouldNotUpdateLocked)
                ShowErrorBox(error, AppTitle());
            else if (clsBackupCopy::AskRetry(error))
                continue;
            return false;
        } catch (const std::exception &error) {
            ShowErrorBox(error, AppTitle());
            return false;
        }
        if (inconsistent)
            ShowInconsistency();
        return true;
    }
}

QList<qint32> QslLabelSheet::FillRows(int labelsPerSheet, bool &inconsistent)
{
    Database db = OpenDatabase(m_pathDB, false, false);
    // One commit for the whole sheet instead of one per row. A QSO that stops the fill leaves
    // the rows before it on the sheet, as if each had been saved at once; a failure, the
    // commit's too, leaves the work table as it was.
    Transaction sheet(db);
    QList<qint32> filled = WriteRows(db, labelsPerSheet, inconsistent);
    sheet.Commit();
    return filled;
}

QList<qint32> QslLabelSheet::WriteRows(Database &db, int labelsPerSheet, bool &inconsistent)
{
    QList<qint32> filled;
    Lookup calls(db, "tblEigeneCalls", "IndexEigenesCall", "EigenesCall");
    Lookup stations(db, "tblStationen", "PrimaryKey", "Station");
    Lookup antennas(db, "tblAntennen", "PrimaryKey", "Antenne");
    Lookup bands(db, "tblFrequenzen", "Frequenz", "Band");
    Recordset sheet = db.OpenRecordset(kWorkTable, dbOpenTable);

    db.Execute(QStringLiteral("DELETE FROM tblTmpQslLabel"));
    if (labelsPerSheet <= 0)
        return filled;

    // Text compares ignore case, so the query also brings "n"; only "N" is waiting.
    Recordset qsos = db.OpenRecordset(
        QStringLiteral("SELECT * FROM tblLogbuch WHERE QslAb = 'N' ORDER BY IndexLogbuch"),
        dbOpenDynaset);
    for (; !qsos.Eof(); qsos.MoveNext()) {
        const DbValue status = qsos.Fields("QslAb").Value();
        if (status.isNull() || status.toString() != kSentStatusNew)
            continue;
        const auto call = calls.find(qsos.Fields("EigenesCall").Value());
        const auto station = call ? stations.find(qsos.Fields("EigeneStation").Value())
                                  : std::nullopt;
        const auto antenna = station ? antennas.find(qsos.Fields("EigeneAntenne").Value())
                                     : std::nullopt;
        const auto band = antenna ? bands.find(qsos.Fields("Frequenz").Value())
                                  : std::nullopt;
        if (!band) {
            inconsistent = true;
            return filled;
        }
        const qint32 qsoNr = qsos.Fields("IndexLogbuch").toInt();
        const DbValue time = qsos.Fields("Zeit").Value();
        const DbValue via = qsos.Fields("QslVia").Value();

        sheet.AddNew();
        sheet.Fields("IndexLogbuch") = qsoNr;
        sheet.Fields("EigenesCall") = *call;
        sheet.Fields("EigeneStation") = *station;
        sheet.Fields("EigeneAntenne") = *antenna;
        sheet.Fields("Datum") = qsos.Fields("Datum").Value();
        sheet.Fields("Zeit") = time.isNull() ? DbValue() : DbValue(time.toString().left(5));
        sheet.Fields("CallRuft") = qsos.Fields("CallRuft").Value();
        sheet.Fields("CallVerkehrtMit") = qsos.Fields("CallVerkehrtMit").Value();
        sheet.Fields("QslVia") = via;
        if (!via.isNull() && !via.toString().isEmpty())
            sheet.Fields("TxtVia") = QStringLiteral("via :");
        sheet.Fields("Frequenz") = qsos.Fields("Frequenz").Value();
        sheet.Fields("Band") = *band;
        sheet.Fields("Betriebsart") = qsos.Fields("Betriebsart").Value();
        sheet.Fields("Rapport") = qsos.Fields("Rapport").Value();
        sheet.Fields("Bemerkung1") = qsos.Fields("Bemerkung1").Value();
        sheet.Update();

        filled << qsoNr;
        if (filled.size() == labelsPerSheet)
            return filled;
    }
    return filled;
}

QList<QslLabel> QslLabelSheet::ReadLabels() const
{
    QHash<qint32, QslLabel> found;
    Database db = OpenDatabase(m_pathDB, false, true);
    Recordset rs = db.OpenRecordset(kWorkTable, dbOpenTable);
    for (; !rs.Eof(); rs.MoveNext()) {
        const DbValue number = rs.Fields("IndexLogbuch").Value();
        if (number.isNull())
            continue;
        const qint32 qsoNr = number.toInt();
        if (!m_filled.contains(qsoNr) || found.contains(qsoNr))
            continue;
        QslLabel label;
        label.qsoNr = qsoNr;
        label.eigenesCall = Text(rs, "EigenesCall");
        label.eigeneStation = Text(rs, "EigeneStation");
        label.eigeneAntenne = Text(rs, "EigeneAntenne");
        const DbValue date = rs.Fields("Datum").Value();
        label.datum = date.isNull() ? QString() : date.toDate().toString("dd.MM.yyyy");
        label.zeit = Text(rs, "Zeit");
        label.callRuft = Text(rs, "CallRuft");
        label.callVerkehrtMit = Text(rs, "CallVerkehrtMit");
        label.qslVia = Text(rs, "QslVia");
        label.txtVia = Text(rs, "TxtVia");
        label.frequenz = Text(rs, "Frequenz");
        label.band = Text(rs, "Band");
        label.betriebsart = Text(rs, "Betriebsart");
        label.rapport = Text(rs, "Rapport");
        label.bemerkung1 = Text(rs, "Bemerkung1");
        found.insert(qsoNr, label);
    }
    QList<QslLabel> labels;
    for (const qint32 qsoNr : m_filled)
        if (const auto it = found.constFind(qsoNr); it != found.constEnd())
            labels << *it;
    return labels;
}

QString QslLabelSheet::Print(const LabelMargins &margins)
{
    m_printed.clear();
    // The work table holds another fill's rows, or none of this one.
    if (!m_stored)
        return QString::fromUtf8(kNotFilledText);
    try {
        const QList<QslLabel> labels = ReadLabels();
        const auto surface = CreatePageSurface(PageTarget::Printer, QSizeF());
        QslLabelRenderer::Draw(*surface, labels, margins);
        for (const QslLabel &label : labels)
            m_printed << label.qsoNr;
        return QString();
    } catch (const PageDeviceError &error) {
        return error.description();
    } catch (const MurvexError &error) {
        return QString::number(error.number()) + ", " + error.description();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
}

bool QslLabelSheet::MarkSent()
{
    QList<qint32> gone;
    try {
        Database db = OpenDatabase(m_pathDB, false, false);
        Transaction marking(db);
        Recordset logbook = db.OpenRecordset(QStringLiteral("tblLogbuch"), dbOpenTable);
        logbook.SetIndex(QStringLiteral("PrimaryKey"));
        for (const qint32 qsoNr : std::as_const(m_printed)) {
            logbook.Seek(QStringLiteral("="), qsoNr);
            if (logbook.NoMatch()) {
                gone << qsoNr;
                continue;
            }
            // A QSO changed since the fill keeps what it has now.
            const DbValue status = logbook.Fields("QslAb").Value();
            if (status.isNull() || status.toString() != kSentStatusNew)
                continue;
            const qint64 printedBefore = logbook.Fields("QslAbNr").Value().toLongLongOrZero();
            logbook.Edit();
            logbook.Fields("QslAb") = kSentStatusBureau;
            logbook.Fields("QslAbNr") = printedBefore + 1;
            logbook.Update();
        }
        logbook.Close();
        marking.Commit();
    } catch (const std::exception &error) {
        ShowErrorBox(error, AppTitle());
        return false;
    }
    for (int i = 0; i < gone.size(); ++i)
        ShowInconsistency();
    return true;
}
