#pragma once
// Texts that may come from the older Windows program (selection profiles, the DOK update
// file). A text that begins with a byte-order mark is read in the encoding the mark names
// (UTF-8, UTF-16 little or big endian); any other text is UTF-8 when all of its bytes are
// valid UTF-8, otherwise Windows-1252. CR LF, LF and CR each end a line; a last line end adds
// no empty line.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <limits>
#include <optional>

class QIODevice;

// Reads a text line by line from a device that can seek back to its start (a file), holding
// only a part of it in memory at a time: a file of any size costs no more than its longest
// kept line. Text without a byte-order mark is read twice, once to learn whether it is UTF-8.
// The lines are the same whatever the size of the pieces read: a character that lies across
// two pieces, valid or not, is decoded once both are there.
class TextLineReader {
public:
    static constexpr qint64 kDefaultChunkSize = 64 * 1024;

    // No line of these files comes near this many characters; a longer one means a file of
    // another kind (or a damaged one), and reading it on would cost time and memory for
    // nothing.
    static constexpr qsizetype kDefaultLineLimit = 4'000'000;

    // Of a longer line only the first maxLineLength characters are kept; the rest is read and
    // dropped. The device is read chunkSize bytes at a time.
    explicit TextLineReader(QIODevice &device,
                            qsizetype maxLineLength = std::numeric_limits<qsizetype>::max(),
                            qint64 chunkSize = kDefaultChunkSize);

    // A line longer than `characters` (its dropped rest counted) stops the read with error 59.
    void setLineLimit(qsizetype characters) { m_lineLimit = characters; }
    // How the text is called in messages; a file's name by default.
    void setName(const QString &name) { m_name = name; }

    // The next line without its line end; false at the end of the text. A device that fails
    // to read throws error 57 with the reason, a line over the limit error 59 naming the line.
    // Each character is looked at once, however long the line.
    bool readLine(QString &line);

private:
    void chooseEncoding();
    QByteArray readChunk();
    bool fill();   // decodes the next chunk; false at the end of the device
    // How many of the undecoded bytes end on a character border, so that they decode alike
    // whatever comes after them.
    qsizetype decodableBytes() const;
    void useDecoder(QStringDecoder::Encoding encoding);

    QIODevice &m_device;
    qsizetype m_maxLineLength;
    qint64 m_chunkSize;
    // Stateless: a character cut by the chunk's end waits in m_undecoded for the next chunk.
    std::optional<QStringDecoder> m_decoder;   // none: Windows-1252
    QStringDecoder::Encoding m_encoding = QStringDecoder::Utf8;
    bool m_encodingKnown = false;
    QByteArray m_undecoded;
    QString m_text;
    qsizetype m_pos = 0;       // where the line being read begins in m_text
    qsizetype m_scanned = 0;   // where the look for its end goes on
    qsizetype m_dropped = 0;   // characters of the line already dropped beyond the kept ones
    qsizetype m_lineLimit = kDefaultLineLimit;
    qint64 m_lineNumber = 0;   // lines handed out
    QString m_name;
    bool m_atEnd = false;
};

// The text split into lines (a whole text in memory, read as above). `name` calls the text in
// the message of a line over the limit.
QStringList DecodeLines(const QByteArray &bytes, const QString &name = QString());

// True when the bytes are UTF-16 text rather than UTF-8 with stray NUL bytes: they begin with
// a UTF-16 byte-order mark, or NUL bytes fill (nearly) every second byte and hardly any of
// the others, as the high bytes of Latin text in UTF-16 do. Blocks of NUL bytes, as a power
// failure can leave them in a file, fill both alike and are no UTF-16.
bool IsUtf16Text(QByteArrayView bytes);

// True when the UTF-8 text is ASCII alone, so that each byte is one character (looked at
// eight bytes at a time: stored texts are mostly short and plain).
bool IsAscii(QUtf8StringView text);

// Writes each UTF-16 unit of the text as one byte to `out` (room for text.size() bytes) and
// tells whether every unit was ASCII, so that `out` holds the text's UTF-8. One pass without
// an early exit, which the compiler can do in wide steps.
bool NarrowAscii(QStringView text, char *out);
