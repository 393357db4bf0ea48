#pragma once
#include <QFile>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class PageSurface;
class frmPreview;
namespace FileOps { class Replacement; }

// Output types of clsOutput.
enum OutputTypes : int {
    OutputText = 1,    // plain text file named by OutputFile
    OutputHtml = 2,    // HTML file named by OutputFile
    OutputPrinter = 3, // the system's default printer
    OutputPreview = 4, // the page preview window
    OutputCsv = 5,     // semicolon-separated file named by OutputFile
};

// Alignment codes of AddToLine.
constexpr int AlignLeft = 17;
constexpr int AlignRight = 19;

// Writes a report line by line to a text, semicolon-separated or HTML file, to the printer or to
// the page preview. A report creates one object per run, sets the target and layout through the
// properties, calls BeginOutput, builds each line from cells (AddToLine) and writes it
// (OutputLine), and ends with EndOutput. Every member reports its own failure in an error box
// titled "clsOutput - " and the member, and returns normally.
class clsOutput {
public:
    clsOutput();
    ~clsOutput();
    clsOutput(const clsOutput &) = delete;
    clsOutput &operator=(const clsOutput &) = delete;

    void BeginOutput();
    void EndOutput();
    void OutputLine();
    void NewPage();
    void ClearLine();
    void PrintLine();
    void PageFoot();
    void ListTrailer();
    void AddToLine(const QString &tmpAddString, std::optional<int> tmpAddLength = std::nullopt,
                   std::optional<int> tmpAddAlignment = std::nullopt);
    // The same for a text that is not kept (a cell read in place).
    void AddToLine(QStringView tmpAddString, std::optional<int> tmpAddLength = std::nullopt,
                   std::optional<int> tmpAddAlignment = std::nullopt);
    // The same for a text given in UTF-8 (a cell kept as the engine handed it over), as
    // QString::fromUtf8 decodes it.
    void AddUtf8ToLine(QUtf8StringView tmpAddString,
                       std::optional<int> tmpAddLength = std::nullopt,
                       std::optional<int> tmpAddAlignment = std::nullopt);

    // Printer and preview: only the cells of a line whose position (0 for the first cell added
    // to the line) is marked in `keep` are drawn; an empty list draws every cell. A table wider
    // than the page is laid out this way in blocks of its columns. Files always get every cell.
    void setCellWindow(const QList<bool> &keep) { m_cellWindow = keep; }
    // Printer and preview, after BeginOutput: the width a line may take between the margins,
    // and the width of a text in the report's font at the given size (twips); 0 for files.
    double LineRoom() const;
    double TextWidth(const QString &text, int fontSize) const;

    // True once the target file or printer could not be opened or written: the run has failed,
    // the error was shown once, and the later calls of the run did nothing.
    bool Failed() const { return m_failed; }

    void setOutputType(int tmpOutputType) { m_outputType = tmpOutputType; }
    void setFootNote(const QString &tmpFootNote) { m_footNote = tmpFootNote; }
    void setFootAuthor(const QString &tmpFootAuthor) { m_footAuthor = tmpFootAuthor; }
    void setFootCity(const QString &tmpFootCity) { m_footCity = tmpFootCity; }
    void setFontSize(int tmpFontsize) { m_fontSize = tmpFontsize; }
    void setMarginBottom(int tmpMarginBottom) { m_marginBottom = tmpMarginBottom; }
    void setMarginTop(int tmpMarginTop) { m_marginTop = tmpMarginTop; }
    void setMarginLeft(int tmpMarginLeft) { m_marginLeft = tmpMarginLeft; }
    void setMarginRight(int tmpMarginRight) { m_marginRight = tmpMarginRight; }
    void setPaperOrientation(int tmpPaperOrientation) { m_paperOrientation = tmpPaperOrientation; }
    void setPaperSize(int tmpPaperSize) { m_paperSize = tmpPaperSize; }
    void setOutputFile(const QString &tmpOutputFile) { m_outputFile = tmpOutputFile; }
    void setFontName(const QString &tmpFontName) { m_fontName = tmpFontName; }
    void setFontBold(bool tmpFontBold) { m_fontBold = tmpFontBold; }
    void setBackground(bool tmpBackground) { m_background = tmpBackground; }
    void setCenterLine(bool tmpCenterLine) { m_centerLine = tmpCenterLine; }
    // "Start" opens an HTML table at once, "Stop" closes an open one at once; any other text is
    // kept and has no effect. Other targets only keep the text.
    void setTable(const QString &tmpTable);
    void setClearLineAfterOutput(bool tmpClearLineAfterOutput)
    {
        m_clearLineAfterOutput = tmpClearLineAfterOutput;
    }
    void setPageFull(bool tmpPageFull) { m_pageFull = tmpPageFull; }

