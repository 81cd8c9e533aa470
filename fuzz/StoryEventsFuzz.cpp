// The story event file reader: any bytes read as a ".eventlog" file. Whatever it reads, the file
// the story generator writes of it reads back to the same events.
#include "FuzzSupport.h"

#include "Galaxy/Galaxy.h"
#include "Model/ModelReset.h"
#include "Turn/StoryGenerator.h"

namespace {
classGalaxy& StoryGalaxy() {
    static classGalaxy* galaxy = [] {
        ResetModelState();
        auto* made = new classGalaxy;
        SetGalaxy(made);
        made->storyGenerator = new CStoryGenerator;
        return made;
    }();
    return *galaxy;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    classGalaxy& galaxy = StoryGalaxy();
    const std::string path = fuzz::ScratchPath("Fuzz.eventlog");
    FUZZ_CHECK(fuzz::WriteScratchFile(path, data, size));
    FUZZ_CHECK(galaxy.ReadStoryEventFile(path.c_str()));
    const std::string first = galaxy.storyGenerator->FormatEvents();
    FUZZ_CHECK(galaxy.storyGenerator->SaveEvents(path));
    FUZZ_CHECK(galaxy.ReadStoryEventFile(path.c_str()));
    FUZZ_CHECK(galaxy.storyGenerator->FormatEvents() == first);
    return 0;
}
