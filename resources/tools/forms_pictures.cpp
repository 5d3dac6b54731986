// Draws the six pictures of the project tree (16 by 16 pixels) into PNG files:
//   work_closed / work_open      a project: a briefcase, shut and opened
//   folder_closed / folder_open  a task: a folder, shut and opened
//   act_normal / act_sel         an activity category: a stopwatch, plain and highlighted
// Usage: forms_pictures OUTPUT_FOLDER
#include "resources/tools/PictureTool.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSize = 16;

// Draws the briefcase. Open, it is a tipped-back lid above a shorter body running from y 8 to
// 14.5. Closed, it is a full body from y 5, with a band line at y 9 and a small clasp rectangle on
// that line.
void Case(QPainter &p, bool open)
{
    const QColor leather(150, 92, 40), dark(96, 56, 22);
    // handle
    p.setPen(QPen(dark, 1.4));
    p.setBrush(Qt::NoBrush);
    // The handle is drawn first, so the body painted afterwards covers its lower part: the handle
    // reaches y 5.5, while the closed body starts at y 5 and the open lid at y 4.5.
    p.drawRoundedRect(QRectF(5.5, 2.0, 5.0, 3.5), 1.2, 1.2);
    p.setPen(QPen(dark, 1.0));
    if (open) {
        // lid tipped back, the inside showing
        p.setBrush(QColor(222, 196, 150));
        p.drawPolygon(QPolygonF({QPointF(1.5, 8.0), QPointF(3.5, 4.5), QPointF(12.5, 4.5), QPointF(14.5, 8.0)}));
        // The gradient spans the body's own height, y 8 to 15, and is lighter at the top.
        QLinearGradient g(0, 8, 0, 15);
        g.setColorAt(0, leather.lighter(120));
        g.setColorAt(1, leather);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.5, 8.0, 13.0, 6.5), 1.5, 1.5);
        // A half-transparent white line (alpha 120 of 255) across the lid's inside.
        p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
        p.drawLine(QPointF(4.0, 6.3), QPointF(12.0, 6.3));
    } else {
        QLinearGradient g(0, 5, 0, 15);
        g.setColorAt(0, leather.lighter(125));
        g.setColorAt(1, leather);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.5, 5.0, 13.0, 9.5), 1.5, 1.5);
        p.setPen(QPen(dark, 1.0));
        p.drawLine(QPointF(1.5, 9.0), QPointF(14.5, 9.0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 60));
        p.drawRect(QRectF(7.0, 8.0, 2.0, 2.5));
    }
}

// Draws the folder: a back panel whose path carries a tab on the upper left, then a front panel
// over it. Open, a white sheet goes between back and front, and the front becomes a slanted
// polygon.
void Folder(QPainter &p, bool open)
{
    const QColor edge(170, 120, 20);
    p.setPen(QPen(edge, 1.0));
    // back with its tab
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.closeSubpath();
    p.setBrush(QColor(230, 180, 60));
    p.drawPath(back);
    if (open) {
        p.setBrush(QColor(255, 255, 255));
        p.setPen(QPen(QColor(150, 150, 150), 0.8));
        // Painted after the back and before the front, so the sheet lies between them. The front
        // starts at y 7.5, so the sheet's top, from y 4 to 7.5, stays visible.
        p.drawRect(QRectF(3.5, 4.0, 9.0, 6.0));
        p.setPen(QPen(edge, 1.0));
        QLinearGradient g(0, 7, 0, 14);
        g.setColorAt(0, QColor(255, 226, 120));
        g.setColorAt(1, QColor(240, 190, 70));
        p.setBrush(g);
        // The front's top edge reaches x 15.5, one pixel past the back's right edge at 14.5, so
        // the front leans outward.
        p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5)}));
    } else {
        QLinearGradient g(0, 6, 0, 14);
        g.setColorAt(0, QColor(255, 222, 110));
        g.setColorAt(1, QColor(240, 188, 66));
        p.setBrush(g);
        p.drawRect(QRectF(1.5, 6.5, 13.0, 7.0));
    }
}

// Draws the stopwatch: a crown, a round face and two hands starting from the point (8, 9).
// Selected changes the rim and face colours and adds a filled circle with a tick at the lower
// right.
void Watch(QPainter &p, bool selected)
{
    const QColor rim = selected ? QColor(20, 110, 30) : QColor(40, 70, 140);
    const QColor face = selected ? QColor(200, 245, 190) : QColor(235, 242, 255);
    p.setPen(QPen(rim, 1.2));
    p.setBrush(rim);
    p.drawRect(QRectF(6.8, 0.8, 2.4, 1.6));   // crown
    p.setBrush(face);
    // The 12-pixel face is centred on (8, 9), where both hands start.
    p.drawEllipse(QRectF(2.0, 3.0, 12.0, 12.0));
    p.setPen(QPen(rim, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.0, 9.0), QPointF(8.0, 5.2));
    p.drawLine(QPointF(8.0, 9.0), QPointF(10.8, 10.6));
    if (selected) {
        p.setPen(QPen(QColor(255, 255, 255), 1.0));
        p.setBrush(QColor(30, 160, 40));
        // The badge spans 10 to 15.5 on both axes. It covers the face's lower right edge and stays
        // inside the 16-pixel square.
        p.drawEllipse(QRectF(10.0, 10.0, 5.5, 5.5));
        p.setPen(QPen(Qt::white, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(11.3, 12.8), QPointF(12.4, 13.9), QPointF(14.2, 11.6)}));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The lambda always returns true, so the exit status depends only on whether every file could
    // be written.
    return picturetool::Run(argc, argv, [](picturetool::Pictures &out) {
        // The helper fixes every picture at kSize by kSize. Pictures::Save counts a failed write
        // instead of stopping, so the later pictures are still attempted.
        const auto save = [&out](const char *name, const std::function<void(QPainter &)> &draw) {
            out.Save(name, kSize, kSize, draw);
        };
        save("work_closed", [](QPainter &p) { Case(p, false); });
        save("work_open", [](QPainter &p) { Case(p, true); });
        save("folder_closed", [](QPainter &p) { Folder(p, false); });
        save("folder_open", [](QPainter &p) { Folder(p, true); });
        save("act_normal", [](QPainter &p) { Watch(p, false); });
        save("act_sel", [](QPainter &p) { Watch(p, true); });
        return true;
    });
}
