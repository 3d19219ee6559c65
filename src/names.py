#!/usr/bin/env python3
"""Writes src/names_table.h: the weekday names, full and abbreviated, and the
month names, of each language weekday knows, as the C library's locale data
for the language's main country gives them (what `LC_ALL=de_DE.UTF-8 date +%A`
prints for de). A month has four names: full and abbreviated, each in the
form that stands alone (a calendar's title: `date +%OB`, `+%Ob`; the locale's
alt_mon and ab_alt_mon) and in the form of a date (`+%B`, `+%b`: mon and
abmon), which differ where the language declines a month's name (Russian
Сентябрь, but 27 сентября).

Run it where those locales are installed (on Debian: the locales-all
package), from anywhere:

    python3 src/names.py

English comes first, as the default; its names are en_GB's (en_US has the
same). Last come the capitals of the letters the names use, as the C
library's towupper gives them in each locale (strftime's ^ flag, as its
wide form wcsftime writes it: the narrow one changes ASCII letters alone). The names go into the header as UTF-8, each byte beyond ASCII written
as an escape, so that the source is ASCII and every compiler reads the same
bytes whatever its source character set.

It writes src/name_keys.h too: the same names as the reader looks them up
(words.h), each folded once here: in lower case, a Greek letter without its
tonos, a final sigma as any other, a trailing dot and padding blanks gone;
sorted by their bytes, each key with the weekday and the month it may name.
A name of several words (Albanian "e shtunë") is its last word, and the
words before it are the language's particles, each standing before a name
of the kind it came with (a weekday's, here). So are the words that the
locale's date and time layouts (date_fmt, d_t_fmt, d_fmt, t_fmt, t_fmt_ampm)
write between their fields: Lithuanian "m." and "d.", Latvian "gada",
Norwegian "kl.", each tied to its place: the field it follows in every
layout that writes it, or else the field it precedes in every one (the
year for "m." and "gada", the day for "d.", a time for "kl."); letters
written on to a month's name are an ending of it
(Finnish "%Bta": syyskuuta), and the names of the 12-hour day's halves
(am_pm: Greek πμ, μμ) are the language's meridiems. A layout that writes a
time's fields with dots (Finnish "%H.%M.%S") or a dot before the half of the
day (Albanian "%S.%p") says so too. Last come the names of time zones
that the C library may print where a zone stands: every abbreviation of
letters in the time zone database installed (/usr/share/zoneinfo, as
Debian's tzdata installs it), and RFC 5322's "UT" and "Z".
"""

import ctypes
import locale
import os
import pathlib
import re
import struct
import subprocess
import sys
import time

# Each language's code and its main country's locale, in the table's order.
LOCALES = [
    ("en", "en_GB"), ("de", "de_DE"), ("fr", "fr_FR"), ("es", "es_ES"),
    ("it", "it_IT"), ("pt", "pt_PT"), ("nl", "nl_NL"), ("pl", "pl_PL"),
    ("cs", "cs_CZ"), ("hu", "hu_HU"), ("da", "da_DK"), ("nb", "nb_NO"),
    ("is", "is_IS"), ("fi", "fi_FI"), ("sv", "sv_SE"), ("sq", "sq_AL"),
    ("bg", "bg_BG"), ("ru", "ru_RU"), ("lv", "lv_LV"), ("lt", "lt_LT"),
    ("el", "el_GR"), ("ro", "ro_RO"),
]

# A known week, Sunday first: 2014-09-21 is a Sunday.
WEEK = [(2014, 9, 21 + i, 0, 0, 0, (6 + i) % 7, 264 + i, 0) for i in range(7)]

# The first of each month of 2014, a Wednesday.
MONTHS = [(2014, m, 1, 0, 0, 0, 0, 1, 0) for m in range(1, 13)]

# The month names' forms, in the order of the Language struct's members:
# strftime's field for each and the nl_langinfo item it reads.
MONTH_FORMS = [("%OB", "ALTMON"), ("%Ob", "ABALTMON"), ("%B", "MON"), ("%b", "ABMON")]


# A field of a layout: strftime's '%', its flags and its letter ('E' or 'O' before it).
FIELD = re.compile(r"%[-_0^#]*[EO]?[A-Za-z%]")

