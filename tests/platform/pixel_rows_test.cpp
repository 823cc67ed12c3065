// The present's row conversion in every form the processor runs, against the plain one.
#include "platform/pixel_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using platform::VectorForm;

class ExpandRows : public ::testing::TestWithParam<VectorForm> {};

// The form comes from the test parameter, and a null function for a form this processor cannot run
// skips the case instead of failing it.
TEST_P(ExpandRows, MatchThePlainRowAndStayInside) {
  const platform::ExpandRowFn fn = platform::ExpandRowOf(GetParam());
  if (!fn) GTEST_SKIP() << "this processor does not run this form";
  std::mt19937 rng(17);
  // These counts cover rows shorter than one vector and rows of several vectors with different
  // numbers of pixels left over, which is where a vector loop would go wrong.
  for (int count = 1; count <= 100; ++count) {
    // The source ends right after its last pixel; the destination has guard pixels.
    std::vector<uint8_t> src(size_t(count) * 3);
    for (auto& v : src) v = uint8_t(rng());
    std::vector<uint32_t> out(size_t(count) + 2, 0xDEADBEEF);
    // Writing starts at the second element, so out[0] and out[count + 1] must keep their marker.
    fn(out.data() + 1, src.data(), count);
    EXPECT_EQ(out.front(), 0xDEADBEEFu);
    EXPECT_EQ(out.back(), 0xDEADBEEFu);
    for (int i = 0; i < count; ++i) {
      const uint8_t* p = &src[size_t(i) * 3];
      // Source bytes 10 20 30 (hex) must give 0x00302010, with a top byte of 0.
      ASSERT_EQ(out[size_t(i) + 1], uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]) << count << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ExpandRows,
                         ::testing::Values(VectorForm::Plain, VectorForm::Avx2, VectorForm::Avx512),
                         [](const ::testing::TestParamInfo<VectorForm>& info) {
                           return std::string(info.param == VectorForm::Plain  ? "Plain"
                                              : info.param == VectorForm::Avx2 ? "Avx2"
                                                                               : "Avx512");
                         });

}  // namespace
