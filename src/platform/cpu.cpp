/*
 * Asks the processor's feature flags whether it can run a given vector form; the AVX-512 form
 * counts only when AVX2 and all four extensions are present.
 */
#include "platform/cpu.h"

namespace platform {

bool ProcessorRuns(VectorForm form) {
  switch (form) {
    case VectorForm::Plain: return true;
    case VectorForm::Avx2: return __builtin_cpu_supports("avx2");
    case VectorForm::Avx512:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
             __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
             __builtin_cpu_supports("avx512vbmi");
  }
  return false;
}

}  // namespace platform
