/*
 * Implements Label over QLabel. SetCaption compares the new text with the shown one and emits
 * Change only when they differ. Colours are kept as ints beside the palette entries they set.
 * Click is built from a left press followed by a left release.
 */
#include "platform/forms/Label.h"

#include "platform/forms/Units.h"

#include <QMouseEvent>
#include <QTextDocument>

namespace forms {

Label::Label(QWidget *parent) : Label(QString(), parent) {}

Label::Label(const QString &caption, QWidget *parent)
    : QLabel(parent), m_back(kColorButtonFace), m_fore(kColorButtonText)
{
    // A caption is shown as given, never read as markup.
    setTextFormat(Qt::PlainText);
    setText(caption);
}

void Label::SetCaption(const QString &caption)
{
    if (caption == text())
        return;
    setText(caption);
    emit Change();
}

void Label::SetBackColor(int color)
{
    m_back = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(color));
    setPalette(pal);
    // Without automatic fill the palette's Window colour would not be painted behind the text.
    setAutoFillBackground(true);
}

void Label::SetForeColor(int color)
{
    m_fore = color;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(color));
    setPalette(pal);
}

void Label::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent *e)
{
    // A left press on the label must be followed by a left release still inside it; releasing
    // outside gives no Click.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(e);
    if (click)
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent *e)
{
    QLabel::mouseDoubleClickEvent(e);
    // Only a left-button double click emits DblClick.
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

QString PlainTip(const QString &text)
{
    // Text that Qt would not read as markup is returned as it is. Other text is escaped and
    // wrapped in a paragraph whose white-space:pre keeps spaces and line breaks as typed.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace forms
