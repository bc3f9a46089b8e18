/*
 * Exercises the printout markup from its builders to the finished page columns. Builders append to
 * the current line, NastepnaLinia moves it to the list, DokonczOpisy runs the loops and their
 * event handlers into Bufor, and PodzielNaKolumny cuts the result into page columns. Tests of the
 * split therefore call these steps in that order. The remaining tests cover page labels, bitmap
 * numbers and the footer and closing lines.
 */
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/printer/AllPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace KodyOpisu;

// Starts a markup code; the character after it names the code, and S + '0' closes a field.
const QString S(1, SOH);

// Spells the markup with "~" for the code character so that failures read.
std::string Czytelnie(const QString& s) { return QString(s).replace(SOH, u'~').toStdString(); }

// A text-file device of 80 cells of 2.54 mm per line.
struct TDrukarzTekstowy {
    TAllPrinter Urzadzenie;
    // Holds the address of Urzadzenie, so the device has to be declared first and destroyed last.
    TDrukarz Drukarz{&Urzadzenie};
    TDrukarzTekstowy()
    {
        Urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
        // 80 cells of 2.54 mm make 203.2 mm; the column tests below count on this width.
        Urzadzenie.SzerTekst = TPrintLength::FromDecimalText(QStringLiteral("203.2"));
        Urzadzenie.WysTekst = TPrintLength(280);
        Urzadzenie.UstawPapier();
        Urzadzenie.ZagStandart = true;
        Urzadzenie.Z1On();
    }
};

TEST(DrukarzOpis, BuildersWriteTheMarkup)
{
    TDrukarz drukarz;
    TopisDruk& l = drukarz.Poz;
    l.AddPoz(QStringLiteral("0x"), 1, QString());
    // Position 1 is written as character 255, and CzytajLiczbe turns it back into 1.
    EXPECT_EQ(l.LiniaTekst, S + u'Z' + QChar(255) + u"0x"_qs + S + u'0');
    EXPECT_EQ(CzytajLiczbe(QChar(255)), 1);
    l.NastepnaLinia();
    // The first call stores the line built above; the second finds nothing to store and writes a
    // line holding one blank.
    l.NastepnaLinia();
    EXPECT_EQ(l.Linie.last(), S + u'Y' + u' ' + S + u'0' + S + u'/') << "an empty line is a blank line";
    l.Odstep(1);
    EXPECT_EQ(l.LiniaTekst, S + u'Z' + QChar(1) + S + u'0');
    // The attribute string is cut to 20 characters: 25 go in and 20 come out ahead of the text.
    EXPECT_EQ(TopisDruk::GetTekst(u"t"_qs, QString(25, u'x')), S + u'Y' + QString(20, u'x') + u't' + S + u'0');
    EXPECT_EQ(TopisDruk::GetProcTab(45, QString(), QString()), S + u'x' + QChar(45) + u'J' + S + u'0');
    // 255 already stands for position 1 and would be read back as 1, so it is refused as a
    // position.
    EXPECT_THROW(TopisDruk::GetPoz(u"a"_qs, 255, QString()), Exception);
    EXPECT_THROW(TopisDruk::GetBMP(101, QString()), Exception);
}

TEST(DrukarzOpis, TheHeadingIsAFramedTable)
{
    TDrukarz drukarz;
    TopisDruk& l = drukarz.NagStr;
    // Semicolons part the columns and the number after the colon is the width. "|p" changes the
    // alignment code from ^ to ]. The third column has no width and is left out of all three
    // expected lines.
    l.MakeNagl(QStringLiteral("Nazwa:20;Kwota|p:12;Bez szerokosci"), 1);
    l.NastepnaLinia();
    ASSERT_GE(l.Linie.size(), 3);
    // The heading takes the last three lines: top frame, titles, bottom frame. The size check
    // above keeps the start index from going negative.
    const QStringList naglowek = l.Linie.mid(l.Linie.size() - 3);
    auto ramka = [](const QString& r) { return TopisDruk::GetPozTab(r, QString()); };
    // A opens the top frame, J runs along the column's width, B marks the junction and C closes
    // it; the bottom line uses D, J, K and E in the same way.
    EXPECT_EQ(naglowek[0], ramka(u"A"_qs) + ramka(QString(20, u'J') + u'B') + ramka(QString(12, u'J') + u'C') + S + u'/');
    EXPECT_EQ(naglowek[1], ramka(u"I"_qs) + TopisDruk::GetPOZZTab(u"Nazwa"_qs, u"I"_qs, S + u'^', 20)
                               + TopisDruk::GetPOZZTab(u"Kwota"_qs, u"I"_qs, S + u']', 12) + S + u'/')
        << Czytelnie(naglowek[1]);
    EXPECT_EQ(naglowek[2], ramka(u"D"_qs) + ramka(QString(20, u'J') + u'K') + ramka(QString(12, u'J') + u'E') + S + u'/');
}

