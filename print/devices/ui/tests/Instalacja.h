#pragma once

#include "foundation/settings/propSaver.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "print/devices/ui/Instalacja.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace uitest {

inline const QByteArray KodyTestowe = "[EPSON]\r\n"
                                      "Init=27#64\r\n"
                                      "Close=12\r\n"
                                      "Latin=27#116#2\r\n"
                                      "Mazovia=27#116#3\r\n"
                                      "z1on=18\r\n"
                                      "WysStr=12\r\n"
                                      "[OKI]\r\n"
                                      "Init=7\r\n"
                                      "z1on=15\r\n"
                                      "[DBF]\r\n"
                                      "StaraWersja=T\r\n";

// The installation of a test: the devices' windows installed as the program installs them, "baza.set"
// beside the executable naming a fresh shared folder with a "KodyDruk.ini" of known types, and a settings
// folder of its own. The tests of this executable share "baza.set", so each holds a lock for its whole run.
class Instalacja : public ::testing::Test {
protected:
    // Without control codes the shared folder has no "KodyDruk.ini": the printer types send none, for a test
    // that compares a text file byte for byte.
    explicit Instalacja(bool aKodySterujace = true)
        : FBlokada(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("instalacja.lock"))),
          FKatalog(KatalogUstawien), FKlucz(qgetenv("VH_CONFIG_KEY_FILE"))
    {
        FBlokada.setStaleLockTime(0);
        FBlokada.lock();
        Zapisz(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("baza.set")),
               "[MAIN]\nSHARED_DIR=" + Wspolny.Path().toUtf8() + "\n");
        if (aKodySterujace)
            Zapisz(PlikKodow(), KodyTestowe);
        KatalogUstawien = Ustawienia.Path();
        qputenv("VH_CONFIG_KEY_FILE", Ustawienia.File(QStringLiteral("konfig.key")).toUtf8());
        printdevices_ui::Zainstaluj();
    }
    ~Instalacja() override
    {
        // Window settings kept for writing belong to this test's folder, which goes with it: a later test would
        // write them into a folder it makes again in the machine's temporary folder.
        TpropSaver::ClearCache();
        KatalogUstawien = FKatalog;
        if (FKlucz.isEmpty())
            qunsetenv("VH_CONFIG_KEY_FILE");
        else
            qputenv("VH_CONFIG_KEY_FILE", FKlucz);
    }

    QString PlikKodow() const { return Wspolny.File(QStringLiteral("KodyDruk.ini")); }
    QByteArray Kody() const
    {
        QFile plik(PlikKodow());
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }
    // The picture of a window in the build folder.
    static void Zdjecie(QWidget& okno, const QString& nazwa)
    {
        EXPECT_TRUE(okno.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(nazwa + QStringLiteral(".png"))));
    }
    // Runs `krok` on the first modal window other than `poza` once it is up; the event loop of the window
    // that opens it drives the check.
    static void GdyOtwarte(const QWidget* poza, const std::function<void(QWidget*)>& krok)
    {
        auto* zegar = new QTimer;
        zegar->setInterval(5);
        QObject::connect(zegar, &QTimer::timeout, [zegar, poza, krok] {
            QWidget* okno = QApplication::activeModalWidget();
            if (okno == nullptr || okno == poza || !okno->isVisible())
                return;
            zegar->stop();
            zegar->deleteLater();
            krok(okno);
        });
        zegar->start();
    }

    printtest::TScriptedMessages Komunikaty;
    vhtest::TempDir Wspolny;
    vhtest::TempDir Ustawienia;

private:
    static void Zapisz(const QString& plik, const QByteArray& tresc)
    {
        QSaveFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        ASSERT_TRUE(f.commit());
    }

    QLockFile FBlokada;
    QString FKatalog;
    QByteArray FKlucz;
};

} // namespace uitest
