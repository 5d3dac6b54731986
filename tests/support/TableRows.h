#pragma once
// The rows a SELECT gives, each as its values' texts joined by "|", in the order they come: to
// compare what a file holds before and after a step. Header only: a suite that uses it links
// the engine (platform/dao).
#include "platform/dao/dao.h"

#include <QString>
#include <QStringList>

namespace testdb {

inline QStringList RowTexts(dao::Database &db, const QString &sql)
{
    QStringList out;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    if (rs->RecordCount() == 0)
        return out;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QStringList cells;
        for (int k = 0; k < rs->FieldCount(); ++k)
            cells << rs->Value(k).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testdb
