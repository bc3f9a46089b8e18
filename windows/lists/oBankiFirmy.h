#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"

// The company's active bank accounts with their banks: a read-only list, also used as a dictionary.
class TfBankiFirmy : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    static constexpr int32_t kWindowId = 60220;

    explicit TfBankiFirmy(QWidget* AOwner = nullptr);

    void Mcreate(bool Dictionary) override;
    void FormCreate();
};
