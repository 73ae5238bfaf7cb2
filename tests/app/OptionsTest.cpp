// The command line: bad values are refused with a message that says what is wrong.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace jk {
namespace {

// Runs ParseOptions on one list of arguments and folds its answer into a single string, the error
// text or the word "accepted", so that a table can compare good and bad input alike. A program
// name goes in front because argument parsing starts after argv[0].
std::string Refusal(std::vector<std::string> args) {
  args.insert(args.begin(), "junction-keeper");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so they are taken after the insert, which may
  // move the strings, and args is not changed afterwards.
  for (std::string& a : args) argv.push_back(a.data());
  AppOptions o;
  std::string error;
  if (ParseOptions(static_cast<int>(argv.size()), argv.data(), &o, &error)) return "accepted";
  return error;
}

TEST(OptionsTest, BadSeedsAndWindowSizesAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The seed rows meet at the 64-bit limit: 18446744073709551615 is the largest value and passes,
  // one more is refused. The window rows fail in different ways: 540x has no second number,
  // 540x-960 has the right shape but a negative size, and 8x8 is positive but below 16.
  const Case cases[] = {
      {{"--seed", "-5"}, "--seed: bad value -5"},
      {{"--seed", "18446744073709551616"}, "--seed: bad value 18446744073709551616"},  // 2^64
      {{"--seed", "+5"}, "--seed: bad value +5"},
      {{"--seed", "5x"}, "--seed: bad value 5x"},
      {{"--seed", "18446744073709551615"}, "accepted"},
      {{"--window", "0x0"}, "--window: the sizes must be positive, got 0x0"},
      {{"--window", "540x-960"}, "--window: the sizes must be positive, got 540x-960"},
      {{"--window", "8x8"}, "--window: each size must be from 16 to 8192 pixels, got 8x8"},
      {{"--window", "540"}, "--window: expected WxH, got 540"},
      {{"--window", "x960"}, "--window: expected WxH, got x960"},
      {{"--window", "540x"}, "--window: expected WxH, got 540x"},
      {{"--window", "540x960"}, "accepted"},
  };
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.args), c.error) << c.args[0] << " " << c.args[1];
}

}  // namespace
}  // namespace jk
