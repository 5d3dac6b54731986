#pragma once
// Send states in the tests' tables, which name them by their stored numbers (0 not sent,
// 1 accepted, 2 to resend, 3 rejected): a state equals the number it is stored as.
#include "base/RowTypes.h"

#include <ostream>

namespace rowtypes {

inline bool operator==(SendState state, int stored) { return Stored(state) == stored; }
inline void PrintTo(SendState state, std::ostream *os) { *os << Stored(state); }

} // namespace rowtypes
