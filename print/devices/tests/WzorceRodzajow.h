#pragma once

#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/engine/objects/PrintTextObject.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

// One fixed line report and the digests of what every output kind makes of it, held in the golden file
// "rodzaje.sha256": a change in how any kind writes, draws or measures shows there.
namespace wzorce {

// The settings every kind's run of the fixed report uses: files into the folder given, a text page of
// 100 x 203 at 6 lines per inch, single-line text tables (code page 852 frames on every text kind), Polish
// letters in the Latin encoding on the text printers (a text file keeps Windows-1250).
inline void Ustaw(TDrukarz& drukarz, const QString& katalog)
{
    drukarz.Ustaw.KatalogPlikow = katalog;
    drukarz.Ustaw.lpi8 = false;
    drukarz.Ustaw.NrUstawienStrTxt = 2;
    drukarz.Ustaw.WysokoscTekst1 = 100;
    drukarz.Ustaw.SzerokoscTekst1 = 203;
    drukarz.Ustaw.RodzTabTekst = 1;
    drukarz.Ustaw.TypLit = 0;
}

// A header with the page label, a framed table of records over two pages, a print object, styles and the
// closing line. The counter of records lives with the caller.
inline void Opisz(TDrukarz& drukarz, int& rekord)
{
    const QString S(1, KodyOpisu::SOH);
    rekord = 0;
    drukarz.SetTytul(QStringLiteral("Wzorzec"));
    drukarz.NagStr.AddTekst(QStringLiteral("Zestawienie łąk i pól"), QString());
    drukarz.NagStr.AddPoz(S + u'r' + u' ', 20, S + u'`' + S + u']');
    drukarz.NagStr.NastepnaLinia();
    drukarz.NagStr.MakeNagl(QStringLiteral("Nazwa:20;Kwota|p:10"), 1);
    drukarz.NagStr.NastepnaLinia();
    drukarz.FonZdarzeniePoz = [&rekord](const QString& nazwa, QString& tekst, TParamDruk& typ) {
        tekst = nazwa == u"n" ? QStringLiteral("Żółć %1").arg(rekord) : QString::number(rekord * 125);
        typ = QStringLiteral("+o");
    };
    drukarz.FonZdarzenieNorm = [&rekord, S](const QString&, QString& tekst, TParamDruk&) {
        tekst = ++rekord == 30 ? S + u'.' : QString();
    };
    drukarz.Poz.AddZdarzenieNorm(QStringLiteral("dalej"));
    drukarz.Poz.S_SrodekTekst(0, {QStringLiteral("20"), QStringLiteral("10")}, QString(), QString(),
                              {S + u'o' + u'n' + S + u'q', S + u'o' + u'k' + S + u'q'});
    drukarz.Poz.NastepnaLinia();
    drukarz.StoDok.WytluscOn();
    drukarz.StoDok.AddTekst(QStringLiteral("Razem"), QString());
    drukarz.StoDok.WytluscOff();
    drukarz.StoDok.AddPoz(QStringLiteral("3750"), 10, S + u']');
    drukarz.StoDok.NastepnaLinia();
    drukarz.StoDok.AddPrintObject(new TPrintTextObject(QStringLiteral("Obiekt wydruku"), 10, false, paLeft));
    drukarz.StoDok.Zag3();
    drukarz.StoDok.AddTekst(QStringLiteral("Koniec wydruku"), S + u'a');
    drukarz.StoDok.NastepnaLinia();
}

// The files of a pattern in the folder, one after another by name; they are removed.
inline QByteArray Pliki(const QString& katalog, const QString& wzor)
{
    QByteArray bajty;
    for (const QString& nazwa : QDir(katalog).entryList({wzor}, QDir::Files, QDir::Name)) {
        QFile f(QDir(katalog).filePath(nazwa));
        if (f.open(QIODevice::ReadOnly))
            bajty += f.readAll();
        f.remove();
    }
    return bajty;
}

// A PDF file without its creation date.
inline QByteArray BezDaty(const QByteArray& pdf)
{
    static const QRegularExpression data(QStringLiteral("\\(D:[0-9+\\-']*\\)"));
    return QString::fromLatin1(pdf).replace(data, QStringLiteral("(D:)")).toLatin1();
}

// A DBF table without the date of its last change.
inline QByteArray BezDatyDbf(QByteArray dbf)
{
    if (dbf.size() > 4)
        dbf.replace(1, 3, QByteArray(3, '\0'));
    return dbf;
}

// The digest of an output beside its golden one; a differing output stays in the working folder.
inline void Porownaj(const char* nazwa, const QByteArray& bajty)
{
    ASSERT_FALSE(bajty.isEmpty()) << nazwa;
    const QByteArray skrot = QCryptographicHash::hash(bajty, QCryptographicHash::Sha256).toHex();
    QFile plik(QStringLiteral(PRINT_DEVICES_TESTS_DIR "/golden/rodzaje.sha256"));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    QByteArray oczekiwany;
    for (const QByteArray& linia : plik.readAll().split('\n'))
        if (linia.startsWith(QByteArray(nazwa) + ' '))
            oczekiwany = linia.mid(qstrlen(nazwa) + 1).trimmed();
    if (skrot != oczekiwany) {
        QFile rzeczywisty(QDir::current().filePath(QStringLiteral("rodzaj-") + QLatin1String(nazwa)));
        if (rzeczywisty.open(QIODevice::WriteOnly))
            rzeczywisty.write(bajty);
    }
    EXPECT_EQ(skrot.toStdString(), oczekiwany.toStdString()) << nazwa;
}

} // namespace wzorce
