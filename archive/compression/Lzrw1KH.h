#pragma once

#include "platform/rtl/Exception.h"

#include <cstdint>

// LZRW1/KH: the block coder of the archive format. A block holds at most Lzrw1KHBlockSize bytes; its coded
// form starts with a flag byte (Lzrw1KHFlagCompressed or Lzrw1KHFlagCopied).
constexpr uint32_t Lzrw1KHBlockSize = 32768;
// The room a coded block may need beyond the block itself.
constexpr uint32_t Lzrw1KHBufferSlack = 16;
constexpr uint8_t Lzrw1KHFlagCompressed = 64;
constexpr uint8_t Lzrw1KHFlagCopied = 128;

class ELzrw1KHCompressor : public Exception {
    using Exception::Exception;
};

// Codes the N bytes at Source (N at most Lzrw1KHBlockSize) into Dest, which holds N + Lzrw1KHBufferSlack
// bytes, and returns the coded length (at most N + 1). Single-threaded: the hash table is shared.
uint16_t Lzrw1KHCompress(const uint8_t* Source, uint8_t* Dest, uint32_t N);

// Decodes the M coded bytes at Source into Dest, which holds DestCapacity bytes, and returns the number of
// bytes produced. A coded block that would write past DestCapacity or read past its own end raises
// ELzrw1KHCompressor: the bytes come from files on disk.
uint32_t Lzrw1KHDecompress(const uint8_t* Source, uint8_t* Dest, uint32_t M, uint32_t DestCapacity);
