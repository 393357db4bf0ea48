#pragma once
#include "output/clsOutput.h"

#include <QFile>
#include <QString>
#include <QStringList>

// A report written the way the report windows write theirs: title, a selection line, an empty
// line, a table with a heading row, the data rows with page breaks and repeated headings, the
// closing count, the trailer and the foot.
inline void WriteSampleHeading(clsOutput &out)
{
    out.setFontBold(true);
    out.AddToLine("Frequenz", 10, AlignRight);
    out.AddToLine("", 2);
    out.AddToLine("Station", 20);
    out.AddToLine("Bemerkung", 24);
    out.OutputLine();
    out.setFontBold(false);
}

inline QString SampleStation(int row) { return QString("Station %1").arg(row); }

inline void RunSampleReport(clsOutput &out, int rows)
{
    out.setClearLineAfterOutput(true);
    out.BeginOutput();
    out.ClearLine();
    out.setFontSize(14);
    out.setFontBold(true);
    out.AddToLine("Frequenzliste");
    out.OutputLine();
    out.setFontSize(8);
    out.setFontBold(false);
    out.AddToLine("Auswahl: alle Stationen");
    out.OutputLine();
    out.OutputLine();
    out.setTable("Start");
    WriteSampleHeading(out);
    for (int row = 1; row <= rows; ++row) {
        out.AddToLine(QString::number(7000 + row * 5), 10, AlignRight);
        out.AddToLine("", 2);
        out.AddToLine(SampleStation(row), 20);
        out.AddToLine(row % 2 ? "Rundspruch" : "Übungsfunk", 24);
        out.OutputLine();
        if (out.PageFull()) {
            out.PageFoot();
            out.NewPage();
            WriteSampleHeading(out);
        }
    }
    out.setTable("Stop");
    out.AddToLine(QString("%1 Stationen gefunden").arg(rows));
    out.OutputLine();
    out.ListTrailer();
    out.PageFoot();
    out.EndOutput();
}

inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Lines as they stand in an exported file: UTF-8, CR LF after every line.
inline QByteArray Lines(const QStringList &lines, bool byteOrderMark = false)
{
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the next modal window: once it is shown, runs the check on it and closes it.
inline void WhenModalShown(std::function<void(QWidget *)> check, int triesLeft = 200)
{
    QTimer::singleShot(10, [check = std::move(check), triesLeft]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (triesLeft > 0)
                WhenModalShown(std::move(check), triesLeft - 1);
            return;
        }
        if (check)
            check(modal);
        modal->close();
    });
}
