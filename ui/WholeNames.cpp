#include "ui/WholeNames.h"

#include "platform/forms/Label.h"
#include "platform/forms/TreeView.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>

namespace ui {

void ShowWholeName(forms::Label *label, const QString &name)
{
    label->SetCaption(name);
    const bool tooLong = QFontMetrics(label->font()).horizontalAdvance(name) > label->contentsRect().width();
    label->setToolTip(tooLong ? forms::PlainTip(name) : QString());
}

void TipLongNodes(forms::TreeView *tree)
{
    // The area the names are read in: the tree less its frame and a vertical scroll bar, which
    // a dropped-down tree of many nodes shows.
    const int room = tree->width() - 2 * tree->frameWidth()
                     - tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
    // Around the text of an item: its margins and the gap after its picture.
    const int padding = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4;
    for (int i = 1; i <= tree->Count(); ++i) {
        forms::Node *node = tree->Nodes(i);
        int depth = 0;
        for (const forms::Node *p = node->Parent(); p; p = p->Parent())
            ++depth;
        const int indent = (depth + (tree->rootIsDecorated() ? 1 : 0)) * tree->indentation();
        const int picture = node->icon(0).isNull() ? 0 : tree->iconSize().width();
        const int needed = indent + picture + padding + QFontMetrics(node->font(0)).horizontalAdvance(node->Text());
        node->setToolTip(0, needed > room ? forms::PlainTip(node->Text()) : QString());
    }
}

} // namespace ui
