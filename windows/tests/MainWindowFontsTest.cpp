#include "windows/main/fRE_MNU.h"

#include "controls/buttons/vhStyle.h"
#include "controls/grids/DataSetTableModel.h"
#include "controls/grids/KrDBGrid.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Finally.h"
#include "windows/edit/formaEDYCJA.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/IdRows.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr Global::TColor Navy = 0x800000;
constexpr Global::TColor DarkGrey = 0x585858;
// 0x00BBGGRR: a dark red, a dark blue and a green.
constexpr Global::TColor Red = 0x0000C0;
constexpr Global::TColor Blue = 0x600000;
constexpr Global::TColor Green = 0x00A000;

// The main window's settings of user 5 in a folder of their own, on the program's default look.
class MainWindowFontsTest : public ::testing::Test {
protected:
    MainWindowFontsTest()
    {
        FLook = std::exchange(zg_InterfaceProp, TInterfaceProperties::CreateDefault());
        FFolder = std::exchange(zg_UstawieniaKatalog, Dir.path());
        FUser = std::exchange(zg_UstawieniaUserId, 5);
        TpropSaver::ClearCache();
    }
    ~MainWindowFontsTest() override
    {
        TpropSaver::ClearCache();
        zg_UstawieniaUserId = FUser;
        zg_UstawieniaKatalog = FFolder;
        zg_InterfaceProp = std::move(FLook);
    }

    // The main window saves the look, and the program's end writes it.
    void Zapisz()
    {
        wintest::TGlowneOkno okno;
        okno.WczytajUstawienia();
        okno.ZapiszUstawienia();
        ASSERT_TRUE(TpropSaver::SaveAllToDisk());
    }

    QString Plik() const { return Dir.filePath(QStringLiteral("U0000005/00000001set")); }

    QJsonObject Obraz() const
    {
        QFile plik(Plik());
        EXPECT_TRUE(plik.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(plik.readAll()).object();
    }

    QJsonObject Wlasciwosci() const { return Obraz().value(QStringLiteral("properties")).toObject(); }

    // The settings file as the image holds it, with these properties.
    void ZapiszWlasciwosci(QJsonObject AObraz, const QJsonObject& AWlasciwosci) const
    {
        AObraz.insert(QStringLiteral("properties"), AWlasciwosci);
        QFile plik(Plik());
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly | QIODevice::Truncate));
        plik.write(QJsonDocument(AObraz).toJson());
    }

    QTemporaryDir Dir;

private:
    std::unique_ptr<TInterfaceProperties> FLook;
    QString FFolder;
    int32_t FUser = 0;
};

