#include "words.h"

#include <algorithm>

namespace {

#include "name_keys.h"

// The words that English has beside its names, folded and sorted by their
// bytes; English is read whatever the language. Am and pm are en_GB's too.
struct Extra {
  std::string_view text;  // cppcheck-suppress unusedStructMember ; read by the look-ups' lambdas
  Meaning meaning;
};

constexpr Meaning Particle(DatePart follows, DatePart precedes) {
  return Meaning{WordKind::particle, -1, 0, 0, follows, precedes};
}

// clang-format off
constexpr std::array<Extra, 8> extras{{
    {"am", Meaning{WordKind::meridiem, -1, 0, 0}},
    {"of", Particle(DatePart::day, DatePart::month)},  // the 27th of September
    {"pm", Meaning{WordKind::meridiem, -1, 0, 12}},
    {"sept", Meaning{WordKind::name, -1, 9, 0}},
    {"the", Particle(DatePart::none, DatePart::day)},
    {"today", Meaning{WordKind::relative, -1, 0, 0}},
    {"tomorrow", Meaning{WordKind::relative, -1, 0, 1}},
    {"yesterday", Meaning{WordKind::relative, -1, 0, -1}},
}};
// clang-format on

template <typename Rows, typename Text>
constexpr bool Sorted(const Rows& rows, Text text) {
  return std::ranges::adjacent_find(rows, [&text](const auto& a, const auto& b) {
           return text(a) >= text(b);
         }) == rows.end();
}
static_assert(Sorted(extras, [](const Extra& e) { return e.text; }));
static_assert(Sorted(zones, [](std::string_view z) { return z; }));
static_assert(languagekeys.size() == languages.size());
static_assert(std::ranges::all_of(languagekeys, [](const LanguageKeys& l) {
  return Sorted(l.keys, [](const NameKey& k) { return k.text; }) &&
         Sorted(l.particles, [](const ParticleKey& p) { return p.text; });
}));

// The row of `rows` whose text is `word`, or null.
template <typename Rows, typename Text>
constexpr auto Find(const Rows& rows, std::string_view word, Text text) -> decltype(&rows[0]) {
  const auto found = std::ranges::lower_bound(rows, word, {}, text);
  return found != rows.end() && text(*found) == word ? &*found : nullptr;
}

constexpr std::string_view KeyText(const NameKey& key) { return key.text; }
constexpr std::string_view ParticleText(const ParticleKey& key) { return key.text; }
constexpr std::string_view Self(std::string_view text) { return text; }

// Every name of the names table folds to a key of its language that names
// its weekday or its month (a name of several words by its last word, the
// words before it that language's particles, placed before a name of its
// kind, padding blanks left out): the
// fold that reads a word at run time is the one that made the keys.
constexpr bool Finds(const LanguageKeys& keys, std::string_view name, int weekday, int month) {
  while (name.ends_with("\xc2\xa0") || name.ends_with(' ')) {
    name.remove_suffix(name.back() == ' ' ? 1 : 2);
  }
  const std::size_t space = name.rfind(' ');
  if (space != std::string_view::npos) {
    Folded folded{};
    const std::size_t size = Fold(name.substr(0, space), folded);
    const ParticleKey* particle =
        Find(keys.particles, std::string_view(folded.data(), size), ParticleText);
    if (particle == nullptr ||
        particle->precedes != (weekday >= 0 ? DatePart::weekday : DatePart::month)) {
      return false;
    }
    name.remove_prefix(space + 1);
  }
  Folded folded{};
  const std::size_t size = Fold(name, folded);
  const NameKey* key = Find(keys.keys, std::string_view(folded.data(), size), KeyText);
  return key != nullptr && (weekday < 0 || key->weekday == weekday) &&
         (month == 0 || key->month == month);
}

constexpr bool FoldsAsTheKeys(std::size_t first, std::size_t end) {
  for (std::size_t l = first; l < end; ++l) {
    const Language& language = languages.at(l);
    for (std::size_t i = 0; i < 7; ++i) {
      const int day = static_cast<int>(i);
      if (!Finds(languagekeys.at(l), language.full.at(i), day, 0) ||
          !Finds(languagekeys.at(l), language.abbreviated.at(i), day, 0)) {
        return false;
      }
    }
    for (std::size_t i = 0; i < 12; ++i) {
      const int month = static_cast<int>(i) + 1;
      for (const auto* names :
           {&language.month, &language.shortmonth, &language.datemonth, &language.shortdatemonth}) {
        if (!Finds(languagekeys.at(l), names->at(i), -1, month)) {
          return false;
        }
      }
    }
  }
  return true;
}
// A few languages at a time, each check within the compilers' step limits.
static_assert(FoldsAsTheKeys(0, 6) && FoldsAsTheKeys(6, 12));
static_assert(FoldsAsTheKeys(12, 17) && FoldsAsTheKeys(17, languages.size()));

// A few letters of each alphabet, in capitals and not.
constexpr bool Same(std::string_view a, std::string_view b) {
  Folded x{};
  Folded y{};
  const std::size_t size = Fold(a, x);
  return size == Fold(b, y) && std::string_view(x.data(), size) == std::string_view(y.data(), size);
}
static_assert(Same("SEPT.", "sept") && Same("M\xc3\x84RZ", "m\xc3\xa4rz"));  // MÄRZ
static_assert(Same("WRZE\xc5\x9aNIA", "wrze\xc5\x9bnia"));                   // WRZEŚNIA
static_assert(
    Same("\xce\xa3\xce\x95\xce\xa0\xce\xa4\xce\x95\xce\x9c\xce\x92\xce\xa1\xce\x99\xce\x9f"
         "\xce\xa3",
         "\xcf\x83\xce\xb5\xcf\x80\xcf\x84\xce\xad\xce\xbc\xce\xb2\xcf\x81\xce\xb9\xce\xbf"
         "\xcf\x82"));  // ΣΕΠΤΕΜΒΡΙΟΣ, σεπτέμβριος
static_assert(
    Same("\xd0\xa1\xd0\x95\xd0\x9d\xd0\xa2\xd0\xaf\xd0\x91\xd0\xa0\xd0\xaf",
         "\xd1\x81\xd0\xb5\xd0\xbd\xd1\x82\xd1\x8f\xd0\xb1\xd1\x80\xd1\x8f"));  // СЕНТЯБРЯ
static_assert(!Same("\xc3\x9f", "ss") && !Same("sep", "sept"));

}  // namespace

