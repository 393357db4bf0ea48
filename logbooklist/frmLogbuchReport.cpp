// The logbook list's report: the three report buttons and the run that writes the selection
// to the preview, the printer or an export file.
#include "logbooklist/frmLogbuch.h"

#include "logbooklist/SelectionReport.h"
#include "logbooklist/SelectionRows.h"
#include "mainwindow/LeaveRules.h"
#include "output/ExportCommand.h"
#include "output/ReportRun.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/MsgBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

void frmLogbuch::btnPreview_Click() { OutputQsoList(QStringLiteral("4")); }

void frmLogbuch::btnPrint_Click() { OutputQsoList(QStringLiteral("3")); }

void frmLogbuch::btnExport_Click()
{
    const QString title = txtBerichtstitel->text().isEmpty() ? QStringLiteral("Logbuch - Qso-Liste")
                                                              : txtBerichtstitel->text();
    RunExportCommand(this, title, [this](const QString &type, const QString &file) {
        return OutputQsoList(type, file);
    });
}

QList<CriterionLine> frmLogbuch::CriteriaLinesOf() const
{
    auto text = [](const QString &label, const QString &value) {
        return CriterionLine{label, !value.isEmpty(), value};
    };
    auto range = [](const QString &label, const Range &r) {
        QString value = r.from->text();
        if (r.bis->isChecked())
            value += QStringLiteral(" - ") + r.to->text();
        return CriterionLine{label, !r.all->isChecked(), value};
    };
    return {
        text(QStringLiteral("Frequenz      : "), cbFrequenz->currentText()),
        text(QStringLiteral("Betriebsart   : "), cbBetriebsart->currentText()),
        text(QStringLiteral("CQ-Zone       : "), txtCqZone->text()),
        text(QStringLiteral("ITU-Zone      : "), txtItuZone->text()),
        text(QStringLiteral("DOK           : "), txtDok->text()),
        text(QStringLiteral("Locator       : "), txtLocator->text()),
        range(QStringLiteral("Qso-Datum     : "), m_datum),
        range(QStringLiteral("Qso-Zeit      : "), m_zeit),
        text(QStringLiteral("Kz Qsl Ab     : "), cbQslAb->currentText()),
        range(QStringLiteral("Qsl-Ab-Datum  : "), m_qslAbDatum),
        text(QStringLiteral("Kz Qsl An     : "), cbQslAn->currentText()),
        range(QStringLiteral("Qsl-An-Datum  : "), m_qslAnDatum),
        text(QStringLiteral("OP-Name       : "), txtCallRuftOp->text()),
        text(QStringLiteral("QTH           : "), txtCallRuftQth->text()),
        text(QStringLiteral("Bemerkung 1   : "), txtBemerkung1->text()),
        text(QStringLiteral("Bemerkung 2   : "), txtBemerkung2->text()),
    };
}

bool frmLogbuch::OutputQsoList(const QString &type, const QString &file)
{
    ReportRun run(type, file);
    try {
        if (!AnyOutputFieldTicked()) {
            MsgBox(QString::fromUtf8("Sie müssen mindestens 1 Ausgabefeld wählen !!!"),
                   Vb::OKOnly | Vb::Information, QStringLiteral("Sicherheitsabfrage"));
            return run.End();
        }
        CheckListBox();
        // A field whose leave rule has not run yet (a key shortcut keeps the focus) is left now.
        if (!m_rules->RunFocusedRule())
            return run.End();
        const QString sql = MakeMySQL();
        if (sql == QLatin1String("EXIT"))
            return run.End();
        SelectionRows rows(Settings().RunPathDB(), sql, ListQslCodes());

        SelectionReportSetup setup;
        setup.printTitle = chkBerichtstitel->isChecked();
        setup.title = txtBerichtstitel->text();
        setup.criteria = optKriterienAlle->isChecked()        ? CriteriaLines::All
                         : optKriterienSelektion->isChecked() ? CriteriaLines::OnlySet
                         : optKriterienKeine->isChecked()     ? CriteriaLines::None
                                                              : CriteriaLines::NoneChosen;
        setup.lines = CriteriaLinesOf();
        setup.printNotes = chkNotizen->isChecked();
        setup.notes = txtNotizen->toPlainText();
        setup.newPageAfterCriteria = chkNeueSeite->isChecked();
        setup.fields = m_outputFields;

        // The orientation is the user's: a table wider than the sheet continues in blocks.
        run.Begin(optPortrait->isChecked() ? 1 : 2, SelectionReport::Table(setup.fields),
                  ReportRun::Paper::AsChosen);
        SelectionReport::Write(run, rows, setup);
    } catch (const std::exception &error) {
        ShowErrorBox(error);
    }
    return run.End();
}
