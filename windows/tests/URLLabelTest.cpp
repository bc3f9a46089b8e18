/*
 * Checks which texts count as links, which address each one opens, and what a click on a label
 * does. Instead of starting a browser, TOtwarte takes over the desktop's handling of three URL
 * schemes and records each address it is handed. A text can be a link without having an address to
 * open.
 */
#include "windows/info/URLLabel.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes the addresses the desktop would open.
class TOtwarte : public QObject {
    Q_OBJECT

public:
    // Qt calls the method by its name, so "Otworz" must stay a slot spelled just like this; a
    // renaming would still compile. "file" is taken as well, so that an opened path would be
    // recorded and not launched.
    TOtwarte()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Otworz");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Otworz");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Otworz");
    }
    // The handlers belong to the whole process and point at this object.
    ~TOtwarte() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
    QList<QUrl> Adresy;

public slots:
    void Otworz(const QUrl& url) { Adresy << url; }
};

} // namespace

TEST(URLLabelTest, LinksAndTheAddressesTheyOpen)
{
    // The count is pinned, so a domain added to the list needs a new number here.
    EXPECT_EQ(TURLLabel::DomainList().size(), 41);
    struct {
        const char* text;
        bool link;
        const char* opened;
    } const cases[] = {
        {"firma.pl", true, "http://www.firma.pl"},
        {"firma.com.pl", true, "http://www.firma.com.pl"},
        {".com", false, ""},
        {"a.com.b.com", false, ""},
        {"https://x.org/a", true, "https://x.org/a"},
        {"WWW.Firma.eu", true, "http://www.firma.eu"},
        {"c:\\dane\\plik.txt", true, ""},
        {"\\\\serwer\\dział", true, ""},
        {"http:", true, ""},
        {"Kowalski", false, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TURLLabel::JestLinkiem(text), c.link) << c.text;
        EXPECT_EQ(TURLLabel::AdresDoOtwarcia(text).toString(), QString::fromLatin1(c.opened)) << c.text;
    }
}

TEST(URLLabelTest, AClickOpensOnlyWebAddresses)
{
    TOtwarte otwarte;
    QLabel label;
    label.resize(200, 20);
    label.show();
    for (const char* text : {"sklep.pl", "c:\\windows\\system32\\cmd.exe", "Kowalski"}) {
        label.setText(QString::fromLatin1(text));
        // The same label is used for every text, so each call has to replace the state left by the
        // previous one: the cursor goes back to an arrow for "Kowalski", and the shop's address is
        // not opened a second time.
        TURLLabel::CheckWWW(&label);
        EXPECT_EQ(label.cursor().shape(), QString::fromLatin1(text) == "Kowalski" ? Qt::ArrowCursor
                                                                                    : Qt::PointingHandCursor);
        QTest::mouseClick(&label, Qt::LeftButton);
    }
    EXPECT_EQ(otwarte.Adresy, (QList<QUrl>{QUrl(QStringLiteral("http://www.sklep.pl"))}));
}

#include "URLLabelTest.moc"
