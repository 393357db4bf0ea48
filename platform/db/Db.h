#pragma once
// The database engine layer in one include: OpenDatabase, Database, Recordset, Field, DbValue,
// Transaction and the engine errors.
//
//   Database db = OpenDatabase(path, false, true);                 // read-only
//   Recordset rs = db.OpenRecordset("tblLogbuch", dbOpenTable);
//   rs.SetIndex("PrimaryKey");
//   rs.Seek("=", qsoNr);
//   if (rs.NoMatch()) ...;
//   QString call = rs.Fields("CallRuft").toString();             // Null fails (error 94)
//   QString via = rs.Fields("QslVia").toStringOrEmpty();          // Null reads as ""
//
//   rs.AddNew();                                                   // or rs.Edit();
//   qint64 id = rs.Fields("IndexLogbuch").toLongLong();           // known before Update
//   rs.Fields("Datum") = QString("29.02.2000");                   // dates as "dd.mm.yyyy"
//   rs.Fields("DatumQslAb") = DbValue::Null();
//   rs.Update();
//
//   Recordset q = db.OpenRecordset("SELECT * FROM tblLogbuch WHERE CallRuft Like 'DL*'");
//   if (q.RecordCount() > 0) q.MoveFirst();
//   while (!q.Eof()) { ...; q.MoveNext(); }
#include "platform/db/Database.h"
#include "platform/db/DbEngine.h"
#include "platform/db/DbErrors.h"
#include "platform/db/DbValue.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/StoredDateTime.h"
#include "platform/db/TableDef.h"
#include "platform/db/Transaction.h"
