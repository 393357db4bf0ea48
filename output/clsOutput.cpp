#include "output/clsOutput.h"

#include "output/ExportTarget.h"
#include "output/frmPreview.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/Errors.h"
#include "platform/OsError.h"
#include "platform/PageSurface.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <cmath>

namespace {
const QString kTrailer = QStringLiteral("********** Ende der Liste  **********");
const QColor kBackgroundColor(196, 196, 196);
constexpr int kPageFullReserve = 600;

// The target file could not be opened or written; the run stops writing after one report.
class TargetFileError : public MurvexError {
public:
    using MurvexError::MurvexError;
    explicit TargetFileError(const MurvexError &error) : MurvexError(error) {}
};

// Blanks only, as the line texts are trimmed; other white space stays.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.mid(first, last - first);
}

QString htmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

// A cell holding the separator, a quote or a line break is quoted, its quotes doubled.
QString csvCell(const QString &text)
{
    if (!text.contains(';') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    return '"' + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + '"';
}

// The sizes of preview pages in twips, portrait; landscape swaps them. A4 keeps the page the
// reports were laid out for, which is wider than the turned sheet.
QSize previewPageSize(int paperSize, int orientation)
{
    if (orientation != 1 && orientation != 2)
        return QSize(0, 0);
    QSize portrait;
    switch (paperSize) {
    case 9: return orientation == 1 ? QSize(11907, 16840) : QSize(17820, 13755);
    case 1: portrait = QSize(12240, 15840); break;
    case 5: portrait = QSize(12240, 20160); break;
    case 8: portrait = QSize(16838, 23811); break;
    case 11: portrait = QSize(8391, 11906); break;
    default: return QSize(0, 0);
    }
    return orientation == 1 ? portrait : portrait.transposed();
}
}

clsOutput::clsOutput() = default;

clsOutput::~clsOutput()
{
    if (m_file.isOpen())
        m_file.close();
    delete m_preview.data();
}

template <typename Body> void clsOutput::guarded(const char *member, Body body)
{
    const QString title = QStringLiteral("clsOutput - ") + QLatin1String(member);
    try {
        body();
    } catch (const TargetFileError &error) {
        m_failed = true;
        // A file cut off by the failure is no export: it goes, and the box says so.
        if (discardPartialFile())
            ShowErrorBox(error.number(),
                         error.description()
                             + QStringLiteral(" Die unvollständige Datei wurde gelöscht."),
                         title);
        else
            ShowErrorBox(error, title);
    } catch (const PageDeviceError &error) {
        m_failed = true;
        ShowErrorBox(error, title);
    } catch (const std::exception &error) {
        ShowErrorBox(error, title);
    }
}

bool clsOutput::isFile() const
{
    return m_outputType == OutputText || m_outputType == OutputHtml || m_outputType == OutputCsv;
}

bool clsOutput::isPage() const
{
    return m_outputType == OutputPrinter || m_outputType == OutputPreview;
}

QString clsOutput::HtmlFontSize(int fontSize)
{
    if (fontSize >= 4 && fontSize <= 6)
        return QStringLiteral("1");
    if (fontSize >= 7 && fontSize <= 10)
        return QStringLiteral("2");
    if (fontSize >= 11 && fontSize <= 12)
        return QStringLiteral("3");
    if (fontSize >= 13 && fontSize <= 14)
        return QStringLiteral("4");
    return QString();
}

void clsOutput::writeFileLine(const QString &text) { writeFileBytes(text.toUtf8() + "\r\n"); }

void clsOutput::writeFileBytes(const QByteArray &bytes)
{
    if (!m_file.isOpen())
        throw MurvexError(52, QStringLiteral("Dateiname oder -nummer falsch"));
    // A write cut short is tried on, so that the system names the cause.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw TargetFileError(OsError::WriteError(m_outputFile, m_file));
        done += written;
    }
}

