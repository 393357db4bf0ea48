#include "logbook/LogbookFieldSizes.h"

#include "platform/db/DbEngine.h"

namespace {
// The size the engine reports for a text field that declares none.
constexpr int kUndeclaredTextSize = 255;
}

QHash<QString, int> LogbookTextSizes(const QString &pathDB)
{
    QHash<QString, int> sizes;
    try {
        Database db = OpenDatabase(pathDB, false, true);
        for (const FieldDef &field : db.Fields(QStringLiteral("tblLogbuch")))
            if (field.Type == dbText && field.Size > 0 && field.Size < kUndeclaredTextSize)
                sizes.insert(field.Name.toLower(), field.Size);
        db.Close();
    } catch (const std::exception &) {
        // Without the sizes the fields take any length; saving still refuses what is too long.
        sizes.clear();
    }
    return sizes;
}
