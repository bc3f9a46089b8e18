#pragma once

#include "fiscal/port/PortyCOM.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "testing/EnvGuard.h"
#include "testing/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace fiscaltest {

// A user settings folder of its own (where the COM ports are mapped to devices) and the texts of every message
// shown meanwhile; questions take the preset answers.
class TFiscalTest : public ::testing::Test {
protected:
    vhtest::TempDir FConfig;
    vhtest::TEnvGuard FXdg{"XDG_CONFIG_HOME", FConfig.Path().toLocal8Bit()};
    QStringList FShown;
    TMessageRedirect FRedirect{true, [this](const QString& text) { FShown << text; }};

    void SetUp() override
    {
        PresetAnswers.clear();
        MessageRedirect = &FRedirect;
    }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        PresetAnswers.clear();
    }
};

} // namespace fiscaltest
