/*
 * Holds a table of calendar switches as compile-time constants, along with the checks that the
 * compiler runs on it and two small functions that read it. A country code typed by a user goes to
 * FindCountry, which gives a pointer to a row or null; a caller tests for null and passes the row
 * to ReformOf, which turns it into the Reform that date conversion works with. The static
 * assertions stand between the data and these functions: the lookup counts on the form of the
 * codes that they enforce, and ReformOf on the dates that they have compared. Nothing here changes
 * at run time, so no set-up is needed before a call.
 */
#ifndef WEEKDAY_REFORMS_H
#define WEEKDAY_REFORMS_H

// The countries' switches from the Julian to the Gregorian calendar: data, in
// this one place, read by --reform=CC, --list-reforms, the help, the shell
// completions and the docs (docs/calendars.md, whose table a test holds to
// this one). Each row is one switch: where a country changed region by
// region, or its sources disagree, its note says which day it follows and
// the docs list the others. Countries that went from another calendar
// straight to the Gregorian one (Japan, China, Korea, ...) had no Julian
// days and are not here. The compiler checks each row below.

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "calc_week.h"
#include "calendar.h"

// An aggregate, so a row's values must come in the order of these fields. Both dates have the type
// Date, which does not say which calendar is meant: `last` goes with DaysFromJulian and
// IsJulianLeap, `first` with DaysFromGregorian and IsGregorianLeap, and a mix-up still compiles
// where it is made. The three texts are views that own nothing; in the table they point to string
// literals, which last as long as the program. The checks on the table ask only that name and note
// are not empty, so the two swapped would pass.
struct Country {
  std::string_view code;  // ISO 3166-1 alpha-2, upper case
  std::string_view name;  // in English
  Date last;              // the last Julian day, a Julian date
  Date first;             // the first Gregorian day, a Gregorian date
  std::string_view note;  // which region or authority the row follows, and the source
};