TEST(DrukarzOpis, ThePageLabelNamesColumnsOnlyWhenThereAreSeveral)
{
    TDrukarz drukarz;
    drukarz.NrStr = 2;
    drukarz.FiloscStron = 5;
    drukarz.NrKol = 1;
    drukarz.FiloscKolumn = 1;
    EXPECT_EQ(drukarz.EtykietaStrony(), u"Str. 2 z 5"_qs);
    drukarz.FiloscKolumn = 2;
    EXPECT_EQ(drukarz.EtykietaStrony(), u"Str. 2 z 5 - Kol. 1 z 2"_qs);
    // No title was set, so the fallback is returned.
    EXPECT_EQ(drukarz.Tytul(), u"Varnholt - wydruk bez tytułu"_qs);
}

TEST(DrukarzOpis, BitmapsAreNumberedFromOneUpToAHundred)
{
    TDrukarz drukarz;
    EXPECT_EQ(drukarz.RejestrujBMP(QImage(), TPrintLength(10), TPrintLength(5)), 1);
    EXPECT_EQ(drukarz.RejestrujBMP(QImage(), TPrintLength(10), TPrintLength(5)), 2);
    // Together with the two bitmaps above this fills the register up to MaxBitmap, so the next
    // call is the first one too many.
    for (int i = 3; i <= TDrukarz::MaxBitmap; ++i)
        drukarz.RejestrujBMP(QImage(), TPrintLength(1), TPrintLength(1));
    EXPECT_THROW(drukarz.RejestrujBMP(QImage(), TPrintLength(1), TPrintLength(1)), Exception);
}

// The body loop runs one pass per record: "_qs," voids a pass, "." ends the loop after its pass.
TEST(DrukarzOpis, TheLoopRepeatsUntilTheEndCode)
{
    TDrukarz drukarz;
    int rekord = 0;
    drukarz.FonZdarzenieNorm = [&](const QString& nazwa, QString& tekst, TParamDruk&) {
        if (nazwa != u"rek"_qs)
            return;
        ++rekord;
        tekst = QString::number(rekord);
        // The second pass is voided and the fourth ends the loop but still counts, so records 1, 3
        // and 4 remain.
        if (rekord == 2)
            tekst += S + u',';
        if (rekord == 4)
            tekst += S + u'.';
    };
    drukarz.Poz.AddZdarzenieNorm(QStringLiteral("rek"));
    drukarz.Poz.NastepnaLinia();
    drukarz.DokonczOpisy();
    // The expanded lines hold neither the loop code nor the line end code that NastepnaLinia adds.
    EXPECT_EQ(drukarz.Poz.Bufor, QStringList({S + u"Y1"_qs + S + u'0', S + u"Y3"_qs + S + u'0', S + u"Y4"_qs + S + u'0'}));
    EXPECT_TRUE(drukarz.Poz.Linie.isEmpty());
}