# The part of a date that each of strftime's fields writes, as the reader
# names the places of its particles (words.h, DatePart); a time's fields are
# all the time.
PLACES = dict.fromkeys("aA", "weekday") | dict.fromkeys("de", "day") | \
    dict.fromkeys("mbBh", "month") | dict.fromkeys("YyCGg", "year") | \
    dict.fromkeys("HIklMSTRrX", "time")


def Place(field):
    """The part of a date that the layout's field `field` writes, or None."""
    return PLACES.get(field[-1])


def Tie(occurrences):
    """The place of a particle from the places it has in the layouts, a set
    of (follows, precedes) pairs of fields or None, one for each time it is
    written: the field it follows in all of them, or else the field it
    precedes in all of them, as (follows, precedes) with the other None."""
    for side in (0, 1):
        places = {occurrence[side] for occurrence in occurrences}
        if len(places) == 1 and None not in places:
            return (places.pop(), None) if side == 0 else (None, places.pop())
    raise AssertionError(f"names.py: a particle with no one place: {occurrences}")


def Layouts(name):
    """What locale `name`'s date and time layouts tell the reader: the words
    between their fields (folded, each with its place: Tie), the endings
    written on to a month's full
    name, the halves of the day (folded, am then pm), and whether a time is
    written with dots between its fields, and with a dot before its half."""
    environment = dict(os.environ, LC_ALL=name + ".UTF-8")
    items = ["date_fmt", "d_t_fmt", "d_fmt", "t_fmt", "t_fmt_ampm", "am_pm"]
    values = subprocess.run(["locale"] + items, env=environment, check=True,
                            capture_output=True).stdout.decode("utf-8").split("\n")
    layouts, halves = values[:5], values[5].split(";")
    occurrences, endings = {}, set()
    for layout in layouts:
        pieces = FIELD.split(layout)
        fields = FIELD.findall(layout)
        for i, piece in enumerate(pieces):
            for match in re.finditer(r"[^\W\d_]+\.?", piece):
                if match.start() == 0 and i > 0 and fields[i - 1] == "%B":
                    endings.add(match.group())
                else:
                    place = (Place(fields[i - 1]) if i > 0 else None,
                             Place(fields[i]) if i < len(fields) else None)
                    occurrences.setdefault(Key(match.group()), set()).add(place)
    particles = {key: Tie(places) for key, places in occurrences.items()}
    timedot = any("%H.%M" in layout or "%I.%M" in layout for layout in layouts)
    halfdot = any("%S.%p" in layout for layout in layouts)
    meridiems = [Key(half) for half in halves] if all(halves) else []
    return particles, endings, meridiems, timedot, halfdot


def Zones(folder=pathlib.Path("/usr/share/zoneinfo")):
    """The abbreviations of letters of every zone in `folder`'s TZif files
    (RFC 8536: the header's six counts, then the first block's transition
    times, their types and the types, then the abbreviations), folded."""
    zones = {"ut", "z"}
    for path in folder.rglob("*"):
        data = path.read_bytes() if path.is_file() else b""
        if data[:4] != b"TZif":
            continue
        _, _, _, times, types, chars = struct.unpack(">6l", data[20:44])
        start = 44 + 5 * times + 6 * types
        zones.update(Key(abbreviation.decode("ascii"))
                     for abbreviation in data[start:start + chars].split(b"\0")
                     if abbreviation.isalpha())
    assert len(zones) > 100, "names.py: no time zone database (on Debian: apt-get install tzdata)"
    return sorted(zones)


def Names(name):
    """The seven full and seven abbreviated names of locale `name`'s
    UTF-8 variant, Sunday first, by strftime's %A and %a; then its month
    names in each of MONTH_FORMS, January first."""
    try:
        locale.setlocale(locale.LC_ALL, name + ".UTF-8")
    except locale.Error:
        sys.exit(f"names.py: the locale {name}.UTF-8 is not installed "
                 "(on Debian: apt-get install locales-all)")
    full = [time.strftime("%A", day) for day in WEEK]
    abbreviated = [time.strftime("%a", day) for day in WEEK]
    # The same as the locale's own lists: the week above is the right one.
    assert full == [locale.nl_langinfo(getattr(locale, f"DAY_{i}"))
                    for i in range(1, 8)], name
    assert abbreviated == [locale.nl_langinfo(getattr(locale, f"ABDAY_{i}"))
                           for i in range(1, 8)], name
    months = [[time.strftime(field, day) for day in MONTHS] for field, _ in MONTH_FORMS]
    # The same as the locale's lists, where Python names them (it has no
    # name for the alternative forms).
    for (field, item), names in zip(MONTH_FORMS, months):
        if hasattr(locale, item + "_1"):
            assert names == [locale.nl_langinfo(getattr(locale, f"{item}_{i}"))
                             for i in range(1, 13)], (name, field)
    locale.setlocale(locale.LC_ALL, "C")
    return full, abbreviated, months


