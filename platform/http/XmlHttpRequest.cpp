/*
 * Implements the request object over libcurl. open checks and stores the method, URL and headers.
 * Each send resets the easy handle, sets every option afresh and runs one blocking transfer, whose
 * callbacks fill the body, reply headers and status text through a Sink; the result is then turned
 * into status, error and certificate verdict. GlobalInit sets up the process-wide state once:
 * curl's global init and a share handle for connections, TLS sessions and names, guarded by one
 * mutex per kind of data. The CA file name is a separate global under its own mutex.
 */
#include "platform/http/XmlHttpRequest.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <openssl/x509_vfy.h>
#include <mutex>

namespace http {

namespace {

// A reply larger than this is not a reply of our service: stop reading instead of filling memory.
constexpr qsizetype MaxReplyBytes = 64 * 1024 * 1024;

// One connection cache, TLS session cache and name cache for every request object of the
// process: a request object lives for one request, and without this each request to the
// service would open a new connection with a new TLS handshake. The locks make the share safe
// should two threads ever send at once.
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];

// curl calls this around every use of shared data. There is one mutex per curl_lock_data value, so
// different kinds of data do not block each other, and shared and exclusive access both take the
// mutex.
void LockShare(CURL *, curl_lock_data data, curl_lock_access, void *)
{
    g_shareLocks[data].lock();
}

void UnlockShare(CURL *, curl_lock_data data, void *)
{
    g_shareLocks[data].unlock();
}

// Stays null when curl_share_init fails; requests then run without the shared caches.
CURLSH *g_share = nullptr;

// The certificate authority file (SetCaFile), read by every send.
std::mutex g_caFileLock;
QByteArray g_caFile;

// Returns a copy taken under the lock, so a SetCaFile on another thread cannot change the bytes a
// send is using.
QByteArray CaFile()
{
    const std::lock_guard<std::mutex> lock(g_caFileLock);
    return g_caFile;
}

void GlobalInit()
{
    // call_once makes the first constructor, on whichever thread, do the setup exactly once.
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        g_share = curl_share_init();
        if (g_share) {
            curl_share_setopt(g_share, CURLSHOPT_LOCKFUNC, LockShare);
            curl_share_setopt(g_share, CURLSHOPT_UNLOCKFUNC, UnlockShare);
            curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
            curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
            curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
    });
}

// Pointers to the request's own members, handed as user data to both callbacks. It lives on
// perform's stack for the duration of the transfer.
struct Sink {
    QByteArray *body;
    QList<QPair<QString, QString>> *headers;
    QString *statusText;
};

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    // With the 64 MiB limit, a body that already holds 63.9 MiB and receives a 200 KiB chunk ends
    // the transfer instead of growing.
    if (sink->body->size() + qsizetype(n) > MaxReplyBytes)
        return 0; // makes curl fail the transfer with a write error
    sink->body->append(data, qsizetype(n));
    return n;
}

size_t WriteHeader(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t n = size * count;
    // Each call carries one header line with its line ending, which trimmed removes. The blank
    // line after the headers has no colon and is ignored.
    const QByteArray line = QByteArray(data, qsizetype(n)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new status line (after "100 Continue", say): what came before belonged to another reply.
        sink->headers->clear();
        // The line "HTTP/1.1 404 Not Found" splits into four words, and those from index 2 rejoin
        // as "Not Found". The numeric code is read from curl after the transfer, not from here.
        const QList<QByteArray> parts = line.split(' ');
        QByteArray text;
        for (int i = 2; i < parts.size(); ++i) {
            if (i > 2)
                text += ' ';
            text += parts[i];
        }
        *sink->statusText = QString::fromLatin1(text);
    } else {
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines that have no colon and lines that begin with one.
        if (colon > 0)
            sink->headers->append({QString::fromLatin1(line.left(colon)).trimmed(),
                                   QString::fromLatin1(line.mid(colon + 1)).trimmed()});
    }
    return n;
}

