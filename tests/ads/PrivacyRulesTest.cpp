// The date rules of the age gate, without widgets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/UIPrivacyController.h"
#include "ads/KochavaController.h"

namespace jk {
namespace {

using Gate = UIPrivacyController;
using Range = UIPrivacyController::AgeRangeType;

// Zero-based places in the month list, as CorrectedDay takes them: February is 1 here, but
// ValidDay below counts months from 1, so there February is 2.
constexpr int kFebruary = 1, kApril = 3, kJune = 5, kJuly = 6, kSeptember = 8, kNovember = 10, kDecember = 11;

// One row of typed input and its correction. The year is text because it may still be empty when
// the day is judged.
struct DayCase {
  int listPosition;
  int typed;
  const char* year;
  std::optional<int> becomes;  // nullopt: left as typed
};

// A correction comes back only when the day has to change: November 30 gives nullopt, not 30. Days
// below 1 rise to 1 and days past the month's end fall to its last day. February's end hangs on
// the year: 1900 divides by 4 and by 100 but not by 400, so its 29 becomes 28.
TEST(PrivacyRules, DayCorrections) {
  const DayCase cases[] = {
      {kApril, 31, "", 30},          {kJune, 31, "2000", 30},      {kSeptember, 40, "", 30},
      {kNovember, 30, "", std::nullopt},
      {kJuly, 45, "", 31},           {kDecember, 32, "1990", 31},   {kJuly, 31, "", std::nullopt},
      {kJuly, 0, "", 1},             {kApril, -5, "", 1},
      {kFebruary, 30, "2024", 29},   {kFebruary, 29, "2024", std::nullopt},
      {kFebruary, 30, "2023", 28},   {kFebruary, 29, "2023", 28},   {kFebruary, 29, "1900", 28},
      {kFebruary, 31, "1900", 28},   {kFebruary, 28, "2023", std::nullopt},
      // No year yet: 29 may still be a leap-year birthday.
      {kFebruary, 29, "", std::nullopt}, {kFebruary, 30, "", 29},
  };
  for (const DayCase& c : cases)
    EXPECT_EQ(Gate::CorrectedDay(c.listPosition, c.typed, c.year), c.becomes)
        << "month position " << c.listPosition << ", day " << c.typed << ", year '" << c.year << "'";
}

// Both limits are inclusive, so 1900 and the current year come back as nullopt. The current year
// is an argument, which keeps these results the same whatever the clock says.
TEST(PrivacyRules, YearCorrections) {
  EXPECT_EQ(Gate::CorrectedYear(1850, 2026), 1900);
  // A year of three digits is raised like any other number below 1900.
  EXPECT_EQ(Gate::CorrectedYear(201, 2026), 1900);
  EXPECT_EQ(Gate::CorrectedYear(2027, 2026), 2026);
  EXPECT_EQ(Gate::CorrectedYear(9999, 2026), 2026);
  EXPECT_EQ(Gate::CorrectedYear(1900, 2026), std::nullopt);
  EXPECT_EQ(Gate::CorrectedYear(2026, 2026), std::nullopt);
}

struct ValidCase {
  int month;
  const char* day;
  const char* year;
  bool valid;
};

// Here the day is judged, not corrected, and it arrives as text: empty, "x" and "0" are all
// refused. The last row shows that 1850, below the 1900 floor, counts as no year, so even February
// 31 passes.
TEST(PrivacyRules, ValidDay) {
  const ValidCase cases[] = {
      {1, "31", "2000", true}, {4, "31", "2000", false}, {4, "30", "2000", true}, {1, "0", "2000", false},
      {1, "32", "2000", false}, {1, "", "2000", false},  {1, "x", "2000", false},
      {2, "29", "2024", true}, {2, "29", "2023", false}, {2, "29", "1900", false}, {2, "28", "1900", true},
      {2, "29", "", true},     {2, "31", "1850", true},  // February cannot be judged without a year
  };
  for (const ValidCase& c : cases)
    EXPECT_EQ(Gate::ValidDay(c.month, c.day, c.year), c.valid) << c.month << "/" << c.day << "/" << c.year;
}

// The difference in years alone is one too high until the birthday has come: 2026 - 2013 is 13,
// yet someone born on December 31 is still 12 on January 1. The rows stand on both sides of the
// thirteenth and eighteenth birthdays.
TEST(PrivacyRules, AgeRangeFromTheWholeBirthDate) {
  struct Case {
    int year, month, day;
    int todayMonth, todayDay;  // in 2026
    Range range;
  };
  const Case cases[] = {
      {2026, 1, 1, 6, 15, Range::YoungerThanThirteen},
      {2013, 12, 31, 1, 1, Range::YoungerThanThirteen},  // thirteen by years, twelve by the calendar
      {2013, 1, 1, 1, 1, Range::ThirteenToSeventeen},    // thirteen today
      {2013, 6, 16, 6, 15, Range::YoungerThanThirteen},  // thirteen tomorrow
      {2009, 6, 15, 6, 15, Range::ThirteenToSeventeen},
      {2008, 6, 16, 6, 15, Range::ThirteenToSeventeen},  // eighteen tomorrow
      {2008, 6, 15, 6, 15, Range::EighteenAndOlder},     // eighteen today
      {1900, 1, 1, 6, 15, Range::EighteenAndOlder},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Gate::AgeRangeForBirthDate(c.year, c.month, c.day, 2026, c.todayMonth, c.todayDay), c.range)
        << "born " << c.year << "-" << c.month << "-" << c.day << ", today 2026-" << c.todayMonth << "-" << c.todayDay;
}

TEST(PrivacyRules, WholeNumbersOnly) {
  int v = 0;
  EXPECT_TRUE(Gate::ReadWholeNumber("2001", &v));
  EXPECT_EQ(v, 2001);
  EXPECT_TRUE(Gate::ReadWholeNumber("-3", &v));
  EXPECT_EQ(v, -3);
  EXPECT_FALSE(Gate::ReadWholeNumber("", &v));
  EXPECT_FALSE(Gate::ReadWholeNumber("-", &v));
  EXPECT_FALSE(Gate::ReadWholeNumber("12a", &v));
  // Larger than 2147483647, the most a 32-bit int holds, so it has to be refused and not wrapped
  // round to some other number.
  EXPECT_FALSE(Gate::ReadWholeNumber("99999999999", &v));  // too big for a day or a year: not a number
}

// White space goes from the middle of the id as well as from its ends, and the pieces close up
// with nothing between them.
TEST(Kochava, AppGuidLosesWhiteSpaceAndLineBreaks) {
  KochavaController k;
  k.SetAppGUID(" kojunction-keeper\t-android-\r\n 5b2c ");
  EXPECT_EQ(k.AppGUID(), "kojunction-keeper-android-5b2c");
  EXPECT_TRUE(k.KochavaEnabled());
}

}  // namespace
}  // namespace jk