TEST(DrukarzOpis, EventsAreResolvedInTheirOrder)
{
    TDrukarz drukarz;
    QStringList wywolane;
    drukarz.FonZdarzenieNorm = [&](const QString& nazwa, QString& tekst, TParamDruk&) {
        wywolane << nazwa;
        tekst = u"a"_qs + S + u"/b"_qs;
    };
    drukarz.FonZdarzeniePoz = [&](const QString& nazwa, QString& tekst, TParamDruk& typ) {
        wywolane << nazwa;
        tekst = u"p"_qs;
        // The "+o" type asks for the event to be resolved at once. Without it the handler is still
        // called, but its text is dropped and the event's markup stays in the line.
        typ = nazwa == u"rozw"_qs ? u"+o"_qs : QString();
    };
    drukarz.FonZdarzenieInfo = [&](const QString& nazwa) { wywolane << nazwa; };
    QString linia = TopisDruk::GetZdarzenieInfo(u"inf"_qs) + TopisDruk::GetZdarzeniePoz(u"rozw"_qs, 5, QString())
                    + TopisDruk::GetZdarzeniePoz(u"nie"_qs, 5, QString()) + S + u'c' + u"n"_qs + S + u'q';
    drukarz.ObsluzZdarzenia(linia);
    EXPECT_EQ(wywolane, QStringList({u"inf"_qs, u"rozw"_qs, u"nie"_qs, u"n"_qs}));
    // The info event leaves its markup in place, "rozw" becomes a plain field at position 5, and
    // the last event is replaced by the handler's raw text, line break code included.
    EXPECT_EQ(linia, TopisDruk::GetZdarzenieInfo(u"inf"_qs) + S + u'Z' + QChar(5) + u'p' + S + u'0'
                         + TopisDruk::GetZdarzeniePoz(u"nie"_qs, 5, QString()) + u"a"_qs + S + u"/b"_qs)
        << Czytelnie(linia);

    // A line without events must come back unchanged, with no handler called.
    QString bez = TopisDruk::GetTekst(u"zwykla"_qs, QString());
    const QString bezPrzed = bez;
    wywolane.clear();
    drukarz.ObsluzZdarzenia(bez);
    EXPECT_EQ(bez, bezPrzed);
    EXPECT_TRUE(wywolane.isEmpty());
}

TEST(DrukarzOpis, ANormHandlerReturningTwoLinesGivesTwoLines)
{
    TDrukarz drukarz;
    drukarz.FonZdarzenieNorm = [&](const QString&, QString& tekst, TParamDruk&) {
        // The line code in the middle splits the answer into two lines; the end code stops the
        // loop after this single pass.
        tekst = TopisDruk::GetTekst(u"1"_qs, QString()) + S + u'/' + TopisDruk::GetTekst(u"2"_qs, QString()) + S + u'.';
    };
    drukarz.Poz.AddZdarzenieNorm(QStringLiteral("x"));
    drukarz.Poz.NastepnaLinia();
    drukarz.DokonczOpisy();
    ASSERT_EQ(drukarz.Poz.Bufor.size(), 2);
}

TEST(DrukarzOpis, ALoopPassThatAsksNoHandlerIsTheLast)
{
    TDrukarz drukarz;
    // Constant text raises no event, so no handler could ever send the end code. The loop must
    // stop by itself after one pass, even though a handler is installed.
    drukarz.Poz.AddTekst(QStringLiteral("stały"), QString());
    drukarz.Poz.NastepnaLinia();
    drukarz.FonZdarzenieNorm = [](const QString&, QString&, TParamDruk&) {};
    drukarz.DokonczOpisy();
    EXPECT_EQ(drukarz.Poz.Bufor.size(), 1);
}

TEST(DrukarzOpis, AWideLineContinuesInTheNextPageColumn)
{
    TDrukarzTekstowy t;
    TopisDruk& l = t.Drukarz.Poz;
    // 60 + 30 cells exceed the 80 of the page, so the second field moves whole to the next page
    // column.
    l.AddPoz(u"a"_qs, 60, QString());
    l.AddPoz(u"b"_qs, 30, QString());
    l.NastepnaLinia();
    t.Drukarz.DokonczOpisy();
    l.PodzielNaKolumny();
    ASSERT_EQ(l.FiloscKol, 2);
    ASSERT_EQ(l.Kolumny[0].size(), 1);
    ASSERT_EQ(l.Kolumny[1].size(), 1);
    EXPECT_EQ(l.Kolumny[0][0].Lin, l.Kolumny[1][0].Lin) << "the record is shared";
    EXPECT_TRUE(l.Kolumny[0][0].Tekst.contains(TopisDruk::GetPoz(u"a"_qs, 60, QString())));
    EXPECT_TRUE(l.Kolumny[1][0].Tekst.contains(TopisDruk::GetPoz(u"b"_qs, 30, QString())));
    EXPECT_EQ(t.Drukarz.FiloscKolumn, 2);
}

