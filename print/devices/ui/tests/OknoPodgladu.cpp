#include "print/devices/ui/Instalacja.h"

#include <gtest/gtest.h>

namespace {

// The screen kinds of these tests draw in the devices' preview window, as in the program.
class TOknoPodgladu : public ::testing::Environment {
public:
    void SetUp() override { printdevices_ui::Zainstaluj(); }
};

const ::testing::Environment* const OknoPodgladu = ::testing::AddGlobalTestEnvironment(new TOknoPodgladu);

} // namespace
