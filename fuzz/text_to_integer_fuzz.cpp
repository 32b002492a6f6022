// TextToInteger against a plain reading of its rules: for any bytes, the value, the
// whole number and the status must agree with the plain reading in
// integer_reference.hpp, and a valid value must read back from its IntToText form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/text.hpp"
#include "integer_reference.hpp"

namespace {

[[noreturn]] void Fail(const std::string& text, const char* what, long got, long expected) {
  std::fprintf(stderr, "TextToInteger of %zu bytes: %s %ld, expected %ld\n", text.size(), what, got, expected);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program converts only its texts, which hold at most 255 bytes.
  const std::string text = Text(std::string_view(reinterpret_cast<const char*>(data), size)).String();
  const IntegerConversion got = TextToInteger(text);
  const reference::Integer expected = reference::TextToInteger(text);
  if (got.status != expected.status) Fail(text, "status", got.status, expected.status);
  if (got.value != expected.value) Fail(text, "value", got.value, expected.value);
  if (got.whole != expected.whole) Fail(text, "whole number", static_cast<long>(got.whole), static_cast<long>(expected.whole));
  if (got.status == 0) {
    const IntegerConversion back = TextToInteger(IntToText(got.value));
    if (back.status != 0 || back.value != got.value) Fail(text, "read back from IntToText", back.value, got.value);
  }
  return 0;
}
