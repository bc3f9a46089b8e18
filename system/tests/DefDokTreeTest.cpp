/*
 * Checks the nodes of the document definition tree: the values they keep, and what a group node
 * derives from its two text arguments. The numbering format is split into components and searched
 * for a year mark, and the range text is split into a start and an end. Group nodes are built by
 * one helper, so each parsing test varies a single text.
 */
#include "system/documents/DefDokTree.h"

#include <gtest/gtest.h>

namespace {

// The numbers are all different, so two constructor arguments stored in each other's place would
// show up.
TGrupaDokTree Grupa(const QString& format, const QString& zakres = QString())
{
    return TGrupaDokTree(ddDokument, 10, 1, 2, 3, 4, 5, 6, 7, 8, QStringLiteral("Sprzedaż"), format, 9, 11, 12, 13, 14,
                         15, zakres, true, false, true, 16, true);
}

TEST(DefDokTreeTest, NodesKeepTheirValuesAndKinds)
{
    const TDefDokTree def(ddDokument, 7, 10, 5, 20, QStringLiteral("Faktura VAT"));
    EXPECT_EQ(def.Rodzaj(), ddDokument);
    EXPECT_EQ(def.Id(), 7);
    EXPECT_EQ(def.Id_GrupaDok, 10);
    EXPECT_EQ(def.Id_RodzajDok, 5);
    EXPECT_EQ(def.Id_SpisDok, 20);
    EXPECT_EQ(def.OpisDok, QStringLiteral("Faktura VAT"));

    const TRodzDokTree rodzaj(ddRodzajDok, 5, 20, 10, QStringLiteral("Faktura"));
    EXPECT_EQ(rodzaj.Rodzaj(), ddRodzajDok);
    EXPECT_EQ(rodzaj.Id(), 5);
    EXPECT_EQ(rodzaj.Id_SpisDok, 20);
    EXPECT_EQ(rodzaj.Id_GrupaDok, 10);

    const TGrupaDokTree grupa = Grupa(QString());
    // The helper passes ddDokument, yet the node reports ddGrupa: a group sets its own kind
    // whatever it is given.
    EXPECT_EQ(grupa.Rodzaj(), ddGrupa);
    EXPECT_EQ(grupa.Id(), 10);
    EXPECT_EQ(grupa.NumMc, 1);
    EXPECT_EQ(grupa.NumWyrNr2, 5);
    EXPECT_EQ(grupa.IleDniObowZamow, 6);
    EXPECT_EQ(grupa.IleMcAnaliz, 7);
    EXPECT_EQ(grupa.ID_DEFDOKSZYBKI, 8);
    EXPECT_EQ(grupa.Nazwa(), QStringLiteral("Sprzedaż"));
    EXPECT_EQ(grupa.NumRapKBI, 9);
    EXPECT_EQ(grupa.NumNrZlecKsieg, 11);
    EXPECT_EQ(grupa.NiePokazOknoDodNrDok, 15);
    EXPECT_TRUE(grupa.DolaczDefDok);
    EXPECT_FALSE(grupa.DolaczMiesiac);
    EXPECT_EQ(grupa.NumKodWydzialuProd, 16);
    EXPECT_TRUE(grupa.NrDokWydzial);
}

TEST(DefDokTreeTest, FormatIsParsedIntoComponents)
{
    // A % opens a component, the first ~ ends its name, and the separator runs to the next ~ or %.
    // In "X%NR%RRR~-~Z" NR has no separator, RRR has "-", and X and Z are dropped. A closing %
    // adds an empty component. The year is found even outside components, as in "FV/RRRR", and
    // three R count as "RR".
    const struct {
        const char* format;
        std::vector<std::pair<QString, QString>> skladniki;
        const char* rok;
    } cases[] = {
        {"", {}, ""},
        {"FV/RRRR", {}, "RRRR"},
        {"FV%NR~/%RRRR~", {{"NR", "/"}, {"RRRR", ""}}, "RRRR"},
        {"X%NR%RRR~-~Z", {{"NR", ""}, {"RRR", "-"}}, "RR"},
        {"%MM~.%", {{"MM", "."}, {"", ""}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const TGrupaDokTree grupa = Grupa(QString::fromUtf8(c.format));
        // Stops here on a wrong count, so the loop never asks for a component past the end.
        ASSERT_EQ(grupa.ListaSkladnikowNum().Count(), static_cast<int32_t>(c.skladniki.size()));
        for (size_t i = 0; i < c.skladniki.size(); ++i) {
            EXPECT_EQ(grupa.ListaSkladnikowNum().GetSkladnik(static_cast<int32_t>(i))->Nazwa, c.skladniki[i].first);
            EXPECT_EQ(grupa.ListaSkladnikowNum().GetSkladnik(static_cast<int32_t>(i))->ZnakRozdzielajacy,
                      c.skladniki[i].second);
        }
        EXPECT_EQ(grupa.GetRok(), QString::fromUtf8(c.rok));
    }
}

TEST(DefDokTreeTest, AccountingOrderRangeFallsBackPerEnd)
{
    // Each end falls back by itself, the start to 1 and the end to 10: "x_7" gives 1 to 7, and "5"
    // without a separator gives 5 to 10.
    const struct {
        const char* zakres;
        int32_t od;
        int32_t doK;
    } cases[] = {{"3_8", 3, 8}, {"", 1, 10}, {"5", 5, 10}, {"x_7", 1, 7}, {"2_y", 2, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zakres);
        const TGrupaDokTree grupa = Grupa(QString(), QString::fromUtf8(c.zakres));
        EXPECT_EQ(grupa.GetNumNrZlecKsiegZakresOd(), c.od);
        EXPECT_EQ(grupa.GetNumNrZlecKsiegZakresDo(), c.doK);
    }
}

} // namespace
