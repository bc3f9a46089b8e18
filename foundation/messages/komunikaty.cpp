/*
 * Answers messages and questions through one path: the short routines at the end go through Ok or
 * YesNo to Komunikat, which like KomunikatIkony calls Answer. Answer tries the unattended hooks,
 * then a window made by the registered factory, and falls back on the default button when no
 * window class is registered. An answer given without a window is logged with its text. The hook
 * variables are read afresh for each message, and MoznaZapytac looks at the same hooks without
 * using up a preset answer.
 */
#include "foundation/messages/komunikaty.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Finally.h"

#include <QLoggingCategory>
#include <iterator>

bool KomunikatWyswietlany = false;

namespace {

Q_LOGGING_CATEGORY(lcKomunikaty, "vh.komunikaty")

const QString WindowClassName = QStringLiteral("TfKomunikat");

// The switch has no default label, so a compiler can warn when a kind is added. A value outside
// the enum also ends as "informacja".
QString KindName(TKomRodzajOkna kind)
{
    switch (kind) {
    case TKomRodzajOkna::kPytanie:
        return QStringLiteral("pytanie");
    case TKomRodzajOkna::kBlad:
        return QStringLiteral("błąd");
    case TKomRodzajOkna::kUwaga:
        return QStringLiteral("uwaga");
    case TKomRodzajOkna::kInformacja:
    case TKomRodzajOkna::kCustomCaption:
        break;
    }
    return QStringLiteral("informacja");
}

// The table follows the ordinals of TKomButtonType, so a new button needs its name at the same
// place: kOK is 3 and finds the fourth entry. An ordinal past the table, such as 14, is logged as
// a number.
QString ButtonName(TKomButtonType button)
{
    static const char* const names[] = {"kTak", "kNie", "kAnuluj", "kOK", "kPomoc", "kUsun", "kTakWsz",
                                        "kNieWsz", "kAnulujWsz", "kArchiw", "kDod1", "kDod2", "kDod3", "kDod4"};
    const auto ordinal = static_cast<size_t>(button);
    return ordinal < std::size(names) ? QString::fromLatin1(names[ordinal]) : QString::number(ordinal);
}

// Unattended programs have nobody at a window: the log is where such messages are read.
void LogWithoutWindow(const QString& text, TKomRodzajOkna kind, TKomButtonType answer)
{
    // The window breaks lines at "^" and CR; the log breaks them as text does.
    QString lines = text;
    // CR LF goes first: if the single CR were replaced before it, one line end would become two
    // line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'^', u'\n');
    // The message text is filled in last, so a "%1" inside it is not taken for a placeholder by a
    // later arg call.
    qCWarning(lcKomunikaty).noquote() << QStringLiteral("Komunikat (%1) bez okna, odpowiedź %2: %3")
                                             .arg(KindName(kind))
                                             .arg(ButtonName(answer))
                                             .arg(lines);
}

// The unattended hooks first; then the registered window, or the default button when the program has none.
template <typename AskWindow>
TKomButtonType Answer(QString text, const QList<TKomButtonType>& buttons, TKomButtonType defaultButton,
                      TKomRodzajOkna kind, int size, AskWindow askWindow)
{
    // Shown for as long as it is being answered, also when the window raises.
    const auto shown = ValueForScope(KomunikatWyswietlany, true, false);
    // The hook gets the local copies of text and size because it may change both; the log and the
    // window below then use the changed values.
    if (const auto answer = KomUnattendedAnswer(text, buttons, defaultButton, size)) {
        LogWithoutWindow(text, kind, *answer);
        return *answer;
    }
    const std::unique_ptr<ITKomunikatyForm> form = CreateKomunikatyForm(WindowClassName);
    if (!form) {
        LogWithoutWindow(text, kind, defaultButton);
        return defaultButton;
    }
    return askWindow(*form, text, size);
}

// Seconds of -1 mean no countdown. The answer is dropped, since OK is the one button offered.
void Ok(const QString& text, TKomRodzajOkna kind, int size, int seconds = -1)
{
    Komunikat(text, {TKomButtonType::kOK}, TKomButtonType::kOK, kind, QString(), QString(), seconds,
              TArrayKDodIkony(), size);
}

bool YesNo(const QString& text, TKomButtonType defaultButton, int size)
{
    // Anything but kTak counts as no, so a preset or automatic kAnuluj makes the question false
    // too.
    return Komunikat(text, {TKomButtonType::kTak, TKomButtonType::kNie}, defaultButton, TKomRodzajOkna::kPytanie,
                     QString(), QString(), -1, TArrayKDodIkony(), size)
        == TKomButtonType::kTak;
}

} // namespace

