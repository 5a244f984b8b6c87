// SDL's calls looked up in the library loaded at run time.
#include <gtest/gtest.h>

#include <string>

#include "hosts/sdl/sdl_library.h"

namespace {

TEST(SdlLibrary, TheInstalledLibraryHasEveryCallTheHostsMake) {
  const Hosts::SdlLibrary* sdl = Hosts::LoadSdl();
  ASSERT_NE(sdl, nullptr) << Hosts::SdlLoadFailure();
#define ZIFFERON_SDL_EXPECT_FOUND(Name) EXPECT_NE(sdl->Name, nullptr) << "SDL_" #Name;
  ZIFFERON_SDL_CALLS(ZIFFERON_SDL_EXPECT_FOUND)
#undef ZIFFERON_SDL_EXPECT_FOUND
  EXPECT_EQ(Hosts::LoadSdl(), sdl) << "loaded once";
  // A call through the table reaches the library.
  sdl->SetHint("ZIFFERON_TEST_HINT", "1");
}

TEST(SdlLibrary, SdlIsQuitWhenTheLastHostHoldingItLetsGo) {
  const Hosts::SdlLibrary* sdl = Hosts::LoadSdl();
  ASSERT_NE(sdl, nullptr) << Hosts::SdlLoadFailure();
  // The window and the sound: the sound ends first, and the window's
  // subsystem stays up.
  Hosts::HoldSdl();
  ASSERT_EQ(sdl->InitSubSystem(SDL_INIT_EVENTS), 0) << sdl->GetError();
  Hosts::HoldSdl();
  Hosts::ReleaseSdl();
  EXPECT_NE(sdl->WasInit(SDL_INIT_EVENTS), 0u);
  Hosts::ReleaseSdl();
  EXPECT_EQ(sdl->WasInit(SDL_INIT_EVENTS), 0u);
}

TEST(SdlLibrary, AMissingOrForeignLibraryIsNoSdlAndSaysWhy) {
  struct Case {
    const char* fileName;
    const char* failureHas;
  };
  const Case cases[] = {
      {"libzifferon-no-such-library.so.0", "libzifferon-no-such-library.so.0"},
      {"libm.so.6", "libm.so.6 has no SDL_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    const Hosts::SdlLoad loaded = Hosts::LoadSdlFrom(c.fileName);
    EXPECT_FALSE(loaded.library.has_value());
    EXPECT_NE(loaded.failure.find(c.failureHas), std::string::npos) << loaded.failure;
  }
}

}  // namespace
