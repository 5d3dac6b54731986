#include "ui/EditorRow.h"

#include "platform/forms/FlexGrid.h"

#include <QTimer>

#include <memory>

namespace ui {

void CloseEditorWhenRowLeft(forms::FlexGrid *grid, std::function<int()> openRow, std::function<void()> close)
{
    struct Watch {
        std::function<int()> openRow;
        std::function<void()> close;
    };
    const auto watch = std::make_shared<Watch>(Watch{std::move(openRow), std::move(close)});
    // The grid moves its current row after it has told of the key or the press: the check waits
    // for the event to be handled whole.
    const auto later = [grid, watch] {
        QTimer::singleShot(0, grid, [grid, watch] {
            const int open = watch->openRow();
            if (open >= 0 && grid->Row() != open)
                watch->close();
        });
    };
    QObject::connect(grid, &forms::FlexGrid::KeyDown, grid, later);
    QObject::connect(grid, &forms::FlexGrid::MouseUp, grid, later);
}

} // namespace ui
