// How fast this processor issues the instruction mix of the exact Average halving kernel
// (core/utilities/texture_resampler.cpp), without its loads, stores or data dependencies between
// blocks, and the same mix with one kind of instruction swapped. Run through scripts/bench.
//
// One "block" is the work of eight output pixels of a 2 x 2 average: 16 byte picks (vpshufb),
// 16 conversions of the picked bytes to byte / 255 (fused multiply-subtract, the only exact
// one-instruction conversion), 12 additions in the defined order, 4 scalings, 4 conversions to
// integers, 3 packs and 1 lane permutation. Each pick feeds its conversion, as in the kernel;
// everything else is independent, so a figure is the issue rate of the mix, a floor for the
// kernel. The variants show which instruction class sets that floor: with plain multiplies in
// place of the fused conversions the same number of instructions issues markedly faster.
#include <benchmark/benchmark.h>

namespace {

#if defined(__x86_64__)

constexpr int kBlocksPerIteration = 1000;

// The instruction lists are laid out by hand (clang-format 14 moves a macro line again on each run).
// clang-format off
#define VX_PICK(r) "vpshufb %%ymm15, %%ymm1, %%ymm" #r "\n"
#define VX_FMA(r) "vfmsub132ps %%ymm14, %%ymm" #r ", %%ymm" #r "\n"
#define VX_MUL(r) "vmulps %%ymm14, %%ymm" #r ", %%ymm" #r "\n"
#define VX_ADD(r) "vaddps %%ymm1, %%ymm13, %%ymm" #r "\n"
#define VX_SCALE(r) "vmulps %%ymm1, %%ymm13, %%ymm" #r "\n"
#define VX_CVT(r) "vcvtps2dq %%ymm1, %%ymm" #r "\n"
#define VX_PACK(r) "vpackssdw %%ymm1, %%ymm13, %%ymm" #r "\n"
#define VX_PERM(r) "vpermq $0xD8, %%ymm1, %%ymm" #r "\n"
#define VX_EIGHT(m) m(2) m(3) m(4) m(5) m(6) m(7) m(8) m(9)
#define VX_ADDS4 VX_ADD(10) VX_ADD(11) VX_ADD(12) VX_ADD(0)
#define VX_TAIL                                                                                        \
  VX_SCALE(10) VX_SCALE(11) VX_SCALE(12) VX_SCALE(0) VX_CVT(10) VX_CVT(11) VX_CVT(12) VX_CVT(0) \
      VX_PACK(10) VX_PACK(11) VX_PACK(12) VX_PERM(0)
#define VX_CLOBBERS \
  "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15"
// clang-format on

bool HasAvx2Fma() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

// Zeroed inputs: no subnormal or NaN operands that could slow an instruction down.
void ClearRegisters() {
  asm volatile(
      "vxorps %%ymm1, %%ymm1, %%ymm1\n vxorps %%ymm13, %%ymm13, %%ymm13\n"
      "vxorps %%ymm14, %%ymm14, %%ymm14\n vxorps %%ymm15, %%ymm15, %%ymm15\n" ::
          : VX_CLOBBERS);
}

void Report(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kBlocksPerIteration);
  state.counters["per_block"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kBlocksPerIteration,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#define VX_MIX_BENCHMARK(name, body)                                                    \
  void name(benchmark::State& state) {                                                  \
    if (!HasAvx2Fma()) {                                                                \
      state.SkipWithError("needs AVX2 and FMA");                                        \
      return;                                                                           \
    }                                                                                   \
    ClearRegisters();                                                                   \
    for (auto _ : state) {                                                              \
      for (int i = 0; i < kBlocksPerIteration; ++i) asm volatile(body ::: VX_CLOBBERS); \
    }                                                                                   \
    Report(state);                                                                      \
  }                                                                                     \
  BENCHMARK(name)

// The kernel's mix, as it is.
VX_MIX_BENCHMARK(BM_AverageBlockMix, VX_EIGHT(VX_PICK) VX_EIGHT(VX_FMA) VX_EIGHT(VX_PICK) VX_EIGHT(VX_FMA)
                                         VX_ADDS4 VX_ADDS4 VX_ADDS4 VX_TAIL);
// The same with a plain multiply per conversion (which no byte layout makes exact).
VX_MIX_BENCHMARK(BM_AverageBlockMixWithMultiplies, VX_EIGHT(VX_PICK) VX_EIGHT(VX_MUL) VX_EIGHT(VX_PICK)
                                                       VX_EIGHT(VX_MUL) VX_ADDS4 VX_ADDS4 VX_ADDS4 VX_TAIL);
// Picks and conversions alone, then with the additions.
VX_MIX_BENCHMARK(BM_PicksAndConversions,
                 VX_EIGHT(VX_PICK) VX_EIGHT(VX_FMA) VX_EIGHT(VX_PICK) VX_EIGHT(VX_FMA));
VX_MIX_BENCHMARK(BM_PicksConversionsAndAdds, VX_EIGHT(VX_PICK) VX_EIGHT(VX_FMA) VX_EIGHT(VX_PICK)
                                                 VX_EIGHT(VX_FMA) VX_ADDS4 VX_ADDS4 VX_ADDS4);
VX_MIX_BENCHMARK(BM_PicksMultipliesAndAdds, VX_EIGHT(VX_PICK) VX_EIGHT(VX_MUL) VX_EIGHT(VX_PICK)
                                                VX_EIGHT(VX_MUL) VX_ADDS4 VX_ADDS4 VX_ADDS4);

#endif

}  // namespace

BENCHMARK_MAIN();
