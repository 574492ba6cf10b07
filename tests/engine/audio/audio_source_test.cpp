/*
 * Checks that a source component plays, loops and stops over engine frames, with an audio system
 * that opens no device, and that a separate mixer sums its voices.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace {

class AudioSourceTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { Engine().AddSystem(std::make_unique<engine::AudioSystem>(false)); }
  engine::AudioSource* Source(float seconds) {
    auto* s = engine::SceneObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClip::Synthesize("tone", seconds, [](float t) { return t; });
    return s;
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfRealTimeWhenHeadless) {
  auto* s = Source(0.1f);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  // Frames last 1/60 s, so the 0.1 s clip needs six: it still plays after three and has ended
  // after seven.
  RunFrames(3);  // 0.05 s
  EXPECT_TRUE(s->IsPlaying());
  RunFrames(4);
  EXPECT_FALSE(s->IsPlaying());
  s->loop = true;
  s->Play();
  // One second is ten times the clip's length, so still playing proves the loop.
  RunSeconds(1.0);
  EXPECT_TRUE(s->IsPlaying());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  s->GetSceneObject().SetActive(false);  // disabling silences it
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MixerSumsVoicesAtTheirVolumes) {
  engine::AudioMixer mixer;
  auto one = std::make_shared<engine::AudioClip>("one", std::vector<float>{1, 1, 1});
  mixer.Play(one, 0.5f, false);
  auto loud = mixer.Play(one, 0.25f, true);
  float out[4] = {};
  mixer.Mix(out, 4);
  // Both voices give 0.5 + 0.25 here; by the fourth frame the three-sample clip has run out for
  // the unlooped one.
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[3], 0.25f);  // the first voice ended, the loop goes round
  EXPECT_EQ(mixer.VoiceCount(), 1);
  EXPECT_TRUE(mixer.IsPlaying(loud));
}

}  // namespace
