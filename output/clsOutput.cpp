#include "output/clsOutput.h"

#include "output/ExportTarget.h"
#include "output/frmPreview.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/files/FileOps.h"
#include "platform/files/OsError.h"
#include "platform/files/TextDecoding.h"
#include "platform/pages/PageSurface.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/ModalWindow.h"

#include <QApplication>
#include <QScopeGuard>
#include <cerrno>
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

// Lines go to the file in blocks of about this size.
constexpr qsizetype kFileBlock = 64 * 1024;

// Blanks only, as the line texts are trimmed; other white space stays.
QByteArrayView trimBlanks(QByteArrayView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.sliced(first, last - first);
}

// The length of a UTF-8 text in UTF-16 units, as the line would have as a QString: one per
// character, two for one past the basic plane (a lead byte of four).
qsizetype utf16Length(QByteArrayView text)
{
    qsizetype units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

// Appends the UTF-8 form of a text: ASCII byte by byte, the rest from the first other character
// on as Qt encodes it. A text with another character is done again from that character on.
void AppendUtf8(QByteArray &bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    if (NarrowAscii(text, bytes.data() + start))
        return;
    const char16_t *in = text.utf16();
    qsizetype ascii = 0;
    while (in[ascii] < 0x80)
        ++ascii;
    bytes.resize(start + ascii);
    bytes += text.sliced(ascii).toUtf8();
}

// The text with its markup characters as entities; the runs between them in one piece. The
// characters are ASCII, so the UTF-8 bytes are looked at as they are.
void appendHtmlEscaped(QByteArray &line, QByteArrayView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i]) {
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '&': entity = "&amp;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        line += text.sliced(from, i - from);
        line += entity;
        from = i + 1;
    }
    line += text.sliced(from);
}

// True when the text holds a markup character; one pass without an early exit.
bool needsHtmlEscape(QByteArrayView text)
{
    bool markup = false;
    for (const char c : text)
        markup |= c == '<' || c == '>' || c == '&' || c == '"';
    return markup;
}

QString htmlEscaped(const QString &text) { return text.toHtmlEscaped(); }

// A cell holding the separator, a quote or a line break is quoted, its quotes doubled. These
// are ASCII, so the UTF-8 bytes are looked at as they are.
void appendCsvCell(QByteArray &line, QByteArrayView text)
{
    bool plain = true;
    for (const char c : text)
        if (c == ';' || c == '"' || c == '\n' || c == '\r') {
            plain = false;
            break;
        }
    if (plain) {
        line += text;
        return;
    }
    line += '"';
    for (const char c : text) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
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
    closeFile();
    // A run that ends without EndOutput has not completed: what it wrote goes, and the file
    // it was to replace stays as it was.
    m_replacement.reset();
    delete m_preview.data();
}

