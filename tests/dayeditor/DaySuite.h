#pragma once
// What the suites that run over both day windows share: the projects, tasks, categories and
// expense categories both windows pick from, and how their cases are named.
#include "store/modDBchr.h"
#include "tests/support/ReferenceBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

class frmDaily;

namespace daytest {

// Project 1 "Alpha" with task 10 "Design" and its categories 100 "Drawing" and 101 "Meetings";
// expense categories 3 "Fuel" and 4 "Meals".
inline void AddReference()
{
    using namespace testdata;
    const ReceivedBatch reference = Batch(
        {Project(1, "Alpha", "TRUE", {Task(10, "Design", "TRUE", {Categ(100, "Drawing"), Categ(101, "Meetings")})})},
        {ExpCateg(3, "Fuel"), ExpCateg(4, "Meals")});
    ASSERT_EQ(modDBchr::SaveReferenceDownload(reference, false), 0);
}

// A case is named after the window of its traits (T::Window): "DailyLog" or "Expenses".
struct WindowName {
    template <class T>
    static std::string GetName(int)
    {
        return std::is_same_v<typename T::Window, frmDaily> ? "DailyLog" : "Expenses";
    }
};

} // namespace daytest
