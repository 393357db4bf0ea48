#pragma once
#include "KeptRecorder.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Shell.h"
#include "platform/pages/PageSurface.h"
#include "platform/pages/RecordingPageSurface.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>

// What a report of the DOK award status window leaves behind: the pages drawn on a recorder
// (A4 portrait), the files the export opened, and a fixed clock for the page foot. Set up for
// the lifetime of the object.
class ReportCapture {
public:
    QList<PageRecord> records;
    QList<ShellCall> opened;

    ReportCapture()
    {
        SetPageSurfaceFactory([this](PageTarget, QSizeF) {
            return std::make_unique<KeptRecorder>(records);
        });
        SetClockOverride(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), Qt::LocalTime));
        SetShellHandler([this](const ShellCall &call) {
            opened << call;
            return true;
        });
    }
    ~ReportCapture()
    {
        SetPageSurfaceFactory(nullptr);
        SetClockOverride(std::nullopt);
        // Back to the test environment's handler: nothing is ever started.
        SetShellHandler([](const ShellCall &) { return true; });
    }
    ReportCapture(const ReportCapture &) = delete;
    ReportCapture &operator=(const ReportCapture &) = delete;

    // The texts drawn on one page (from 1), trimmed.
    QStringList pageTexts(int page) const
    {
        QStringList texts;
        for (const PageRecord &r : records)
            if (r.kind == PageRecord::Text && r.page == page)
                texts << r.text.trimmed();
        return texts;
    }
    int pages() const
    {
        int last = 0;
        for (const PageRecord &r : records)
            last = qMax(last, r.page);
        return last;
    }

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll();
    }
    // Lines as they stand in an exported file: UTF-8, CR LF after every line.
    static QByteArray Lines(const QStringList &lines, bool byteOrderMark = false)
    {
        QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        return bytes;
    }
    // A file compared with its expected bytes line by line (so a difference names its line),
    // then as a whole.
    static void CompareFile(const QString &path, const QByteArray &expected)
    {
        const QByteArray actual = ReadAll(path);
        QCOMPARE(QString::fromUtf8(actual).split("\r\n"),
                 QString::fromUtf8(expected).split("\r\n"));
        QCOMPARE(actual, expected);
    }
};