template <typename Body> void clsOutput::guarded(const char *member, Body body)
{
    // The title is made only for a box: the members run once per cell and line.
    const auto title = [member] { return QStringLiteral("clsOutput - ") + QLatin1String(member); };
    try {
        body();
    } catch (const TargetFileError &error) {
        m_failed = true;
        // A file cut off by the failure is no export: it goes, and the box says so.
        const QString discarded = discardPartialFile();
        // The target's failure is the first of the export that tells its cause: the run
        // writes nothing more after it, and nothing before it writes to that file or folder.
        RecordTold(error);
        ShowErrorBox(error.number(), error.description() + discarded, title());
    } catch (const PageDeviceError &error) {
        m_failed = true;
        ShowErrorBox(error, title());
    } catch (const std::exception &error) {
        ShowErrorBox(error, title());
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

void clsOutput::writeFileLine(QStringView text)
{
    AppendUtf8(m_pending, text);
    m_pending += "\r\n";
    pendingWritten();
}

void clsOutput::writeFileBytes(QByteArrayView bytes)
{
    m_pending += bytes;
    pendingWritten();
}

void clsOutput::pendingWritten()
{
    if (!m_file.isOpen()) {
        m_pending.resize(0);
        throw MurvexError(52, QStringLiteral("Dateiname oder -nummer falsch"));
    }
    // The first bytes of a run go to the disk at once, so a target that takes nothing fails at
    // the member that wrote them; after that the lines go in blocks.
    if (!m_fileWritten || m_pending.size() >= kFileBlock)
        flushFile();
}

void clsOutput::flushFile()
{
    m_fileWritten = true;
    if (m_pending.isEmpty() || !m_file.isOpen())
        return;
    // A write cut short is tried on, so that the system names the cause.
    for (qint64 done = 0; done < m_pending.size();) {
        const qint64 written = m_file.write(m_pending.constData() + done, m_pending.size() - done);
        if (written <= 0) {
            m_pending.resize(0); // what a failed write left is not tried again
            throw TargetFileError(OsError::WriteError(m_outputFile, m_file));
        }
        done += written;
    }
    m_pending.resize(0);
}

QString clsOutput::discardPartialFile()
{
    // The file may already be closed when the failure came at the run's last block.
    if (!m_replacement)
        return QString();
    if (m_file.isOpen())
        m_file.close();
    const bool replacesAFile = m_replacement->replacesAFile();
    m_replacement.reset();
    return QStringLiteral(" Die unvollständige Datei wurde gelöscht.")
           + (replacesAFile ? QStringLiteral(" Die bisherige Datei ist unverändert.") : QString());
}

void clsOutput::closeFile()
{
    if (m_file.isOpen()) {
        // An error here has no one to tell.
        try {
            flushFile();
        } catch (const TargetFileError &) {
            m_failed = true;
        }
        m_file.close();
    }
    m_fileWritten = false;
}

void clsOutput::openTargetFile()
{
    // A file is replaced only by a complete export; what a write may not replace (a link
    // or file another user planted, a pipe, device or folder) is refused before anything is
    // written.
    try {
        FileOps::WriteTarget target(m_outputFile);
        // A write-protected file stays protected, though the folder would take a new one.
        if (target.exists() && !target.writable())
            throw OsError::WriteError(m_outputFile, EACCES);
        m_replacement = std::make_unique<FileOps::Replacement>(std::move(target));
    } catch (const MurvexError &error) {
        throw TargetFileError(error);
    }
    if (!m_file.open(m_replacement->handle(), QIODevice::WriteOnly | QIODevice::Unbuffered,
                     QFileDevice::DontCloseHandle))
        throw TargetFileError(OsError::WriteError(m_outputFile, m_file));
}

void clsOutput::completeTargetFile()
{
    m_file.close();
    if (!m_replacement)
        return;
    try {
        m_replacement->Commit();
    } catch (const MurvexError &error) {
        // A file that took its name is the user's, though its folder could not be forced to
        // disk: nothing of it is deleted, and the box says what happened.
        if (m_replacement->inPlace())
            m_replacement.reset();
        throw TargetFileError(error);
    }
    m_replacement.reset(); // complete: from here on the file is the user's
}

void clsOutput::BeginOutput()
{
    guarded("BeginOutput", [&] {
        if (m_failed)
            return;
        if (isFile()) {
            closeFile();
            m_replacement.reset();
            // Opening would empty the file at once: the logbook is never a target.
            if (IsProgramDatabase(m_outputFile)) {
                m_failed = true;
                RefuseProgramDatabaseTarget();
                return;
            }
            if (m_outputFile.isEmpty())
                throw TargetFileError(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei: \"%1\"")
                                              .arg(m_outputFile));
            openTargetFile();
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
            if (m_failed)
                return;
            if (m_outputType == OutputHtml) {
                if (m_inTable) {
                    writeFileLine(u"</TABLE>");
                    m_inTable = false;
                }
                writeFileLine(u"</BODY>");
                writeFileLine(u"</HTML>");
            }
            flushFile();
            completeTargetFile();
        } else if (m_outputType == OutputPrinter) {
            if (!m_failed && m_surface)
                m_surface->endDocument();
        } else if (m_outputType == OutputPreview) {
            if (!m_surface || !m_preview)
                return;
            m_surface->endDocument();
            PageSurface *surface = m_surface.get();
            m_preview->SetPagePictures([surface](int index) { return surface->picture(index); });
            ShowModalDialog(*m_preview);
            delete m_preview.data();
        }
    });
}

template <class View>
std::optional<View> clsOutput::fittedCell(View text, std::optional<int> length)
{
    if (!length)
        return std::nullopt;
    if (*length < 0)
        throw MurvexError(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
    if (*length > 32767)
        throw MurvexError(6, QStringLiteral("Überlauf"));
    return text.first(qMin(text.size(), qsizetype(*length)));
}

namespace {
void putUnits(QChar *out, QStringView text) { std::copy_n(text.constData(), text.size(), out); }
void putUnits(QChar *out, QLatin1StringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QLatin1Char(text[i]);
}
}

QByteArrayView clsOutput::utf8(QStringView text)
{
    m_cellBytes.resize(0);
    AppendUtf8(m_cellBytes, text);
    // Any character past ASCII takes more bytes than it has units.
    m_lineAscii = m_lineAscii && m_cellBytes.size() == text.size();
    return m_cellBytes;
}

template <class View>
void clsOutput::appendCell(View text, std::optional<int> length, std::optional<int> alignment)
{
    const std::optional<View> fitted = fittedCell(text, length);
    if (!fitted) {
        m_lineBuffer += text;
        return;
    }
    // The text cut to the length and filled up with blanks on the side away from the
    // alignment; an empty text fills the whole cell.
    const qsizetype width = *length;
    const qsizetype taken = fitted->size();
    const bool left = !alignment || *alignment == AlignLeft;
    const qsizetype start = m_lineBuffer.size();
    m_lineBuffer.resize(start + width, u' ');
    if (taken > 0)
        putUnits(m_lineBuffer.data() + start + (left ? 0 : width - taken), *fitted);
}

template <class View>
void clsOutput::appendFileCell(View text, std::optional<int> length, std::optional<int> alignment)
{
    // Cut and filled up in characters (UTF-16 units) as on a page, then kept as UTF-8.
    const std::optional<View> fitted = fittedCell(text, length);
    if (!fitted) {
        m_lineBytes += utf8(text);
        return;
    }
    const qsizetype blanks = *length - fitted->size();
    const bool left = !alignment || *alignment == AlignLeft;
    const QByteArrayView cell = utf8(*fitted);
    const qsizetype start = m_lineBytes.size();
    m_lineBytes.resize(start + blanks + cell.size());
    char *out = m_lineBytes.data() + start;
    if (!left)
        out = std::fill_n(out, blanks, ' ');
    out = std::copy_n(cell.data(), cell.size(), out);
    if (left)
        std::fill_n(out, blanks, ' ');
}

template <class View>
void clsOutput::appendHtmlCell(View text, std::optional<int> length, std::optional<int> alignment)
{
    // The cell fitted to its length goes straight into its markup (an empty cell stays empty;
    // blanks need no escape).
    const std::optional<View> fitted = fittedCell(text, length);
    const QByteArrayView cell = utf8(fitted ? *fitted : text);
    const qsizetype blanks = fitted && !fitted->isEmpty() ? *length - fitted->size() : 0;
    const bool left = !alignment || *alignment == AlignLeft;
    // The opening font tag is made again only when the font changed.
    if (m_htmlFontTag.isNull() || m_htmlFontTagSize != m_fontSize || m_htmlFontTagName != m_fontName) {
        m_htmlFontTagSize = m_fontSize;
        m_htmlFontTagName = m_fontName;
        m_htmlFontTag = "<FONT Size=" + HtmlFontSize(m_fontSize).toUtf8() + " Face=\"";
        appendHtmlEscaped(m_htmlFontTag, m_fontName.toUtf8());
        m_htmlFontTag += "\"> ";
    }
    const QByteArrayView open = m_inTable ? QByteArrayView("<TD>") : QByteArrayView();
    const QByteArrayView close = m_inTable ? QByteArrayView("</FONT></TD>") : QByteArrayView("</FONT>");
    if (!needsHtmlEscape(cell)) {
        // The usual cell: its pieces copied into room made once.
        const qsizetype start = m_lineBytes.size();
        m_lineBytes.resize(start + open.size() + m_htmlFontTag.size() + blanks + cell.size()
                           + close.size());
        char *out = m_lineBytes.data() + start;
        const auto put = [&out](QByteArrayView piece) {
            out = std::copy_n(piece.data(), piece.size(), out);
        };
        put(open);
        put(m_htmlFontTag);
        if (!left)
            out = std::fill_n(out, blanks, ' ');
        put(cell);
        if (left)
            out = std::fill_n(out, blanks, ' ');
        put(close);
        return;
    }
    m_lineBytes += open;
    m_lineBytes += m_htmlFontTag;
    if (!left)
        m_lineBytes.append(blanks, ' ');
    appendHtmlEscaped(m_lineBytes, cell);
    if (left)
        m_lineBytes.append(blanks, ' ');
    m_lineBytes += close;
}

void clsOutput::AddToLine(const QString &tmpAddString, std::optional<int> tmpAddLength,
                          std::optional<int> tmpAddAlignment)
{
    AddToLine(QStringView(tmpAddString), tmpAddLength, tmpAddAlignment);
}

void clsOutput::AddToLine(QStringView tmpAddString, std::optional<int> tmpAddLength,
                          std::optional<int> tmpAddAlignment)
{
    addCell(tmpAddString, tmpAddLength, tmpAddAlignment);
}

void clsOutput::AddUtf8ToLine(QUtf8StringView tmpAddString, std::optional<int> tmpAddLength,
                              std::optional<int> tmpAddAlignment)
{
    // ASCII (nearly every cell) goes in from its bytes; any other text as Qt decodes it.
    if (IsAscii(tmpAddString))
        addCell(QLatin1StringView(tmpAddString.data(), tmpAddString.size()), tmpAddLength,
                tmpAddAlignment);
    else
        AddToLine(tmpAddString.toString(), tmpAddLength, tmpAddAlignment);
}

template <class View>
void clsOutput::addCell(View text, std::optional<int> length, std::optional<int> alignment)
{
    guarded("AddToLine", [&] {
        switch (m_outputType) {
        case OutputCsv:
            appendCsvCell(m_lineBytes, utf8(text));
            m_lineBytes += ';';
            break;
        case OutputText:
            appendFileCell(text, length, alignment);
            break;
        case OutputPrinter:
        case OutputPreview:
            if (!m_cellWindow.isEmpty()) {
                const int cell = m_cellIndex++;
                if (cell >= m_cellWindow.size() || !m_cellWindow[cell])
                    break;
            }
            appendCell(text, length, alignment);
            break;
        case OutputHtml:
            appendHtmlCell(text, length, alignment);
            break;
        default:
            break;
        }
    });
}

void clsOutput::ClearLine()
{
    m_cellIndex = 0;
    // The buffer keeps its room from line to line.
    m_lineBuffer.resize(0);
    m_lineBytes.resize(0);
    m_lineAscii = true;
    if (m_outputType == OutputHtml && m_inTable)
        m_lineBytes += "<TR>";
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
            m_lineBytes.prepend("<TR>");
        } else if (tmpTable == QLatin1String("Stop")) {
            m_table.clear();
            if (!m_inTable)
                return;
            writeFileLine(QStringLiteral("</TABLE>"));
            m_inTable = false;
            if (m_lineBytes.startsWith("<TR>"))
                m_lineBytes.remove(0, 4);
        }
    });
}

double clsOutput::LineRoom() const
{
    if (!isPage() || !m_surface)
        return 0;
    const double width = m_outputType == OutputPreview ? double(m_pageWidth) : m_surface->scaleWidth();
    return width - m_marginLeft - m_marginRight;
}

double clsOutput::TextWidth(const QString &text, int fontSize) const
{
    if (!isPage() || !m_surface)
        return 0;
    m_surface->setFontName(m_fontName);
    m_surface->setFontSize(fontSize);
    return m_surface->textWidth(text);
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
            const qsizetype units = m_lineAscii ? m_lineBytes.size() : utf16Length(m_lineBytes);
            m_longestLine = qMax(m_longestLine, int(units));
            m_pending += trimBlanks(m_lineBytes);
            writeFileBytes("\r\n");
        } else if (m_outputType == OutputHtml) {
            m_pending += m_lineBytes;
            writeFileBytes(m_inTable ? "</TR>\r\n" : "<BR>\r\n");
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
