#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The message API: every part of the framework tells the user something or asks a question through
// these routines. Texts are in the tagged message markup; "size" scales the window in percent.

// The buttons a message offers and the answer it returns. Ordinals are compared and stored.
enum class TKomButtonType : uint8_t {
    kTak = 0,
    kNie = 1,
    kAnuluj = 2,
    kOK = 3,
    kPomoc = 4,
    kUsun = 5,
    kTakWsz = 6,
    kNieWsz = 7,
    kAnulujWsz = 8,
    kArchiw = 9,
    kDod1 = 10,
    kDod2 = 11,
    kDod3 = 12,
    kDod4 = 13,
};

// The kind of message window; kCustomCaption looks like information with the caller's caption.
enum class TKomRodzajOkna : uint8_t {
    kPytanie = 0,
    kBlad = 1,
    kUwaga = 2,
    kInformacja = 3,
    kCustomCaption = 4,
};

// The glyph of an extra button kDod1..kDod4.
enum class TKomKDodIkona : uint8_t {
    kiBrak,
    kiCancel,
    kiAll,
    kiClose,
    kiHelp,
    kiIgnore,
    kiNo,
    kiOk,
    kiRetry,
};

using TArrayKDodIkony = QList<TKomKDodIkona>;

// True while a message is being answered; the base form clears it when it hides.
extern bool KomunikatWyswietlany;

// The worker behind every message. aPrzyciski are the buttons left to right; aOpisDodPrzyciskow the
// ";"-separated captions of the extra buttons in the order they appear; aOpisCheckBox the caption of a
// confirmation check box (empty: none); aCzas the countdown in seconds (0 or less: none); aIkony the
// glyphs of the extra buttons.
TKomButtonType Komunikat(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                         TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                         const QString& aOpisDodPrzyciskow = QString(), const QString& aOpisCheckBox = QString(),
                         int aCzas = -1, const TArrayKDodIkony& aIkony = TArrayKDodIkony(),
                         int aRozmiarProc = 100);

// The same worker with the glyphs given before the window kind.
TKomButtonType KomunikatIkony(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                              TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                              const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna,
                              const QString& aOpisCheckBox = QString(), int aCzas = -1, int aRozmiarProc = 100);

// Information with OK.
void Inf(const QString& text, int size);
void InfOk(const QString& text);
void InfOk2(const QString& text);
void InfOk3(const QString& text);
void InfOk4(const QString& text);
// Information that closes itself with OK after the given seconds.
void InfCzas(const QString& text, int seconds);
// Warning with OK.
void Uwaga(const QString& text);
// Error with OK; the Ansi forms take Windows-1250 text.
void BladOk(const QString& text, int size);
void BladOkAnsi(const QByteArray& text, int size);
void Blad(const QString& text);
void Blad2(const QString& text);
void Blad3(const QString& text);
void Blad4(const QString& text);
void BladAnsi(const QByteArray& text);
// Yes/no questions: true when the answer is yes. Pytanie defaults to no, PytanieDomTak to yes.
bool Pytanie(const QString& text);
bool Pytanie2(const QString& text);
bool Pytanie3(const QString& text);
bool PytanieDomTak(const QString& text, int size);
