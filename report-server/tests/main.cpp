#include "print/tables/RE_WydrukRB.h"

#include <gtest/gtest.h>

namespace {

// As in the program, the report server's text printouts run through the print dialog of line reports.
class TDrukarzWydrukowTekstowych : public ::testing::Environment {
public:
    void SetUp() override { RE_WydrukRB::Zainstaluj(); }
};

[[maybe_unused]] ::testing::Environment* const Srodowisko = ::testing::AddGlobalTestEnvironment(new TDrukarzWydrukowTekstowych);

} // namespace
