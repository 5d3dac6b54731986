#pragma once
// The rows a window's grid shows, read from the window's model: the grids hold only the text of
// their shown cells, so a test that asks what a row holds (its id, send state, times, comment,
// edited mark) asks the model behind the window. Read-only: a test changes rows through the
// window's commands (or, for the timers, tests/support/TimerRows.h).

// A row of a day window (the daily log, the expenses) as its model holds it.
template <class DayWindow>
const auto &RowOf(const DayWindow *window, int row)
{
    return window->Day().At(row);
}

// A timer of the timers window as its model holds it.
template <class TimersWindow>
const auto &TimerOf(const TimersWindow *window, int row)
{
    return window->Timers().At(row);
}
