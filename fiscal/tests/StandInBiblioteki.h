#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>
#include <stdexcept>

namespace fiscaltest {

// A maker's library stand-in as the tests see it: the calls it recorded, one line each, and the answers it is
// scripted with. It stays loaded while the object lives, with a handle of its own, so that what it recorded
// survives the ports that load and unload it.
class TStandInBiblioteki {
public:
    TStandInBiblioteki(const QString& folder, const QString& plik)
        : FBiblioteka(::dlopen(QFile::encodeName(QDir(folder).filePath(plik)).constData(), RTLD_NOW))
    {
        if (FBiblioteka == nullptr)
            throw std::runtime_error(::dlerror());
        FZapis = Wejscie<const char* (*)()>("Zapis");
        FWyczysc = Wejscie<void (*)()>("WyczyscZapis");
        FUstawWynik = Wejscie<void (*)(const char*, int32_t, int64_t)>("UstawWynik");
        FWyczysc();
    }
    ~TStandInBiblioteki()
    {
        FWyczysc();
        ::dlclose(FBiblioteka);
    }
    TStandInBiblioteki(const TStandInBiblioteki&) = delete;
    TStandInBiblioteki& operator=(const TStandInBiblioteki&) = delete;

    QStringList Wywolania() const
    {
        const QString zapis = QString::fromLatin1(FZapis());
        return zapis.isEmpty() ? QStringList() : zapis.split(u'\n');
    }
    // The recorded calls of one entry.
    QStringList Wywolania(const QString& wejscie) const
    {
        QStringList wynik;
        for (const QString& w : Wywolania())
            if (w == wejscie || w.startsWith(wejscie + u' '))
                wynik << w;
        return wynik;
    }
    // n 0 scripts every call of the entry, n above 0 only its n-th call.
    void UstawWynik(const char* klucz, int64_t wynik, int32_t n = 0) { FUstawWynik(klucz, n, wynik); }
    void Wyczysc() { FWyczysc(); }

protected:
    template <typename T>
    T Wejscie(const char* nazwa)
    {
        return reinterpret_cast<T>(::dlsym(FBiblioteka, nazwa));
    }

private:
    void* FBiblioteka = nullptr;
    const char* (*FZapis)() = nullptr;
    void (*FWyczysc)() = nullptr;
    void (*FUstawWynik)(const char*, int32_t, int64_t) = nullptr;
};

// The Posnet new-protocol library: reply values per command and key.
class TPoscmbthStandIn : public TStandInBiblioteki {
public:
    TPoscmbthStandIn() : TStandInBiblioteki(QStringLiteral(POSCMBTH_DIR), QStringLiteral("libposcmbth.so"))
    {
        FUstawOdpowiedz = Wejscie<void (*)(const char*, const char*, const char*)>("UstawOdpowiedz");
    }
    void UstawOdpowiedz(const char* rozkaz, const char* klucz, const QByteArray& wartosc)
    {
        FUstawOdpowiedz(rozkaz, klucz, wartosc.constData());
    }
    // The requests of the recorded calls, one per created request: the command and its pushed "key=value"s.
    QStringList Rozkazy() const
    {
        QStringList wynik;
        for (const QString& w : Wywolania()) {
            if (w.startsWith(QStringLiteral("POS_CreateRequest ")))
                wynik << w.section(u' ', 2, -1);
            else if (w.startsWith(QStringLiteral("POS_PushRequestParam ")) && !wynik.isEmpty())
                wynik.last() += u' ' + w.section(u' ', 2, -1);
        }
        return wynik;
    }

private:
    void (*FUstawOdpowiedz)(const char*, const char*, const char*) = nullptr;
};

// The Giga library: answer bytes per command.
class TFPrnUserStandIn : public TStandInBiblioteki {
public:
    TFPrnUserStandIn() : TStandInBiblioteki(QStringLiteral(FPRNUSER_DIR), QStringLiteral("libFPrnUser.so"))
    {
        FUstawOdpowiedz = Wejscie<void (*)(const char*, const char*, int32_t)>("UstawOdpowiedz");
    }
    void UstawOdpowiedz(const char* wejscie, const QByteArray& dane)
    {
        FUstawOdpowiedz(wejscie, dane.constData(), static_cast<int32_t>(dane.size()));
    }

private:
    void (*FUstawOdpowiedz)(const char*, const char*, int32_t) = nullptr;
};

} // namespace fiscaltest
