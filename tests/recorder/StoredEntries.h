#pragma once
// The tblDaily rows the timers wrote, read back with a plain statement (not through the code
// under test).
#include "base/modMain.h"
#include "platform/dao/dao.h"
#include "store/modDBchr.h"

#include <QString>
#include <vector>

namespace rectest {

// One tblDaily row as the tests read it back.
struct Entry {
    double id = 0;
    int user = 0;
    QString name;
    int started = 0;
    double start = 0;
    double secs = 0;
    double day = 0;
    double task = 0;
    double category = 0;
    int chk = 0;
    QString comment;
};

// The time-log entries (where may narrow them), in order of id; a where that names cStarted
// reads any row.
inline std::vector<Entry> ReadEntries(const QString &where = QString())
{
    std::vector<Entry> out;
    // The time-log entries, unless the test asks for the parked timers by their mark.
    QString filter = where;
    if (!filter.contains(QLatin1String("cStarted")))
        filter = (filter.isEmpty() ? QStringLiteral("WHERE ") : filter + QStringLiteral(" AND "))
            + QStringLiteral("IFNULL(cStarted, 0) NOT IN (1, 2)");
    auto rs = modMain::DB->OpenRecordset(QStringLiteral("SELECT * FROM tblDaily ") + filter
                                             + QStringLiteral(" ORDER BY cID"),
                                         dao::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        Entry e;
        e.id = rs->Value(0).toDouble();
        e.user = rs->Value(1).toInt();
        e.name = rs->Value(2).toString();
        e.started = rs->Value(3).toInt();
        e.start = rs->Value(4).toDouble();
        e.secs = rs->Value(5).toDouble();
        e.day = rs->Value(6).toDouble();
        e.task = rs->Value(7).toDouble();
        e.category = rs->Value(8).toDouble();
        e.chk = rs->Value(9).toInt();
        out.push_back(e);
    }
    rs->Close();
    for (Entry &e : out)
        e.comment = modDBchr::GetDailyComment(e.id);
    return out;
}

} // namespace rectest