TKomButtonType Komunikat(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                         TKomButtonType aDomyslnyPrzycisk, TKomRodzajOkna aRodzajOkna,
                         const QString& aOpisDodPrzyciskow, const QString& aOpisCheckBox, int aCzas,
                         const TArrayKDodIkony& aIkony, int aRozmiarProc)
{
    // The lambda may capture by reference because Answer calls it before returning. Its text and
    // size parameters carry what large messages have changed, so aKomunikat and aRozmiarProc must
    // not be used inside it.
    return Answer(aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aRozmiarProc,
                  [&](ITKomunikatyForm& form, const QString& text, int size) {
                      return form.KomNew(text, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aOpisDodPrzyciskow,
                                         aOpisCheckBox, aCzas, aIkony, size, QString());
                  });
}

TKomButtonType KomunikatIkony(const QString& aKomunikat, const QList<TKomButtonType>& aPrzyciski,
                              TKomButtonType aDomyslnyPrzycisk, const QString& aOpisDodPrzyciskow,
                              const QList<TKomKDodIkona>& aIkony, TKomRodzajOkna aRodzajOkna,
                              const QString& aOpisCheckBox, int aCzas, int aRozmiarProc)
{
    return Answer(aKomunikat, aPrzyciski, aDomyslnyPrzycisk, aRodzajOkna, aRozmiarProc,
                  [&](ITKomunikatyForm& form, const QString& text, int size) {
                      // This overload of KomNew takes the glyphs before the window kind and has no
                      // caption argument.
                      return form.KomNew(text, aPrzyciski, aDomyslnyPrzycisk, aOpisDodPrzyciskow, aIkony,
                                         aRodzajOkna, aOpisCheckBox, aCzas, size);
                  });
}

void Inf(const QString& text, int size) { Ok(text, TKomRodzajOkna::kInformacja, size); }
void InfOk(const QString& text) { Ok(text, TKomRodzajOkna::kInformacja, 100); }
void InfOk2(const QString& text) { Ok(text, TKomRodzajOkna::kInformacja, 100); }
void InfOk3(const QString& text) { Ok(text, TKomRodzajOkna::kInformacja, 100); }
void InfOk4(const QString& text) { Ok(text, TKomRodzajOkna::kInformacja, 100); }
void InfCzas(const QString& text, int seconds) { Ok(text, TKomRodzajOkna::kInformacja, 100, seconds); }
void Uwaga(const QString& text) { Ok(text, TKomRodzajOkna::kUwaga, 100); }
void BladOk(const QString& text, int size) { Ok(text, TKomRodzajOkna::kBlad, size); }
void BladOkAnsi(const QByteArray& text, int size) { BladOk(CodePage::Decode(text, CodePage::Ansi), size); }
void Blad(const QString& text) { Ok(text, TKomRodzajOkna::kBlad, 100); }
void Blad2(const QString& text) { Ok(text, TKomRodzajOkna::kBlad, 100); }
void Blad3(const QString& text) { Ok(text, TKomRodzajOkna::kBlad, 100); }
void Blad4(const QString& text) { Ok(text, TKomRodzajOkna::kBlad, 100); }
void BladAnsi(const QByteArray& text) { Blad(CodePage::Decode(text, CodePage::Ansi)); }
// These three default to no, so a question answered by a redirect, or in a program without a
// window, counts as refused.
bool Pytanie(const QString& text) { return YesNo(text, TKomButtonType::kNie, 100); }
bool Pytanie2(const QString& text) { return YesNo(text, TKomButtonType::kNie, 100); }
bool Pytanie3(const QString& text) { return YesNo(text, TKomButtonType::kNie, 100); }
bool PytanieDomTak(const QString& text, int size) { return YesNo(text, TKomButtonType::kTak, size); }

bool MoznaZapytac()
{
    // Same order as in KomUnattendedAnswer: a preset answer wins over the automatic one. With
    // AutoAnswerOn and one preset answer left this is true; once that answer is taken, it is
    // false.
    if (!PresetAnswers.isEmpty())
        return true;
    if (AutoAnswerOn)
        return false;
    return KomunikatyFormClassRegistered(WindowClassName) && !(MessageRedirect != nullptr && MessageRedirect->Active);
}
