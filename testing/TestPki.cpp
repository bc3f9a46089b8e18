/*
 * Makes a small set of CAs, keys and certificates with the openssl program and checks signatures
 * against it with xmlsec1 and openssl. The constructor works in an order that matters: folders and
 * configuration first, then the two CAs, the certificates they sign, and last the PKCS#12 files
 * made from those. Its openssl steps go through Openssl, which throws on a non-zero exit code and
 * so ends the construction. TestPkiSuite keeps one such set for the tests of a suite.
 */
#include "testing/TestPki.h"

#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace vhtest {

namespace {

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

} // namespace

// A tool that did not start gives -1, so callers that compare with 0 see it as a failure. The
// output is taken from RawOut, as decoding could change binary data.
int TestPki::Run(const QString& program, const QStringList& arguments, QByteArray* output)
{
    const TToolResult result = RunTool(program, arguments);
    if (output)
        *output = result.RawOut + result.Err.toUtf8();
    return result.ExitCode;
}

TestPki::TestPki(const QString& folder) : FFolder(folder)
{
    QDir().mkpath(Store());
    QDir().mkpath(CaFolder());
    QDir().mkpath(File(QStringLiteral("other")));
    // No extensions of the system's openssl.cnf: each certificate gets just the ones named here.
    WriteText(File(QStringLiteral("req.cnf")), "[req]\ndistinguished_name = dn\n[dn]\n");
    // The folder part goes into the subject: "other/ca" becomes "Test CA other", so the two
    // issuers differ in name as well as in key.
    for (const QString& ca : {QStringLiteral("ca/ca"), QStringLiteral("other/ca")}) {
        Openssl({"req", "-config", File("req.cnf"), "-x509", "-newkey", "rsa:1024", "-nodes", "-keyout",
                 File(ca + ".key"), "-out", File(ca + ".pem"), "-days", "60", "-subj",
                 "/CN=Test CA " + ca.section(QLatin1Char('/'), 0, 0) + "/O=Varnholt", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign", "-addext", "basicConstraints=critical,CA:TRUE"});
    }
    // "openssl ca" alone takes a start date: it issues the expired certificate.
    WriteText(File(QStringLiteral("ca.cnf")),
              "[ca]\ndefault_ca = test\n[test]\ndatabase = " + File("index.txt").toUtf8() + "\nnew_certs_dir = "
                  + FFolder.toUtf8() + "\nserial = " + File("serial").toUtf8()
                  + "\ndefault_md = sha256\npolicy = any\n[any]\ncommonName = supplied\n");
    // "openssl ca" expects its database and its serial number file to exist before the first
    // certificate.
    WriteText(File(QStringLiteral("index.txt")), {});
    WriteText(File(QStringLiteral("serial")), "1000\n");
    Issue(QStringLiteral("signer"), QStringLiteral("keyUsage=digitalSignature,nonRepudiation"),
          QStringLiteral("ca/ca"));
    Issue(QStringLiteral("plain"), QStringLiteral("keyUsage=digitalSignature"), QStringLiteral("ca/ca"));
    // The usage argument is passed on as any extension line; naming basicConstraints here leaves
    // the certificate without a key usage.
    Issue(QStringLiteral("nousage"), QStringLiteral("basicConstraints=CA:FALSE"), QStringLiteral("ca/ca"));
    Issue(QStringLiteral("expired"), QStringLiteral("keyUsage=nonRepudiation"), QStringLiteral("ca/ca"), true);
    Issue(QStringLiteral("nokey"), QStringLiteral("keyUsage=nonRepudiation"), QStringLiteral("ca/ca"));
    Issue(QStringLiteral("stranger"), QStringLiteral("keyUsage=nonRepudiation"), QStringLiteral("other/ca"));
    // "nokey" is left out because an export would put its key into the store; its certificate
    // alone is copied instead.
    for (const char* name : {"signer", "plain", "nousage", "expired", "stranger"})
        Export(QString::fromLatin1(name));
    QFile::copy(File(QStringLiteral("nokey.pem")), Store() + QStringLiteral("/nokey.pem"));
}

bool TestPki::XmlsecVerifies(const QString& path, QByteArray* output) const
{
    return Run(QStringLiteral("xmlsec1"),
               {"--verify", "--trusted-pem", CaPem(), "--id-attr:Id", "http://www.w3.org/2000/09/xmldsig#:Object",
                "--id-attr:Id", "http://uri.etsi.org/01903/v1.3.2#:SignedProperties", path},
               output)
           == 0;
}

// The signed content is written to contentPath, which keeps it out of the output: that holds just
// what openssl says.
bool TestPki::CmsVerifies(const QString& path, const QString& contentPath, QByteArray* output) const
{
    return Run(QStringLiteral("openssl"),
               {"cms", "-verify", "-binary", "-inform", "DER", "-in", path, "-CAfile", CaPem(), "-out", contentPath},
               output)
           == 0;
}

void TestPki::Openssl(const QStringList& arguments) const
{
    QByteArray output;
    // The exception carries the command line and the tool's own output, so a failed set-up can be
    // understood from the test log.
    if (Run(QStringLiteral("openssl"), arguments, &output) != 0)
        throw std::runtime_error(("openssl " + arguments.join(' ') + ": " + output).toStdString());
}

void TestPki::Issue(const QString& name, const QString& usage, const QString& ca, bool expired) const
{
    const QString subject = "/CN=Signer " + name + "/O=Varnholt";
    // In the usual case one "req" call makes the key and has the CA sign the certificate. The
    // expired one takes two steps: a request first, then "openssl ca" with fixed dates.
    if (!expired) {
        Openssl({"req", "-config", File("req.cnf"), "-newkey", "rsa:1024", "-nodes", "-keyout", File(name + ".key"),
                 "-out", File(name + ".pem"), "-subj", subject, "-CA", File(ca + ".pem"), "-CAkey", File(ca + ".key"),
                 "-days", "30", "-addext", usage});
        return;
    }
    // The extension goes through a file here, which -extfile names below.
    WriteText(File(name + ".ext"), usage.toUtf8() + '\n');
    Openssl({"req", "-config", File("req.cnf"), "-newkey", "rsa:1024", "-nodes", "-keyout", File(name + ".key"),
             "-out", File(name + ".csr"), "-subj", subject});
    Openssl({"ca", "-batch", "-notext", "-config", File("ca.cnf"), "-cert", File(ca + ".pem"), "-keyfile",
             File(ca + ".key"), "-in", File(name + ".csr"), "-out", File(name + ".pem"), "-startdate",
             "20200101000000Z", "-enddate", "20201231000000Z", "-extfile", File(name + ".ext")});
}

void TestPki::Export(const QString& name) const
{
    // For "signer" this writes store/signer.p12 with the entry name "Entry signer"; "pass:" with
    // nothing after it is an empty password.
    Openssl({"pkcs12", "-export", "-inkey", File(name + ".key"), "-in", File(name + ".pem"), "-name",
             "Entry " + name, "-out", Store() + "/" + name + ".p12", "-passout", "pass:"});
}

void TestPkiSuite::SetUpTestSuite()
{
    FDir = new TempDir;
    FPki = new TestPki(FDir->Path());
}

void TestPkiSuite::TearDownTestSuite()
{
    // The folder goes last, as its files belong to the PKI. The pointers are shared by the suites
    // derived from this class, so they are cleared for the next one.
    delete FPki;
    FPki = nullptr;
    delete FDir;
    FDir = nullptr;
}

} // namespace vhtest
