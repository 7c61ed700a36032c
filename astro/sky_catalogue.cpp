/*
 * Turns the catalogue's text into an index in memory, then answers from it which objects a typed
 * name means and which stars lie near a place. Parsing records a place and a line offset for each
 * object and folds its designations and names into search keys, which are sorted once at the end.
 * A query goes through the same folding, so a search is a plain comparison of bytes in the sorted
 * keys. The full record of an object is read again from its line only when asked for, so the text
 * has to stay as parsed. Object numbers are positions in the file's order and link the index, the
 * keys and the results.
 */
#include "astro/sky_catalogue.h"

#include "astro/angles.h"
#include "astro/catalogue_conversion.h"
#include "astro/site.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// A letter's position here is the index into both tables below, so the three must keep one order.
// The final sigma is not listed: case folding turns it into σ before a search key looks it up.
const QString greek_letters = QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω");
const char *const greek_abbreviations[] = {"alf", "bet", "gam", "del", "eps", "zet", "eta", "tet",
                                           "iot", "kap", "lam", "mu",  "nu",  "ksi", "omi", "pi",
                                           "rho", "sig", "tau", "ups", "phi", "chi", "psi", "ome"};
const char *const greek_names[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                   "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",
                                   "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};
// No name that people type is longer.
constexpr int longest_query = 200;

// The fields of one line of the file, split at tabs; views into its bytes.
// No line has more than seven: an eighth holds the rest.
struct Fields
{
    // Valid only while the bytes of the line they were cut from stay in place.
    std::array<std::string_view, 8> field;
    int count = 0;
    std::string_view at(int index) const { return field.at(size_t(index)); }
};

// Gives at least one field, even for an empty line. A line with seven tabs or more comes out with
// a count of 8, which parsed() refuses, so surplus fields are noticed and not dropped.
Fields fields_of(std::string_view line)
{
    Fields fields;
    size_t start = 0;
    while (fields.count < 7) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
            break;
        fields.field[size_t(fields.count++)] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields.field[size_t(fields.count++)] = line.substr(start);
    return fields;
}

QString text_of(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), int(bytes.size()));
}

// The empty case is apart because split() would make a list holding one empty text out of it.
QStringList list_of(std::string_view field)
{
    return field.empty() ? QStringList() : text_of(field).split(QLatin1Char('|'));
}

// Each of the "|"-separated parts of a field.
template<typename Each> void for_each_part(std::string_view field, const Each &each)
{
    // An empty field makes no call, and neither does the end after a last "|". "a||b" does pass an
    // empty part, for which add_key in parsed() stores nothing.
    size_t start = 0;
    while (start < field.size()) {
        size_t end = field.find('|', start);
        if (end == std::string_view::npos)
            end = field.size();
        each(field.substr(start, end - start));
        start = end + 1;
    }
}

std::optional<double> number_of(std::string_view field)
{
    double value = 0;
    // from_chars ignores the locale, so the decimal sign is a point whatever the user's settings.
    // The whole field must be used up: "12.5x" stops at the x and counts as no number.
    const auto [end, failure] = std::from_chars(field.data(), field.data() + field.size(), value);
    // "nan" and "inf" read as numbers, but place nothing.
    return failure == std::errc() && end == field.data() + field.size() && !field.empty() && std::isfinite(value)
               ? std::optional<double>(value)
               : std::nullopt;
}

// A key's first eight bytes as one number that sorts as they do: a shorter
// key is padded with zero bytes, which no key holds.
quint64 leading_bytes(const char *key, int length)
{
    // The first byte ends up highest, so comparing the numbers compares the bytes in order: "m3"
    // gives 6d33 and six zero bytes, which sorts before "m31" with 6d3331 and five. The cast to
    // uchar keeps bytes of UTF-8 above 0x7f from turning negative.
    quint64 leading = 0;
    for (int i = 0; i < 8; ++i)
        leading = leading << 8 | (i < length ? uchar(key[i]) : 0u);
    return leading;
}

double radians(double degrees)
{
    return degrees * M_PI / 180;
}

} // namespace

QString bayer_abbreviation(const QString &greek)
{
    if (greek.isEmpty())
        return QString();
    // For "α1" the letter is 0 and the rest "1", giving "alf1". The case is not folded here, so a
    // capital Greek letter gives an empty text.
    const int letter = greek_letters.indexOf(greek.at(0));
    const QString rest = greek.mid(1);
    if (letter < 0 || !std::all_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); }))
        return QString();
    return QLatin1String(greek_abbreviations[letter]) + rest;
}

ZOR_sky_catalogue::ZOR_sky_catalogue()
{
    for (int i = 0; i < 24; ++i)
        abbreviations.insert(greek_names[i], greek_abbreviations[i]);
}

