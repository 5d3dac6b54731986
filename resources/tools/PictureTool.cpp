/*
 * Gives each picture tool its entry point. Run builds the Qt GUI application, reads the output
 * folder and passes a Pictures collector to the tool's draw function. Each Pictures::Save goes
 * through SavePng, which draws the image, and then WritePng, which writes the file. The exit
 * status combines draw's own answer with whether every save succeeded.
 */
#include "resources/tools/PictureTool.h"

#include <QGuiApplication>

#include <cstdio>

namespace picturetool {

QString OutputFolder(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return QString();
    }
    return QString::fromLocal8Bit(argv[1]);
}

bool WritePng(const QImage &img, const QString &folder, const QString &name)
{
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    if (img.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool SavePng(const QString &folder, const QString &name, int w, int h, const std::function<void(QPainter &)> &draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        draw(p);
    }
    return WritePng(img, folder, name);
}

int Run(int argc, char **argv, const std::function<bool(Pictures &)> &draw)
{
    // Created first, so that all the drawing below runs inside a GUI application object.
    QGuiApplication app(argc, argv);
    const QString folder = OutputFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    Pictures pictures(folder);
    const bool drawn = draw(pictures);
    return drawn && pictures.Ok() ? 0 : 1;
}

} // namespace picturetool
