#pragma once
// What the picture tools share: their main() (the output folder from the command line, the exit
// status) and the one writer of a drawn picture as a PNG file.
#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <utility>

namespace picturetool {

// The output folder, the tool's one argument; "" (with the usage on stderr) when it is missing.
QString OutputFolder(int argc, char **argv);

// Writes img as folder/name.png; false (said on stderr) when the file cannot be written.
bool WritePng(const QImage &img, const QString &folder, const QString &name);

// Draws a picture of w by h pixels on a transparent canvas, smoothed, and writes it as
// folder/name.png.
bool SavePng(const QString &folder, const QString &name, int w, int h, const std::function<void(QPainter &)> &draw);

// The pictures one run of a tool writes into its output folder; a picture that cannot be
// written is said on stderr and counted.
class Pictures {
public:
    explicit Pictures(QString folder) : m_folder(std::move(folder)) {}
    void Save(const QString &name, int w, int h, const std::function<void(QPainter &)> &draw)
    {
        if (!SavePng(m_folder, name, w, h, draw))
            ++m_failures;
    }
    const QString &Folder() const { return m_folder; }
    bool Ok() const { return m_failures == 0; }

private:
    QString m_folder;
    int m_failures = 0;
};

// A tool's main(): the application, the output folder from the tool's one argument, then
// draw(pictures). Exits with 2 without a folder, 1 when a picture could not be written or draw
// gave up (false), else 0.
int Run(int argc, char **argv, const std::function<bool(Pictures &)> &draw);

} // namespace picturetool
