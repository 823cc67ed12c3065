#include "platform/jpeg.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {
namespace {

// Errors jump back to DecodeJpeg instead of ending the process; warnings are dropped.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

void InitSource(j_decompress_ptr) {}
// The whole file is in memory from the start: running out means the data ended early.
// An end marker is inserted so that the decoder finishes the picture with what it has.
boolean FillInput(j_decompress_ptr cinfo) {
  cinfo->src->next_input_byte = kEndOfImage;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}
void SkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (size_t(count) >= src->bytes_in_buffer) {
    FillInput(cinfo);  // skipping past the end leaves only the end marker
    return;
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= size_t(count);
}
void TermSource(j_decompress_ptr) {}

// Only plain data lives in this frame, so that a jump from the library skips no destructor.
bool Decode(jpeg_decompress_struct& cinfo, ErrorManager& err, jpeg_source_mgr& src, const uint8_t* data,
            size_t size, int64_t maxPixels, JpegPicture& out) {
  cinfo.err = jpeg_std_error(&err.base);
  err.base.error_exit = OnError;
  err.base.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  src.next_input_byte = data;
  src.bytes_in_buffer = size;
  src.init_source = InitSource;
  src.fill_input_buffer = FillInput;
  src.skip_input_data = SkipInput;
  src.resync_to_restart = jpeg_resync_to_restart;
  src.term_source = TermSource;
  cinfo.src = &src;
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      int64_t(cinfo.image_width) * int64_t(cinfo.image_height) > maxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const size_t rowBytes = size_t(cinfo.output_width) * 3;
  out.width = int32_t(cinfo.output_width);
  out.height = int32_t(cinfo.output_height);
  out.rows.assign(rowBytes * cinfo.output_height, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rows.data() + size_t(cinfo.output_scanline) * rowBytes;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels, JpegPicture& out) {
  out = JpegPicture();
  if (!data || size == 0) return false;
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  jpeg_source_mgr src{};
  if (Decode(cinfo, err, src, data, size, maxPixels, out)) return true;
  out = JpegPicture();
  return false;
}

}  // namespace platform
