#pragma once

#include "fiscal/port/RS232Posnet.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <dlfcn.h>
#include <stdexcept>
#include <gtest/gtest.h>

namespace fiscaltest {

// The stand-in of the Thermal library as the tests see it: the calls it recorded, one line each, and the codes
// it is to answer. It stays loaded while the object lives, so that what it recorded survives the ports: a
// handle of its own, since the ports' library handles of one file unload it for all of them.
class TThermalStandIn {
public:
    TThermalStandIn()
        : FBiblioteka(::dlopen(QFile::encodeName(QDir(Folder()).filePath(TRS232POSNET::NazwaBiblioteki())).constData(),
                               RTLD_NOW))
    {
        if (FBiblioteka == nullptr)
            throw std::runtime_error(::dlerror());
        FZapis = reinterpret_cast<const char* (*)()>(::dlsym(FBiblioteka, "Zapis"));
        FWyczysc = reinterpret_cast<void (*)()>(::dlsym(FBiblioteka, "WyczyscZapis"));
        FUstawWynik = reinterpret_cast<void (*)(const char*, int32_t)>(::dlsym(FBiblioteka, "UstawWynik"));
        FWyczysc();
    }
    ~TThermalStandIn()
    {
        FWyczysc();
        ::dlclose(FBiblioteka);
    }
    TThermalStandIn(const TThermalStandIn&) = delete;
    TThermalStandIn& operator=(const TThermalStandIn&) = delete;

    static QString Folder() { return QStringLiteral(THERMAL_DIR); }

    QStringList Wywolania() const
    {
        const QString zapis = QString::fromUtf8(FZapis());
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
    void UstawWynik(const char* wejscie, int32_t kod) { FUstawWynik(wejscie, kod); }
    void Wyczysc() { FWyczysc(); }

private:
    void* FBiblioteka = nullptr;
    const char* (*FZapis)() = nullptr;
    void (*FWyczysc)() = nullptr;
    void (*FUstawWynik)(const char*, int32_t) = nullptr;
};

} // namespace fiscaltest
