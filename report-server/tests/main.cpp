#include "print/devices/drukarz/DrukarzRB.h"

#include <gtest/gtest.h>

namespace {

// As in the program, the report server's text printouts run on the line-report printer.
class TDrukarzWydrukowTekstowych : public ::testing::Environment {
public:
    void SetUp() override { DrukarzRB::Zainstaluj(); }
};

[[maybe_unused]] ::testing::Environment* const Srodowisko = ::testing::AddGlobalTestEnvironment(new TDrukarzWydrukowTekstowych);

} // namespace
