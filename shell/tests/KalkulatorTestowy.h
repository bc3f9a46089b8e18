#pragma once

#include "platform/rtl/DateTime.h"
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/oKalk.h"

#include <QString>
#include <memory>
#include <utility>

namespace kalktest {

// An interest note with one rate and the way of counting it named by the test.
class TNotaTestowa : public TobNotaOdsetkowa {
public:
    explicit TNotaTestowa(QString ASposob) : FSposob(std::move(ASposob)) {}
    bool DoLoadTableOdsetek() override
    {
        TabelaOdsetekClear();
        TabelaOdsetekAddEl(QStringLiteral("KWOTA*ILDNI*13%/365"), TDateTime::EncodeDate(2020, 1, 1));
        return true;
    }
    bool DoWyborTabeliOdsetek() override
    {
        NazwaSposobuOdsetek = FSposob;
        return true;
    }

private:
    QString FSposob;
};

// The calculator window with or without the interest note page.
class TKalkTestowy : public TFkalk {
public:
    explicit TKalkTestowy(bool ANota, QString ASposob = QStringLiteral("Ustawowe"))
        : FNota(ANota), FSposob(std::move(ASposob))
    {
    }
    std::unique_ptr<TobNotaOdsetkowa> CreateObNotaOdsetkowa() override
    {
        if (!FNota)
            return nullptr;
        auto nota = std::make_unique<TNotaTestowa>(FSposob);
        nota->MCreate(QString(), QStringLiteral("zł"));
        return nota;
    }

private:
    bool FNota;
    QString FSposob;
};

} // namespace kalktest
