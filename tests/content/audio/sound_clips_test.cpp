// The game's sound effects and music loops, synthesised when first heard.
#include "content/audio/sound_clips.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "content/audio/music_tracks.h"
#include "engine/audio/audio_clip.h"

namespace {

TEST(SoundClipsTest, TheGamesClipsAreRegisteredShortAndInRange) {
  content::RegisterSoundClips();
  for (const char* name : {"hit", "break", "pickup", "chest", "ButtonPress", "CoinTick", "ComboStep",
                           "ComboLost", "Continue", "LoseStinger", "WinStinger", "ChestOpen"}) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioClip::Find(name);
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->IsMade());  // registering costs nothing: made when first heard
    EXPECT_GT(clip->Length(), 0.05f);
    EXPECT_LT(clip->Length(), 1.6f);
    float peak = 0;
    for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.f);
  }
  EXPECT_FALSE(engine::AudioClip::Find("missing"));
}

// The loops must be whole bars and join without a click: the last sample runs into the first.
TEST(SoundClipsTest, TheMusicLoopsAreWholeBarsThatJoinSmoothly) {
  content::RegisterMusicTracks();
  struct Track {
    const char* name;
    float beatsPerMinute;
  };
  for (Track track : {Track{"MusicLobby", 96.f}, Track{"MusicRun", 128.f}}) {
    SCOPED_TRACE(track.name);
    auto clip = engine::AudioClip::Find(track.name);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 16.f * 60.f / track.beatsPerMinute, 1e-3f);  // four bars of four
    const auto& s = clip->Samples();
    float peak = 0, jump = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      peak = std::max(peak, std::abs(s[i]));
      jump = std::max(jump, std::abs(s[(i + 1) % s.size()] - s[i]));
    }
    EXPECT_GT(peak, 0.2f);
    EXPECT_LT(peak, 1.f);  // never clipped
    EXPECT_LT(std::abs(s.front() - s.back()), 0.2f);
    EXPECT_LT(jump, 0.6f);
  }
}

}  // namespace
