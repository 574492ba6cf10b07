// Checks of the browser build's own code that need no page, run by node (scripts/web --test):
// SHA-256 HMAC without OpenSSL against RFC 4231's cases, and the page's query string as the
// command line.
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/web_host.h"
#include "engine/platform/application/hmac.h"

namespace {
int failures = 0;

// A failure is counted and the run goes on, so one run lists every failing check.
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Takes the characters without a terminator: "Jefe" gives a key of 4 bytes.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string Hex(const engine::Sha256Digest& digest) {
  std::string out;
  char two[3];
  for (std::uint8_t b : digest) {
    // Two digits with the leading zero kept: 0x0b gives "0b", so a 32-byte digest always makes 64
    // characters, in lower case like the expected strings.
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}
}  // namespace

int main() {
  struct HmacCase {
    const char* what;
    std::vector<std::uint8_t> key;
    std::vector<std::uint8_t> message;
    const char* digest;
  };
  // The keys cover both sides of SHA-256's 64-byte block: those of 20, 4 and 0 bytes are padded up
  // to it, while the one of 131 bytes must be hashed first.
  const std::vector<HmacCase> hmac = {
      {"RFC 4231 case 1", std::vector<std::uint8_t>(20, 0x0b), Bytes("Hi There"),
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"RFC 4231 case 2 (short key)", Bytes("Jefe"), Bytes("what do ya want for nothing?"),
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"RFC 4231 case 6 (key longer than a block)", std::vector<std::uint8_t>(131, 0xaa),
       Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"empty key and message", {}, {}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const HmacCase& c : hmac) Check(Hex(engine::HmacSha256(c.key, c.message)) == c.digest, c.what);

  struct QueryCase {
    const char* query;
    std::vector<std::string> args;
  };
  // Each expected list starts with the program name, as argv does. The cases fix these rules: a
  // name without a value becomes a bare flag, trace=1 becomes "-" and trace=0 vanishes, while
  // seed=0 stays; %20 and + become spaces, the empty pair in "&&" is skipped, and broken escapes
  // such as %zz stay as written.
  const std::vector<QueryCase> queries = {
      {"", {"vorrin-dash"}},
      {"?autoplay=1&autoplay-levels=1", {"vorrin-dash", "--autoplay=1", "--autoplay-levels=1"}},
      {"?trace=1&seed=0", {"vorrin-dash", "--trace=-", "--seed=0"}},
      {"?autoplay&trace=0&verbose=false", {"vorrin-dash", "--autoplay", "--verbose=false"}},
      {"?scene=Level%201&&x=a+b", {"vorrin-dash", "--scene=Level 1", "--x=a b"}},
      {"?bad=%zz%4", {"vorrin-dash", "--bad=%zz%4"}},
  };
  for (const QueryCase& q : queries) {
    std::vector<std::string> got = app::ArgumentsFromQuery(q.query);
    std::string shown;
    for (const auto& a : got) shown += " " + a;
    Check(got == q.args, std::string("query \"") + q.query + "\" ->" + shown);
  }
  // The page's options as the program reads them.
  auto parse = [](const char* query) {
    std::vector<std::string> args = app::ArgumentsFromQuery(query);
    // argv holds pointers into the strings of args, so args must stay alive and unchanged until
    // ParseCommandLine returns.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  };
  auto bot = parse("?autoplay=1&autoplay-levels=1&trace=1");
  // The options are tested first: on a parse error they are empty and must not be read.
  Check(bot.options && bot.options->autoplay && bot.options->autoplayLevels == 1 && bot.options->trace == "-",
        "?autoplay=1&autoplay-levels=1&trace=1 is the bot for one level, the trace on the console");
  auto off = parse("?autoplay=0&trace=0");
  // trace=0 must leave the trace unset, not set to the text "0".
  Check(off.options && !off.options->autoplay && !off.options->trace, "?autoplay=0&trace=0 is neither");
  auto wrong = parse("?seed=many");
  // The label shows just the first line of the output; without a line break, find gives npos and
  // substr takes it all.
  Check(!wrong.options && wrong.exitCode != 0 && wrong.output.find("seed") != std::string::npos,
        "a bad value is an error naming the option: " + wrong.output.substr(0, wrong.output.find('\n')));

  std::printf("web checks: %s\n", failures == 0 ? "every check passed" : "some checks failed");
  // The exit status carries the result to whatever started node.
  return failures == 0 ? 0 : 1;
}
