#include "logbook/WindowLists.h"

#include "logbook/clsBackupCopy.h"
#include "platform/db/DbEngine.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/FilterBox.h"
#include "startup/clsOptionen.h"
#include "startup/modGlobals.h"

#include <QComboBox>

#include <utility>

WindowLists::WindowLists(std::function<void()> read, QString heldText)
    : m_readLists(std::move(read)),
      m_heldText(std::move(heldText))
{
}

bool WindowLists::Read()
{
    // A command that the reading runs finds the lists being read.
    if (m_state == State::Reading)
        return true;
    // Each list would wait the whole busy timeout for the hold on its own and tell it in a
    // box of its own: one look at the logbook first, one wait and one box.
    if (DBEngine::InUseByAnotherProgram(Settings().RunPathDB())) {
        clsBackupCopy::TellListsNotLoaded(Settings().RunPathDB(), m_heldText);
        return false;
    }
    // The look is no promise: a hold that begins after it, a full disk or a size limit stops
    // the reading, and the loaders tell it. Only a reading that met none of them counts.
    m_state = State::Reading;
    const OutsideCauseWatch watch;
    try {
        m_readLists();
    } catch (...) {
        m_state = State::Unread;
        throw;
    }
    m_state = watch.met() ? State::Unread : State::Read;
    return m_state == State::Read;
}

KeepTypedFilters::KeepTypedFilters(const QList<QComboBox *> &boxes)
{
    for (QComboBox *box : boxes)
        m_typed.append({box, box->currentText()});
}

KeepTypedFilters::~KeepTypedFilters()
{
    for (const auto &[box, text] : m_typed) {
        EmptyFilterBox(box);
        box->setEditText(text);
    }
}
