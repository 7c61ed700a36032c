#include "astro/sky_catalogue.h"

#include "astro/catalogue_conversion.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString greek_letters = QStringLiteral("αβγδεζηθικλμνξοπρστυφχψω");
const char *const greek_abbreviations[] = {"alf", "bet", "gam", "del", "eps", "zet", "eta", "tet",
                                           "iot", "kap", "lam", "mu",  "nu",  "ksi", "omi", "pi",
                                           "rho", "sig", "tau", "ups", "phi", "chi", "psi", "ome"};
const char *const greek_names[] = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                                   "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi",
                                   "rho", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};
// No name that people type is longer.
constexpr int longest_query = 200;

// The fields of one line, split at tabs.
QVector<QStringView> fields_of(QStringView line)
{
    QVector<QStringView> fields;
    int start = 0;
    for (int i = 0; i <= line.size(); ++i)
        if (i == line.size() || line.at(i) == QLatin1Char('\t')) {
            fields << line.mid(start, i - start);
            start = i + 1;
        }
    return fields;
}

QStringList list_of(QStringView field)
{
    return field.isEmpty() ? QStringList() : field.toString().split(QLatin1Char('|'));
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
    const int letter = greek_letters.indexOf(greek.at(0));
    const QString rest = greek.mid(1);
    if (letter < 0 || !std::all_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isDigit(); }))
        return QString();
    return QLatin1String(greek_abbreviations[letter]) + rest;
}

QByteArray ZOR_sky_catalogue::search_key(const QString &text) const
{
    if (text.size() > longest_query)
        return QByteArray();
    // Words of letters or of digits; each word of letters may stand for an abbreviation.
    QString key;
    QString word;
    const auto end_word = [&] {
        const QString folded = word.toCaseFolded();
        word.clear();
        const QString genitive = genitives.value(folded);
        if (!genitive.isEmpty()) {
            key += genitive;
            return;
        }
        for (int i = 0; i < 24; ++i)
            if (folded == QLatin1String(greek_names[i])) {
                key += QLatin1String(greek_abbreviations[i]);
                return;
            }
        key += folded;
    };
    for (const QChar c : text) {
        const int greek = greek_letters.indexOf(c.toLower());
        if (greek >= 0) {
            end_word();
            key += QLatin1String(greek_abbreviations[greek]);
        } else if (c.isLetter()) {
            word += c;
        } else {
            end_word();
            if (c.isDigit())
                key += c;
        }
    }
    end_word();
    return key.toUtf8();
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
    ZOR_sky_catalogue catalogue;
    const QString whole = QString::fromUtf8(bytes);
    if (!whole.startsWith(QLatin1String(catalogue_header) + QLatin1Char('\n'))) {
        *error = QStringLiteral("not a sky catalogue (line 1)");
        return std::nullopt;
    }
    int start = 0;
    int number = 0;
    QVector<std::pair<QString, int>> searchable;   // text, object (negative: a name)
    while (start < whole.size()) {
        int end = whole.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = whole.size();
        const QStringView line = QStringView(whole).mid(start, end - start);
        ++number;
        const int line_start = start;
        start = end + 1;
        if (number == 1)
            continue;
        const QVector<QStringView> fields = fields_of(line);
        if (fields.size() == 3 && fields.at(0) == QLatin1String("=")) {
            catalogue.genitives.insert(fields.at(1).toString().toCaseFolded(), fields.at(2).toString().toCaseFolded());
            continue;
        }
        bool ra_ok = false;
        bool decl_ok = false;
        bool magnitude_ok = fields.size() == 7 && fields.at(3).isEmpty();
        const double ra = fields.size() == 7 ? fields.at(1).toDouble(&ra_ok) : 0;
        const double decl = fields.size() == 7 ? fields.at(2).toDouble(&decl_ok) : 0;
        const double magnitude = magnitude_ok ? std::numeric_limits<double>::quiet_NaN()
                                 : fields.size() == 7 ? fields.at(3).toDouble(&magnitude_ok) : 0;
        if (!ra_ok || !decl_ok || !magnitude_ok || ra < 0 || ra >= 360 || std::fabs(decl) > 90 || fields.at(4).isEmpty()) {
            *error = QStringLiteral("damaged at line %1").arg(number);
            return std::nullopt;
        }
        const int object = catalogue.entries.size();
        catalogue.entries.append({float(ra), float(decl), float(magnitude), line_start,
                                  fields.at(0) == QLatin1String("*")});
        for (const QString &designation : list_of(fields.at(4)))
            searchable.append({designation, object});
        for (int names = 5; names <= 6; ++names)
            for (const QString &name : list_of(fields.at(names)))
                searchable.append({name, -1 - object});
    }
    if (catalogue.entries.isEmpty()) {
        *error = QStringLiteral("no objects");
        return std::nullopt;
    }
    catalogue.text = whole;
    catalogue.entries.squeeze();
    catalogue.keys.reserve(searchable.size());
    for (const auto &[name, object] : qAsConst(searchable)) {
        const QByteArray key = catalogue.search_key(name);
        if (key.isEmpty())
            continue;
        catalogue.keys.append({catalogue.key_text.size(), key.size(), object < 0 ? -1 - object : object, object >= 0});
        catalogue.key_text += key;
    }
    const QByteArray &keys_text = catalogue.key_text;
    std::sort(catalogue.keys.begin(), catalogue.keys.end(), [&keys_text](const Key &a, const Key &b) {
        return QByteArray::fromRawData(keys_text.constData() + a.start, a.length)
               < QByteArray::fromRawData(keys_text.constData() + b.start, b.length);
    });
    return catalogue;
}