// The fonts go into the settings file with their colours and come back with them at the next start, where the
// edit windows' grids and the main window's icon bar draw in them.
TEST_F(MainWindowFontsTest, FontsComeBackWithTheirColoursAndTheWindowsDrawInThem)
{
    zg_InterfaceProp->GridFont = TColoredFont(QFont(QStringLiteral("DejaVu Sans"), 11), Red);
    zg_InterfaceProp->GridTitleFont.Color = Blue;
    zg_InterfaceProp->AlertTextFont.Color = Green;
    Zapisz();
    const QJsonObject zapis = Wlasciwosci();
    EXPECT_EQ(zapis.value(QStringLiteral("GridFont")).toObject().value(QStringLiteral("Color")).toInt(), Red);
    EXPECT_EQ(zapis.value(QStringLiteral("GridFont")).toObject().value(QStringLiteral("Font")).toString(),
              QFont(QStringLiteral("DejaVu Sans"), 11).toString());
    EXPECT_EQ(zapis.value(QStringLiteral("vhCxChart_HeaderFont")).toObject().value(QStringLiteral("Color")).toInt(),
              Navy);

    zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    okno.WczytajUstawienia();
    const TInterfaceProperties& look = *zg_InterfaceProp;
    EXPECT_EQ(look.GridFont.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(look.GridFont.pointSize(), 11);
    EXPECT_EQ(look.GridFont.Color, Red);
    EXPECT_EQ(look.GridTitleFont.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(look.GridTitleFont.Color, Blue);
    EXPECT_EQ(look.AlertTextFont.Color, Green);
    EXPECT_EQ(look.AlertTitleFont.Color, DarkGrey);

    auto dane = wintest::Rows(3);
    TformaEDYCJA edycja;
    auto* siatka = new QTableView(edycja.Pedycja);
    siatka->setModel(new TDataSetTableModel(dane.get(), siatka));
    auto* tekstowa = new QTableWidget(2, 2, edycja.Pedycja);
    auto* wlasna = new TKrDBGrid(edycja.Pedycja);
    edycja.show();
    const QColor czerwony(0xC0, 0, 0);
    const QColor granatowy(0, 0, 0x60);
    for (QTableView* s : {siatka, static_cast<QTableView*>(tekstowa), static_cast<QTableView*>(wlasna)})
        EXPECT_EQ(s->palette().color(QPalette::Text), czerwony) << s->metaObject()->className();
    EXPECT_EQ(siatka->horizontalHeader()->palette().color(QPalette::ButtonText), granatowy);
    EXPECT_EQ(wlasna->palette().color(QPalette::WindowText), granatowy);

    okno.show();
    if (!TvhStyle::Instance())
        TvhStyle::Create(nullptr);
    TvhStyle::Instance()->SetWin10Look(true);
    const TFinally przywroc([] { TvhStyle::Instance()->SetWin10Look(false); });
    okno.UstawCzcionkePaska();
    EXPECT_EQ(okno.P_ikony->palette().color(QPalette::WindowText), Global::LightenColor(czerwony, 34));
    EXPECT_EQ(okno.P_ikony->font().pointSize(), 9);
}

// Earlier settings hold a font as its bare description: it still reads, and the font takes its default colour
// whatever colour it had before.
TEST_F(MainWindowFontsTest, AFontWithoutAColourTakesItsDefaultColour)
{
    Zapisz();
    QJsonObject wlasciwosci = Wlasciwosci();
    wlasciwosci.insert(QStringLiteral("GridTitleFont"), QFont(QStringLiteral("DejaVu Serif"), 9).toString());
    wlasciwosci.insert(QStringLiteral("AlertTitleFont"), QFont(QStringLiteral("DejaVu Sans"), 15).toString());
    ZapiszWlasciwosci(Obraz(), wlasciwosci);

    zg_InterfaceProp->GridTitleFont.Color = Red;
    zg_InterfaceProp->AlertTitleFont.Color = Red;
    wintest::TMessages komunikaty;
    wintest::TGlowneOkno okno;
    okno.WczytajUstawienia();
    EXPECT_TRUE(komunikaty.Texts.isEmpty()) << komunikaty.Texts.join(u'\n').toStdString();
    EXPECT_EQ(zg_InterfaceProp->GridTitleFont.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(zg_InterfaceProp->GridTitleFont.pointSize(), 9);
    EXPECT_EQ(zg_InterfaceProp->GridTitleFont.Color, Navy);
    EXPECT_EQ(zg_InterfaceProp->AlertTitleFont.pointSize(), 15);
    EXPECT_EQ(zg_InterfaceProp->AlertTitleFont.Color, DarkGrey);

    // Saved again, the font carries its colour from then on.
    okno.ZapiszUstawienia();
    ASSERT_TRUE(TpropSaver::SaveAllToDisk());
    EXPECT_EQ(Wlasciwosci().value(QStringLiteral("GridTitleFont")).toObject().value(QStringLiteral("Color")).toInt(),
              Navy);
}

// A stored font that is neither a description nor a description with a whole colour is a read error: the user
// is asked whether to drop the settings, and on the default answer the file goes and the font keeps its default.
TEST_F(MainWindowFontsTest, AMalformedFontIsAReadError)
{
    Zapisz();
    const QJsonObject obraz = Obraz();
    const QJsonObject dobre = obraz.value(QStringLiteral("properties")).toObject();
    const QString opis = QFont(QStringLiteral("DejaVu Sans"), 14).toString();
    const struct {
        const char* Opis;
        QJsonValue Wartosc;
    } przypadki[] = {
        {"a number", QJsonValue(12)},
        {"a colour as text", QJsonObject{{"Font", opis}, {"Color", "czerwony"}}},
        {"a fractional colour", QJsonObject{{"Font", opis}, {"Color", 1.5}}},
        {"a colour out of range", QJsonObject{{"Font", opis}, {"Color", 4294967296.0}}},
        {"no colour", QJsonObject{{"Font", opis}}},
        {"no font", QJsonObject{{"Color", 0}}},
        {"a font that is no text", QJsonObject{{"Font", 14}, {"Color", 0}}},
        {"an empty description", QJsonObject{{"Font", ""}, {"Color", 0}}},
        {"a key too many", QJsonObject{{"Font", opis}, {"Color", 0}, {"Size", 14}}},
    };
    for (const auto& p : przypadki) {
        QJsonObject wlasciwosci = dobre;
        wlasciwosci.insert(QStringLiteral("GridFont"), p.Wartosc);
        ZapiszWlasciwosci(obraz, wlasciwosci);
        TpropSaver::ClearCache();
        wintest::TMessages komunikaty;
        wintest::TGlowneOkno okno;
        okno.WczytajUstawienia();
        EXPECT_EQ(komunikaty.Texts,
                  QStringList{QStringLiteral("Błąd odczytu ustawień okna o treści: Nieprawidłowa wartość właściwości "
                                             "ustawień: GridFont^^Czy przywrócić domyślne ustawienia parametrów, "
                                             "obecne ustawienia zostaną usuniete?")})
            << p.Opis;
        EXPECT_EQ(zg_InterfaceProp->GridFont.family(), QStringLiteral("MS Sans Serif")) << p.Opis;
        EXPECT_EQ(zg_InterfaceProp->GridFont.pointSize(), 10) << p.Opis;
        EXPECT_FALSE(QFile::exists(Plik())) << p.Opis;
    }
}

} // namespace
