// The request object against the reference service on loopback (and, for a reply cut in the
// middle, against a bare socket that does just that).
#include "platform/http/XmlHttpRequest.h"
#include "tests/service/ServiceProcess.h"
#include "tests/service/TestCertificates.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using http::XmlHttpRequest;
using testsvc::ServiceProcess;

namespace {

// The leading "?" lets the query be appended straight to an endpoint; the POST/GET test drops it
// with mid(1) before comparing against the service's logged query.
const QString NameQuery = QStringLiteral("?action=name&username=demo&password=demo2024&tstmp=101112");

// Sets or clears a variable of the program's environment for the life of the object.
class ScopedEnv {
public:
    // m_had is read before the change, so the destructor can tell a variable that was set to an
    // empty value from one that was not set at all. qgetenv alone returns an empty array in both
    // cases.
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // A null array unsets the variable, while an empty non-null one would set it. The refusal
        // cases pass QByteArray() to leave only the system certificate list.
        if (value.isNull())
            testenv::UnsetEnv(name);
        else
            testenv::PutEnv(name, value);
    }
    // Runs at the end of each loop pass, so every case starts from the environment the test began
    // with.
    ~ScopedEnv()
    {
        if (m_had)
            testenv::PutEnv(m_name, m_old);
        else
            testenv::UnsetEnv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object. The tests pass string
    // literals.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// On failure this prints the service's output. Being an ASSERT, it returns from the enclosing
// function, so it can only be used in void test bodies.
#define START(svc, ...) ASSERT_TRUE((svc).start(__VA_ARGS__)) << (svc).output().toStdString()

} // namespace

// send() blocks, so the readyState values seen are 0 before open, 1 after it and 4 after send; no
// intermediate state is observable.
TEST(XmlHttpRequest, GetWalksTheStatesAndDecodesUtf8)
{
    ServiceProcess svc;
    START(svc, {QStringLiteral("--http")});
    XmlHttpRequest r;
    EXPECT_EQ(r.readyState(), 0);
    ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
    EXPECT_EQ(r.readyState(), 1);
    EXPECT_EQ(r.responseText(), QString());
    ASSERT_TRUE(r.send()) << r.errorText().toStdString();
    EXPECT_EQ(r.readyState(), 4);
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.statusText(), QStringLiteral("OK"));
    EXPECT_TRUE(r.getResponseHeader(QStringLiteral("content-type")).startsWith(QStringLiteral("text/xml")));
    EXPECT_TRUE(r.responseText().contains(QStringLiteral("<FULLNAME>Eléni Papadáki</FULLNAME>")))
        << r.responseText().toStdString();
    EXPECT_EQ(r.errorCode(), 0);

    // abort returns the object to state 0 and clears the response text and status, which is what
    // allows the reopen below.
    r.abort();
    EXPECT_EQ(r.readyState(), 0);
    EXPECT_EQ(r.responseText(), QString());
    EXPECT_EQ(r.status(), 0);

    // The same object serves a second request after opening again.
    ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + QStringLiteral("?action=version&username=demo&password=demo2024&tstmp=101113")));
    EXPECT_EQ(r.status(), 0);
    ASSERT_TRUE(r.send());
    EXPECT_TRUE(r.responseText().contains(QStringLiteral("<VERSION>")));
}