bool clsOutput::discardPartialFile()
{
    if (!isFile() || !m_file.isOpen())
        return false;
    m_file.close();
    // Only a file of its own: never a device such as /dev/full.
    return QFileInfo(m_outputFile).isFile() && QFile::remove(m_outputFile);
}

void clsOutput::closeFile()
{
    if (m_file.isOpen())
        m_file.close();
}

void clsOutput::BeginOutput()
{
    guarded("BeginOutput", [&] {
        if (m_failed)
            return;
        if (isFile()) {
            closeFile();
            // Opening would empty the file at once: the logbook is never a target.
            if (IsProgramDatabase(m_outputFile)) {
                m_failed = true;
                RefuseProgramDatabaseTarget();
                return;
            }
            m_file.setFileName(m_outputFile);
            if (m_outputFile.isEmpty())
                throw TargetFileError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\"")
                                              .arg(m_outputFile));
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                throw TargetFileError(OsError::WriteError(m_outputFile, m_file));
            // Browsers and spreadsheets read the umlauts right with the byte-order mark.
            if (m_outputType != OutputText)
                writeFileBytes(QByteArrayLiteral("\xEF\xBB\xBF"));
            if (m_outputType == OutputHtml) {
                writeFileLine(QStringLiteral("<HTML>"));
                writeFileLine(QStringLiteral("<HEAD>"));
                writeFileLine("<TITLE>" + htmlEscaped(m_outputFile) + "</TITLE>");
                writeFileLine(QStringLiteral("</HEAD>"));
                writeFileLine(QStringLiteral("<BODY>"));
            }
        } else if (m_outputType == OutputPrinter) {
            m_surface = CreatePageSurface(PageTarget::Printer, QSizeF());
            m_surface->setOrientation(m_paperOrientation);
            m_surface->setPaperSize(m_paperSize);
            m_surface->beginDocument();
            m_surface->setCurrentY(m_marginTop);
        } else if (m_outputType == OutputPreview) {
            delete m_preview.data();
            m_preview = new frmPreview(QApplication::activeWindow());
            const QSize size = previewPageSize(m_paperSize, m_paperOrientation);
            m_pageWidth = size.width();
            m_pageHeight = size.height();
            m_pageIndex = 0;
            m_surface = CreatePageSurface(PageTarget::Preview, QSizeF(size));
            m_surface->setCurrentY(m_marginTop);
            m_preview->SizePage(0, m_pageWidth, m_pageHeight);
        }
    });
}

void clsOutput::EndOutput()
{
    guarded("EndOutput", [&] {
        if (isFile()) {
            const auto closeAtEnd = qScopeGuard([&] { closeFile(); });
            if (m_failed || m_outputType != OutputHtml)
                return;
            if (m_inTable) {
                writeFileLine(QStringLiteral("</TABLE>"));
                m_inTable = false;
            }
            writeFileLine(QStringLiteral("</BODY>"));
            writeFileLine(QStringLiteral("</HTML>"));
        } else if (m_outputType == OutputPrinter) {
            if (!m_failed && m_surface)
                m_surface->endDocument();
        } else if (m_outputType == OutputPreview) {
            if (!m_surface || !m_preview)
                return;
            m_surface->endDocument();
            for (int i = 0; i < m_surface->pictureCount() && i < m_preview->PageCount(); ++i)
                m_preview->SetPagePicture(i, m_surface->picture(i));
            m_preview->exec();
            delete m_preview.data();
        }
    });
}

QString clsOutput::fitCell(const QString &text, std::optional<int> length,
                           std::optional<int> alignment, bool padEmpty) const
{
    if (!length)
        return text;
    if (*length < 0)
        throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    if (*length > 32767)
        throw MurvexError(6, QStringLiteral("Überlauf"));
    const int n = *length;
    QString cell = text.left(n);
    if (cell.isEmpty()) {
        if (!padEmpty)
            return cell;
        cell = QStringLiteral(" ");
    }
    const bool left = !alignment || *alignment == AlignLeft;
    return left ? cell.leftJustified(n, ' ', true) : cell.rightJustified(n, ' ', true);
}