// On drawn kinds the next page column starts with the chosen font, which its density code then scales.
TEST(DrukarzOpis, TheNextPageColumnStartsWithTheChosenFont)
{
    TAllPrinter urzadzenie;
    TDrukarz drukarz(&urzadzenie);
    urzadzenie.SetRodzajDrukowania(rdNaEkran);
    drukarz.UstawCzcionkiWydrukReczny();
    TopisDruk& l = drukarz.Poz;
    l.ZmienFont(u"Times New Roman"_qs, 12, 0);
    l.Zag3();
    l.AddPoz(u"a"_qs, 150, QString());
    l.AddPoz(u"b"_qs, 150, QString());
    l.NastepnaLinia();
    drukarz.DokonczOpisy();
    l.PodzielNaKolumny();
    ASSERT_GE(l.FiloscKol, 2);
    const QString druga = l.Kolumny[1][0].Tekst;
    // The font code carries the size as a character, then "0" and the font name, and ends with the
    // closing code.
    const QString czcionka = S + QChar(Czcionka) + QChar(12) + u"0Times New Roman"_qs + S + u'0';
    EXPECT_TRUE(druga.startsWith(czcionka + S + QChar(Tekst) + S + QChar(Zag3))) << Czytelnie(druga);
    // Each page column ends with the font and the state that follow the line.
    for (const QString& kolumna : {l.Kolumny[0][0].Tekst, druga}) {
        // Takes what follows the last font code of the page column: the state codes must come
        // next, and no field may follow them.
        const QString koniec = kolumna.mid(kolumna.lastIndexOf(czcionka) + czcionka.size());
        EXPECT_TRUE(koniec.startsWith(S + QChar(Tekst) + S + QChar(Zag3))) << Czytelnie(kolumna);
        EXPECT_FALSE(koniec.contains(S + QChar(Pole))) << Czytelnie(kolumna);
    }
    EXPECT_EQ(urzadzenie.Czcionka.size, 8) << "12 points at 15 characters to the inch";
}

TEST(DrukarzOpis, ATopFrameCutAtAJunctionIsClosedAndReopened)
{
    TDrukarzTekstowy t;
    TopisDruk& l = t.Drukarz.NagStr;
    // Uncut, the frame would read A, 60 J, B, 30 J, C. The cut falls on the junction, so the first
    // part must end with C and the second begin with a new A.
    l.S_GoraTabelki(0, {u"60"_qs, u"30"_qs}, QString(), QString());
    l.NastepnaLinia();
    t.Drukarz.DokonczOpisy();
    l.PodzielNaKolumny();
    ASSERT_EQ(l.FiloscKol, 2);
    auto ramki = [](const QString& tekst) {
        QString litery;
        for (const TLiniaKolumny& k : {TLiniaKolumny{tekst, nullptr}})
            for (qsizetype i = 0; i < k.Tekst.size(); ++i)
                if (k.Tekst[i] == SOH && i + 1 < k.Tekst.size() && k.Tekst[i + 1] == u'[') {
                    // Skips the two characters of the code and collects letters up to the next
                    // SOH, which the outer loop then steps over. The "|" added per field shows
                    // that each part of the frame is a single field.
                    for (i += 2; i + 1 < k.Tekst.size() && k.Tekst[i] != SOH; ++i)
                        litery += k.Tekst[i];
                    litery += u'|';
                }
        return litery;
    };
    EXPECT_EQ(ramki(l.Kolumny[0][0].Tekst), u'A' + QString(60, u'J') + u"C|"_qs);
    EXPECT_EQ(ramki(l.Kolumny[1][0].Tekst), u'A' + QString(30, u'J') + u"C|"_qs);
}

TEST(DrukarzOpis, APageColumnLimitAndAWordWiderThanThePage)
{
    TDrukarzTekstowy t;
    TopisDruk& l = t.Drukarz.Poz;
    l.AddTekst(QString(170, u'x'), QString());
    l.NastepnaLinia();
    t.Drukarz.DokonczOpisy();
    l.PodzielNaKolumny();
    // 170 characters fill 80 + 80 + 10 cells.
    EXPECT_EQ(l.FiloscKol, 3) << "a word of 170 characters over pages of 80";

    TopisDruk& s = t.Drukarz.StoDok;
    // The same kind of word, now long enough for 102 page columns, which is over the limit.
    s.AddTekst(QString(80 * 102, u'x'), QString());
    s.NastepnaLinia();
    // StoDok was filled after DokonczOpisy had run, so its own loop is expanded here; the
    // exception is expected from the split alone.
    s.RozwinPetle();
    EXPECT_THROW(s.PodzielNaKolumny(), Exception);
}

