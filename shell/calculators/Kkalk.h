#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The memory cells of the evaluator, numbered 1 to 32 (slot 0 unused).
using TPamArray = std::array<long double, 33>;
// Knows a symbol: sets dobrze and the value.
using TfunkcjaSymboli = std::function<void(const QString& symbol, long double& wynik, bool& dobrze)>;
// Knows a symbol written with a parameter in parentheses.
using TfunkcjaSymboliParam =
    std::function<void(const QString& symbol, bool jestPar, const QString& param, long double& wynik, bool& dobrze)>;

// Evaluates the formulas users type: numbers, + - * / ^, the rounding operator ":", functions, PI,
// memory cells [n], the selection <x; low,high=value; ...; default> and symbols resolved by the handlers.
// Values are extended precision; the first error is kept with its text and 1-based position.
class TKalkulator : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxStos = 50;
    static constexpr int MaxZnakow = 30;
    static constexpr int IlePam = 32;
    // Nested expressions (parentheses, selections, function arguments) at once: the reader recurses once
    // per level, so a deeper formula is refused like one with too many pending values.
    static constexpr int MaxZaglebienie = MaxStos;

    explicit TKalkulator(QObject* AOwner = nullptr);

    // False with wynik 0 when the formula fails; the error is in getBlad and getPozBlad.
    bool Oblicz(const QString& Wzor, long double& wynik);
    // True when both sides of the one comparison were evaluated; wynik is the comparison.
    bool ObliczBoolean(const QString& Wzor, bool& wynik);
    QString getBlad() const { return Fblad; }
    int32_t getPozBlad() const { return Fnrzn; }
    void SetPam(int32_t ANr, long double AWartosc);
    long double GetPam(int32_t ANr) const;

    bool licz() const { return Flicz; }
    void setLicz(bool value) { Flicz = value; }
    bool radiany() const { return Fradiany; }
    void setRadiany(bool value) { Fradiany = value; }
    TfunkcjaSymboli Onsymbol;
    TfunkcjaSymboliParam OnsymbolZParam;

private:
    void Nastepny();
    void Blad(const QString& ATekst);
    bool JestBlad() const { return !Fblad.isEmpty(); }
    void Poloz(long double AWartosc);
    long double Zdejmij();

    void Wyrazenie();
    void Skladnik();
    void Potega();
    void Czynnik();
    void Nawias();
    void Liczba();
    // A blank inside a number only separates thousands: the digits after it are a group of three.
    bool GrupaTysiecy(const QString& ATekst) const;
    void Identyfikator();
    void Pamiec();
    void Wybor();
    // Reads one part of a selection, which must leave exactly one value; pops it.
    bool CzescWyboru(long double& AWartosc);
    void PominDoKonca();

    void Funkcja(const QString& ANazwa);
    void Dzialanie(QChar AOperator);

    bool Flicz = true;
    bool Fradiany = false;
    QString Fwzor;
    QString Fblad;
    int32_t Fnrzn = 0;
    TPamArray FPam{};

    std::array<long double, MaxStos + 1> FStos{};
    uint8_t FSzczyt = 0;
    QChar FZnak;
    int32_t FPozBledu = 0;
    int FZaglebienie = 0;
    // The last step of the reader skipped a blank.
    bool FPoOdstepie = false;
};
