// Framework utilities side by side with the libraries people would otherwise reach for:
//   ResizeTexture against OpenCV's cv::resize (one thread), VexaHmac::Hash against OpenSSL's
//   HMAC(), and Rotate on its own. Run through scripts/bench.
//
// The resize pairs do the same work on the same 1920 x 1080 RGBA image and both make a new output
// image each time; their pixels differ by design (ResizeTexture samples the lower-left corners of
// the output footprints, OpenCV their centres).
#include <benchmark/benchmark.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <random>
#include <string>

#include "core/utilities/vexa_hmac.h"
#include "core/utilities/vexa_icon_manager.h"

#if defined(VORRIN_HAVE_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using VX::VexaIconManager;
using Filter = VexaIconManager::ImageFilterMode;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Random bytes: every channel value occurs, as in photographs, and no shortcut sees flat areas.
const engine::Texture2D& Source() {
  static const auto texture = [] {
    auto tex = engine::Texture2D::Create(kWidth, kHeight);
    std::mt19937 random(42);
    for (auto& byte : tex->RawData()) byte = static_cast<std::uint8_t>(random());
    return tex;
  }();
  return *texture;
}

void BM_ResizeTexture(benchmark::State& state) {
  const auto filter = static_cast<Filter>(state.range(0));
  const float scale = 1.0f / static_cast<float>(state.range(1));
  const engine::Texture2D& source = Source();
  for (auto _ : state) {
    auto result = VexaIconManager::ResizeTexture(source, filter, scale);
    benchmark::DoNotOptimize(result->RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * (kWidth / state.range(1)) * (kHeight / state.range(1)));
}

#if defined(VORRIN_HAVE_OPENCV)
void BM_OpenCvResize(benchmark::State& state) {
  static const int kInterpolation[] = {cv::INTER_NEAREST, cv::INTER_LINEAR, cv::INTER_AREA};
  cv::setNumThreads(1);
  const engine::Texture2D& source = Source();
  const cv::Mat src(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(source.RawData().data()));
  const cv::Size size(kWidth / static_cast<int>(state.range(1)), kHeight / static_cast<int>(state.range(1)));
  for (auto _ : state) {
    cv::Mat dst;
    cv::resize(src, dst, size, 0, 0, kInterpolation[state.range(0)]);
    benchmark::DoNotOptimize(dst.data);
  }
  state.SetItemsProcessed(state.iterations() * size.area());
}
#endif

// Arguments: filter (0 nearest, 1 bilinear, 2 average), divisor of each side (2: 960 x 540, 4: 480 x 270).
void ResizeArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"filter", "div"});
  for (int filter = 0; filter < 3; ++filter) {
    for (int div : {2, 4}) b->Args({filter, div});
  }
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_ResizeTexture)->Apply(ResizeArgs);
#if defined(VORRIN_HAVE_OPENCV)
BENCHMARK(BM_OpenCvResize)->Apply(ResizeArgs);
#endif

std::string Message(std::size_t bytes) { return std::string(bytes, 'm'); }
const std::string kKey = "a signing key of moderate length";

void BM_VexaHmac(benchmark::State& state) {
  const std::string message = Message(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(VX::VexaHmac::Hash(kKey, message));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenSslHmac(benchmark::State& state) {
  const std::string message = Message(static_cast<std::size_t>(state.range(0)));
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    HMAC(EVP_sha256(), kKey.data(), static_cast<int>(kKey.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_VexaHmac)->Arg(16)->Arg(1024);
BENCHMARK(BM_OpenSslHmac)->Arg(16)->Arg(1024);

void BM_Rotate(benchmark::State& state) {
  static const auto texture = [] {
    auto tex = engine::Texture2D::Create(1024, 1024);
    std::mt19937 random(7);
    for (auto& byte : tex->RawData()) byte = static_cast<std::uint8_t>(random());
    return tex;
  }();
  const auto angle = static_cast<float>(state.range(0));
  for (auto _ : state) {
    auto result = VexaIconManager::Rotate(*texture, angle);
    benchmark::DoNotOptimize(result->RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

BENCHMARK(BM_Rotate)->Arg(30)->Arg(90)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
