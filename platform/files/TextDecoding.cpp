#include "platform/files/TextDecoding.h"

#include "platform/files/OsError.h"

#include <QBuffer>
#include <cstring>
#include <QFileDevice>
#include <QLocale>

#include <algorithm>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80-0x9F; the five unassigned bytes keep their
// Latin-1 control meaning so no byte is lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString FromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Where the bytes may be cut without splitting a UTF-8 sequence: before a lead byte that
// ends the bytes with its continuation bytes (the sequence may still go on).
qsizetype Utf8CutPoint(QByteArrayView bytes)
{
    qsizetype cut = bytes.size();
    for (int back = 0; back < 4 && cut > 0; ++back) {
        const auto b = static_cast<unsigned char>(bytes[cut - 1]);
        if ((b & 0xC0) == 0x80) {
            --cut;
            continue;
        }
        if ((b & 0xC0) == 0xC0)
            return cut - 1;
        break;
    }
    return bytes.size();
}

// The same for UTF-16: whole code units, and a high surrogate waits for its low one.
qsizetype Utf16CutPoint(QByteArrayView bytes, bool littleEndian)
{
    qsizetype cut = bytes.size() & ~qsizetype(1);
    if (cut >= 2) {
        const auto high = static_cast<unsigned char>(bytes[littleEndian ? cut - 1 : cut - 2]);
        if ((high & 0xFC) == 0xD8)
            cut -= 2;
    }
    return cut;
}

QString NameOf(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? file->fileName() : QString();
}
}

TextLineReader::TextLineReader(QIODevice &device, qsizetype maxLineLength, qint64 chunkSize)
    : m_device(device), m_maxLineLength(maxLineLength), m_chunkSize(qMax<qint64>(1, chunkSize)),
      m_name(NameOf(device))
{
}

QByteArray TextLineReader::readChunk()
{
    QByteArray chunk(m_chunkSize, Qt::Uninitialized);
    const qint64 n = m_device.read(chunk.data(), m_chunkSize);
    if (n < 0) {
        const auto *file = qobject_cast<const QFileDevice *>(&m_device);
        throw MurvexError(57, QStringLiteral("Fehler beim Lesen der Datei \"%1\" (%2)")
                                  .arg(NameOf(m_device),
                                       file ? OsError::TextOf(*file) : OsError::Text(0)));
    }
    chunk.truncate(n);
    return chunk;
}