bool IsToken(const QString &s)
{
    // Only letters are allowed, so an empty method, digits, hyphens and spaces are refused and
    // nothing else can enter the request line.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c >= u'A' && c <= u'Z') && !(c >= u'a' && c <= u'z'))
            return false;
    return true;
}

} // namespace

void SetCaFile(const QString &file)
{
    const std::lock_guard<std::mutex> lock(g_caFileLock);
    // An empty name stores an empty array, which perform takes as "use the system's list".
    g_caFile = file.isEmpty() ? QByteArray() : QFile::encodeName(file);
}

XmlHttpRequest::XmlHttpRequest()
{
    GlobalInit();
    // m_curl stays null when curl_easy_init fails, and open then refuses.
    m_curl = curl_easy_init();
}

XmlHttpRequest::~XmlHttpRequest()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

void XmlHttpRequest::resetReply()
{
    m_status = 0;
    m_statusText.clear();
    m_body.clear();
    m_replyHeaders.clear();
    m_errorCode = 0;
    m_errorText.clear();
}

bool XmlHttpRequest::open(const QString &method, const QString &url, bool async)
{
    // Only the error is cleared up front, so a refused open leaves the earlier state, reply and
    // headers as they were.
    m_errorCode = 0;
    m_errorText.clear();
    if (async) {
        m_errorText = QStringLiteral("only blocking requests are supported");
        return false;
    }
    if (!IsToken(method)) {
        m_errorText = QStringLiteral("invalid method");
        return false;
    }
    // Parsed only to check it; curl receives the string exactly as the caller gave it.
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty()) {
        m_errorText = QStringLiteral("invalid address");
        return false;
    }
    if (!m_curl) {
        m_errorText = QStringLiteral("no transfer handle");
        return false;
    }
    resetReply();
    // Upper case, so that perform's comparisons with GET, HEAD and POST match whatever case the
    // caller used.
    m_method = method.toUpper();
    m_url = url.toUtf8();
    m_headers.clear();
    m_state = Opened;
    return true;
}

bool XmlHttpRequest::setRequestHeader(const QString &name, const QString &value)
{
    // Refusing a colon in the name and CR or LF in either part keeps each header on a single line
    // of its own.
    if (m_state != Opened || name.isEmpty() || name.contains(u':') || name.contains(u'\n')
        || name.contains(u'\r') || value.contains(u'\n') || value.contains(u'\r'))
        return false;
    for (auto &h : m_headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Setting Accept to "a" and then to "b" sends "Accept: a, b".
            h.second += QStringLiteral(", ") + value;
            return true;
        }
    }
    m_headers.append({name, value});
    return true;
}

void XmlHttpRequest::setTimeout(int seconds)
{
    // setTimeout(5) gives 5000 ms; setTimeout(0) gives 30000 ms.
    m_timeoutMs = seconds > 0 ? seconds * 1000 : DefaultTimeoutSecs * 1000;
}

void XmlHttpRequest::setTimeoutMs(int milliseconds)
{
    m_timeoutMs = milliseconds > 0 ? milliseconds : DefaultTimeoutSecs * 1000;
}

bool XmlHttpRequest::send()
{
    return perform(QByteArray(), false);
}

bool XmlHttpRequest::send(const QString &body)
{
    return perform(body.toUtf8(), true);
}

bool XmlHttpRequest::send(const QByteArray &body)
{
    return perform(body, true);
}

