/*
 * Implements ComboBox on top of QComboBox. Item changes and choices made by code run under a
 * QSignalBlocker, so Qt's own index-change signals stay quiet. Click is emitted only from
 * activated, which is a pick by the person, or from SetListIndex with an item.
 */
#include "platform/forms/ComboBox.h"

namespace forms {

namespace {
// ItemData lives under this role; AddItem stores 0 there, so an item never set reads 0.
constexpr int kItemDataRole = Qt::UserRole;
}

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    // activated fires on a pick by the person, even of the item already chosen; the index it
    // passes is dropped.
    connect(this, &QComboBox::activated, this, [this](int) { emit Click(); });
}

void ComboBox::AddItem(const QString &text, int index)
{
    const int before = currentIndex();
    // An out-of-range index, such as the default -1, appends: with 3 items, -1 or 7 becomes 3.
    if (index < 0 || index > count())
        index = count();
    {
        // Qt chooses the first item added to an empty list; the windows expect no choice.
        QSignalBlocker block(this);
        insertItem(index, text, QVariant(0));
        if (before < 0 && currentIndex() >= 0)
            setCurrentIndex(-1);
    }
    m_newIndex = index;
}

void ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return;
    const bool wasChosen = index == currentIndex();
    QSignalBlocker block(this);
    removeItem(index);
    // Removing the chosen item leaves no choice (Qt would choose a neighbour).
    if (wasChosen)
        setCurrentIndex(-1);
}

void ComboBox::Clear()
{
    QSignalBlocker block(this);
    clear();
    m_newIndex = -1;
}

QString ComboBox::List(int index) const
{
    return (index < 0 || index >= count()) ? QString() : itemText(index);
}

int ComboBox::ItemData(int index) const
{
    return (index < 0 || index >= count()) ? 0 : itemData(index, kItemDataRole).toInt();
}

void ComboBox::SetItemData(int index, int data)
{
    if (index >= 0 && index < count())
        setItemData(index, data, kItemDataRole);
}

void ComboBox::SetListIndex(int index)
{
    // -1 passes this check and clears the choice.
    if (index < -1 || index >= count())
        return;
    {
        QSignalBlocker block(this);
        setCurrentIndex(index);
    }
    // Clearing the choice emits no Click.
    if (index >= 0)
        emit Click();
}

} // namespace forms
