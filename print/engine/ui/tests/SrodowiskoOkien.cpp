#include "print/engine/ui/Instalacja.h"

#include <gtest/gtest.h>

namespace {

// As in the program, the windows' tests run with the print engine's windows installed into its hooks.
class TOknaSilnikaWydrukow : public ::testing::Environment {
public:
    void SetUp() override { printengine_ui::Zainstaluj(); }
};

[[maybe_unused]] ::testing::Environment* const Srodowisko = ::testing::AddGlobalTestEnvironment(new TOknaSilnikaWydrukow);

} // namespace
