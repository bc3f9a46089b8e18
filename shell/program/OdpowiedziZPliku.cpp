#include "shell/program/OdpowiedziZPliku.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

TKomButtonType OdpowiedzKomunikatu(const QString& ANazwa)
{
    static const QStringList nazwy = {QStringLiteral("kTak"),    QStringLiteral("kNie"),   QStringLiteral("kAnuluj"),
                                      QStringLiteral("kOK"),     QStringLiteral("kPomoc"), QStringLiteral("kUsun"),
                                      QStringLiteral("kTakWsz"), QStringLiteral("kNieWsz")};
    const qsizetype indeks = nazwy.indexOf(ANazwa);
    if (indeks < 0)
        throw Exception(QStringLiteral("Nieznana odpowiedź \"%1\".").arg(ANazwa));
    return TKomButtonType(indeks);
}

QString KlasaOkna(const QObject* AOkno)
{
    const QString nazwa = QString::fromLatin1(AOkno->metaObject()->className());
    return nazwa.mid(nazwa.lastIndexOf(u':') + 1);
}

} // namespace

TOdpowiedziZPliku::TOdpowiedziZPliku(const QString& AFileName, QObject* AParent) : QObject(AParent)
{
    QFile plik(AFileName);
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(QStringLiteral("Nie można odczytać pliku odpowiedzi %1: %2").arg(AFileName, plik.errorString()));
    const QStringList linie = QString::fromUtf8(plik.readAll()).split(u'\n');
    for (QString linia : linie) {
        linia = linia.trimmed();
        if (linia.isEmpty())
            continue;
        if (linia.startsWith(QStringLiteral("Komunikaty="))) {
            AutoAnswer = OdpowiedzKomunikatu(linia.section(u'=', 1));
            AutoAnswerOn = true;
        } else if (linia.startsWith(QStringLiteral("Zrzut="))) {
            FZrzut = linia.section(u'=', 1);
        } else if (linia == QStringLiteral("Zamknij")) {
            FZamknij = true;
        } else if (linia.contains(u':')) {
            TOkno okno;
            okno.Klasa = linia.section(u':', 0, 0).trimmed();
            for (const QString& czesc : linia.section(u':', 1).split(u';', Qt::SkipEmptyParts)) {
                const QString pole = czesc.section(u'=', 0, 0).trimmed();
                const QString tekst = czesc.section(u'=', 1);
                if (pole == QStringLiteral("klik"))
                    okno.Przycisk = tekst.trimmed();
                else
                    okno.Pola.append({pole, tekst});
            }
            FOkna.append(okno);
        } else {
            throw Exception(QStringLiteral("Niezrozumiały wiersz pliku odpowiedzi: %1").arg(linia));
        }
    }
    qApp->installEventFilter(this);
}

bool TOdpowiedziZPliku::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
        const QString klasa = KlasaOkna(watched);
        for (qsizetype i = 0; i < FOkna.size(); ++i) {
            if (FOkna[i].Klasa != klasa)
                continue;
            const TOkno odpowiedz = FOkna.takeAt(i);
            auto* okno = static_cast<QWidget*>(watched);
            // Answered from the window's own event loop, once it runs.
            QTimer::singleShot(0, okno, [this, okno, odpowiedz] { Odpowiedz(okno, odpowiedz); });
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TOdpowiedziZPliku::Odpowiedz(QWidget* AWindow, const TOkno& AOdpowiedz) const
{
    for (const auto& [pole, tekst] : AOdpowiedz.Pola)
        if (auto* edycja = AWindow->findChild<QLineEdit*>(pole))
            edycja->setText(tekst);
    if (auto* przycisk = AWindow->findChild<QAbstractButton*>(AOdpowiedz.Przycisk))
        przycisk->click();
}

void TOdpowiedziZPliku::PoStarcie(QWidget* AMainWindow) const
{
    if (!FZrzut.isEmpty())
        AMainWindow->grab().save(FZrzut, "PNG");
    if (FZamknij)
        QTimer::singleShot(0, AMainWindow, &QWidget::close);
}
