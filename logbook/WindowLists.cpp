#include "logbook/WindowLists.h"

#include "logbook/clsBackupCopy.h"
#include "platform/db/DbEngine.h"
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
    // Each list would wait the whole busy timeout for the hold on its own and tell it in a
    // box of its own: one look at the logbook first, one wait and one box.
    if (DBEngine::InUseByAnotherProgram(Settings().RunPathDB())) {
        clsBackupCopy::TellListsNotLoaded(Settings().RunPathDB(), m_heldText);
        return false;
    }
    // Set first: a command that the reading runs (a first evaluation) finds them read.
    m_read = true;
    m_readLists();
    return true;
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
