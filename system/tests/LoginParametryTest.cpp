#include "system/session/LoginParametry.h"
#include "testing/EnvGuard.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QStringList Args(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A pipe holding the text, its write end closed; the read end is closed with the object.
class TPipe {
public:
    explicit TPipe(const QByteArray& text)
    {
        EXPECT_EQ(::pipe(FFd), 0);
        EXPECT_EQ(::write(FFd[1], text.constData(), size_t(text.size())), text.size());
        ::close(FFd[1]);
    }
    ~TPipe() { ::close(FFd[0]); }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    QString Fd() const { return QString::number(FFd[0]); }

private:
    int FFd[2] = {-1, -1};
};

} // namespace

TEST(LoginParametry, SwitchesInAnyCaseFillTheLogin)
{
    qunsetenv(ZmiennaHaslaLogowania);
    const TParametryLogowania p = CzytajParametryLogowania(Args({"/U", "anowak", "/f", "firma1", "/B", "/w", "/x"}));
    EXPECT_TRUE(p.SaArgumenty);
    EXPECT_EQ(p.Uzytkownik, QStringLiteral("anowak"));
    EXPECT_EQ(p.Firma, QStringLiteral("FIRMA1"));
    EXPECT_TRUE(p.BlokadaFirmy);
    EXPECT_TRUE(p.AutoPotwierdzenie);
    EXPECT_FALSE(p.Haslo.has_value());
    EXPECT_TRUE(p.Bledy.isEmpty());

    const TParametryLogowania none = CzytajParametryLogowania({});
    EXPECT_FALSE(none.SaArgumenty);
    EXPECT_FALSE(none.Uzytkownik || none.Firma || none.BlokadaFirmy || none.AutoPotwierdzenie);
    // A switch without its value is left out.
    EXPECT_FALSE(CzytajParametryLogowania(Args({"/u"})).Uzytkownik.has_value());
}

TEST(LoginParametry, ThePasswordComesFromADescriptorOnce)
{
    qunsetenv(ZmiennaHaslaLogowania);
    const TPipe pipe("Tajne ż1\r\nreszta\n");
    const TParametryLogowania p = CzytajParametryLogowania(QStringList{QStringLiteral("/h"), pipe.Fd()});
    EXPECT_EQ(p.Haslo, QStringLiteral("Tajne ż1"));
    EXPECT_TRUE(p.Bledy.isEmpty());
    // Past the first line there is no second password for a later login.
    const TPipe empty("");
    EXPECT_FALSE(CzytajParametryLogowania(QStringList{QStringLiteral("/h"), empty.Fd()}).Haslo.has_value());
}

TEST(LoginParametry, APasswordOnTheCommandLineIsRefused)
{
    qunsetenv(ZmiennaHaslaLogowania);
    for (const char* value : {"Tajne1", "-3", "987"}) {
        SCOPED_TRACE(value);
        const TParametryLogowania p = CzytajParametryLogowania(Args({"/h", value, "/u", "anowak"}));
        EXPECT_FALSE(p.Haslo.has_value());
        ASSERT_EQ(p.Bledy.size(), 1);
        EXPECT_TRUE(p.Bledy[0].startsWith(QStringLiteral("Nie można odczytać hasła z deskryptora pliku")));
        // What stood after "/h" may be the password itself: the message never shows it.
        EXPECT_FALSE(p.Bledy[0].contains(QString::fromUtf8(value)));
        EXPECT_FALSE(p.Bledy[0].contains(QStringLiteral("anowak")));
        EXPECT_EQ(p.Uzytkownik, QStringLiteral("anowak"));
    }
}

TEST(LoginParametry, ThePasswordComesFromTheEnvironmentOnce)
{
    {
        const vhtest::TEnvGuard env(ZmiennaHaslaLogowania, "Z1");
        EXPECT_EQ(CzytajParametryLogowania(Args({"/u", "a"})).Haslo, QStringLiteral("Z1"));
        EXPECT_FALSE(qEnvironmentVariableIsSet(ZmiennaHaslaLogowania));
        EXPECT_FALSE(CzytajParametryLogowania(Args({"/u", "a"})).Haslo.has_value());
    }
    // The descriptor named on the command line wins.
    const vhtest::TEnvGuard env(ZmiennaHaslaLogowania, "Z1");
    const TPipe pipe("P2");
    EXPECT_EQ(CzytajParametryLogowania(QStringList{QStringLiteral("/h"), pipe.Fd()}).Haslo, QStringLiteral("P2"));
    // The unused variable is gone all the same.
    EXPECT_FALSE(qEnvironmentVariableIsSet(ZmiennaHaslaLogowania));
}
