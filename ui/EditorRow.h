#pragma once
// The day windows edit one row of their grid at a time in the editor strip below it; what the
// person types must reach that row and no other. The grid's current row can move without the
// editor following it: a key on the grid (the arrows, Page Up and Down, Home, End), or a mouse
// button pressed on another row and released without a click on it (a right click, a press
// dragged off the grid). Either then leaves the editor showing one row while another is
// highlighted.
#include <functional>

namespace forms {
class FlexGrid;
} // namespace forms

namespace ui {

// Watches grid for as long as it lives: after each key on it and each mouse button released
// over it, once the grid has handled the event (and a click on a row has opened that row
// through the grid's Click), close() runs when the editor shows a row (openRow() is not -1)
// that is no longer the grid's current row.
void CloseEditorWhenRowLeft(forms::FlexGrid *grid, std::function<int()> openRow, std::function<void()> close);

} // namespace ui
