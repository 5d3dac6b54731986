#pragma once
// The timers window's grid as the tests fill and click it.
#include "platform/forms/FlexGrid.h"
#include "recorder/frmStart.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// Reaches the window's timers as they stand, for the tests that prepare a row in a state the
// commands reach only slowly (or not at all, as a row left by an older version).
struct TimerRowsAccess {
    static TimerModel::Row &Edit(TimerModel &timers, int row) { return timers.Edit(row); }
    static void Erase(TimerModel &timers, int row) { timers.m_rows.erase(timers.m_rows.begin() + row); }
    static void Clear(TimerModel &timers) { timers.m_rows.clear(); }
    static void Append(TimerModel &timers, const TimerModel::Row &row) { timers.m_rows.push_back(row); }
};

namespace testenv {

// Changes a timer of the window in place; the grid shows it again.
inline void EditTimerRow(frmStart *w, int row, const std::function<void(TimerModel::Row &)> &edit)
{
    edit(TimerRowsAccess::Edit(w->Timers(), row));
    w->ShowRows();
}

// Takes a timer out of the window whatever its state (the window's Remove refuses a running one).
inline void DropTimerRow(frmStart *w, int row)
{
    TimerRowsAccess::Erase(w->Timers(), row);
    w->lstTimers->RemoveItem(row);
    w->ShowRows();
}

// No timers in the window.
inline void ClearTimerRows(frmStart *w)
{
    TimerRowsAccess::Clear(w->Timers());
    w->ShowRows();
}

// Appends a stopped timer through the window's own procedure, as the task loader does; its row.
inline int AddTimerRow(frmStart *w, const QString &category, double catId, const QString &task, double taskId,
                       const QString &project, double projId)
{
    const int before = w->lstTimers->Rows();
    EXPECT_EQ(w->AddTimers({{category, catId, task, taskId, project, projId}}), 1);
    return before;
}

// Selects a timer row with the mouse, as the person does.
inline void ClickTimerRow(frmStart *w, int row)
{
    forms::FlexGrid *g = w->lstTimers;
    g->scrollTo(g->model()->index(row, frmStart::colName));
    const QRect rect = g->visualRect(g->model()->index(row, frmStart::colName));
    ASSERT_TRUE(rect.isValid()) << "row " << row << " is not on the screen";
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    QApplication::processEvents();
}

// Clicks an enabled button.
inline void ClickButton(QWidget *button)
{
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

}