// Replaces whole words only: "alpha" becomes "alf", while "alphabet" goes in as it is.
void ZOR_sky_catalogue::append_word(QByteArray &key, const QByteArray &word) const
{
    const auto abbreviation = abbreviations.constFind(word);
    key += abbreviation == abbreviations.constEnd() ? word : *abbreviation;
}

// Adds to the end of the key and never clears it, so parsed() can gather its keys in one buffer.
// With the genitive Lyrae known, "Alpha Lyrae", "alf Lyr" and "α Lyr" all add "alflyr". A text
// that is too long adds nothing.
void ZOR_sky_catalogue::append_search_key(QByteArray &key, std::string_view utf8) const
{
    // Nearly every name is plain ASCII: its bytes are its letters.
    if (std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) < 0x80; })) {
        // This test also guards the buffer below: no word can be longer than the text it comes
        // from.
        if (utf8.size() > size_t(longest_query))
            return;
        size_t word_length = 0;
        char word[longest_query];
        const auto end_word = [&] {
            // The array only borrows the buffer, without a copy; append_word has finished with it
            // before the next word overwrites it.
            if (word_length > 0)
                append_word(key, QByteArray::fromRawData(word, int(word_length)));
            word_length = 0;
        };
        for (const char c : utf8) {
            if (std::isalpha(uchar(c))) {
                word[word_length++] = char(std::tolower(uchar(c)));
                continue;
            }
            // A digit ends a word just as a blank does, so in "alpha1" the word "alpha" is still
            // found and shortened, giving "alf1".
            end_word();
            if (std::isdigit(uchar(c)))
                key += c;
        }
        // The last word has no character after it to end it.
        end_word();
        return;
    }
    const QString text = text_of(utf8);
    if (text.size() > longest_query)
        return;
    // Words of letters or of digits; a word of letters may stand for an abbreviation.
    QString word;
    const auto end_word = [&] {
        if (!word.isEmpty())
            append_word(key, word.toUtf8());
        word.clear();
    };
    for (const QChar c : text) {
        const QChar folded = c.toCaseFolded();
        const int greek = greek_letters.indexOf(folded);
        if (greek >= 0) {
            // A Greek letter counts as a word of its own, so "αLyr" without a blank gives the same
            // key as "α Lyr".
            end_word();
            key += greek_abbreviations[greek];
        } else if (c.isLetter()) {
            word += folded;
        } else {
            end_word();
            if (c.isDigit())
                key += QString(c).toUtf8();
        }
    }
    end_word();
}

QByteArray ZOR_sky_catalogue::search_key(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray key;
    append_search_key(key, std::string_view(utf8.constData(), size_t(utf8.size())));
    return key;
}

std::optional<ZOR_sky_catalogue> ZOR_sky_catalogue::read(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    std::optional<ZOR_sky_catalogue> catalogue = parsed(file.readAll(), error);
    if (!catalogue)
        *error = path + QStringLiteral(": ") + *error;
    return catalogue;
}

