#pragma once
#include "platform/core/LargePages.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One row of a list as its producer hands it over: its key ("IL" + QSO number and the like;
// may be empty) and its cells. Cell 0 is the row's own text, cells 1.. are its further cells.
struct ListRow {
    QString key;
    QStringList cells;
};

// The texts of a list: the characters of all texts stand one after the other in one buffer.
// A text added with Add is kept once: a small open-addressing table finds an equal text. A
// text kept with Keep is stored as it comes, without a look in the table, for texts that
// rarely repeat (a lookup there costs more than it saves); Add and Find never answer it. Text
// 0 is "".
class ListTexts {
public:
    static constexpr quint32 kNone = 0xffffffffu;

    ListTexts();
    // The index of an equal text added before, the text being added when it is new.
    quint32 Add(QStringView text);
    // The index of the text stored as a text of its own.
    quint32 Keep(QStringView text);
    // The index of an equal text added with Add, or kNone.
    quint32 Find(QStringView text) const;
    QStringView Text(quint32 index) const
    {
        return QStringView(m_chars.data() + m_starts[index],
                           qsizetype(m_starts[index + 1] - m_starts[index]));
    }
    quint32 Count() const { return quint32(m_starts.size() - 1); }
    // Room for this many more texts of this many characters in all.
    void Reserve(size_t texts, size_t chars);
    // Empties the texts and gives their memory back.
    void Clear();

private:
    // A place of the table: text index + 1 (0 = empty) and the text's hash, so a probe
    // compares texts only where the hashes agree and growing the table hashes no text again.
    struct Slot {
        quint32 text;
        quint32 hash;
    };
    // The text's hash over its characters, given as UTF-16 or as ASCII bytes: the same
    // for an ASCII text in either form.
    template <class Unit>
    static quint32 hashOf(const Unit *text, size_t size);
    template <class Unit>
    size_t slotOf(const Unit *text, size_t size, quint32 hash) const;
    template <class Unit>
    quint32 keep(const Unit *text, size_t size);
    // Adds a text whose hash is known.
    template <class Unit>
    quint32 add(const Unit *text, size_t size, quint32 hash);
    void grow();
    friend class ListRows;   // looks texts up with hashes it keeps

    LargeVector<char16_t> m_chars;
    LargeVector<quint32> m_starts{0};   // Count() + 1 entries
    std::vector<Slot> m_slots;          // a power of two, at most half full
    quint32 m_inTable = 0;              // texts added with Add
};

// The rows of a list in a compact form: per row a key and a run of cells of 32 bits each. A
// cell is a shared text or, for the values a whole logbook repeats in every row, the value
// itself (a day, a time of day, a number), made into text only when it is shown. A key of letters and a
// number ("IL4711") keeps the number as a number. So a list of a whole logbook costs some 50
// bytes a row and no allocation per row.
//
// Texts are shared per column (cell position): the first texts of a column are looked up, and
// a column where most of them were new (calls, names, remarks of a logbook) keeps its further
// texts each as its own, which spares the lookups. Either way a cell shows the text it was
// given; only equal texts may stand under different codes.
//
// Rows are built one at a time: BeginRow, the cells, EndRow. A row begun but not ended (its
// producer failed half-way) is not part of the list and is dropped by the next BeginRow.
class ListRows {
public:
    enum class DayForm {
        Digits,   // "yyyymmdd", which sorts in date order
        Dotted,   // "dd.mm.yyyy"
    };

    // Building.
    void BeginRow(QStringView key);
    // A key of a prefix and a number, as "IL" and 4711 for "IL4711".
    void BeginRow(QStringView keyPrefix, qint64 number);
    void AddText(QStringView text);
    // A text given as UTF-8 bytes (a stored text as the engine hands it over); shows as
    // AddText(QString::fromUtf8(text)) does, without making that string first.
    void AddUtf8(QUtf8StringView text);
    // A day given by its digits (year 0..9999, month and day 0..99); shown in the form given.
    void AddDay(int year, int month, int day, DayForm form);
    // A time of day given by its digits (0..99 each), shown as "hh:nn".
    void AddTime(int hour, int minute);
    // A whole number, shown in digits.
    void AddNumber(qint64 number);
    // The cell added last, and that cell again in a later row: a text a producer makes from a
    // few values and gives again and again is looked up once. Valid until the list is cleared
    // or reordered.
    quint32 LastCellCode() const { return m_cells.back(); }
    void AddCellCode(quint32 code) { m_cells.push_back(code); }
    // The texts a day and a time cell show, also for digits out of their range.
    static QString DayText(int year, int month, int day, DayForm form);
    static QString TimeText(int hour, int minute);
    // Ends the row; a row without cells gets an empty cell 0.
    void EndRow();
    // Room for this many more rows of about this many cells.
    void Reserve(int rows, int cellsPerRow);
    // The texts of the cell position are shared however new they are (the column a list is
    // sorted by: a sort ranks each different text once).
    void ShareColumn(int position);
    // A whole row in one step.
    void Append(const ListRow &row);
    // The rows of another list after these (its texts are taken over as needed).
    void Append(ListRows &&other);
    // Rows that come in another order than the list's (a list read in the order of its
    // table): places for `count` rows after the rows held. PlaceNextRow names the place (0,
    // 1, ...) of the row begun next; a place past count - 1 makes the list longer, a place
    // given twice keeps the row ended last, a row begun without a place goes after all
    // places. Until EndPlacing only rows are added, and they are read only after it.
    // EndPlacing puts each row at its place in one pass and drops the places no row came to;
    // the others keep the order of their places. Until then Size() counts the places. The
    // rows' cells stay in the order they came.
    void BeginPlacing(int count);
    void PlaceNextRow(int place) { m_nextPlace = place; }
    void EndPlacing();
    // Moves the last row to position at (0..Size()-1).
    void MoveLastTo(int at);
    // Puts the rows in a new order: row i becomes the row that stood at order[i].
    void Reorder(std::span<const int> order);
    void Clear();

