// Draws the four icons of the program's message box into PNG files:
//   101 question, 102 critical, 103 exclamation, 104 information (32 by 32 pixels).
// Usage: msgbox_icons OUTPUT_FOLDER
#include "resources/tools/PictureTool.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cstdio>

namespace {

constexpr int kSize = 32;

// A round badge with a soft shadow and a darker rim.
void Disc(QPainter &p, const QColor &fill, const QColor &rim)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the badge's circle moved one down and one to the right, drawn first so the
    // badge covers most of it.
    p.drawEllipse(QRectF(2.5, 3.5, 28, 28));
    // The gradient is lighter at its centre (12, 10), up and left of the badge centre (15.5,
    // 15.5).
    QRadialGradient g(QPointF(12, 10), 20);
    g.setColorAt(0, fill.lighter(135));
    g.setColorAt(1, fill);
    p.setBrush(g);
    p.setPen(QPen(rim, 1.2));
    p.drawEllipse(QRectF(1.5, 1.5, 28, 28));
}

// Writes text in bold at px pixels, centred in box.
void Glyph(QPainter &p, const QRectF &box, const QString &text, const QColor &color, int px)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setBold(true);
    f.setPixelSize(px);
    p.setFont(f);
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, text);
}

void Critical(QPainter &p)
{
    Disc(p, QColor(200, 30, 30), QColor(120, 10, 10));
    QPen pen(Qt::white, 3.6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    // Both strokes cross at (15.5, 15.5), the badge's centre.
    p.drawLine(QPointF(10.5, 10.5), QPointF(20.5, 20.5));
    p.drawLine(QPointF(20.5, 10.5), QPointF(10.5, 20.5));
}

void Question(QPainter &p)
{
    Disc(p, QColor(40, 100, 200), QColor(20, 50, 120));
    Glyph(p, QRectF(1.5, 1.5, 28, 28), QStringLiteral("?"), Qt::white, 22);
}

void Exclamation(QPainter &p)
{
    // The shadow is the triangle moved about one unit right and 1.5 down, drawn first under it.
    QPolygonF shadow({QPointF(16.5, 3.5), QPointF(31, 30), QPointF(2, 30)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawPolygon(shadow);
    QPainterPath tri;
    tri.moveTo(15.5, 2);
    tri.lineTo(30, 28.5);
    tri.lineTo(1, 28.5);
    tri.closeSubpath();
    QLinearGradient g(QPointF(0, 2), QPointF(0, 28));
    g.setColorAt(0, QColor(255, 230, 90));
    g.setColorAt(1, QColor(240, 190, 20));
    p.setBrush(g);
    p.setPen(QPen(QColor(150, 110, 0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tri);
    // The glyph's box starts at y 8, which lowers the mark into the triangle's wider lower part.
    Glyph(p, QRectF(1, 8, 29, 21), QStringLiteral("!"), Qt::black, 19);
}

void Information(QPainter &p)
{
    Disc(p, QColor(30, 120, 220), QColor(15, 60, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot and bar are both centred on x 15.75, close to the badge centre at 15.5.
    p.drawEllipse(QRectF(13.5, 6, 4.5, 4.5));
    p.drawRoundedRect(QRectF(13.7, 12.5, 4.1, 12.5), 1.2, 1.2);
}

} // namespace

int main(int argc, char **argv)
{
    return picturetool::Run(argc, argv, [](picturetool::Pictures &out) {
        // The file names follow the numbering in the header: 101 question, 102 critical, 103
        // exclamation, 104 information.
        out.Save(QStringLiteral("101"), kSize, kSize, Question);
        out.Save(QStringLiteral("102"), kSize, kSize, Critical);
        out.Save(QStringLiteral("103"), kSize, kSize, Exclamation);
        out.Save(QStringLiteral("104"), kSize, kSize, Information);
        return true;
    });
}
