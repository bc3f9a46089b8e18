#include "shell/program/OdpowiedziZPliku.h"

#include "controls/lists/vhComboBox.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The exit code of a run stopped at a window that waits for a person, or at one that never comes.
constexpr int KodBezOdpowiedzi = 3;
// How long "czekajNa" waits for its window unless its step says.
constexpr int CzasCzekaniaNaOkno = 60000;
// An idle window has settled when the work it set going on its timers has ended and it has not painted for this
// long since; a window that paints on never settles: its paints are counted after the bound.
constexpr int CzasUspokojenia = 100;
constexpr int MaksCzasUspokajania = 3000;
// The paints an idle window may make while watched: a caret's blink, a late first read of its data.
constexpr int MaksMalowanBezczynnie = 3;

// The steps whose text is a name, a key or a number: the spaces around it do not count.
bool KrokZNazwa(const QString& APole)
{
    static const QStringList kroki = {QStringLiteral("klik"),          QStringLiteral("klawisz"),
                                      QStringLiteral("czekaj"),        QStringLiteral("czekajNa"),
                                      QStringLiteral("czekajNaObraz"), QStringLiteral("czekajNaCzasomierz"),
                                      QStringLiteral("zrzut"),         QStringLiteral("wybierz"),
                                      QStringLiteral("menu")};
    return kroki.contains(APole);
}

// "czekajNa=<window class>[/<ms>]", "czekajNaCzasomierz=<timer>[/<ms>]": what is waited for and the bound of the wait.
std::pair<QString, int> CzekanieNaOkno(const QString& ATekst, const QString& ACo = QStringLiteral("okno"))
{
    const QString klasa = ATekst.section(u'/', 0, 0).trimmed();
    const int limit = ATekst.contains(u'/') ? ATekst.section(u'/', 1).trimmed().toInt() : CzasCzekaniaNaOkno;
    if (klasa.isEmpty() || limit <= 0)
        throw Exception(QStringLiteral("Niezrozumiałe czekanie na %1 \"%2\".").arg(ACo, ATekst));
    return {klasa, limit};
}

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

// The window's caption and every text it shows, for the log of a window nobody answers.
QString TekstOkna(const QWidget* AOkno)
{
    QStringList teksty = {AOkno->windowTitle()};
    for (const QLabel* etykieta : AOkno->findChildren<QLabel*>())
        if (!etykieta->text().isEmpty())
            teksty << etykieta->text();
    for (const QTextEdit* tekst : AOkno->findChildren<QTextEdit*>())
        teksty << tekst->toPlainText();
    for (const QPlainTextEdit* tekst : AOkno->findChildren<QPlainTextEdit*>())
        teksty << tekst->toPlainText();
    if (const auto* menu = qobject_cast<const QMenu*>(AOkno))
        for (const QAction* pozycja : menu->actions())
            if (pozycja->isVisible() && !pozycja->isSeparator())
                teksty << pozycja->text();
    return teksty.join(QStringLiteral(" | "));
}

// A button by its object name, else by its caption without the accelerator's "&".
QAbstractButton* Przycisk(const QWidget* AOkno, const QString& ANazwa)
{
    if (auto* przycisk = AOkno->findChild<QAbstractButton*>(ANazwa))
        return przycisk;
    for (QAbstractButton* przycisk : AOkno->findChildren<QAbstractButton*>())
        if (przycisk->text().remove(u'&') == ANazwa)
            return przycisk;
    return nullptr;
}

// The item of a drop-down list (the platform's or the framework's) whose text holds the given one, chosen as
// the user chooses it; false when there is no such list or item.
bool Wybierz(const QWidget* AOkno, const QString& ALista, const QString& ATekst)
{
    if (auto* lista = AOkno->findChild<QComboBox*>(ALista)) {
        const int pozycja = lista->findText(ATekst, Qt::MatchContains);
        if (pozycja >= 0) {
            lista->setCurrentIndex(pozycja);
            // As a user's choice: windows that act on "activated" only see it too.
            emit lista->activated(pozycja);
        }
        return pozycja >= 0;
    }
    auto* lista = AOkno->findChild<TvhCustomComboBox*>(ALista);
    for (int pozycja = 0; lista && pozycja < lista->Items().Count(); ++pozycja)
        if (lista->Items().Strings(pozycja).contains(ATekst)) {
            lista->SetItemIndex(pozycja);
            if (lista->OnChange)
                lista->OnChange(lista);
            return true;
        }
    return false;
}

