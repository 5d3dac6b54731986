/*
 * String and file rules for help addresses, kept apart from any widget: language forms of page
 * names, error page names, link commands and the choice of the file to show. ParseAddress and
 * ChoosePage both start from LocalPath. ChoosePage asks the caller's exists callback before
 * choosing any file, so it never reads the disk itself.
 */
#include "options_help/HelpRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace helprules {

namespace {

const QString kHtm = QStringLiteral(".htm");

// "..._<digit 0 to 3>.htm": a page that names its language already.
bool HasLanguageForm(const QString &path)
{
    // The pattern is anchored at the end and allows one digit from 0 to 3, so "x_4.htm" and
    // "x_12.htm" are not language forms.
    static const QRegularExpression form(QStringLiteral("_[0-3]\\.htm$"));
    return form.match(path).hasMatch();
}

} // namespace

QString PageOf(const QString &path)
{
    // Six is the length of "_N.htm", so "/p/hlp_X_2.htm" becomes "/p/hlp_X.htm".
    return HasLanguageForm(path) ? path.left(path.size() - 6) + kHtm : path;
}

QString LanguagePage(const QString &path, int lang)
{
    // Only the suffix changes: a folder or a name that holds ".htm" elsewhere stays as it is.
    if (!path.endsWith(kHtm))
        return path;
    // For example, "/p/hlp_X.htm" with lang 2 becomes "/p/hlp_X_2.htm".
    return path.left(path.size() - kHtm.size()) + QStringLiteral("_") + QString::number(lang) + kHtm;
}

QString ErrorPage(const QString &folder, int lang)
{
    return folder + QStringLiteral("/hlp_err_") + QString::number(lang) + kHtm;
}

QString LocalPath(const QString &address)
{
    // A relative name such as "hlp_X.htm" parses as a URL with no scheme, which is not a local
    // file, so the result is empty.
    if (address.startsWith(QLatin1Char('/')))
        return address;
    const QUrl url(address);
    if (url.isLocalFile())
        return url.toLocalFile();
    return QString();
}

QString FileInFolder(const QString &folder, const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return QString();
    const QString real = file.canonicalFilePath();
    const QString home = QFileInfo(folder).canonicalFilePath();
    // Comparing against the folder plus '/' keeps "/app2/x" from passing for the folder "/app". An
    // empty canonical path means the file or folder does not exist.
    if (real.isEmpty() || home.isEmpty() || !real.startsWith(home + QLatin1Char('/')))
        return QString();
    return real;
}

Link ParseAddress(const QString &folder, const QString &address)
{
    Link link;
    const QString path = LocalPath(address);
    const QString head = folder + QLatin1Char('/');
    // The prefix test is textual, with nothing resolved: with folder "/p", the address
    // "/p/>>frmDaily" gives Window with the argument "frmDaily".
    if (path.isEmpty() || !path.startsWith(head))
        return link;
    const QString name = path.mid(head.size());
    const QString command = name.left(2);
    if (command == QStringLiteral("=="))
        link.command = Command::WebSite;
    else if (command == QStringLiteral("[]"))
        link.command = Command::Video;
    else if (command == QStringLiteral(">>"))
        link.command = Command::Window;
    else
        return link;
    link.argument = name.mid(2);
    return link;
}

bool IsBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    return !QDir::isAbsolutePath(name);
}

PageChoice ChoosePage(const QString &address, int lang, const std::function<bool(const QString &)> &exists)
{
    PageChoice choice;
    const QString path = LocalPath(address);
    if (path.isEmpty())
        return choice;
    if (HasLanguageForm(path)) {
        if (exists(path))
            choice.path = path;
        return choice;
    }
    if (!path.endsWith(kHtm)) {
        if (exists(path))
            choice.path = path;
        return choice;
    }
    const QString own = LanguagePage(path, lang);
    if (exists(own)) {
        choice.path = own;
        return choice;
    }
    const QString first = LanguagePage(path, 0);
    // The lang != 0 test keeps language 0 from being tried twice and from being marked as a
    // fall-back.
    if (lang != 0 && exists(first)) {
        choice.path = first;
        choice.fellBack = true;
    }
    return choice;
}

} // namespace helprules
