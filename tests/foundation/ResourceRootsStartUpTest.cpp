// The first start-up phase reports a resource that both the content pack and the generated root hold.
#include "foundation/config/RuntimeInitializers.h"
#include "support/TestWorld.h"

#include "engine/resources/Resources.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <gtest/gtest.h>

using namespace ZestLib;

// Only the "Resources" folder inside the content pack is a root, while the generated root is used
// as it stands.
TEST(ResourceRootsStartUp, ANameInBothRootsIsAnErrorAtStart) {
    testing_support::TestWorld w;
    const auto content = w.TempFolder() / "content", generated = w.TempFolder() / "generated";
    engine::Files::MakeFolder(content / "Resources");
    engine::Files::MakeFolder(generated);
    engine::Folders::SetContent(content);
    engine::Resources::SetGeneratedRoot(generated);
    engine::Files::WriteText(content / "Resources" / "Word_cat.txt", "cat");
    engine::Files::WriteText(generated / "Word_dog.wav", "RIFF");

    // The names differ, Word_cat and Word_dog, so nothing is reported yet.
    RuntimeInitializers::Run(InitializePhase::BeforeSceneLoad);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "is both in"), 0);

    // The clash is by name without extension: Word_cat.txt and Word_cat.wav collide. The log is
    // not cleared between the runs, but the first logged no such error, so the count of 1 comes
    // from this one.
    engine::Files::WriteText(generated / "Word_cat.wav", "RIFF");
    RuntimeInitializers::Run(InitializePhase::BeforeSceneLoad);
    EXPECT_EQ(w.CountLog(engine::LogType::Error, "'Word_cat' is both in"), 1);
}