    // Reading (positions must exist).
    int Size() const { return int(m_rows.size()); }
    QString Key(int row) const;
    // The position of the first row with this key, or -1.
    int FindKey(QStringView key) const;
    int CellCount(int row) const { return int(m_rows[size_t(row)].cellCount); }
    // The text of a cell; "" for a position past the row's cells.
    QString Cell(int row, int position) const { return CodeText(CellCode(row, position)); }
    // The same text without a copy: a stored text where it lies, a day, time or number made
    // in `scratch`. Valid until the rows change or `scratch` is used again.
    QStringView CellView(int row, int position, QString &scratch) const;
    ListRow Row(int row) const;
    // Sets a cell; a position past the row's cells adds empty cells up to it.
    void SetCell(int row, int position, QStringView text);

    // Cells as stored, for sorting: equal codes are equal texts (equal texts may differ in code).
    quint32 CellCode(int row, int position) const;
    QString CodeText(quint32 code) const;
    // The codes of a column, row by row, where texts kept each as their own come under one
    // code per text, so a sort ranks each different text about once.
    std::vector<quint32> SortCodes(int position) const;

private:
    struct Stored {
        quint32 key;       // text index; kKeyNumber set: the prefix of keyNumber
        quint32 keyNumber;
        quint32 cellsAt;
        quint32 cellCount;
    };
    static constexpr quint32 kKeyNumber = 0x80000000u;

    // How the texts of one cell position are kept: looked up while the first kSampleTexts are
    // counted, then as the count decided.
    struct ColumnTexts {
        quint32 sampled = 0;
        quint32 fresh = 0;   // of the sampled, the texts new to the list
        quint64 chars = 0;   // of the sampled
        bool own = false;    // texts kept each as its own
        // The cell given last at the position (0: none): a text repeated from the row before
        // is taken from there after a comparison, without a hash and a lookup.
        quint32 lastCell = 0;
        // The shared texts met last at the position by their hashes, one per slot: a column
        // of few different texts (bands, modes) finds them here, in a table small enough to
        // stay in the processor's caches, where the table of all texts does not.
        struct Recent {
            quint32 hash = 0;
            quint32 cell = 0;   // 0: none
        };
        static constexpr size_t kRecent = 64;
        std::array<Recent, kRecent> recent{};
    };
    static constexpr quint32 kSampleTexts = 4096;

    void beginRow(quint32 key, quint32 keyNumber);
    // Puts the row just ended at its place.
    void placeRow();
    // The rows ended so far (while placing, Size() counts the places).
    size_t rowsEnded() const;
    // The code of a shared text.
    quint32 textCode(QStringView text);
    // The code for a text of a row's cell at the position (kNoPosition: none).
    static constexpr size_t kNoPosition = size_t(-1);
    template <class Unit>
    quint32 textCell(const Unit *text, size_t size, size_t position);
    // The position of the next cell of the open row (kNoPosition: no row open).
    size_t nextPosition() const;
    // The stored text of a text cell.
    QStringView storedText(quint32 cell) const;

    // Writes the text of a day, time or number cell into `out`.
    static void formatValue(QString &out, quint32 cell);

    ListTexts m_texts;
    ListTexts m_ownTexts;   // kept with Keep only
    std::vector<ColumnTexts> m_columnTexts;
    size_t m_expectedRows = 0;   // rows reserved for
    quint32 m_keyPrefix = ListTexts::kNone;   // the text of the last key prefix
    LargeVector<Stored> m_rows;
    LargeVector<quint32> m_cells;
    bool m_open = false;
    Stored m_openRow{};

    // Placing rows: the first place's row, the rows placed (a place given twice counts
    // twice); the place of the row begun next and of the open row (-1: none).
    bool m_placing = false;
    size_t m_placeBase = 0;
    size_t m_placed = 0;
    LargeVector<Stored> m_placedRows;   // the rows ended, in the order read
    LargeVector<int> m_placedAt;        // their places
    int m_nextPlace = -1;
    int m_openPlace = -1;
};
