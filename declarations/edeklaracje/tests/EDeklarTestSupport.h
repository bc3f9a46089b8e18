#pragma once

#include "foundation/messages/uKomunikatyQOR.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace edtest {

// Records every message text instead of showing it; questions take the preset answers, else their default.
class TMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        FRedirect.Active = true;
        FRedirect.TextReceiver = [this](const QString& text) { Texts << text; };
        MessageRedirect = &FRedirect;
    }
    void TearDown() override
    {
        MessageRedirect = nullptr;
        PresetAnswers.clear();
    }

    QStringList Texts;

private:
    TMessageRedirect FRedirect;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace edtest
