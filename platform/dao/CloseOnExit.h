#pragma once
// Closing a record set on every way out of a procedure: a read that fails half way still lets
// its record set go, and a failure while closing is of no interest then.
#include "platform/dao/dao.h"

#include <memory>

namespace dao {

// Closes a record set, ignoring its errors.
inline void CloseQuietly(std::unique_ptr<Recordset> &rs)
{
    if (!rs)
        return;
    try {
        rs->Close();
    } catch (const DaoError &) {
        // A record set's close fails only when it was closed already: there is nothing left to
        // let go, and nothing to tell.
    }
    rs.reset();
}

// Closes the record set when the procedure leaves, whatever way it leaves.
struct CloseOnExit {
    std::unique_ptr<Recordset> &rs;
    ~CloseOnExit() { CloseQuietly(rs); }
};

} // namespace dao
