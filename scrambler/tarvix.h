// Tarvix: byte scrambling shared with the device that reads a package.
// Every function XORs with masks chosen by a 32-bit position and a key byte,
// so a second call with the same arguments restores the bytes. The buffer
// functions change exactly data[0] to data[length - 1]; with length 0, data is
// not used and may be null. No state: any thread may call at any time.
// The masks and the algorithms for the device: docs/device-values.md.
#ifndef TARVIX_H
#define TARVIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TARVIX_API __attribute__((visibility("default")))

// Running position: byte i is masked by position + i (bits 8-23 do not enter),
// so a record may be scrambled in pieces. The two give the same output.
TARVIX_API void EncodeTextData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length);
TARVIX_API void EncodeVoiceData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length);

// One mask for the whole buffer, from bits 3, 4 or 5 upwards of the position.
TARVIX_API void EncodePageIndex(uint32_t position, uint8_t key, uint8_t* data, uint32_t length);
TARVIX_API void EncodeParagraphIndex(uint32_t position, uint8_t key, uint8_t* data, uint32_t length);
TARVIX_API void EncodeLessonIndexData(uint32_t position, uint8_t key, uint8_t* data, uint32_t length);

// One mask per byte of a 32-bit value; returns the scrambled value.
TARVIX_API uint32_t EncodeMainIndex(uint32_t position, uint8_t key, uint32_t value);

#ifdef __cplusplus
}
#endif

#endif