void clsOutput::AddToLine(const QString &tmpAddString, std::optional<int> tmpAddLength,
                          std::optional<int> tmpAddAlignment)
{
    guarded("AddToLine", [&] {
        switch (m_outputType) {
        case OutputCsv:
            m_lineBuffer += csvCell(tmpAddString) + ';';
            break;
        case OutputText:
        case OutputPrinter:
        case OutputPreview:
            m_lineBuffer += fitCell(tmpAddString, tmpAddLength, tmpAddAlignment, true);
            break;
        case OutputHtml: {
            const QString cell = fitCell(tmpAddString, tmpAddLength, tmpAddAlignment, false);
            QString markup;
            if (m_inTable)
                markup += QStringLiteral("<TD>");
            markup += "<FONT Size=" + HtmlFontSize(m_fontSize) + " Face=\"" + htmlEscaped(m_fontName)
                      + "\"> " + htmlEscaped(cell) + "</FONT>";
            if (m_inTable)
                markup += QStringLiteral("</TD>");
            m_lineBuffer += markup;
            break;
        }
        default:
            break;
        }
    });
}

void clsOutput::ClearLine()
{
    m_lineBuffer = (m_outputType == OutputHtml && m_inTable) ? QStringLiteral("<TR>") : QString();
}

void clsOutput::setTable(const QString &tmpTable)
{
    m_table = tmpTable;
    if (m_outputType != OutputHtml)
        return;
    guarded("Table Let", [&] {
        if (m_failed)
            return;
        if (tmpTable == QLatin1String("Start")) {
            m_table.clear();
            if (m_inTable)
                return;
            writeFileLine(QStringLiteral("<TABLE border=0 cellpadding=2>"));
            m_inTable = true;
            // The line being assembled becomes the table's first row.
            m_lineBuffer.prepend(QStringLiteral("<TR>"));
        } else if (tmpTable == QLatin1String("Stop")) {
            m_table.clear();
            if (!m_inTable)
                return;
            writeFileLine(QStringLiteral("</TABLE>"));
            m_inTable = false;
            if (m_lineBuffer.startsWith(QLatin1String("<TR>")))
                m_lineBuffer.remove(0, 4);
        }
    });
}

double clsOutput::pageLayoutHeight() const
{
    return m_outputType == OutputPreview ? double(m_pageHeight) : m_surface->height();
}

void clsOutput::applyFont()
{
    m_surface->setFontName(m_fontName);
    m_surface->setFontSize(m_fontSize);
    m_surface->setFontBold(m_fontBold);
}

void clsOutput::OutputLine()
{
    guarded("OutputLine", [&] {
        if (m_failed)
            return;
        if (m_outputType == OutputText || m_outputType == OutputCsv) {
            m_longestLine = qMax(m_longestLine, int(m_lineBuffer.size()));
            writeFileLine(trimBlanks(m_lineBuffer));
        } else if (m_outputType == OutputHtml) {
            writeFileLine(m_lineBuffer + (m_inTable ? QStringLiteral("</TR>") : QStringLiteral("<BR>")));
        } else if (isPage() && m_surface) {
            PageSurface &s = *m_surface;
            applyFont();
            if (m_background) {
                const double y = s.currentY();
                const double h = s.textHeight(QStringLiteral("X"));
                const double right = (m_outputType == OutputPrinter ? s.scaleWidth() : m_pageWidth)
                                     - m_marginRight;
                s.setFillColor(kBackgroundColor);
                s.setForeColor(kBackgroundColor);
                s.setDrawWidth(1);
                s.box(m_marginLeft, y, right, y + h);
                s.setForeColor(Qt::black);
                s.setCurrentY(y);
            }
            s.setCurrentX(m_centerLine ? (s.scaleWidth() - s.textWidth(m_lineBuffer)) / 2
                                       : double(m_marginLeft));
            s.print(m_lineBuffer);
            if (s.currentY() > pageLayoutHeight() - (m_marginBottom + kPageFullReserve))
                m_pageFull = true;
        }
        if (m_clearLineAfterOutput)
            ClearLine();
    });
}