// The array's length is deduced from the rows, so a new row needs no count changed, but it must go
// in at its place by code ("EE" between "DK" and "ES") or the build stops. The pieces of a note
// are joined with nothing between them, so a space between words has to stand inside one of the
// pieces. Being inline, the table is one object in the whole program, and a pointer to a row is
// the same wherever it was looked up.
inline constexpr std::array countries{
    Country{"AL",
            "Albania",
            {1912, 11, 14},
            {1912, 11, 28},
            "The state proclaimed on 28 November 1912, the day Wikipedia's list gives "
            "(FamilySearch's wiki says December 1912, with no day); its Catholics had kept the "
            "Gregorian calendar since 1583. Source: Wikipedia, List of adoption dates of the "
            "Gregorian calendar by country."},
    Country{"AT",
            "Austria",
            {1583, 10, 4},
            {1583, 10, 15},
            "The hereditary lands (Lower Austria with Vienna, Tyrol), by Rudolf II's mandate of 1 "
            "October 1583, which left out 5 to 14 October; Wikipedia's list gives Lower and Upper "
            "Austria 1583-10-20/31, Salzburg changed on 1583-02-10/21, Styria and Carinthia in "
            "December 1583. Sources: M. Scheutz, Der Gregorianische Kalender als politischer und "
            "konfessioneller Streitfall; the Austrian National Library on P. Fabricius's calendar "
            "of 1583."},
    Country{"AU",
            "Australia",
            {1752, 9, 2},
            {1752, 9, 14},
            "British law, under which the colonies were founded from 1788: the Calendar (New "
            "Style) Act 1750. There was no Julian civil calendar in Australia itself."},
    Country{
        "BE",
        "Belgium",
        {1582, 12, 21},
        {1583, 1, 1},
        "The Spanish-ruled provinces (Artois, Hainaut, Namur, Limburg, the Spanish-held parts of "
        "Flanders and Brabant); the lands under the Duke of Anjou changed on 1582-12-14/25, Liege "
        "on 1583-02-10/21, and some lists give the south 1582-12-20/31. Source: E. Poulsen, The "
        "transition from Julian to Gregorian Calendar (Rundetaarn); Wikipedia list."},
    Country{"BG",
            "Bulgaria",
            {1916, 3, 31},
            {1916, 4, 14},
            "The state, by law of 1916. Source: Wikipedia, List of adoption dates of the Gregorian "
            "calendar by country."},
    Country{"CA",
            "Canada",
            {1752, 9, 2},
            {1752, 9, 14},
            "British North America, by the Calendar (New Style) Act 1750; New France (Quebec, "
            "Acadia) was Gregorian from its founding and so had no switch."},
    Country{"CH",
            "Switzerland",
            {1700, 12, 31},
            {1701, 1, 12},
            "The Protestant cantons (Zurich, Bern, Basel, Schaffhausen, Geneva); the Catholic "
            "cantons changed on 1584-01-11/22, the last communes of Graubuenden only in 1812. "
            "Sources: E. Poulsen, The transition from Julian to Gregorian Calendar (Rundetaarn); "
            "The Swiss Center, Understanding the Calendar."},
    Country{"CZ",
            "Czechia",
            {1584, 1, 6},
            {1584, 1, 17},
            "Bohemia and Moravia, by decree of Rudolf II. Source: E. Poulsen, The transition from "
            "Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"DE",
            "Germany",
            {1700, 2, 18},
            {1700, 3, 1},
            "The Protestant states, by the Reichstag's Improved Calendar of 1699; the Catholic "
            "states had changed in 1583 to 1585 (Bavaria 1583-10-05/16), the Duchy of Prussia on "
            "1610-08-22/09-02. Source: E. Poulsen, The transition from Julian to Gregorian "
            "Calendar (Rundetaarn)."},
    Country{"DK",
            "Denmark",
            {1700, 2, 18},
            {1700, 3, 1},
            "Denmark-Norway, by royal order of 1699 (Ole Roemer's advice). Source: E. Poulsen, The "
            "transition from Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"EE",
            "Estonia",
            {1918, 1, 31},
            {1918, 2, 14},
            "With Russia, by the decree of January 1918. Source: Estonica, Calendar reform; some "
            "lists give 1918-02-15/03-01."},
    Country{"ES",
            "Spain",
            {1582, 10, 4},
            {1582, 10, 15},
            "The bull Inter gravissimas of Gregory XIII, followed on its day; the colonies "
            "followed a little later. Source: Wikipedia, Adoption of the Gregorian calendar."},
    Country{"FI",
            "Finland",
            {1753, 2, 17},
            {1753, 3, 1},
            "Then part of Sweden, with Sweden's change. Source: E. Poulsen, The transition from "
            "Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"FR",
            "France",
            {1582, 12, 9},
            {1582, 12, 20},
            "The kingdom, by edict of Henri III; Alsace changed in 1682, Lorraine in 1760. Source: "
            "E. Poulsen, The transition from Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"GB",
            "United Kingdom",
            {1752, 9, 2},
            {1752, 9, 14},
            "England, Wales, Scotland and the colonies: Calendar (New Style) Act 1750."},
    Country{"GR",
            "Greece",
            {1923, 2, 15},
            {1923, 3, 1},
            "The state's civil calendar, by the decree of 18 January 1923 that made 16 February 1 "
            "March (the Church of Greece took the revised Julian calendar in 1924; Mount Athos "
            "keeps the Julian one). Source: Kathimerini, From the Julian to the Gregorian calendar "
            "(100 years); Wikipedia list."},
    Country{"HU",
            "Hungary",
            {1587, 10, 21},
            {1587, 11, 1},
            "The Kingdom of Hungary, by its diet; Transylvania changed on 1590-12-14/25. Source: "
            "E. Poulsen, The transition from Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"IE",
            "Ireland",
            {1752, 9, 2},
            {1752, 9, 14},
            "With Britain, by the Calendar (New Style) Act 1750, which covered all the king's "
            "dominions."},
    Country{"IS",
            "Iceland",
            {1700, 11, 16},
            {1700, 11, 28},
            "Then under Denmark, which extended its change of 1700 to Iceland later that year. "
            "Source: Wikipedia, List of adoption dates of the Gregorian calendar by country."},
    Country{"IT",
            "Italy",
            {1582, 10, 4},
            {1582, 10, 15},
            "The Papal States and most Italian states, on the day of the bull Inter gravissimas. "
            "Source: Wikipedia, Adoption of the Gregorian calendar."},
    Country{"LT",
            "Lithuania",
            {1585, 12, 21},
            {1586, 1, 1},
            "The Grand Duchy in the Polish-Lithuanian Commonwealth (first switch; the return to "
            "the Julian calendar under Russia in 1800, and the second switch in 1915 to 1918, are "
            "not modelled). Source: Wikipedia, Lithuanian calendar; List of adoption dates."},
    Country{"LU",
            "Luxembourg",
            {1582, 12, 21},
            {1583, 1, 1},
            "As part of the Spanish Netherlands, with the south of Belgium; some lists give "
            "1582-12-14/25. Source: E. Poulsen, The transition from Julian to Gregorian Calendar "
            "(Rundetaarn)."},
    Country{"NL",
            "Netherlands",
            {1582, 12, 21},
            {1583, 1, 1},
            "Holland; Brabant and Zeeland changed on 1582-12-14/25, the eastern and northern "
            "provinces in 1700 and 1701. Source: Wikipedia, List of adoption dates of the "
            "Gregorian calendar by country."},
    Country{"NO",
            "Norway",
            {1700, 2, 18},
            {1700, 3, 1},
            "Denmark-Norway, by royal order of 1699. Source: E. Poulsen, The transition from "
            "Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"PL",
            "Poland",
            {1582, 10, 4},
            {1582, 10, 15},
            "The Polish-Lithuanian Commonwealth under Stephen Bathory, on the day of the bull "
            "Inter gravissimas. Source: Wikipedia, Adoption of the Gregorian calendar."},
    Country{"PT",
            "Portugal",
            {1582, 10, 4},
            {1582, 10, 15},
            "On the day of the bull Inter gravissimas, under Philip II of Spain. Source: "
            "Wikipedia, Adoption of the Gregorian calendar."},
    Country{"RO",
            "Romania",
            {1919, 3, 31},
            {1919, 4, 14},
            "The Old Kingdom's civil calendar, by law of 1919; Transylvania had been Gregorian "
            "since 1590. Source: Wikipedia (nl), Overgangskalender van 1919 (Roemenie)."},
    Country{"RS",
            "Serbia",
            {1919, 1, 14},
            {1919, 1, 28},
            "The Kingdom of Serbs, Croats and Slovenes, by its law of 1919 that made 28 January "
            "the first new day; Vojvodina had been Gregorian under Hungary. Source: Vecernje "
            "novosti, 28 January 2024."},
    Country{"RU",
            "Russia",
            {1918, 1, 31},
            {1918, 2, 14},
            "The decree of the Council of People's Commissars of January 1918. Source: Wikipedia, "
            "Adoption of the Gregorian calendar."},
    Country{"SE",
            "Sweden",
            {1753, 2, 17},
            {1753, 3, 1},
            "The kingdom's final change; its own calendar of 1700 to 1712 is not modelled. Source: "
            "E. Poulsen, The transition from Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"SK",
            "Slovakia",
            {1587, 10, 21},
            {1587, 11, 1},
            "Then Upper Hungary, with the Kingdom of Hungary. Source: E. Poulsen, The transition "
            "from Julian to Gregorian Calendar (Rundetaarn)."},
    Country{"TR",
            "Turkey",
            {1917, 2, 15},
            {1917, 3, 1},
            "The Ottoman law of 1917 that put the days and months of the (Julian) Rumi calendar "
            "onto the Gregorian ones; the law of 1925 that took the Gregorian year numbers from "
            "1926 moved no day. Source: Wikipedia, Rumi calendar."},
    Country{
        "UA",
        "Ukraine",
        {1918, 2, 15},
        {1918, 3, 1},
        "The Ukrainian People's Republic, by the Central Rada's law (16 February became 1 March); "
        "Soviet Ukraine took Russia's day, Galicia had been Gregorian under Austria. Source: Nauka "
        "naukozn. 2018 no. 2, The centennial of introduction of the Gregorian calendar."},
    Country{"US",
            "United States",
            {1752, 9, 2},
            {1752, 9, 14},
            "The British colonies, by the Calendar (New Style) Act 1750; the French and Spanish "
            "lands were Gregorian from their founding, and Alaska changed in 1867 on its sale."},
};

