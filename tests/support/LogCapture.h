#pragma once
// Records the program's log lines (their level, category and text) while it lives, in place of
// writing them out. One at a time; the handler before it comes back when it goes.
#include <QString>
#include <QtGlobal>

#include <vector>

namespace testenv {

class LogCapture {
public:
    struct Line {
        QtMsgType type;
        QString category;
        QString text;
    };

    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::Handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The warnings of one category, in order.
    std::vector<Line> Warnings(const char *category) const
    {
        std::vector<Line> out;
        for (const Line &l : lines)
            if (l.type == QtWarningMsg && l.category == QLatin1String(category))
                out.push_back(l);
        return out;
    }

    std::vector<Line> lines;

private:
    static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_current)
            s_current->lines.push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }

    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testenv
