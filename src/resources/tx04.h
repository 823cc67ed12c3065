// The "TX04" stream: the copy-and-literal compression of "BC" picture rows and frame animations.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes `stream` (streamSize bytes) into `out`, which has room for outCapacity bytes.
// Returns -1 when the first three bytes are not "TX0", 0 when the version byte is not '4',
// else W x H once that many bytes have been written from the start of `out`.
// Malformed streams also give -1: W or H below 1, W x H beyond outCapacity, a copy reaching
// before the start of the output, or codes that run past the end of the stream; what was
// decoded before the fault stays in `out`. Nothing is read past streamSize or written past
// outCapacity: the code that crosses W x H is completed only as far as the capacity allows.
int DecodeTX04(const uint8_t* stream, size_t streamSize, uint8_t* out, size_t outCapacity);

// Undoes the row differences of 16-, 24- and 32-bit "BC" pictures: each byte of pixel x
// (from 1 to width - 1) has the byte at the same position of pixel x - 1 added, modulo 256.
void UndoRowDeltas(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, int32_t bytesPerPixel);
