/*
 * Checks sound from clip to mixed output without needing a speaker. Clips hold samples or make
 * them on demand, the mixer plays them as voices with gain, pitch and bus, and the music player
 * fades its voices in that mixer. Tests read single mixed samples, so an expected number follows
 * from clip value times gains. The audio system tests go through the engine's frames instead, and
 * put back the static mute and pause state they change.
 */
#include "engine/audio/audio_mixer.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/audio/music_player.h"
#include "engine/platform/application/application.h"
#include "support/engine_fixture.h"

namespace {

using engine::AudioBus;
using engine::AudioClip;

std::shared_ptr<AudioClip> Ramp(int frames) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100.f;
  return std::make_shared<AudioClip>("ramp", std::move(s));
}

TEST(AudioClipTest, ASynthesisedClipIsMadeOnceOnFirstUseFromAnyThread) {
  int calls = 0;
  auto clip = AudioClip::Generate("lazy", 0.01f, [&](std::span<float> out) {
    ++calls;
    for (float& s : out) s = 3.f;  // clamped to 1
  });
  // The length is known before any sample exists: 0.01 s at 44,100 samples a second is 441, and
  // asking for it does not run the generator.
  EXPECT_EQ(clip->FrameCount(), 441u);
  EXPECT_FALSE(clip->IsMade());
  std::vector<std::thread> threads;
  // Four threads ask for the samples at once. The counter is a plain int, read after the joins so
  // that the worker threads' writes are visible here.
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { clip->Samples(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(clip->IsMade());
  EXPECT_EQ(clip->Samples().size(), 441u);
  EXPECT_EQ(clip->Samples().front(), 1.f);
}

TEST(AudioMixerTest, WithoutSoundVoicesRunTheirLengthAndNoClipIsMade) {
  engine::AudioMixer mixer;
  auto clip = AudioClip::Synthesize("tone", 0.1f, [](float) { return 0.5f; });
  auto voice = mixer.Play(clip, 1.f, false, AudioBus::Effects, 2.f);  // twice as fast: 0.05 s
  // The clip has 4,410 samples, so at pitch 2 it lasts 2,205 output frames: 2,000 leave it playing
  // and 300 more take it past the end.
  mixer.Advance(2000);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Advance(300);
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_FALSE(clip->IsMade());

  mixer.SetMakesSamples(true);  // a sound device
  mixer.Play(clip, 1.f, false);
  EXPECT_TRUE(clip->IsMade());
}

TEST(AudioMixerTest, BusAndMasterGainsScaleOnlyTheirVoices) {
  engine::AudioMixer mixer;
  // Looped samples of 1 make each output the product of the voice, bus and master gains, wherever
  // the voice has got to.
  auto one = std::make_shared<AudioClip>("one", std::vector<float>(8, 1.f));
  mixer.Play(one, 0.5f, true, AudioBus::Effects);
  mixer.Play(one, 0.25f, true, AudioBus::Music);
  float out[2] = {};
  mixer.SetBusGain(AudioBus::Effects, 0.f);
  mixer.Mix(out, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // the effects are muted, the music goes on
  mixer.SetBusGain(AudioBus::Effects, 1.f);
  mixer.SetMasterGain(0.f);
  mixer.Mix(out + 1, 1);
  EXPECT_FLOAT_EQ(out[1], 0.f);
  // Muting scales a voice's output but does not end it, so the looped effect is still counted.
  EXPECT_EQ(mixer.VoiceCount(AudioBus::Effects), 1);
}

TEST(AudioMixerTest, PitchReadsBetweenSamplesAndLoopsAround) {
  engine::AudioMixer mixer;
  // The voice moves 1.5 samples per output frame: positions 0, 1.5, 3 and 4.5. Position 1.5 lies
  // halfway between 0.01 and 0.02, which gives 0.015.
  mixer.Play(Ramp(4), 1.f, false, AudioBus::Effects, 1.5f);
  float out[4] = {};
  mixer.Mix(out, 4);
  EXPECT_FLOAT_EQ(out[0], 0.f);
  EXPECT_FLOAT_EQ(out[1], 0.015f);  // between samples 1 and 2
  EXPECT_FLOAT_EQ(out[2], 0.03f);
  EXPECT_FLOAT_EQ(out[3], 0.f);  // 4.5 is past the end: the voice has ended
  EXPECT_EQ(mixer.VoiceCount(), 0);

  // At pitch 2 the positions are 0, 2, 4 and 6, which wrap in a four-sample loop to 0, 2, 0 and 2.
  mixer.Play(Ramp(4), 1.f, true, AudioBus::Effects, 2.f);
  float loop[4] = {};
  mixer.Mix(loop, 4);
  EXPECT_FLOAT_EQ(loop[2], 0.f);  // round to the start
  EXPECT_FLOAT_EQ(loop[3], 0.02f);
}

// The mixer must be declared before the music player, which is built from it: members are
// constructed in this order and destroyed in reverse. Clips of constant 1 make the mixed level
// equal to the sum of the fades.
class MusicPlayerTest : public ::testing::Test {
 protected:
  engine::AudioMixer mixer;
  engine::MusicPlayer music{mixer};
  std::shared_ptr<AudioClip> lobby = std::make_shared<AudioClip>("lobby", std::vector<float>(100, 1.f));
  std::shared_ptr<AudioClip> run = std::make_shared<AudioClip>("run", std::vector<float>(100, 1.f));
  // The music bus's sum now: each track's voice carries its own fade.
  float Level() {
    // Reading the level mixes one frame and so moves the voices on by a sample, but fades move in
    // Update.
    float out = 0;
    mixer.Mix(&out, 1);
    return out;
  }
};

TEST_F(MusicPlayerTest, ChangingTrackCrossFadesAndTheSameTrackIsLeftAlone) {
  music.volume = 1.f;
  music.Play(lobby, 0.f);
  EXPECT_FLOAT_EQ(Level(), 1.f);
  music.Play(run, 1.f);
  music.Update(0.5f);
  EXPECT_EQ(music.Voices(), 2);
  EXPECT_FLOAT_EQ(music.CurrentVolume(), 0.5f);
  EXPECT_FLOAT_EQ(Level(), 1.f);  // half of each
  music.Play(run, 1.f);           // already coming in: nothing restarts
  music.Update(0.5f);
  EXPECT_EQ(music.Voices(), 1);
  EXPECT_FLOAT_EQ(music.CurrentVolume(), 1.f);
  EXPECT_EQ(mixer.VoiceCount(AudioBus::Music), 1);

  music.Play(lobby, 1.f);  // back before the run's loop has gone
  // After a quarter of the one-second fade the run has dropped from 1 to 0.75. Asking for it again
  // takes up that voice, and Update(0) adds no time, so 0.75 is what remains.
  music.Update(0.25f);
  music.Play(run, 1.f);  // and again: the run's loop comes back from where it was
  music.Update(0.f);
  EXPECT_FLOAT_EQ(music.CurrentVolume(), 0.75f);
  music.Stop(0.f);
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST_F(MusicPlayerTest, DuckingLowersTheMusicWithoutStoppingIt) {
  music.volume = 1.f;
  music.Play(lobby, 0.f);
  music.SetDuck(0.35f);
  music.Update(engine::MusicPlayer::kDuckSeconds / 2);
  EXPECT_GT(music.CurrentVolume(), 0.35f);
  // One and a half times the duck time has now passed, and the volume rests at the duck level
  // without going below it.
  music.Update(engine::MusicPlayer::kDuckSeconds);
  EXPECT_FLOAT_EQ(music.CurrentVolume(), 0.35f);
  music.SetDuck(1.f);
  music.Update(1.f);
  EXPECT_FLOAT_EQ(Level(), 1.f);
}

class AudioSystemTest : public testing_support::EngineFixture {
 protected:
  // Mute and pause are set through static calls and would carry over into later tests, so they are
  // reset before the engine is torn down.
  void TearDown() override {
    engine::AudioSystem::SetBusMuted(AudioBus::Effects, false);
    engine::AudioSystem::SetBusMuted(AudioBus::Music, false);
    engine::Application::NotifyPause(false);
    EngineFixture::TearDown();
  }
};

TEST_F(AudioSystemTest, MutedBusesAndAPausedApplicationAreSilent) {
  engine::AudioSystem::SetBusMuted(AudioBus::Music, true);  // before the system exists: it still holds
  auto owned = std::make_unique<engine::AudioSystem>(false);
  // The plain pointer is taken before ownership moves to the engine, which keeps the system for
  // the rest of the test.
  engine::AudioSystem* audio = owned.get();
  Engine().AddSystem(std::move(owned));
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(AudioBus::Music), 0.f);
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(AudioBus::Effects), 1.f);
  engine::AudioSystem::SetBusMuted(AudioBus::Effects, true);
  EXPECT_FLOAT_EQ(audio->Mixer().BusGain(AudioBus::Effects), 0.f);

  engine::Application::NotifyPause(true);  // focus lost, or an advertisement on screen
  RunFrame();
  EXPECT_GT(audio->Mixer().MasterGain(), 0.f);  // faded, not cut: no click
  RunSeconds(engine::AudioSystem::kPauseFadeSeconds);
  EXPECT_FLOAT_EQ(audio->Mixer().MasterGain(), 0.f);
  engine::Application::NotifyPause(false);
  RunSeconds(engine::AudioSystem::kPauseFadeSeconds + 0.05);
  EXPECT_FLOAT_EQ(audio->Mixer().MasterGain(), 1.f);
}

TEST_F(AudioSystemTest, WithASoundDeviceEveryClipIsMadeOnAWorkerAndPlaysAtOnce) {
  auto clip = AudioClip::Generate("worker-made", 0.5f, [](std::span<float> out) {
    for (float& s : out) s = 0.25f;
  });
  // Registering has to come before the system is created, since its worker makes the clips
  // registered when it starts.
  AudioClip::Register(clip);
  auto owned = std::make_unique<engine::AudioSystem>(true);  // SDL's dummy driver in tests
  engine::AudioSystem* audio = owned.get();
  Engine().AddSystem(std::move(owned));
  if (!audio->HasDevice()) GTEST_SKIP() << "no audio device could be opened";
  // Waits for the worker in steps of 10 ms, for about 2 s at least before giving up, and stops as
  // soon as the clip is made.
  for (int i = 0; i < 200 && !clip->IsMade(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(clip->IsMade());
  auto late = AudioClip::Synthesize("made-on-play", 0.1f, [](float) { return 0.5f; });
  audio->Mixer().Play(late, 1.f, false);  // registered after the worker started: made on the spot
  EXPECT_TRUE(late->IsMade());
}

}  // namespace
