#pragma once
// Signs news payloads with the test key pair's private half (news_test_key.pem), as the maker's server signs
// the real feed: ECDSA P-256 over SHA-256, the 64-byte r and s in standard base64.
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "src/online/news.h"

namespace zeppik::online::testing {

// The private key from a PEM file; null when it cannot be read.
inline EVP_PKEY* load_private_key(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return nullptr;
  EVP_PKEY* key = PEM_read_PrivateKey(f, nullptr, nullptr, nullptr);
  std::fclose(f);
  return key;
}

// The signature text of a payload, or empty when signing failed.
inline std::string sign_payload(EVP_PKEY* key, std::string_view payload) {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  std::string out;
  std::size_t len = 0;
  if (md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key) == 1 &&
      EVP_DigestSign(md, nullptr, &len, reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1) {
    std::string der(len, '\0');
    if (EVP_DigestSign(md, reinterpret_cast<unsigned char*>(der.data()), &len,
                       reinterpret_cast<const unsigned char*>(payload.data()), payload.size()) == 1) {
      const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
      ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, static_cast<long>(len));
      if (sig) {
        unsigned char raw[64];
        BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw, 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw + 32, 32);
        out = encode_base64(std::string_view(reinterpret_cast<const char*>(raw), 64));
        ECDSA_SIG_free(sig);
      }
    }
  }
  EVP_MD_CTX_free(md);
  return out;
}

// One item line with its text fields encoded.
inline std::string item_line(std::string_view id, std::string_view kind, std::int64_t date, std::string_view title,
                             std::string_view body = {}, std::string_view label = {}, std::string_view link = {}) {
  return "item=" + std::string(id) + "|" + std::string(kind) + "||" + std::to_string(date) + "|" +
         encode_base64(title) + "|" + encode_base64(body) + "|" + encode_base64(label) + "|" + encode_base64(link);
}

}  // namespace zeppik::online::testing