// Work a window set going on a timer of its own that runs once (the details read a while after the rows), as
// slow as the machine is busy.
bool OknoPracuje(const QWidget* AOkno)
{
    const QList<QTimer*> czasomierze = AOkno->findChildren<QTimer*>();
    return std::any_of(czasomierze.cbegin(), czasomierze.cend(), [](const QTimer* ACzasomierz) {
        return ACzasomierz->isSingleShot() && ACzasomierz->isActive();
    });
}

bool WOknie(const QObject* AObiekt, const QObject* AOkno)
{
    for (const QObject* rodzic = AObiekt->parent(); rodzic != nullptr; rodzic = rodzic->parent())
        if (rodzic == AOkno)
            return true;
    return false;
}

// A progress window closes itself when its work ends.
bool OknoPostepu(const QWidget* AOkno)
{
    return AOkno->inherits("TfPostepOp_V3") || AOkno->findChild<QProgressBar*>() != nullptr;
}

// A modal window nobody answers would wait for ever, whichever loop shows it: the run ends at once, its texts
// telling the run's reader which window it was.
[[noreturn]] void KoniecBezOdpowiedzi(const QWidget* AOkno)
{
    qCritical().noquote() << QStringLiteral("Okno bez odpowiedzi: %1: %2").arg(KlasaOkna(AOkno), TekstOkna(AOkno));
    std::fflush(stderr);
    std::_Exit(KodBezOdpowiedzi);
}

// A window waited for that does not come, or whose line's steps do not end, would hold the run for ever.
[[noreturn]] void KoniecCzekania(const QString& AKlasa, int ALimitMs)
{
    qCritical().noquote() << QStringLiteral("Nie doczekano się okna: %1 (w ciągu %2 ms)").arg(AKlasa).arg(ALimitMs);
    std::fflush(stderr);
    std::_Exit(KodBezOdpowiedzi);
}

[[noreturn]] void KoniecBezCzasomierza(const QWidget* AOkno, const QString& ANazwa)
{
    qCritical().noquote() << QStringLiteral("Czasomierz nie działa: %1.%2").arg(KlasaOkna(AOkno), ANazwa);
    std::fflush(stderr);
    std::_Exit(KodBezOdpowiedzi);
}

// A window that paints while nothing happens keeps a core busy for as long as it stands open.
[[noreturn]] void KoniecMalowania(const QWidget* AOkno, int AMalowania, int ACzasMs)
{
    qCritical().noquote()
        << QStringLiteral("Okno maluje się bez przerwy: %1 (%2 razy w %3 ms)").arg(KlasaOkna(AOkno)).arg(AMalowania).arg(ACzasMs);
    std::fflush(stderr);
    std::_Exit(KodBezOdpowiedzi);
}

// A window's picture, made whole: whoever waits for the file never reads part of it, and a failure leaves an
// earlier picture as it was and is said on the error output.
void ZapiszZrzut(QWidget* AOkno, const QString& APlik)
{
    QByteArray bajty;
    QBuffer bufor(&bajty);
    bufor.open(QIODevice::WriteOnly);
    try {
        if (!AOkno->grab().save(&bufor, "PNG"))
            throw EInOutError(QStringLiteral("Nie można zapisać obrazu okna w pliku \"%1\".").arg(APlik));
        TWholeFile plik(APlik, TWholeFile::TAccess::Usual);
        plik.Write(bajty);
        plik.Commit();
    } catch (const EInOutError& e) {
        qCritical().noquote() << e.Message();
    }
}

} // namespace