ZOR_catalogue_object ZOR_sky_catalogue::object(int index) const
{
    const Entry &entry = entries.at(index);
    int end = text.indexOf(QLatin1Char('\n'), entry.line_start);
    if (end < 0)
        end = text.size();
    const QVector<QStringView> fields = fields_of(QStringView(text).mid(entry.line_start, end - entry.line_start));
    ZOR_catalogue_object object;
    object.kind = fields.at(0).toString();
    object.ra_degrees = fields.at(1).toDouble();
    object.decl_degrees = fields.at(2).toDouble();
    if (!fields.at(3).isEmpty())
        object.magnitude = fields.at(3).toDouble();
    object.designations = list_of(fields.at(4));
    object.names = list_of(fields.at(5));
    object.russian_names = list_of(fields.at(6));
    return object;
}

QVector<int> ZOR_sky_catalogue::find(const QString &typed, int limit) const
{
    const QByteArray wanted = search_key(typed);
    if (wanted.isEmpty())
        return {};
    const auto key_of = [this](const Key &key) {
        return QByteArray::fromRawData(key_text.constData() + key.start, key.length);
    };
    const auto first = std::lower_bound(keys.cbegin(), keys.cend(), wanted,
                                        [&](const Key &key, const QByteArray &text) { return key_of(key) < text; });
    // Rank: exact designation, exact name, designation begun, name begun.
    QHash<int, int> best;
    for (auto at = first; at != keys.cend() && key_of(*at).startsWith(wanted); ++at) {
        const int rank = (at->length == wanted.size() ? 0 : 2) + (at->designation ? 0 : 1);
        const auto known = best.constFind(at->object);
        if (known == best.constEnd() || rank < *known)
            best.insert(at->object, rank);
    }
    QVector<std::pair<int, int>> ranked;   // rank, object
    ranked.reserve(best.size());
    for (auto at = best.cbegin(); at != best.cend(); ++at)
        ranked.append({at.value(), at.key()});
    const auto brightness = [this](int object) {
        const float magnitude = entries.at(object).magnitude;
        return std::isnan(magnitude) ? 99.0f : magnitude;
    };
    const auto better = [&](const std::pair<int, int> &a, const std::pair<int, int> &b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (brightness(a.second) != brightness(b.second))
            return brightness(a.second) < brightness(b.second);
        return a.second < b.second;
    };
    const int kept = std::min(limit, int(ranked.size()));
    std::partial_sort(ranked.begin(), ranked.begin() + kept, ranked.end(), better);
    QVector<int> found;
    for (int i = 0; i < kept; ++i)
        found << ranked.at(i).second;
    return found;
}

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
        if (!entry.star || !(entry.magnitude >= brightest && entry.magnitude <= faintest))
            continue;
        // Quick rejection by declination before the spherical distance.
        if (std::fabs(entry.decl_degrees - decl_degrees) > radius_degrees)
            continue;
        const double star_decl = radians(entry.decl_degrees);
        const double cosine = sin_decl * std::sin(star_decl)
                              + cos_decl * std::cos(star_decl) * std::cos(radians(entry.ra_degrees) - ra);
        const double distance = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180 / M_PI;
        if (distance <= radius_degrees)
            near.append({i, distance});
    }
    std::sort(near.begin(), near.end(), [](const Near &a, const Near &b) {
        return a.distance_degrees < b.distance_degrees || (a.distance_degrees == b.distance_degrees && a.index < b.index);
    });
    return near;
}
