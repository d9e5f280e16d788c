// Every test binary starts as the program does: each framework folder has added its record
// pairs and start-up methods to the shared lists before the first test, so record keys and the
// start-up order are those of the game.
#include "ExternalShared/FrameworkModule.h"

#include <gtest/gtest.h>

namespace {

class FrameworkFolders : public testing::Environment {
public:
    void SetUp() override { Vexo::RegisterFrameworkFolders(); }
};

// The support library is linked as objects, so this registration is always part of the binary.
[[maybe_unused]] testing::Environment* const kFrameworkFolders =
    testing::AddGlobalTestEnvironment(new FrameworkFolders);

} // namespace