TOdpowiedziZPliku::TOdpowiedziZPliku(const QString& AFileName, QObject* AParent) : QObject(AParent)
{
    QFile plik(AFileName);
    if (const int readError = TWholeFile::OpenToRead(plik, QIODevice::Text); readError != 0)
        throw Exception(QStringLiteral("Nie można odczytać pliku odpowiedzi %1: %2").arg(AFileName, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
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
        } else if (linia.startsWith(QStringLiteral("Bezczynne="))) {
            FBezczynneMs = linia.section(u'=', 1).trimmed().toInt();
            if (FBezczynneMs <= 0)
                throw Exception(QStringLiteral("Niezrozumiały czas bezczynności \"%1\".").arg(linia));
        } else if (linia == QStringLiteral("Zamknij")) {
            FZamknij = true;
        } else if (linia.contains(u':')) {
            TOkno okno;
            okno.Linia = linia;
            okno.Klasa = linia.section(u':', 0, 0).trimmed();
            for (const QString& czesc : linia.section(u':', 1).split(u';', Qt::SkipEmptyParts)) {
                const QString pole = czesc.section(u'=', 0, 0).trimmed();
                const QString tekst = czesc.section(u'=', 1);
                if (pole == QStringLiteral("tekst"))
                    okno.Tekst = tekst;
                else if (pole == QStringLiteral("klawisz") && QKeySequence::fromString(tekst.trimmed()).isEmpty())
                    throw Exception(QStringLiteral("Nieznany klawisz \"%1\".").arg(tekst.trimmed()));
                else if (pole == QStringLiteral("czekaj") && tekst.trimmed().toInt() <= 0)
                    throw Exception(QStringLiteral("Niezrozumiały czas czekania \"%1\".").arg(tekst.trimmed()));
                else
                    okno.Kroki.append({pole, KrokZNazwa(pole) ? tekst.trimmed() : tekst});
            }
            FOkna.append(okno);
        } else {
            throw Exception(QStringLiteral("Niezrozumiały wiersz pliku odpowiedzi: %1").arg(linia));
        }
    }
    // A window no line answers would be waited for in vain; a wait for a timer names it and its bound.
    for (const TOkno& okno : std::as_const(FOkna))
        for (const auto& [pole, tekst] : okno.Kroki)
            if (pole == QStringLiteral("czekajNaCzasomierz")) {
                CzekanieNaOkno(tekst, QStringLiteral("czasomierz"));
            } else if (pole == QStringLiteral("czekajNa")) {
                const QString klasa = CzekanieNaOkno(tekst).first;
                const auto tejKlasy = [&klasa](const TOkno& AOkno) { return AOkno.Klasa == klasa; };
                if (std::none_of(FOkna.cbegin(), FOkna.cend(), tejKlasy))
                    throw Exception(
                        QStringLiteral("Czekanie na okno %1, na które nie odpowiada żaden wiersz.").arg(klasa));
            }
    qApp->installEventFilter(this);
}

bool TOdpowiedziZPliku::eventFilter(QObject* watched, QEvent* event)
{
    // Windows, and the program's windows placed in the MDI area or docked.
    const auto okno = [](QObject* AObiekt) {
        auto* widget = AObiekt->isWidgetType() ? static_cast<QWidget*>(AObiekt) : nullptr;
        return widget && (widget->isWindow() || widget->inherits("TfRE_formaPozycjaRozmiary"));
    };
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (FLiczoneOkno && (widget == FLiczoneOkno || FLiczoneOkno->isAncestorOf(widget)))
            ++FMalowania;
        // The window the painted control stands in has its first picture.
        for (; widget && !okno(widget); widget = widget->parentWidget()) {}
        if (widget && !FOdmalowane.contains(widget)) {
            FOdmalowane.insert(widget);
            emit Zmiana(QPrivateSignal());
        }
        return false;
    }
    if (event->type() == QEvent::Timer) {
        // Its handler has run by the time a queued call comes: a named timer waited for, or one of the window
        // watched idle.
        auto* czasomierz = qobject_cast<QTimer*>(watched);
        if (czasomierz && (!czasomierz->objectName().isEmpty() || (FLiczoneOkno && WOknie(czasomierz, FLiczoneOkno))))
            QMetaObject::invokeMethod(this, [this] { emit Zmiana(QPrivateSignal()); }, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::Hide && okno(watched)) {
        emit Zmiana(QPrivateSignal());
        return false;
    }
    if (event->type() == QEvent::Show && okno(watched)) {
        auto* okno = static_cast<QWidget*>(watched);
        FOdmalowane.remove(okno);
        const QString klasa = KlasaOkna(watched);
        const QString tekstOkna = TekstOkna(okno);
        bool odpowiedziane = false;
        for (qsizetype i = 0; i < FOkna.size() && !odpowiedziane; ++i) {
            if (FOkna[i].Klasa != klasa || !tekstOkna.contains(FOkna[i].Tekst))
                continue;
            const TOkno odpowiedz = FOkna.takeAt(i);
            // Answered from the window's own event loop, once it runs.
            QTimer::singleShot(0, okno, [this, okno, odpowiedz] { Odpowiedz(okno, odpowiedz); });
            odpowiedziane = true;
        }
        if (!odpowiedziane && okno->isModal() && !OknoPostepu(okno))
            KoniecBezOdpowiedzi(okno);
    }
    return QObject::eventFilter(watched, event);
}

