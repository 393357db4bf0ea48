#pragma once

class Database;

// One transaction of a database that ends rolled back unless it is committed: whatever leaves
// its scope early (a failure, the commit's too) leaves the file as it was. The failure that
// left is the one the caller tells; a rollback that fails as well is not told, since the
// connection rolls back as it closes (or the next one, through the journal).
//
//   Transaction sheet(db);      // begins
//   ...                         // the work; a throw rolls it back
//   sheet.Commit();
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit();
    // Ends it rolled back now, for a caller that keeps nothing without a failure; a failure
    // of the rollback is thrown.
    void Rollback();

private:
    Database &m_db;
    bool m_open = true;
};
