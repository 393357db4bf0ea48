#pragma once
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QComboBox;

// The lists (or figures) a window reads from the logbook when it opens and makes its reports,
// copies and changes from. While another program holds the logbook they cannot be read: the
// window says so in one box, rather than one for each list, and stays open with them empty.
// A reading that meets such a cause all the same (a hold that began after the look, a full
// disk, a size limit) has told it in its own box and leaves the lists unread. Nothing is made
// from lists that were never read: an action that needs them reads them first, which works
// once the cause has gone; while it lasts, the action gives the same one box and does nothing.
//
//   frmX::frmX() : m_lists([this] { LoadLists(); }) { ...; m_lists.Read(); }
//   void frmX::btnPrint_Click() { if (m_lists.Ready()) OutputX("3"); }
class WindowLists {
public:
    // `read` fills the window's lists and tells its own failures; while it runs, they count
    // as ready, so a first evaluation that it runs finds them. `heldText` is the box's text
    // while another program holds the logbook; empty: that the lookup lists could not be
    // loaded.
    explicit WindowLists(std::function<void()> read, QString heldText = QString());

    // Reads the lists, unless another program holds the logbook: then the one box tells
    // that, and nothing is read. True when they were read: the reading met no outside cause.
    bool Read();
    // For an action that makes something from the lists: true when they have been read (or
    // are being read), now if they could not be before; false after the one box.
    bool Ready() { return m_state != State::Unread || Read(); }
    // Whether they were read whole: only then does the window keep or store a choice made in
    // them.
    bool IsRead() const { return m_state == State::Read; }

private:
    enum class State { Unread, Reading, Read };
    std::function<void()> m_readLists;
    QString m_heldText;
    State m_state = State::Unread;
};

// Filter boxes whose lists are read while the object lives: when it goes, each is left with
// no entry chosen and the text the user typed into it before, so a filter typed while the
// lists were empty still counts.
class KeepTypedFilters {
public:
    explicit KeepTypedFilters(const QList<QComboBox *> &boxes);
    ~KeepTypedFilters();
    KeepTypedFilters(const KeepTypedFilters &) = delete;
    KeepTypedFilters &operator=(const KeepTypedFilters &) = delete;

private:
    QList<std::pair<QComboBox *, QString>> m_typed;
};