TOdpowiedziZPliku::~TOdpowiedziZPliku()
{
    // An answer never asked for means a window the run expected did not come.
    for (const TOkno& okno : FOkna)
        qCritical().noquote() << QStringLiteral("Odpowiedź nie użyta: %1").arg(okno.Linia);
}

void TOdpowiedziZPliku::Odpowiedz(QWidget* AWindow, const TOkno& AOdpowiedz)
{
    // The steps in their order; a key or a click may run a modal window of its own before the next step.
    const QPointer<QWidget> okno = AWindow;
    // The lines ended before the last step that is not a wait began, and those its waits have taken since.
    QHash<QString, int> przed = FOdpowiedziane;
    if (FBezczynneMs > 0)
        SprawdzBezczynnosc(AWindow);
    for (const auto& [pole, tekst] : AOdpowiedz.Kroki) {
        if (okno.isNull())
            break;
        if (pole == QStringLiteral("czekajNa")) {
            const auto [klasa, limit] = CzekanieNaOkno(tekst);
            CzekajNa(klasa, ++przed[klasa], limit);
            continue;
        }
        if (pole == QStringLiteral("czekajNaObraz")) {
            CzekajNaObraz(okno);
            continue;
        }
        if (pole == QStringLiteral("czekajNaCzasomierz")) {
            const auto [nazwa, limit] = CzekanieNaOkno(tekst, QStringLiteral("czasomierz"));
            const QPointer<QTimer> czasomierz = okno->findChild<QTimer*>(nazwa);
            // A wait for a timer that is missing or not running would wait for nothing.
            if (czasomierz.isNull() || !czasomierz->isActive())
                KoniecBezCzasomierza(okno, nazwa);
            CzekajAz([czasomierz] { return czasomierz.isNull() || !czasomierz->isActive(); },
                     QStringLiteral("%1.%2").arg(KlasaOkna(okno.data()), nazwa), limit);
            continue;
        }
        if (pole != QStringLiteral("czekaj"))
            przed = FOdpowiedziane;
        if (pole == QStringLiteral("klik")) {
            if (auto* przycisk = Przycisk(okno, tekst))
                przycisk->click();
            else if (auto* akcja = okno->findChild<QAction*>(tekst))
                akcja->trigger();
            else
                qCritical().noquote() << QStringLiteral("Brak przycisku ani akcji \"%1\" w oknie %2").arg(tekst, KlasaOkna(okno.data()));
        } else if (pole == QStringLiteral("klawisz")) {
            const QKeyCombination klawisz = QKeySequence::fromString(tekst)[0];
            // A person's key goes to the active window, whose shortcuts hear it: a window left inactive when a
            // modal one closed (the offscreen platform activates nothing then) is activated first.
            if (!okno->isActiveWindow()) {
                okno->activateWindow();
                QCoreApplication::processEvents();
                if (okno.isNull())
                    break;
            }
            QWidget* cel = okno->focusWidget() ? okno->focusWidget() : okno.data();
            QKeyEvent nacisniecie(QEvent::KeyPress, klawisz.key(), klawisz.keyboardModifiers());
            QCoreApplication::sendEvent(cel, &nacisniecie);
            if (!okno.isNull()) {
                QKeyEvent puszczenie(QEvent::KeyRelease, klawisz.key(), klawisz.keyboardModifiers());
                QCoreApplication::sendEvent(okno->focusWidget() ? okno->focusWidget() : okno.data(), &puszczenie);
            }
        } else if (pole == QStringLiteral("czekaj")) {
            QEventLoop petla;
            QTimer::singleShot(tekst.toInt(), &petla, &QEventLoop::quit);
            petla.exec();
        } else if (pole == QStringLiteral("wybierz")) {
            if (!Wybierz(okno, tekst.section(u':', 0, 0), tekst.section(u':', 1)))
                qCritical().noquote() << QStringLiteral("Brak pozycji do wybrania: %1").arg(tekst);
        } else if (pole == QStringLiteral("menu")) {
            if (auto* menu = okno->findChild<QMenu*>(tekst))
                menu->popup(okno->mapToGlobal(QPoint(0, 0)));
            else
                qCritical().noquote() << QStringLiteral("Brak pozycji menu \"%1\" w oknie %2").arg(tekst, KlasaOkna(okno.data()));
        } else if (pole == QStringLiteral("zrzut")) {
            ZapiszZrzut(okno.data(), tekst);
        } else if (auto* edycja = okno->findChild<QLineEdit*>(pole)) {
            edycja->setText(tekst);
        }
    }
    // However its steps ended, the line is over for the waits for its window.
    ++FOdpowiedziane[AOdpowiedz.Klasa];
    emit Odpowiedziano(QPrivateSignal());
    // A modal window its steps left open waits for a person as much as one no line answers; a button's own
    // closing has happened by the time pending events ran.
    if (!okno.isNull() && okno->isModal() && !OknoPostepu(okno))
        QTimer::singleShot(0, okno, [okno] {
            if (!okno.isNull() && okno->isVisible())
                KoniecBezOdpowiedzi(okno);
        });
}

