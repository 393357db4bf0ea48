#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

Transaction::Transaction(Database &db) : m_db(db) { m_db.BeginTrans(); }

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.Rollback();
    } catch (...) {
    }
}

void Transaction::Commit()
{
    // A failed commit leaves the transaction open, for the rollback as the scope ends.
    m_db.CommitTrans();
    m_open = false;
}

void Transaction::Rollback()
{
    // A rollback ends the transaction also where it fails: it is never tried twice.
    m_open = false;
    m_db.Rollback();
}
