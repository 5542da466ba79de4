/*
 * Gives the sound tests a temporary folder and helpers that read a file whole and pick
 * little-endian integers out of its bytes.
 */
#pragma once
// A private temporary folder per test, removed afterwards.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace zeppik::sound::testing {

using zeppik::testing::TempDir;

inline std::string read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each byte passes through uint8_t first, or a signed char of 0x80 and above would fill the higher
// bits with ones.
inline uint32_t u32_at(const std::string& b, std::size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// Bytes 00 C0 give 0xC000, read as -16384.
inline int16_t i16_at(const std::string& b, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8));
}

}  // namespace zeppik::sound::testing