std::optional<ZOR_sky_catalogue> ZOR_sky_catalogue::parsed(const QByteArray &bytes, QString *error)
{
    // The line's end belongs to the comparison: without it, a header ending in "10" would pass for
    // one ending in "1".
    const QByteArray header = QByteArray(catalogue_header) + '\n';
    if (!bytes.startsWith(header)) {
        *error = QStringLiteral("not a sky catalogue (line 1)");
        return std::nullopt;
    }
    ZOR_sky_catalogue catalogue;
    catalogue.text = bytes;
    const std::string_view whole(bytes.constData(), size_t(bytes.size()));
    // Keys are kept as offsets, not pointers, because key_text may move as it grows. A name
    // without letters or digits leaves the length at 0 and gets no key.
    const auto add_key = [&catalogue](std::string_view name, int object, bool designation) {
        const int start = catalogue.key_text.size();
        catalogue.append_search_key(catalogue.key_text, name);
        const int length = catalogue.key_text.size() - start;
        if (length > 0)
            catalogue.keys.append({leading_bytes(catalogue.key_text.constData() + start, length), start, length, object,
                                   designation});
    };
    // Room for every line at once: growing by steps costs a tenth of the reading.
    const int lines = int(bytes.count('\n'));
    catalogue.entries.reserve(lines);
    catalogue.keys.reserve(lines + lines / 4);
    catalogue.key_text.reserve(bytes.size() / 3);
    size_t start = size_t(header.size());
    int number = 1;
    while (start < whole.size()) {
        size_t end = whole.find('\n', start);
        if (end == std::string_view::npos)
            end = whole.size();
        const std::string_view line = whole.substr(start, end - start);
        const int line_start = int(start);
        start = end + 1;
        ++number;
        const Fields fields = fields_of(line);
        // The genitives come before the objects whose names they shorten:
        // one after them would shorten none.
        if (fields.count == 3 && fields.at(0) == "=") {
            if (!catalogue.entries.isEmpty()) {
                *error = QStringLiteral("a genitive after the objects at line %1").arg(number);
                return std::nullopt;
            }
            // Folded as the words in append_search_key are, or the lookup there would miss them.
            catalogue.abbreviations.insert(text_of(fields.at(1)).toCaseFolded().toUtf8(),
                                           text_of(fields.at(2)).toCaseFolded().toUtf8());
            continue;
        }
        // With another number of fields the three values below stay empty, and the missing R.A.
        // alone makes the line count as damaged.
        const bool seven = fields.count == 7;
        const std::optional<double> ra = seven ? number_of(fields.at(1)) : std::nullopt;
        const std::optional<double> decl = seven ? number_of(fields.at(2)) : std::nullopt;
        const std::optional<double> magnitude = seven ? number_of(fields.at(3)) : std::nullopt;
        // An empty magnitude is allowed, but one that does not read as a number is not. R.A. 0 is
        // accepted and 360 refused; both poles are accepted.
        if (!ra || !decl || (!magnitude && !fields.at(3).empty()) || *ra < 0 || *ra >= 360 || std::fabs(*decl) > 90
            || fields.at(4).empty()) {
            *error = QStringLiteral("damaged at line %1").arg(number);
            return std::nullopt;
        }
        const int object = catalogue.entries.size();
        // A float near 360° has steps of about 0.00003°, or 0.11 arcsecond: enough for searching.
        // object() reads the exact figures from the text.
        catalogue.entries.append({float(*ra), float(*decl),
                                  magnitude ? float(*magnitude) : std::numeric_limits<float>::quiet_NaN(), line_start,
                                  fields.at(0) == "*"});
        for_each_part(fields.at(4), [&](std::string_view part) { add_key(part, object, true); });
        for (int names = 5; names <= 6; ++names)
            for_each_part(fields.at(names), [&](std::string_view part) { add_key(part, object, false); });
    }
    if (catalogue.entries.isEmpty()) {
        *error = QStringLiteral("no objects");
        return std::nullopt;
    }
    catalogue.entries.squeeze();
    catalogue.keys.squeeze();
    // Taken only now that key_text has stopped growing; an earlier pointer could have been left
    // behind by a reallocation.
    const char *keys_text = catalogue.key_text.constData();
    // Most keys differ in their first eight bytes: one integer comparison each.
    std::sort(catalogue.keys.begin(), catalogue.keys.end(), [keys_text](const Key &a, const Key &b) {
        // "hip102098" and "hip102099" share their first eight bytes and need the full comparison
        // below. Both comparisons order bytes as unsigned, so the result is the plain byte order
        // that the binary search in find() relies on.
        if (a.leading != b.leading)
            return a.leading < b.leading;
        return std::string_view(keys_text + a.start, size_t(a.length)) < std::string_view(keys_text + b.start, size_t(b.length));
    });
    return catalogue;
}

ZOR_catalogue_object ZOR_sky_catalogue::object(int index) const
{
    // The index must be from 0 to size() - 1, as find() and stars_near() give it.
    const Entry &entry = entries.at(index);
    const std::string_view whole(text.constData(), size_t(text.size()));
    size_t end = whole.find('\n', size_t(entry.line_start));
    if (end == std::string_view::npos)
        end = whole.size();
    const Fields fields = fields_of(whole.substr(size_t(entry.line_start), end - size_t(entry.line_start)));
    ZOR_catalogue_object object;
    object.kind = text_of(fields.at(0));
    // The fallback is not reached: parsed() accepted this same field as a number.
    object.ra_degrees = number_of(fields.at(1)).value_or(0);
    object.decl_degrees = number_of(fields.at(2)).value_or(0);
    object.magnitude = number_of(fields.at(3));
    object.designations = list_of(fields.at(4));
    object.names = list_of(fields.at(5));
    object.russian_names = list_of(fields.at(6));
    return object;
}

