#include "platform/net/SoapPost.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

TEST(SoapPostTest, FaultsOfBothVersionsAreFoundWithTheirReason)
{
    struct TCase {
        const char* body;
        bool fault;
        const char* text;
    };
    const TCase cases[] = {
        {"<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault><faultcode>S:Client</faultcode>"
         "<faultstring> zły podpis </faultstring></S:Fault></S:Body></S:Envelope>",
         true, "zły podpis"},
        {"<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Reason><e:Text>brak</e:Text>"
         "</e:Reason></e:Fault></e:Body></e:Envelope>",
         true, "brak"},
        {"<a xmlns:x=\"urn:other\"><x:Fault>nie</x:Fault></a>", false, ""},
        {"Internal Server Error", false, ""},
    };
    for (const TCase& c : cases) {
        QString text;
        EXPECT_EQ(IsSoapFault(c.body, text), c.fault) << c.body;
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST(SoapPostTest, TheVersionDecidesWhereTheActionGoes)
{
    TSoapPost post(QStringLiteral("https://127.0.0.1/x"));
    post.SetAction(QStringLiteral("urn:sendDocument"));
    EXPECT_EQ(post.Headers(), (QList<QByteArray>{"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:sendDocument\""}));
    post.SetVersion(TSoapVersion::Soap12);
    EXPECT_EQ(post.Headers(),
              QList<QByteArray>{"Content-Type: application/soap+xml; charset=utf-8; action=\"urn:sendDocument\""});
}

TEST(SoapPostTest, ANonTlsPeerOnAnHttpsAddressIsATransportError)
{
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    TSoapPost post(QStringLiteral("https://127.0.0.1:%1/x").arg(plain.serverPort()));
    post.SetConnectTimeoutMs(500);
    post.SetResponseTimeoutMs(500);
    EXPECT_THROW(post.Execute("<a/>"), ESoapError);
}

} // namespace