// A loop list whose handlers never end it is refused, naming the printout and the list, before its lines fill the
// memory.
TEST(DrukarzOpis, ALoopWithoutEndIsRefusedNamingTheList)
{
    TDrukarzTekstowy t;
    t.Drukarz.SetTytul(QStringLiteral("Wyniki zliczania"));
    t.Drukarz.FonZdarzenieNorm = [](const QString&, QString&, TParamDruk&) {};
    // The event makes every pass ask a handler, so the rule that ends a loop without events does
    // not apply. The handler never sends the end code, and only the pass limit stops the loop.
    t.Drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
    t.Drukarz.Poz.AddTekst(QStringLiteral("Pozycja"), QString());
    t.Drukarz.Poz.NastepnaLinia();
    // Stays empty if nothing is thrown, and the comparison below then fails.
    QString blad;
    try {
        t.Drukarz.DokonczOpisy();
    } catch (const Exception& e) {
        blad = e.Message();
    }
    EXPECT_EQ(blad, QStringLiteral("Wydruk \"Wyniki zliczania\": pętla opisu Poz nie kończy się, przerwano po 1000000 przebiegach."));
}

} // namespace

namespace {

TEST(DrukarzLinie, TheFooterIsARuleAndTheMakersLine)
{
    TAllPrinter urzadzenie;
    TDrukarz drukarz(&urzadzenie);
    urzadzenie.SetRodzajDrukowania(rdDoPlikuTxt);
    drukarz.DodajStopkeStream(false, false);
    ASSERT_EQ(drukarz.PodStr.Linie.size(), 2);
    const QString rula = drukarz.PodStr.Linie[0];
    // The rule is drawn in three parts of 45, 30 and 25 percent, the same widths as the fields of
    // the text line.
    EXPECT_TRUE(rula.contains(TopisDruk::GetProcTab(45, QString(), QString()) + TopisDruk::GetProcTab(30, QString(), QString())
                              + TopisDruk::GetProcTab(25, QString(), QString())));
    const QString tekst = drukarz.PodStr.Linie[1];
    EXPECT_TRUE(tekst.contains(S + u'w' + QChar(45) + u"Druk Varnholt v. "_qs)) << Czytelnie(tekst);
    EXPECT_TRUE(tekst.contains(TopisDruk::GetProc(QString(), 30, S + u'^'))) << "an empty centred signature";
    EXPECT_FALSE(tekst.contains(S + u'r'));

    // Emptied so that the last check of this block can show that the second call adds nothing at
    // the bottom.
    drukarz.PodStr.Linie.clear();
    drukarz.Ustaw.StoStr = 1;
    drukarz.DodajStopkeStream(true, true);
    ASSERT_EQ(drukarz.NadStr.Linie.size(), 2);
    EXPECT_TRUE(drukarz.NadStr.Linie[0].contains(u"Druk Varnholt"_qs)) << "at the top the text comes first";
    // The version and the clock vary, so only their form is matched: a version without blanks, two
    // blanks, then the date and time in brackets.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("v\\. [^ ]*  \\(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d\\)  "))
                    .match(drukarz.NadStr.Linie[0])
                    .hasMatch())
        << Czytelnie(drukarz.NadStr.Linie[0]);
    EXPECT_TRUE(drukarz.NadStr.Linie[0].contains(TopisDruk::GetProc(S + u'r', 25, S + u']')));
    EXPECT_TRUE(drukarz.PodStr.Linie.isEmpty());

    urzadzenie.SetRodzajDrukowania(rdPDF);
    drukarz.DodajStopkeStream(true, false);
    // Index 2, because this call appends its lines after the two already in NadStr.
    EXPECT_TRUE(drukarz.NadStr.Linie[2].contains(u"(Data i czas wydruku: "_qs));
}

TEST(DrukarzLinie, ClosingLines)
{
    TDrukarz drukarz;
    drukarz.KoniecWydruku(true, true);
    ASSERT_EQ(drukarz.StoDok2.Linie.size(), 2);
    const QString linia = drukarz.StoDok2.Linie[1];
    // Only the start, the word "przez" and the end are checked; the date and the name between them
    // are left open.
    EXPECT_TRUE(linia.startsWith(S + u'Y' + S + u'a' + u"* * * * *  Koniec wydruku * * * * *  wykonano "_qs)) << Czytelnie(linia);
    EXPECT_TRUE(linia.contains(u" przez "_qs));
    EXPECT_TRUE(linia.endsWith(u" * * * * *"_qs + S + u'0' + S + u'/'));
    drukarz.NaglowekWydrukuKH();
    EXPECT_TRUE(drukarz.NagStr.JestPusty()) << "without a configuration no company header";
}

} // namespace
