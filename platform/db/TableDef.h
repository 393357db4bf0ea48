#pragma once
#include <QString>
#include <QStringList>

// Field type codes as the engine's table definitions use them.
enum DataTypeEnum {
    dbBoolean = 1, dbByte = 2, dbInteger = 3, dbLong = 4, dbSingle = 6, dbDouble = 7,
    dbDate = 8, dbText = 10, dbMemo = 12,
};

// A field definition: made by Database::CreateField, appended with AppendField.
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0;                 // text size; 0 = no limit
    bool Required = false;
    bool AllowZeroLength = true;
    bool Counter = false;         // read back only: an automatic counter
};

// An index definition: made by Database::CreateIndex, appended with AppendIndex.
struct IndexDef {
    QString Name;
    QStringList Fields;
    bool Unique = false;
    bool Primary = false;
    bool IgnoreNulls = false;
};
