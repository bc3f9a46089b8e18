#pragma once

#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"

#include <cstdint>

// "Użytkownicy": the accounts of the system database with the current one's details; F2, F3 and F5 run
// the account editor, administrators only may add and change.
class TfUzytkownicy : public TfRE_FORMABAZYINFOSZCZEG {
    Q_OBJECT

public:
    static constexpr int32_t kWindowId = 60300;

    explicit TfUzytkownicy(QWidget* AOwner = nullptr);
    void Mcreate(bool Dictionary) override;
};