# The letters that the fold takes to others beyond lower case: Greek vowels
# without their tonos (a word typed in capitals has none), and the final
# sigma as the others.
GREEK = str.maketrans("άέήίόύώΐΰς", "αεηιουωϊϋσ")


def Key(word):
    """`word` folded as the reader folds a word before it looks it up."""
    key = word.strip(" \u00a0").lower().translate(GREEK)
    return key[:-1] if key.endswith(".") else key


def Keys(full, abbreviated, months, layouts):
    """The sorted keys of one language: (key, weekday or -1, month or 0),
    and its particles with their places, (key, (follows, precedes)): the
    words before a name's last one, and those of its layouts, from its
    names and what Layouts found."""
    meanings = {}
    particles, endings = dict(layouts[0]), layouts[1]

    def Add(name, weekday, month):
        words = name.split()
        for word in words[:-1]:
            place = (None, "weekday" if weekday >= 0 else "month")
            assert particles.get(Key(word), place) == place, (word, particles[Key(word)])
            particles[Key(word)] = place
        key = Key(words[-1])
        old = meanings.get(key, (-1, 0))
        # A key may name a weekday and a month (Albanian "Sht"), never two of either.
        assert old[0] in (-1, weekday) or weekday == -1, (key, old, weekday)
        assert old[1] in (0, month) or month == 0, (key, old, month)
        meanings[key] = (max(old[0], weekday), max(old[1], month))

    for i, name in enumerate(full + abbreviated):
        Add(name, i % 7, 0)
    for names in months:
        for i, name in enumerate(names):
            Add(name, -1, i + 1)
            for ending in endings:
                Add(name + ending, -1, i + 1)
    keys = sorted(meanings.items(), key=lambda item: item[0].encode("utf-8"))
    return keys, sorted(((key, place) for key, place in particles.items() if key not in meanings),
                        key=lambda particle: particle[0].encode("utf-8"))


def KeysHeader(tables):
    """The whole text of name_keys.h, from (code, keys, particles, layouts) rows."""
    out = ["// Generated by src/names.py with names_table.h: do not edit. Each language's\n"
           "// names folded as the reader folds a word (words.h), sorted by their bytes:\n"
           "// the key, the weekday it names (0 Sunday .. 6 Saturday, or -1) and the\n"
           "// month (1..12, or 0). Then the words that stand between a date's\n"
           "// parts, each with the part it follows and the part it precedes (one\n"
           "// of them DatePart::none), and what the language's layouts write of a\n"
           "// time: the names of the day's halves, dots between its fields, a dot\n"
           "// before its half.\n"
           "// Last, the time zones' names, folded and sorted.\n"
           "#ifndef WEEKDAY_NAME_KEYS_H\n"
           "#define WEEKDAY_NAME_KEYS_H\n"
           "\n"
           "// clang-format off\n"]
    for code, keys, particles, layouts in tables:
        out.append(f"inline constexpr std::array<NameKey, {len(keys)}> keys_{code}{{{{\n")
        out.extend(f"    {{{Literal(key)}, {weekday}, {month}}},\n"
                   for key, (weekday, month) in keys)
        out.append("}};\n")
        rows = ", ".join(f"{{{Literal(key)}, {Enum(follows)}, {Enum(precedes)}}}"
                         for key, (follows, precedes) in particles)
        out.append(f"inline constexpr std::array<ParticleKey, {len(particles)}> "
                   f"particles_{code}{{{{{rows}}}}};\n")
    out.append(f"inline constexpr std::array<LanguageKeys, {len(tables)}> languagekeys{{{{\n")
    for code, _, _, (_, _, meridiems, timedot, halfdot) in tables:
        halves = ", ".join(map(Literal, meridiems))
        out.append(f"    {{keys_{code}, particles_{code}, {{{{{halves}}}}}, "
                   f"{str(timedot).lower()}, {str(halfdot).lower()}}},\n")
    out.append("}};\n")
    zones = Zones()
    out.append(f"inline constexpr std::array<std::string_view, {len(zones)}> zones{{{{\n")
    out.extend(f"    {Literal(zone)},\n" for zone in zones)
    out.append("}};\n// clang-format on\n\n#endif\n")
    return "".join(out)