void TextLineReader::chooseEncoding()
{
    m_encodingKnown = true;
    const QByteArray head = m_device.peek(3);
    const auto startsWith = [&](const char *mark, int size) {
        if (!head.startsWith(QByteArray(mark, size)))
            return false;
        m_device.skip(size);
        return true;
    };
    if (startsWith("\xEF\xBB\xBF", 3)) {
        useDecoder(QStringDecoder::Utf8);
        return;
    }
    if (startsWith("\xFF\xFE", 2)) {
        useDecoder(QStringDecoder::Utf16LE);
        return;
    }
    if (startsWith("\xFE\xFF", 2)) {
        useDecoder(QStringDecoder::Utf16BE);
        return;
    }
    // No mark: UTF-8 only when every byte of the text is valid UTF-8.
    const qint64 start = m_device.pos();
    QStringDecoder check(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray carry;
    bool valid = true;
    for (QByteArray chunk = readChunk(); valid && !chunk.isEmpty(); chunk = readChunk()) {
        carry += chunk;
        const qsizetype cut = Utf8CutPoint(carry);
        const QString decoded = check.decode(QByteArrayView(carry).first(cut));
        valid = !check.hasError();
        carry.remove(0, cut);
    }
    if (valid && !carry.isEmpty()) {
        const QString decoded = check.decode(carry);
        valid = !check.hasError();
    }
    m_device.seek(start);
    if (valid)
        useDecoder(QStringDecoder::Utf8);
}

void TextLineReader::useDecoder(QStringDecoder::Encoding encoding)
{
    // No state between calls, and a mark inside the text stays a character: a text decodes
    // alike in one piece or in many.
    m_encoding = encoding;
    m_decoder.emplace(encoding,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

qsizetype TextLineReader::decodableBytes() const
{
    if (m_encoding == QStringDecoder::Utf8)
        return Utf8CutPoint(m_undecoded);
    return Utf16CutPoint(m_undecoded, m_encoding == QStringDecoder::Utf16LE);
}

bool TextLineReader::fill()
{
    if (!m_encodingKnown)
        chooseEncoding();
    const QByteArray chunk = readChunk();
    const bool atEnd = chunk.isEmpty();
    if (atEnd && m_undecoded.isEmpty())
        return false;
    if (!m_decoder) {
        m_text += FromCp1252(chunk);
        return true;
    }
    // The bytes of a character cut by the chunk's end wait for the rest of it; at the end of
    // the device what is left is decoded as it is.
    m_undecoded += chunk;
    const qsizetype cut = atEnd ? m_undecoded.size() : decodableBytes();
    m_text += m_decoder->decode(QByteArrayView(m_undecoded).first(cut));
    m_undecoded.remove(0, cut);
    return true;
}

bool TextLineReader::readLine(QString &line)
{
    for (;;) {
        // The look for the line end goes on where it stopped before the last chunk came.
        const qsizetype size = m_text.size();
        const QChar *text = m_text.constData();
        qsizetype end = m_scanned;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        m_scanned = end;
        if (m_dropped + (end - m_pos) > m_lineLimit) {
            const QLocale german(QLocale::German, QLocale::Germany);
            const QString where = m_name.isEmpty()
                                      ? QStringLiteral("Zeile %1").arg(m_lineNumber + 1)
                                      : QStringLiteral("Zeile %1 der Datei \"%2\"")
                                            .arg(m_lineNumber + 1)
                                            .arg(m_name);
            throw MurvexError(59, QStringLiteral("%1 ist länger als %2 Zeichen. So lange "
                                                 "Zeilen hat eine solche Datei nicht; sie wird "
                                                 "nicht weiter gelesen.")
                                      .arg(where, german.toString(qint64(m_lineLimit))));
        }
        const bool found = end < size;
        // A CR at the end of the buffer may be the first half of CR LF.
        const bool complete = found && (text[end] == u'\n' || end + 1 < size || m_atEnd);
        if (complete || (m_atEnd && m_pos < size)) {
            line = m_text.mid(m_pos, qMin(end - m_pos, m_maxLineLength));
            if (found) {
                const bool crLf = text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n';
                m_pos = end + (crLf ? 2 : 1);
            } else {
                m_pos = end;
            }
            m_scanned = m_pos;
            m_dropped = 0;
            ++m_lineNumber;
            return true;
        }
        if (m_atEnd)
            return false;
        // A line longer than what is kept of it: its rest is dropped as it is read.
        if (!found && end - m_pos > m_maxLineLength) {
            m_dropped += end - m_pos - m_maxLineLength;
            m_text.truncate(m_pos + m_maxLineLength);
            m_scanned = m_text.size();
        }
        // Text already handed out goes first, so the buffer holds only what is still to come.
        if (m_pos > 0) {
            m_text.remove(0, m_pos);
            m_scanned -= m_pos;
            m_pos = 0;
        }
        m_atEnd = !fill();
    }
}

QStringList DecodeLines(const QByteArray &bytes, const QString &name)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TextLineReader reader(buffer);
    reader.setName(name);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

bool NarrowAscii(QStringView text, char *out)
{
    const char16_t *in = text.utf16();
    char16_t all = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = char(in[i]);
        all |= in[i];
    }
    return all < 0x80;
}

bool IsAscii(QUtf8StringView text)
{
    const char *bytes = text.data();
    const size_t size = size_t(text.size());
    quint64 high = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 word;
        std::memcpy(&word, bytes + i, 8);
        high |= word;
    }
    for (; i < size; ++i)
        high |= quint8(bytes[i]);
    return (high & 0x8080808080808080ull) == 0;
}

bool IsUtf16Text(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    qsizetype nul[2] = {0, 0};
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0')
            ++nul[i % 2];
    const qsizetype units = bytes.size() / 2;
    const qsizetype most = std::max(nul[0], nul[1]);
    const qsizetype fewest = std::min(nul[0], nul[1]);
    return units > 0 && most * 2 >= units && fewest * 10 <= most;
}
