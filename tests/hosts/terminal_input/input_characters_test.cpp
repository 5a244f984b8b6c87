// Input bytes to characters: whole characters in any number of reads, and
// a byte that is no character dropped without what follows it, the drop
// told.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "hosts/terminal_input/input_characters.h"

namespace {

// The character set of the locale named, for the scope.
class ScopedCharacterSet {
 public:
  explicit ScopedCharacterSet(const char* locale) : previous(std::setlocale(LC_CTYPE, nullptr)) {
    if (std::setlocale(LC_CTYPE, locale) == nullptr) ADD_FAILURE() << "no locale " << locale;
  }
  ~ScopedCharacterSet() { std::setlocale(LC_CTYPE, previous.c_str()); }
  ScopedCharacterSet(const ScopedCharacterSet&) = delete;
  ScopedCharacterSet& operator=(const ScopedCharacterSet&) = delete;

 private:
  std::string previous;
};

// Where bytes were dropped, in what Assemble gives.
constexpr wchar_t Dropped = L'\uFFFD';

// The reads, each fed byte by byte into one assembler; a null read stands
// for a key code between them.
std::wstring Assemble(const std::vector<const char*>& reads) {
  Hosts::CharacterAssembler assembler;
  std::wstring characters;
  for (const char* read : reads) {
    if (read == nullptr) {
      assembler.Reset();
      continue;
    }
    for (const char* byte = read; *byte != '\0'; ++byte) {
      const Hosts::AssembledCharacter assembled = assembler.Feed(static_cast<unsigned char>(*byte));
      if (assembled.dropped) characters += Dropped;
      if (assembled.character) characters += *assembled.character;
    }
  }
  return characters;
}

TEST(CharacterAssembler, PutsUtf8TogetherAndDropsOnlyTheBytesThatAreNone) {
  const ScopedCharacterSet utf8("C.UTF-8");
  struct Case {
    const char* name;
    std::vector<const char*> reads;
    std::wstring expected;
  };
  const Case cases[] = {
      {"ASCII", {"Ab1 "}, L"Ab1 "},
      {"two, three and four bytes", {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}, L"\u00e9\u20ac\U0001F600"},
      {"a character split between reads", {"A\xe2\x82", "\xac" "b"}, L"A\u20acb"},
      {"a byte that starts nothing", {"\xff" "Ab"}, L"\uFFFDAb"},
      {"a continuation without a start", {"A\x80\xbf" "b"}, L"A\uFFFD\uFFFDb"},
      {"a start broken off by a letter", {"\xc3" "Ab"}, L"\uFFFDAb"},
      {"a start broken off by the next start", {"\xc3\xc3\xa9"}, L"\uFFFD\u00e9"},
      {"too many bytes for the character", {"\xc0\x81" "A"}, L"\uFFFD\uFFFDA"},
      {"half of a surrogate pair", {"\xed\xa0\x80" "A"}, L"\uFFFDA"},
      {"a key code between the bytes", {"\xc3", nullptr, "\xa9" "A"}, L"\uFFFDA"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assemble(c.reads), c.expected) << c.name;
  }
}

TEST(CharacterAssembler, InTheCLocaleBytesBeyondAsciiAreNoCharacters) {
  const ScopedCharacterSet ascii("C");
  EXPECT_EQ(Assemble({"A\xc3\xa9" "b"}), L"A\uFFFD\uFFFDb");
}

}  // namespace
