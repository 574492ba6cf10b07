// AudioSystem in the browser: Web Audio. Browsers let a page make sound only after the player has
// touched it, so the audio context is made (or resumed) on the first touch, click or key; until
// then the voices advance silently as in a headless run. The mixer fills a script processor's
// buffers (44100 Hz mono) on the page's thread, between frames.
#include <emscripten.h>

#include <cmath>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

// Called by the page's audio callback for `frames` samples at `out`.
extern "C" EMSCRIPTEN_KEEPALIVE void vorrin_audio_fill(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames));
  AudioSystem* current = AudioSystem::Current();
  if (current == nullptr) return;
  current->Mixer().Mix(out, frames);
  const float volume = current->masterVolume;
  for (int i = 0; i < frames; ++i) out[i] *= volume;
}

// The context is made on the first touch; its buffer lives in the wasm heap for the whole run.
// The JavaScript below stays out of the formatter, which would split its operators (!== into != =).
// clang-format off
EM_JS(void, web_audio_open, (int sampleRate, int frames), {
  if (Module.vorrinAudio) return;
  var AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) { console.warn('no sound: this browser has no Web Audio'); return; }
  var audio = { context: null, node: null, buffer: _malloc(frames * 4), running: false };
  Module.vorrinAudio = audio;
  var start = function() {
    try {
      if (!audio.context) {
        audio.context = new AudioContextType({ sampleRate: sampleRate });
        audio.node = audio.context.createScriptProcessor(frames, 0, 1);
        audio.node.onaudioprocess = function(e) {
          var out = e.outputBuffer.getChannelData(0);
          _vorrin_audio_fill(audio.buffer, out.length);
          out.set(HEAPF32.subarray(audio.buffer >> 2, (audio.buffer >> 2) + out.length));
        };
        audio.node.connect(audio.context.destination);
      }
      if (audio.context.state !== 'running') audio.context.resume();
      audio.running = true;
    } catch (error) {
      console.warn('no sound: ' + error);
    }
  };
  ['touchend', 'mousedown', 'keydown'].forEach(function(type) {
    window.addEventListener(type, start, { capture: true, passive: true });
  });
});
// clang-format on

// clang-format off
EM_JS(int, web_audio_running, (), {
  var audio = Module.vorrinAudio;
  return audio && audio.context && audio.context.state === 'running' ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_close, (), {
  var audio = Module.vorrinAudio;
  if (!audio) return;
  if (audio.node) audio.node.disconnect();
  if (audio.context) audio.context.close();
  _free(audio.buffer);
  Module.vorrinAudio = null;
});
// clang-format on

AudioSystem::AudioSystem(bool device) {
  CurrentSlot() = this;
  ApplyGains(0.f);
  if (!device) return;
  web_audio_open(AudioClip::kSampleRate, 1024);  // about 23 ms a buffer
  // No worker threads here: a clip's samples are made the first time it plays.
  mixer_.SetMakesSamples(true);
  device_ = 1;
}

AudioSystem::~AudioSystem() {
  Shutdown();
  if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

void AudioSystem::Shutdown() {
  if (device_ == 0) return;
  web_audio_close();
  device_ = 0;
}

void AudioSystem::Callback(void* /*self*/, unsigned char* stream, int bytes) {
  vorrin_audio_fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void AudioSystem::EndFrame() {
  const auto seconds = static_cast<float>(Engine::Current().GetTime().unscaledDeltaTime);
  ApplyGains(seconds);
  music_.Update(seconds);
  double now = Time::realtimeSinceStartup();
  if (device_ != 0 && web_audio_running()) {
    advanced_ = now;  // the audio callback moves the voices
    return;
  }
  // No sound yet (no touch so far, or the page is hidden): whole samples of the time that passed.
  auto target = static_cast<long long>(std::floor(now * AudioClip::kSampleRate));
  auto done = static_cast<long long>(std::floor(advanced_ * AudioClip::kSampleRate));
  advanced_ = now;
  if (target > done) mixer_.Advance(static_cast<int>(target - done));
}

}  // namespace engine
