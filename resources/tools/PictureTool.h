#pragma once
// What the picture tools share: the output folder from the command line and the one writer of
// a drawn picture as a PNG file.
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>

namespace picturetool {

// The output folder, the tool's one argument; "" (with the usage on stderr) when it is missing.
QString OutputFolder(int argc, char **argv);

// Writes img as folder/name.png; false (said on stderr) when the file cannot be written.
bool WritePng(const QImage &img, const QString &folder, const QString &name);

// Draws a picture of w by h pixels on a transparent canvas, smoothed, and writes it as
// folder/name.png.
bool SavePng(const QString &folder, const QString &name, int w, int h, const std::function<void(QPainter &)> &draw);

} // namespace picturetool