    int OutputType() const { return m_outputType; }
    int FontSize() const { return m_fontSize; }
    int MarginTop() const { return m_marginTop; }
    int MarginLeft() const { return m_marginLeft; }
    int MarginRight() const { return m_marginRight; }
    int MarginBottom() const { return m_marginBottom; }
    int PaperOrientation() const { return m_paperOrientation; }
    int PaperSize() const { return m_paperSize; }
    QString OutputFile() const { return m_outputFile; }
    QString FontName() const { return m_fontName; }
    QString FootNote() const { return m_footNote; }
    QString FootCity() const { return m_footCity; }
    QString FootAuthor() const { return m_footAuthor; }
    bool FontBold() const { return m_fontBold; }
    bool Background() const { return m_background; }
    bool CenterLine() const { return m_centerLine; }
    QString Table() const { return m_table; }
    bool ClearLineAfterOutput() const { return m_clearLineAfterOutput; }
    bool PageFull() const { return m_pageFull; }

    static QString HtmlFontSize(int fontSize);

private:
    // Tests look at the line being assembled, the page size and the surface through it.
    friend struct clsOutputProbe;

    bool isFile() const;
    bool isPage() const;
    template <typename Body> void guarded(const char *member, Body body);
    void writeFileLine(QStringView text);
    void writeFileBytes(QByteArrayView bytes);
    void pendingWritten();
    void flushFile();
    void closeFile();
    // The part of a cell's text that fits its length (none given: the whole text, as
    // nullopt); a length out of range is thrown.
    // A cell comes as UTF-16 or, where it is ASCII, as its bytes (QLatin1StringView).
    template <class View>
    static std::optional<View> fittedCell(View text, std::optional<int> length);
    // A cell of a page's line, of a text file's line, and of an HTML file's line.
    template <class View>
    void appendCell(View text, std::optional<int> length, std::optional<int> alignment);
    template <class View>
    void appendFileCell(View text, std::optional<int> length, std::optional<int> alignment);
    template <class View>
    void appendHtmlCell(View text, std::optional<int> length, std::optional<int> alignment);
    template <class View>
    void addCell(View text, std::optional<int> length, std::optional<int> alignment);
    // The cell as UTF-8: an ASCII cell as its bytes, any other encoded into m_cellBytes.
    static QByteArrayView utf8(QLatin1StringView text)
    {
        return QByteArrayView(text.data(), text.size());
    }
    QByteArrayView utf8(QStringView text);
    // Writes to a new file beside the target (a link followed) that replaces it only once the
    // run completes; a target that is no regular file (a device, a pipe) is refused at once.
    void openTargetFile();
    void completeTargetFile();
    // Closes and removes the new file that a failure cut off, and tells so in a sentence for
    // the error box (empty when there is none); the target stays as it was.
    QString discardPartialFile();
    double pageLayoutHeight() const;
    void applyFont();

    int m_outputType = 0;
    QString m_outputFile;
    QString m_lineBuffer;     // the line of a page
    QByteArray m_lineBytes;   // the line of a file, in UTF-8 as it is written
    bool m_lineAscii = true;  // m_lineBytes holds ASCII alone (a byte is a character)
    QByteArray m_cellBytes;   // a cell encoded; its room serves the next cell
    bool m_clearLineAfterOutput = false;
    int m_pageIndex = 0;
    int m_paperOrientation = 0;
    int m_paperSize = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    bool m_pageFull = false;
    int m_longestLine = 0;
    bool m_centerLine = false;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    bool m_background = false;
    bool m_fontBold = false;
    QString m_fontName;
    int m_fontSize = 0;
    QString m_footNote;
    QString m_footCity;
    QString m_footAuthor;
    QString m_table;
    bool m_inTable = false;
    QList<bool> m_cellWindow;
    int m_cellIndex = 0;
    QByteArray m_htmlFontTag;    // the opening font tag of m_htmlFontTagSize and -Name
    int m_htmlFontTagSize = 0;
    QString m_htmlFontTagName;

    QFile m_file;
    QByteArray m_pending;        // written lines not yet on the disk
    bool m_fileWritten = false;  // the run's first bytes went to the disk
    // The new file of this run, not yet complete.
    std::unique_ptr<FileOps::Replacement> m_replacement;
    bool m_failed = false;
    std::unique_ptr<PageSurface> m_surface;
    QPointer<frmPreview> m_preview;
};