void TOdpowiedziZPliku::CzekajNa(const QString& AKlasa, int AIle, int ALimitMs)
{
    if (FOdpowiedziane.value(AKlasa) >= AIle)
        return;
    QEventLoop petla;
    connect(this, &TOdpowiedziZPliku::Odpowiedziano, &petla, [this, &petla, AKlasa, AIle] {
        if (FOdpowiedziane.value(AKlasa) >= AIle)
            petla.quit();
    });
    QTimer::singleShot(ALimitMs, &petla, [AKlasa, ALimitMs] { KoniecCzekania(AKlasa, ALimitMs); });
    petla.exec();
}

void TOdpowiedziZPliku::CzekajAz(const std::function<bool()>& AWarunek, const QString& ACo, int ALimitMs)
{
    if (AWarunek())
        return;
    QEventLoop petla;
    connect(this, &TOdpowiedziZPliku::Zmiana, &petla, [&petla, &AWarunek] {
        if (AWarunek())
            petla.quit();
    });
    QTimer::singleShot(ALimitMs, &petla, [ACo, ALimitMs] { KoniecCzekania(ACo, ALimitMs); });
    petla.exec();
}

void TOdpowiedziZPliku::CzekajNaObraz(QWidget* AWindow)
{
    const QPointer<QWidget> okno = AWindow;
    // A window closed meanwhile makes no picture.
    CzekajAz([this, okno] { return okno.isNull() || !okno->isVisible() || FOdmalowane.contains(okno.data()); },
             QStringLiteral("obraz okna %1").arg(KlasaOkna(AWindow)), CzasCzekaniaNaOkno);
}

void TOdpowiedziZPliku::SprawdzBezczynnosc(QWidget* AWindow)
{
    const QPointer<QWidget> okno = AWindow;
    CzekajNaObraz(AWindow);
    const auto przebieg = [](int AMs) {
        QEventLoop petla;
        QTimer::singleShot(AMs, &petla, &QEventLoop::quit);
        petla.exec();
    };
    FLiczoneOkno = okno;
    const auto pracuje = [okno] { return !okno.isNull() && OknoPracuje(okno); };
    QElapsedTimer uspokajanie;
    uspokajanie.start();
    do {
        // The window's own work ends first, however long a busy machine keeps it.
        CzekajAz([&pracuje] { return !pracuje(); }, QStringLiteral("koniec pracy okna %1").arg(KlasaOkna(AWindow)),
                 CzasCzekaniaNaOkno);
        FMalowania = 0;
        przebieg(CzasUspokojenia);
    } while (!okno.isNull() && ((pracuje() && uspokajanie.elapsed() < CzasCzekaniaNaOkno)
                                || (FMalowania > 0 && uspokajanie.elapsed() < MaksCzasUspokajania)));
    if (!okno.isNull() && okno->isVisible()) {
        FMalowania = 0;
        przebieg(FBezczynneMs);
    }
    FLiczoneOkno = nullptr;
    if (!okno.isNull() && FMalowania > MaksMalowanBezczynnie)
        KoniecMalowania(okno, FMalowania, FBezczynneMs);
}

void TOdpowiedziZPliku::PoStarcie(QWidget* AMainWindow) const
{
    if (!FZrzut.isEmpty())
        ZapiszZrzut(AMainWindow, FZrzut);
    if (FZamknij)
        QTimer::singleShot(0, AMainWindow, &QWidget::close);
}
