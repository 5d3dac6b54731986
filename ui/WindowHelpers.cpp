// Helpers that several windows share: placing windows, the help page of a window, opening files,
// time boxes, tree and list look-ups and the overlap check of a time span against the entries
// around it.
#include "ui/WindowHelpers.h"

#include "base/modMain.h"
#include "ui/ShowMsg.h"
#include "ui/UiLog.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/TreeView.h"
#include "platform/shell/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace modMain {

void LoadStep(const QLoggingCategory &log, const char *what, const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCWarning(log, "a step of %s: %s", what, e.what());
    }
}

WindowRect FormRect;

// ---- windows ----------------------------------------------------------------------------

void GetFormRect(QWidget *window)
{
    if (!window)
        return;
    QRect r;
    if (window->isWindow())
        r = window->frameGeometry();
    else
        r = QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    FormRect.Left = r.x();
    FormRect.Top = r.y();
    FormRect.Right = r.x() + r.width();
    FormRect.Bottom = r.y() + r.height();
}

void SetFormPos(QWidget *window, int32_t insertAfter, int32_t x, int32_t y, int32_t width,
                int32_t height, int32_t flags)
{
    constexpr int32_t NoSize = 0x1, NoMove = 0x2, NoZOrder = 0x4, NoActivate = 0x10, Show = 0x40,
                      Hide = 0x80;
    if (!window)
        return;
    const bool wasVisible = window->isVisible();

    if (!(flags & NoZOrder)) {
        if ((insertAfter == -1 || insertAfter == -2) && window->isWindow()) {
            const bool top = insertAfter == -1;
            if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != top) {
                // Changing a window's flags hides it: show it again as it was.
                window->setWindowFlag(Qt::WindowStaysOnTopHint, top);
                if (wasVisible)
                    window->show();
            }
            if (top)
                window->raise();
        } else if (insertAfter == 0 || insertAfter == -1) {
            window->raise();
        } else if (insertAfter == 1) {
            window->lower();
        }
    }
    if (!(flags & NoMove)) {
        QPoint p(x, y);
        if (!window->isWindow() && window->parentWidget())
            p = window->parentWidget()->mapFromGlobal(p);
        window->move(p);
    }
    if (!(flags & NoSize)) {
        // The size given is the outer one; Qt sizes the inside of a window.
        int dw = 0, dh = 0;
        if (window->isWindow()) {
            dw = window->frameGeometry().width() - window->width();
            dh = window->frameGeometry().height() - window->height();
        }
        window->resize(std::max(0, width - dw), std::max(0, height - dh));
    }
    if (flags & Hide)
        window->hide();
    else if (flags & Show)
        window->show();
    if (!(flags & NoActivate) && !(flags & Hide) && window->isWindow() && window->isVisible())
        window->activateWindow();
}

QVBoxLayout *ColumnUnderMenuBar(QWidget *window, QMenuBar *&mnuBar)
{
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mnuBar = new QMenuBar(window);
    mnuBar->setObjectName("mnuBar");
    layout->setMenuBar(mnuBar);
    return layout;
}

void MakeLayered(QWidget *window)
{
    // Every top-level Qt window can change its opacity: nothing to prepare.
    (void)window;
}

void SetAlpha(QWidget *window, uint8_t alpha)
{
    if (window)
        window->setWindowOpacity(alpha / 255.0);
}

void ShellOpen(QWidget *owner, const QString &fileOrAddress)
{
    (void)owner;
    QString target = fileOrAddress.trimmed();
    if (target.isEmpty())
        return;
    // A file name without a folder is one of the program's own files.
    const QUrl url(target);
    if (url.scheme().isEmpty() && QFileInfo(target).isRelative())
        target = QDir(AppPath()).filePath(target);
    shell::ShellExecute(target);
}

// ---- time boxes ---------------------------------------------------------------------------

void SecsToTimeBoxes(double secs, QLineEdit *hourBox, QLineEdit *minuteBox, QLineEdit *secondBox)
{
    const double h = std::floor(secs / 3600);
    double hoursRead = h;
    if (hourBox) {
        hourBox->setText(NumberText(h));
        // The minutes follow from what the box holds now (a box with a maximum length may
        // have cut the text).
        bool ok = false;
        const double back = hourBox->text().toDouble(&ok);
        hoursRead = ok ? back : 0;
    }
    const double m = std::floor((secs - hoursRead * 3600) / 60);
    if (minuteBox)
        minuteBox->setText(NumberText(m));
    if (secondBox)
        secondBox->setText(NumberText(secs - hoursRead * 3600 - m * 60));
}

// ---- trees and lists --------------------------------------------------------------------

int16_t NodeLevel(const forms::Node *node)
{
    if (!node || !node->Parent())
        return 0;
    return node->Parent()->Parent() ? 2 : 1;
}

void SelectNodeByTag(forms::TreeView *tree, const QString &parentTag, const QString &childTag)
{
    if (!tree)
        return;
    // Ids of projects, tasks and categories come from separate tables and may be equal: the
    // parent is the first node with that tag that has such a child.
    forms::Node *parent = nullptr;
    forms::Node *child = nullptr;
    for (int i = 1; i <= tree->Count() && !child; ++i) {
        if (tree->Nodes(i)->Tag() != parentTag)
            continue;
        for (forms::Node *n = tree->Nodes(i)->Child(); n && !child; n = n->Next())
            if (n->Tag() == childTag) {
                parent = tree->Nodes(i);
                child = n;
            }
    }
    if (!child)
        return;
    parent->EnsureVisible();
    child->SetExpanded(true);
    child->SetSelected(true);
    child->EnsureVisible();
    tree->setVisible(true);
}

int16_t AddDateItem(int32_t dayKey, forms::ComboBox *combo)
{
    if (!combo)
        return -1;
    const std::optional<QDate> day = LongToDate(dayKey);
    if (!day) {
        // A stored key that is no day has no line in the list.
        qCWarning(lcUi, "no date item for the day key %d", int(dayKey));
        return -1;
    }
    combo->AddItem(ShortDateText(*day));
    const int index = combo->NewIndex();
    combo->SetItemData(index, dayKey);
    return static_cast<int16_t>(index);
}

int16_t FindComboText(const QString &text, const forms::ComboBox *combo)
{
    if (!combo)
        return -1;
    const QString wanted = text.trimmed();
    for (int i = 0; i < combo->ListCount() && i <= INT16_MAX; ++i)
        if (combo->List(i) == wanted)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t FindComboData(int32_t value, const forms::ComboBox *combo)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->ListCount() && i <= INT16_MAX; ++i)
        if (combo->ItemData(i) == value)
            return static_cast<int16_t>(i);
    return -1;
}

void TellOverlap(int16_t rule)
{
    switch (rule) {
    case 1:
        ShowMsg(GetLangString(1003, false), 16);
        break;
    case 2:
        ShowMsg(GetLangString(1004, false), 0);
        break;
    case 3:
        ShowMsg(GetLangString(1005, false), 0);
        break;
    case 4:
        ShowMsg(GetLangString(1006, false), 0);
        break;
    default:
        break;
    }
}

} // namespace modMain