// The first request carries a form body. The second is a GET given a body. The service's request
// log then shows what each one actually sent.
TEST(XmlHttpRequest, PutsExactlyTheGivenBytesOnTheWire)
{
    ServiceProcess svc;
    START(svc, {QStringLiteral("--http")});
    // The body is already percent-encoded (%26, +, %C3%A9). The log comparison below fails if the
    // request re-encodes or alters any byte.
    const QString body = QStringLiteral("action=addTime&cmt=a%26b+c%C3%A9&prj=101&task=1001&tc=11&start=200612312345"
                                        "&end=200612312415&username=demo&password=demo2024&tstmp=235959");
    XmlHttpRequest post;
    ASSERT_TRUE(post.open(QStringLiteral("POST"), svc.endpoint()));
    ASSERT_TRUE(post.setRequestHeader(QStringLiteral("Content-Type"),
                                      QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8")));
    ASSERT_TRUE(post.send(body));
    EXPECT_EQ(post.status(), 200);
    EXPECT_FALSE(post.responseText().contains(QStringLiteral("<ERROR>"))) << post.responseText().toStdString();

    XmlHttpRequest get;
    ASSERT_TRUE(get.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
    ASSERT_TRUE(get.send(QStringLiteral("ignored=1"))); // a GET carries no body
    EXPECT_EQ(get.status(), 200);

    // The service logs requests in arrival order. A size of exactly 2 shows that no extra request,
    // such as a retry, reached it.
    const QList<QJsonObject> log = svc.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].value("method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(log[0].value("path").toString(), QStringLiteral("/tarv/XMLServer"));
    EXPECT_EQ(log[0].value("query").toString(), QString());
    EXPECT_EQ(log[0].value("body").toString(), body);
    EXPECT_EQ(log[0].value("contentType").toString(), QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
    EXPECT_EQ(log[1].value("method").toString(), QStringLiteral("GET"));
    EXPECT_EQ(log[1].value("query").toString(), NameQuery.mid(1));
    EXPECT_EQ(log[1].value("body").toString(), QString());
    EXPECT_EQ(log[1].value("contentType").toString(), QString());
}

TEST(XmlHttpRequest, HttpsTrustsTheServiceCertificateNamedByTheEnvironment)
{
    ServiceProcess svc;
    START(svc);
    ASSERT_TRUE(QFile::exists(svc.caFile()));
    ScopedEnv ca("TARV_CA_FILE", QFile::encodeName(svc.caFile()));
    // The certificate must verify under both the numeric address and the host name.
    for (const QString &host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        XmlHttpRequest r;
        ASSERT_TRUE(r.open(QStringLiteral("GET"), QStringLiteral("https://%1:%2/tarv/XMLServer").arg(host).arg(svc.port()) + NameQuery));
        EXPECT_TRUE(r.send()) << host.toStdString() << ": " << r.errorText().toStdString();
        EXPECT_EQ(r.status(), 200);
        EXPECT_TRUE(r.responseText().contains(QStringLiteral("FULLNAME")));
    }
}

TEST(XmlHttpRequest, HttpsRefusesACertificateItCannotTrust)
{
    // The other service's CA file exists and is readable but belongs to a different authority.
    // This separates error 60 from the missing-file error 77.
    ServiceProcess svc, other;
    START(svc);
    START(other); // another self-made certificate: the wrong authority for svc
    const QString missing = testenv::MakeTempDir() + QStringLiteral("/none.pem");
    // errorCode() is libcurl's: 60 the peer's certificate was not verified, 77 the CA file
    // cannot be read.
    const struct {
        const char *what;
        QByteArray ca;
        int error;
    } cases[] = {
        {"system list only", QByteArray(), 60},
        {"another service's certificate", QFile::encodeName(other.caFile()), 60},
        {"a file that does not exist", QFile::encodeName(missing), 77},
    };
    // The ScopedEnv is re-created on each pass, so a case's CA setting never leaks into the next
    // case.
    for (const auto &c : cases) {
        ScopedEnv ca("TARV_CA_FILE", c.ca);
        XmlHttpRequest r;
        ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(r.send()) << c.what;
        // A refusal must come from the handshake, not from waiting out the request time-out.
        EXPECT_LT(t.elapsed(), 5000) << c.what;
        EXPECT_EQ(r.readyState(), 4) << c.what;
        EXPECT_EQ(r.status(), 0) << c.what;
        EXPECT_EQ(r.responseText(), QString()) << c.what;
        EXPECT_EQ(r.errorCode(), c.error) << c.what << ": " << r.errorText().toStdString();
        EXPECT_FALSE(r.errorText().isEmpty()) << c.what;
    }
    // Only svc's log is checked, because every case connects to svc; other is used for its CA file
    // alone.
    EXPECT_TRUE(svc.requests().isEmpty()) << "no request may pass an untrusted handshake";
}

// All cases trust the same generated CA through TARV_CA_FILE. Each one starts a fresh service that
// serves one named certificate, and the test checks which category the refusal reports.
TEST(XmlHttpRequest, ARefusedCertificateSaysWhichCheckFailed)
{
    testsvc::TestCertificates certs;
    ASSERT_TRUE(certs.make()) << certs.error.toStdString();
    ScopedEnv ca("TARV_CA_FILE", QFile::encodeName(certs.ca));
    const struct {
        const char *served;
        XmlHttpRequest::CertificateCheck check;
    } cases[] = {
        {"good", XmlHttpRequest::CertificateTrusted},
        {"expired", XmlHttpRequest::CertificateExpired},
        {"otherhost", XmlHttpRequest::CertificateWrongHost},
        {"stranger", XmlHttpRequest::CertificateUntrusted},
    };
    for (const auto &c : cases) {
        ServiceProcess svc;
        START(svc, certs.serve(QString::fromLatin1(c.served)));
        XmlHttpRequest r;
        ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
        // Only the trusted certificate lets send succeed; every other category must fail it.
        EXPECT_EQ(r.send(), c.check == XmlHttpRequest::CertificateTrusted) << c.served << ": " << r.errorText().toStdString();
        EXPECT_EQ(r.certificateCheck(), c.check) << c.served << ": " << r.errorText().toStdString();
        // Still known once the request is given up.
        r.abort();
        EXPECT_EQ(r.certificateCheck(), c.check) << c.served;
    }
}

TEST(XmlHttpRequest, SlowReplyIsAbortedAtTheTimeOut)
{
    ServiceProcess svc;
    START(svc, {QStringLiteral("--http"), QStringLiteral("--delay-ms"), QStringLiteral("10000")});
    XmlHttpRequest r;
    // setTimeout takes seconds and timeoutMs reports milliseconds: 1 becomes 1000.
    r.setTimeout(1);
    EXPECT_EQ(r.timeoutMs(), 1000);
    ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(r.send());
    // The 900 ms lower bound leaves slack for timer granularity while still showing the time-out
    // was actually waited for.
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 8000) << "the reply, ten seconds late, was waited for";
    EXPECT_TRUE(r.timedOut());
    EXPECT_EQ(r.readyState(), 4);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.responseText(), QString());

    // Zero is not kept as zero: the time-out falls back to DefaultTimeoutSecs, converted to
    // milliseconds.
    r.setTimeoutMs(0);
    EXPECT_EQ(r.timeoutMs(), XmlHttpRequest::DefaultTimeoutSecs * 1000);
}

TEST(XmlHttpRequest, RefusedConnectionFailsAtOnce)
{
    // The system hands out a free port, and the inner scope closes the probe before the request is
    // made.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed again: nothing listens there now
    XmlHttpRequest r;
    // With a 10 s time-out, a refusal that waited on the timer would exceed the 8000 ms bound
    // below.
    r.setTimeout(10);
    ASSERT_TRUE(r.open(QStringLiteral("POST"), QStringLiteral("http://127.0.0.1:%1/tarv/XMLServer").arg(port)));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(r.send(QStringLiteral("action=name")));
    EXPECT_LT(t.elapsed(), 8000) << "the ten seconds' time-out was waited";
    // timedOut stays false, which separates a refused connection from a slow reply.
    EXPECT_FALSE(r.timedOut());
    EXPECT_EQ(r.readyState(), 4);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(r.responseText(), QString());
    EXPECT_NE(r.errorCode(), 0);
}

TEST(XmlHttpRequest, ErrorPagesKeepTheirStatusAndText)
{
    const struct {
        const char *kind;
        int status;
        const char *marker;
    } cases[] = {
        {"404", 404, "404 Not Found"},
        {"500", 500, "500 Internal Server Error"},
        {"502", 502, "502 Bad Gateway"},
        {"servlet-404", 404, "HTTP Status 404"},
        {"servlet-500", 500, "Error report"},
    };
    // Each error kind needs its own service, because the page is chosen by a start-up option.
    for (const auto &c : cases) {
        ServiceProcess svc;
        START(svc, {QStringLiteral("--http"), QStringLiteral("--error-page"), QString::fromLatin1(c.kind)});
        XmlHttpRequest r;
        ASSERT_TRUE(r.open(QStringLiteral("GET"), svc.endpoint() + NameQuery));
        // A non-2xx status is still a completed exchange: send returns true, and the status and
        // body are kept.
        EXPECT_TRUE(r.send()) << c.kind; // a reply arrived, whatever its status
        EXPECT_EQ(r.readyState(), 4);
        EXPECT_EQ(r.status(), c.status) << c.kind;
        EXPECT_TRUE(r.responseText().contains(QLatin1String(c.marker))) << c.kind << ": " << r.responseText().toStdString();
    }
}

TEST(XmlHttpRequest, ReplyCutInTheMiddleIsAFailure)
{
    // A bare server that announces 1000 bytes, sends 10 and hangs up.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // addr.sin_port is still zero here, so the system picks the port; getsockname then reads it
    // back.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    const int port = ntohs(addr.sin_port);
    std::thread server([listener] {
        // Bounding the wait at 5 s lets the thread end, and join return, even if the client never
        // connects.
        pollfd p{listener, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0)
            return;
        const int c = accept(listener, nullptr, nullptr);
        if (c < 0)
            return;
        QByteArray got;
        char buf[1024];
        // Reading until the blank line ensures the short reply is written only after the whole
        // request header has arrived.
        while (!got.contains("\r\n\r\n")) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, 5000) <= 0)
                break;
            const ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        // The header promises 1000 body bytes, but only the ten after the blank line are written
        // before close, so the body is short.
        const char reply[] = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<?xml vers";
        (void)!write(c, reply, sizeof reply - 1);
        close(c);
    });
    XmlHttpRequest r;
    // The 4000 ms bound, below the 5 s time-out, shows the cut is detected when the connection
    // closes, not by the timer.
    r.setTimeout(5);
    ASSERT_TRUE(r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:%1/tarv/XMLServer").arg(port) + NameQuery));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(r.send());
    EXPECT_LT(t.elapsed(), 4000);
    EXPECT_EQ(r.readyState(), 4);
    EXPECT_EQ(r.responseText(), QString());
    EXPECT_EQ(r.status(), 0);
    // The server thread is joined before the listener is closed, because the thread still uses
    // that descriptor.
    server.join();
    close(listener);
}

TEST(XmlHttpRequest, RefusesWhatItCannotDo)
{
    XmlHttpRequest r;
    // Calling send before any open is refused, and so is setting a header.
    EXPECT_FALSE(r.send());
    EXPECT_FALSE(r.setRequestHeader(QStringLiteral("Content-Type"), QStringLiteral("text/plain")));
    // The third argument asks for an asynchronous request, which this class refuses.
    EXPECT_FALSE(r.open(QStringLiteral("GET"), QStringLiteral("http://127.0.0.1:1/"), true)); // blocking only
    for (const QString &url : {QString(), QStringLiteral("not an address"), QStringLiteral("ftp://127.0.0.1/x"),
                               QStringLiteral("/tarv/XMLServer")})
        EXPECT_FALSE(r.open(QStringLiteral("GET"), url)) << url.toStdString();
    // A method containing a space is refused, and every failed open leaves the state at 0.
    EXPECT_FALSE(r.open(QStringLiteral("GE T"), QStringLiteral("http://127.0.0.1:1/")));
    EXPECT_EQ(r.readyState(), 0);

    // A lower-case method is accepted.
    ASSERT_TRUE(r.open(QStringLiteral("post"), QStringLiteral("http://127.0.0.1:1/")));
    // A CR LF in a header value is refused, so a value can never add a header line of its own.
    EXPECT_FALSE(r.setRequestHeader(QStringLiteral("X-Bad"), QStringLiteral("a\r\nInjected: 1")));
    EXPECT_TRUE(r.setRequestHeader(QStringLiteral("X-Test"), QStringLiteral("a")));
    r.abort();
    EXPECT_EQ(r.readyState(), 0);
    // After abort the object is no longer open, so send is refused until open is called again.
    EXPECT_FALSE(r.send());
}