const LanguageKeys& KeysOf(const Language& language) {
  return languagekeys.at(static_cast<std::size_t>(&language - languages.data()));
}

Meaning Classify(std::string_view folded, const Language& language) {
  if (const Extra* extra = Find(extras, folded, [](const Extra& e) { return e.text; })) {
    return extra->meaning;
  }
  Meaning meaning;
  const LanguageKeys& own = KeysOf(language);
  for (std::size_t half = 0; half < own.meridiems.size(); ++half) {
    if (!own.meridiems.at(half).empty() && own.meridiems.at(half) == folded) {
      return Meaning{WordKind::meridiem, -1, 0, half == 0 ? 0 : 12};
    }
  }
  for (const LanguageKeys* keys : {languagekeys.data(), &own}) {
    if (const NameKey* key = Find(keys->keys, folded, KeyText)) {
      meaning.kind = WordKind::name;
      meaning.weekday = std::max(meaning.weekday, key->weekday);
      meaning.month = std::max(meaning.month, key->month);
    } else if (meaning.kind == WordKind::unknown) {
      if (const ParticleKey* particle = Find(keys->particles, folded, ParticleText)) {
        meaning = Particle(particle->follows, particle->precedes);
      }
    }
  }
  if (meaning.kind == WordKind::unknown && Find(zones, folded, Self) != nullptr) {
    meaning.kind = WordKind::zone;
  }
  return meaning;
}