void clsOutput::NewPage()
{
    guarded("NewPage", [&] {
        if (m_failed || !isPage() || !m_surface)
            return;
        if (m_outputType == OutputPreview) {
            ++m_pageIndex;
            if (m_preview) {
                const int index = m_preview->LoadPage();
                m_preview->SizePage(index, m_pageWidth, m_pageHeight);
            }
        }
        m_surface->newPage();
        m_surface->setCurrentY(m_marginTop);
        m_pageFull = false;
    });
}

void clsOutput::PrintLine()
{
    guarded("PrintLine", [&] {
        if (m_failed)
            return;
        if (m_outputType == OutputText || m_outputType == OutputCsv) {
            writeFileLine(QString(m_longestLine, '-') + (m_outputType == OutputCsv ? ";" : ""));
        } else if (isPage() && m_surface) {
            PageSurface &s = *m_surface;
            const double y = s.currentY();
            s.setCurrentX(m_marginLeft);
            if (m_outputType == OutputPrinter) {
                s.setDrawWidth(5);
                s.line(m_marginLeft, y, s.scaleWidth() - m_marginRight, y);
                s.setCurrentY(y + 10);
            } else {
                s.setDrawWidth(1);
                s.line(m_marginLeft, y, m_pageWidth - m_marginRight, y);
            }
        }
    });
}

void clsOutput::PageFoot()
{
    guarded("PageFoot", [&] {
        if (m_failed || !isPage() || !m_surface)
            return;
        PageSurface &s = *m_surface;
        s.setFontBold(true);
        s.setFontSize(6);
        s.setCurrentY(pageLayoutHeight() - m_marginBottom);
        const double rightEdge = s.scaleWidth() - m_marginRight;
        if (!m_footNote.isEmpty()) {
            s.setCurrentX((s.scaleWidth() - s.textWidth(m_footNote)) / 2);
            s.print(m_footNote);
        }
        if (!m_footAuthor.isEmpty()) {
            s.setCurrentX(rightEdge - s.textWidth(m_footAuthor));
            s.print(m_footAuthor);
        }
        QString dateLine = m_footCity.isEmpty() ? QString() : m_footCity + QStringLiteral(", den ");
        dateLine += ClockNowLocal().toString(QStringLiteral("dd.MM.yyyy / hh:mm:ss"));
        s.setCurrentX(rightEdge - s.textWidth(dateLine));
        s.print(dateLine);
        const int page = m_outputType == OutputPrinter ? s.page() : m_pageIndex + 1;
        const QString pageLine = QStringLiteral("Seite ") + QString::number(page);
        s.setCurrentX(rightEdge - s.textWidth(pageLine));
        s.print(pageLine);
    });
}

void clsOutput::ListTrailer()
{
    guarded("ListTrailer", [&] {
        if (m_failed)
            return;
        if (m_outputType == OutputText || m_outputType == OutputCsv) {
            writeFileLine(QString());
            // Centred over the longest line; a half goes to the even neighbour.
            const int indent = int(std::nearbyint(m_longestLine / 2.0 - kTrailer.size() / 2.0));
            writeFileLine(QString(qMax(0, indent), ' ') + kTrailer
                          + (m_outputType == OutputCsv ? ";" : ""));
        } else if (isPage() && m_surface) {
            PageSurface &s = *m_surface;
            s.setCurrentX(m_marginLeft);
            applyFont();
            s.print(QString());
            s.setCurrentX((s.scaleWidth() - s.textWidth(kTrailer)) / 2);
            s.print(kTrailer);
        }
    });
}