def Enum(place):
    """A place (PLACES) as the reader's enumerator."""
    return f"DatePart::{place or 'none'}"


def Literal(text):
    """`text` as a C++ string literal of its UTF-8 bytes, ASCII only: bytes
    beyond printable ASCII as \\xNN, the literal split after an escape that
    a hex digit follows (which would otherwise extend it)."""
    out = '"'
    escaped = False
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if byte < 0x20 or byte >= 0x7F or c in '"\\':
            out += f"\\x{byte:02x}"
            escaped = True
            continue
        if escaped and c in "0123456789abcdefABCDEF":
            out += '" "'
        out += c
        escaped = False
    return out + '"'


def Capitals(names):
    """The letters of `names` that have a capital, each with it, by the C
    library's towupper in each locale: (small, capital) code points, sorted.
    `names` holds (locale, name) pairs. The locales must agree, and a
    capital must take as many UTF-8 bytes as its letter."""
    library = ctypes.CDLL(None)
    library.towupper.restype = ctypes.c_uint32
    library.towupper.argtypes = [ctypes.c_uint32]
    capitals = {}
    for name, text in names:
        locale.setlocale(locale.LC_ALL, name + ".UTF-8")
        for letter in text:
            capital = chr(library.towupper(ord(letter)))
            if capital != letter:
                assert capitals.setdefault(letter, capital) == capital, (name, letter)
                assert len(capital.encode("utf-8")) == len(letter.encode("utf-8")), letter
    locale.setlocale(locale.LC_ALL, "C")
    return sorted((ord(small), ord(capital)) for small, capital in capitals.items())


def Header(tables):
    """The whole text of names_table.h; the keys of each language go to
    `tables`."""
    rows = []
    every = []  # (locale, name) of every name
    for code, name in LOCALES:
        full, abbreviated, months = Names(name)
        every.extend((name, text) for names in [full, abbreviated] + months for text in names)
        layouts = Layouts(name)
        tables.append((code, *Keys(full, abbreviated, months, layouts), layouts))
        lists = [full, abbreviated] + months
        rows.append(f"    // {code}: {name}.UTF-8\n"
                    f"    {{\"{code}\",\n"
                    + ",\n".join(f"     {{{', '.join(map(Literal, names))}}}"
                                  for names in lists)
                    + "},\n")
    library = os.confstr("CS_GNU_LIBC_VERSION")
    capitals = Capitals(every)
    return ("// Generated by src/names.py from the C library's locale data "
            f"({library}, as\n"
            "// Debian's locales-all installs it): do not edit. Each language's "
            "names are\n"
            "// those of its main country's locale, UTF-8: the weekdays Sunday "
            "first, the\n"
            "// months January first. Then the capitals of their letters, by\n"
            "// towupper: (small, capital) code points, sorted.\n"
            "#ifndef WEEKDAY_NAMES_TABLE_H\n"
            "#define WEEKDAY_NAMES_TABLE_H\n"
            "\n"
            "// clang-format off\n"
            f"inline constexpr std::array<Language, {len(LOCALES)}> languages{{{{\n"
            + "".join(rows) +
            "}};\n"
            f"inline constexpr std::array<Capital, {len(capitals)}> capitals{{{{\n"
            + "".join(f"    {{0x{small:04x}, 0x{capital:04x}}},\n" for small, capital in capitals) +
            "}};\n"
            "// clang-format on\n"
            "\n"
            "#endif\n")


if __name__ == "__main__":
    folder = pathlib.Path(__file__).resolve().parent
    tables = []
    (folder / "names_table.h").write_text(Header(tables), encoding="ascii")
    (folder / "name_keys.h").write_text(KeysHeader(tables), encoding="ascii")
    print(f"wrote {folder}/names_table.h and name_keys.h: {len(LOCALES)} languages")
