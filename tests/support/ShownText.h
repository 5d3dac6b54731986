#pragma once
// What a person reads of a text a widget shows. A label whose format is not fixed, and every
// tooltip, read their text as markup when it looks like markup (Qt::mightBeRichText): a name
// such as "Mallory <b>Boss</b>" then shows bold, without its tags.
#include <QLabel>
#include <QString>
#include <QTextDocument>

namespace testenv {

// True when label draws its text as markup rather than as the characters it holds.
inline bool ReadsMarkup(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The characters a tooltip of this text shows.
inline QString TipShows(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument doc;
    doc.setHtml(tip);
    return doc.toPlainText();
}

} // namespace testenv
