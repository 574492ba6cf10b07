#include "engine/platform/application/hmac.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

struct MacDeleter {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacCtxDeleter {
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};
using MacCtxPtr = std::unique_ptr<EVP_MAC_CTX, MacCtxDeleter>;

[[noreturn]] void Fail(const char* step) {
  const unsigned long code = ERR_get_error();
  char reason[256] = "unknown error";
  if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
  throw std::runtime_error(std::string("HMAC-SHA256: ") + step + " failed: " + reason);
}

// Looking the algorithm and its digest up by name is the slow part of an HMAC call, so each
// thread looks them up once and keeps a keyless context set to SHA-256. Every call works on its
// own copy of that context, released when the call ends, even when it fails.
class PrototypeContext {
 public:
  PrototypeContext() {
    mac_.reset(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (mac_ == nullptr) Fail("fetching HMAC");
    ctx_.reset(EVP_MAC_CTX_new(mac_.get()));
    if (ctx_ == nullptr) Fail("creating the context");
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (EVP_MAC_CTX_set_params(ctx_.get(), params) != 1) Fail("choosing SHA-256");
  }
  MacCtxPtr Copy() const {
    MacCtxPtr copy(EVP_MAC_CTX_dup(ctx_.get()));
    if (copy == nullptr) Fail("copying the context");
    return copy;
  }

 private:
  std::unique_ptr<EVP_MAC, MacDeleter> mac_;
  MacCtxPtr ctx_;
};

}  // namespace

Sha256Digest HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
  thread_local const PrototypeContext prototype;
  MacCtxPtr ctx = prototype.Copy();
  // OpenSSL wants a non-null key pointer even for an empty key.
  static const std::uint8_t kNoKey = 0;
  if (EVP_MAC_init(ctx.get(), key.empty() ? &kNoKey : key.data(), key.size(), nullptr) != 1)
    Fail("setting the key");
  if (!message.empty() && EVP_MAC_update(ctx.get(), message.data(), message.size()) != 1) Fail("hashing");
  Sha256Digest digest{};
  std::size_t length = 0;
  if (EVP_MAC_final(ctx.get(), digest.data(), &length, digest.size()) != 1 || length != digest.size()) {
    Fail("finishing");
  }
  return digest;
}

}  // namespace engine