QVector<int> ZOR_sky_catalogue::find(const QString &typed, int limit) const
{
    // An empty key would begin every other key and match the whole catalogue. It comes from a text
    // of blanks or punctuation alone, or from one that is too long.
    const QByteArray wanted = search_key(typed);
    if (wanted.isEmpty())
        return {};
    const auto key_of = [this](const Key &key) {
        return std::string_view(key_text.constData() + key.start, size_t(key.length));
    };
    const std::string_view wanted_view(wanted.constData(), size_t(wanted.size()));
    // In sorted order the keys that begin with the wanted text stand together, starting here, so
    // the loop below can stop at the first that does not.
    const auto first = std::lower_bound(keys.cbegin(), keys.cend(), wanted_view,
                                        [&](const Key &key, std::string_view text) { return key_of(key) < text; });
    // Rank: exact designation, exact name, designation begun, name begun.
    constexpr int unranked = 4;
    // One object can match through several keys; this table lets it appear once, with its best
    // rank, and touched saves going through the whole table afterwards.
    QVector<int> rank_of(entries.size(), unranked);
    QVector<int> touched;
    for (auto at = first; at != keys.cend() && key_of(*at).substr(0, wanted_view.size()) == wanted_view; ++at) {
        // Typing "m3" gives 0 for the designation "M 3" and 2 for "M 31"; a name adds 1, making 1
        // or 3.
        const int rank = (at->length == wanted.size() ? 0 : 2) + (at->designation ? 0 : 1);
        int &best = rank_of[at->object];
        if (best == unranked)
            touched << at->object;
        best = std::min(best, rank);
    }
    QVector<std::pair<int, int>> ranked;   // rank, object
    ranked.reserve(touched.size());
    for (int object : qAsConst(touched))
        ranked.append({rank_of.at(object), object});
    const auto brightness = [this](int object) {
        const float magnitude = entries.at(object).magnitude;
        // An unknown magnitude sorts as very faint. A NaN left in would compare false both ways
        // and break the ordering that the sort needs.
        return std::isnan(magnitude) ? 99.0f : magnitude;
    };
    const auto better = [&](const std::pair<int, int> &a, const std::pair<int, int> &b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (brightness(a.second) != brightness(b.second))
            return brightness(a.second) < brightness(b.second);
        // The file's order settles the remaining ties, so the same query gives the same list each
        // time.
        return a.second < b.second;
    };
    // The limit must not be negative, as the count is used as an offset from the beginning.
    const int kept = std::min(limit, int(ranked.size()));
    std::partial_sort(ranked.begin(), ranked.begin() + kept, ranked.end(), better);
    QVector<int> found;
    for (int i = 0; i < kept; ++i)
        found << ranked.at(i).second;
    return found;
}

// Goes through all entries, since their order says nothing about their place. The declination test
// loses no star: two places are never closer than their declinations differ. R.A. enters only
// through a cosine, so 359.9° and 0.1° are 0.2° apart without special care.
QVector<ZOR_sky_catalogue::Near> ZOR_sky_catalogue::stars_near(double ra_degrees, double decl_degrees,
                                                               double radius_degrees, double brightest,
                                                               double faintest) const
{
    const double ra = radians(ra_degrees);
    const double decl = radians(decl_degrees);
    const double sin_decl = std::sin(decl);
    const double cos_decl = std::cos(decl);
    QVector<Near> near;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        // Asked as "not within the limits" so that an unknown magnitude, a NaN that fails both
        // comparisons, is left out.
        if (!entry.star || !(entry.magnitude >= brightest && entry.magnitude <= faintest))
            continue;
        // Quick rejection by declination before the spherical distance.
        if (std::fabs(entry.decl_degrees - decl_degrees) > radius_degrees)
            continue;
        const double star_decl = radians(entry.decl_degrees);
        const double cosine = sin_decl * std::sin(star_decl)
                              + cos_decl * std::cos(star_decl) * std::cos(radians(entry.ra_degrees) - ra);
        // For a star at the very place asked for, rounding can bring the cosine just above 1; acos
        // would then give NaN and the nearest star would be lost.
        const double distance = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / M_PI;
        if (distance <= radius_degrees)
            near.append({i, distance, entry.ra_degrees, entry.decl_degrees});
    }
    std::sort(near.begin(), near.end(), [](const Near &a, const Near &b) {
        return a.distance_degrees < b.distance_degrees || (a.distance_degrees == b.distance_degrees && a.index < b.index);
    });
    return near;
}

// Only leaves stars out of the list from stars_near(), so its order, nearest first, is kept.
QVector<ZOR_star_in_reach> stars_in_reach(const ZOR_sky_catalogue &catalogue, double ra_degrees, double decl_degrees,
                                          double radius_degrees, double brightest, double faintest,
                                          double sidereal_sec)
{
    QVector<ZOR_star_in_reach> reachable;
    for (const ZOR_sky_catalogue::Near &star :
         catalogue.stars_near(ra_degrees, decl_degrees, radius_degrees, brightest, faintest)) {
        // R.A. goes in as seconds of time, 86400 for 360° and so 240 for a degree: 15° become 3600
        // s. Declination goes in as arcseconds.
        const ZOR_horizontal place =
            horizontal_coords_at(star.ra_degrees * 240, star.decl_degrees * 3600, sidereal_sec);
        // Both limits are outside the zone: a star at exactly 5° or 80° from the zenith is left
        // out.
        if (place.z_arcsec > zone_inner_arcsec && place.z_arcsec < zone_outer_arcsec)
            reachable.append({star.index, star.distance_degrees, place.z_arcsec / 3600});
    }
    return reachable;
}