bool XmlHttpRequest::perform(const QByteArray &body, bool hasBody)
{
    if (m_state != Opened) {
        m_errorCode = 0;
        m_errorText = QStringLiteral("the request is not open");
        return false;
    }
    resetReply();
    // The verdict starts as trusted; only a verification failure below changes it.
    m_certificate = CertificateTrusted;
    CURL *c = static_cast<CURL *>(m_curl);
    // The reset clears options left by earlier sends on this handle, such as a POST body or a
    // custom method. Connections in the share stay.
    curl_easy_reset(c);

    Sink sink{&m_body, &m_replyHeaders, &m_statusText};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, m_url.constData());
    if (g_share)
        curl_easy_setopt(c, CURLOPT_SHARE, g_share);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // curl uses no signals, which a process with several threads needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_timeoutMs));
    // The same bound applies to connecting and to the whole transfer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_timeoutMs));
    // Loopback hosts bypass any proxy taken from the environment.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "TarveloPC/1.0");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, WriteHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);

    // Trust is never switched off; a named CA file replaces the system's list entirely, so a
    // test that names the wrong one sees the refusal a real client would.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = CaFile();
    if (!caFile.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
        // CAPATH is cleared so that a directory built into curl adds no authorities beside the
        // named file.
        curl_easy_setopt(c, CURLOPT_CAPATH, static_cast<char *>(nullptr));
    }

    // GET and HEAD never send a body, even when send(body) was given one.
    const bool sendsBody = hasBody && m_method != u"GET" && m_method != u"HEAD";
    if (m_method == u"GET") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else if (m_method == u"HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else {
        if (m_method == u"POST") {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
        } else {
            // PUT, DELETE and other methods go out under their own name. The body options below
            // still supply their content.
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, m_method.toLatin1().constData());
        }
        // A POST without a body sends an empty one of length 0. COPYPOSTFIELDS copies the data, so
        // the caller's array need not outlive the call.
        if (sendsBody || m_method == u"POST") {
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(sendsBody ? body.size() : 0));
            curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, sendsBody ? body.constData() : "");
        }
    }

    curl_slist *headers = nullptr;
    // No "Expect: 100-continue" round trip for larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto &h : m_headers)
        headers = curl_slist_append(headers, (h.first + QStringLiteral(": ") + h.second).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    const CURLcode rc = curl_easy_perform(c);
    long code = 0;
    // Read before the result is checked; after a failure the value is discarded.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    // The list is detached from the handle before it is freed, so the handle keeps no pointer to
    // it.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, static_cast<curl_slist *>(nullptr));
    curl_slist_free_all(headers);

    // The state becomes Done on success and failure alike, as the header describes.
    m_state = Done;
    if (rc == CURLE_PEER_FAILED_VERIFICATION) {
        // OpenSSL's verdict on the chain. curl checks the host name itself, after the chain,
        // and says so in its message; its verdict then holds no chain error.
        long verdict = X509_V_OK;
        curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verdict);
        // A chain that verifies but names another host gives verdict X509_V_OK together with
        // curl's host message, which makes it WrongHost. An unknown issuer gives a chain error and
        // no host message, which makes it Untrusted.
        const bool hostRefused = QByteArray(errbuf).contains("target host name");
        switch (verdict) {
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID:
            m_certificate = CertificateExpired;
            break;
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH:
            m_certificate = CertificateWrongHost;
            break;
        default:
            m_certificate = hostRefused ? CertificateWrongHost : CertificateUntrusted;
            break;
        }
    }
    if (rc != CURLE_OK) {
        m_errorCode = int(rc);
        // curl's detailed message is preferred; when it is empty, the generic text for the code is
        // used.
        m_errorText = errbuf[0] ? QString::fromLocal8Bit(errbuf) : QString::fromUtf8(curl_easy_strerror(rc));
        // Any partial reply is dropped, so a failure shows status 0 and an empty body.
        m_status = 0;
        m_statusText.clear();
        m_body.clear();
        m_replyHeaders.clear();
        return false;
    }
    m_status = int(code);
    return true;
}

void XmlHttpRequest::abort()
{
    // m_certificate is left alone here, so the verdict survives abort until the next send.
    resetReply();
    m_headers.clear();
    m_state = Unsent;
}

QString XmlHttpRequest::responseText() const
{
    if (m_state != Done)
        return QString();
    if (m_body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(m_body.mid(3));
    return QString::fromUtf8(m_body);
}

QString XmlHttpRequest::getResponseHeader(const QString &name) const
{
    if (m_state != Done)
        return QString();
    for (const auto &h : m_replyHeaders)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QString();
}

bool XmlHttpRequest::timedOut() const
{
    // Only curl's own time-out counts; a reply with an HTTP time-out status does not.
    return m_errorCode == CURLE_OPERATION_TIMEDOUT;
}

} // namespace http