// True when `date` is a real date in a calendar where its year is `leap` or
// not: month 1..12, day within the month.
constexpr bool IsRealDate(const Date& date, bool leap) {
  // The month is tested first, so MonthLength is asked only about months 1 to 12. The caller works
  // out `leap` because the two calendars disagree: 29 February 1700 is real with the Julian answer
  // (1700 divides by 4) and not with the Gregorian one (a century year that 400 does not divide).
  // The year itself has no limit here.
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= MonthLength(date.month, leap);
}

// True when `code` is two letters A..Z.
constexpr bool IsCountryCode(std::string_view code) {
  // The length has to be tested as well, since all_of is true for an empty text. FindCountry leans
  // on both halves: it reads the first two characters of each row's code without a check, and it
  // changes only its argument to upper case, so a row written "gb" would never be found.
  return code.size() == 2 && std::ranges::all_of(code, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Each row: a code, a name and a note; two real dates, each of its own
// calendar; the two days consecutive; a sound reform (calendar.h), no
// switch before Rome's, the first.
static_assert(std::ranges::all_of(countries, [](const Country& c) {
  // A day number on the count that both calendars share, so that a Julian and a Gregorian date can
  // be compared as plain integers. It is taken before the date is known to be real, but an unreal
  // date still fails the row through IsRealDate below.
  const std::int64_t first = DaysFromGregorian(c.first.year, c.first.month, c.first.day);
  // For GB, Julian 2 September 1752 is the Gregorian 13 September, 11 days on, and one more gives
  // the row's 14 September. For DE, Julian 18 February 1700 is the Gregorian 28 February, and the
  // next day is 1 March, as that year has no Gregorian 29 February. A switch on Rome's own day
  // passes, since the last test is >=. The whole table yields a single true or false, so a failed
  // build does not say which row or which test was at fault.
  return IsCountryCode(c.code) && !c.name.empty() && !c.note.empty() &&
         IsRealDate(c.last, IsJulianLeap(c.last.year)) &&
         IsRealDate(c.first, IsGregorianLeap(c.first.year)) &&
         DaysFromJulian(c.last.year, c.last.month, c.last.day) + 1 == first &&
         IsSoundReform(first) && first >= rome.first;
}));
// Sorted by code, and so each code once.
static_assert(std::ranges::adjacent_find(countries, std::ranges::greater_equal{}, &Country::code) ==
              countries.end());

// The country whose code is `code` in any case, or null.
constexpr const Country* FindCountry(std::string_view code) {
  // This keeps the reads of code[0] and code[1] below inside the text, and it stops a longer text
  // such as "GBR" from matching by its first two letters. The size counts bytes, not characters.
  if (code.size() != 2) {
    // The same null as for a well-formed code that has no row, so a caller cannot tell the two
    // cases apart by the result.
    return nullptr;
  }
  // Unlike std::toupper, this does not depend on the locale and can run in a constant expression,
  // which the assertions below need.
  const auto upper = [](char c) {
    // 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. The sum is an int, hence the cast back. Other
    // characters stay as they are, so a digit or a byte beyond ASCII matches no row.
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  // A scan from the front that does not use the sorted order; since each code occurs once, the
  // first match is the only one.
  const auto* found = std::ranges::find_if(countries, [&](const Country& country) {
    // The row's side is compared as it stands, being upper case already. With "gB" both GB and GR
    // agree on the first letter, and the second decides.
    return upper(code[0]) == country.code[0] && upper(code[1]) == country.code[1];
  });
  // The end position is no row and must not be dereferenced, so it becomes null. Otherwise the
  // pointer leads into the table itself: the caller may keep it and must not free it.
  return found == countries.end() ? nullptr : std::to_address(found);
}

// The first half compares addresses, so both spellings must lead to the very same row. Two nulls
// would be equal as well, but then the `->code` of the second half could not be evaluated at
// compile time and the build would stop. It therefore needs the GB row to stay in the table.
static_assert(FindCountry("gB") == FindCountry("GB") && FindCountry("GB")->code == "GB");
// "XX" has the right length and goes through the whole search to its end; the other three are
// turned away by their length.
static_assert(FindCountry("XX") == nullptr && FindCountry("G") == nullptr &&
              FindCountry("GBR") == nullptr && FindCountry("") == nullptr);

// A country's reform.
constexpr Reform ReformOf(const Country& country) {
  // Only the first Gregorian day is handed on, for GB 1752, 9, 14. The last Julian day need not
  // be, as the assertion on the table holds it to be the day before. That holds for rows of the
  // table; a Country built elsewhere has not been through those checks.
  return ReformFrom(country.first.year, country.first.month, country.first.day);
}

#endif
