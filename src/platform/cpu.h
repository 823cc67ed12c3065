// The vector instruction sets the fast pixel rows are written for, and which of them this
// processor runs.
#pragma once

namespace platform {

// Plain loops; AVX2; AVX-512 with its byte and word instructions (BW), 128- and 256-bit forms
// (VL) and byte permutes (VBMI).
enum class VectorForm { Plain, Avx2, Avx512 };

bool ProcessorRuns(VectorForm form);

}  // namespace platform
