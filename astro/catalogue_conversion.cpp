/*
 * Turns the package's seven JSON sources into the catalogue's tab-separated text. The sources are
 * parsed before anything is written, so a bad one yields an error and no partial text. Features
 * are then indexed by id, gathered with their names into records, and each record becomes one
 * line; genitives come first, stars next, deep-sky objects last. The sorted maps in between fix
 * the order of the lines, and the text helpers keep separator characters out of the lists.
 */
#include "astro/catalogue_conversion.h"

#include "astro/sky_catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>

#include <cmath>
#include <optional>

namespace {

// One catalogue line before it is written. Records are built by position in converted_catalogue(),
// so a field added or moved here has to be added or moved there and in line_of().
struct Record
{
    QString kind;
    double ra_degrees = 0;
    double decl_degrees = 0;
    std::optional<double> magnitude;
    QStringList designations;
    QStringList names;
    QStringList russian_names;
};

std::optional<QJsonDocument> json_of(const QByteArray &bytes, const char *file, QString *error)
{
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    if (document.isNull()) {
        *error = QStringLiteral("%1: %2").arg(QLatin1String(file), parse_error.errorString());
        return std::nullopt;
    }
    return document;
}

// The package's blanks inside designations (thin spaces) and around them, as one plain blank.
QString plain(const QString &text)
{
    QString blanked = text;
    blanked.replace(QChar(0x2009), QLatin1Char(' '));
    // The invisible left-to-right mark is not a space, so simplified() would leave it in, and two
    // designations that look alike would compare as different.
    blanked.replace(QChar(0x200e), QString());
    return blanked.simplified();
}

// A part holding "|" or a tab is left out, since it would split into extra parts or fields when
// the line is read. Empty text is dropped too, so callers can pass properties that may be missing.
void add_unique(QStringList &list, const QString &text)
{
    const QString clean = plain(text);
    if (!clean.isEmpty() && !clean.contains(QLatin1Char('|')) && !clean.contains(QLatin1Char('\t'))
        && !list.contains(clean))
        list << clean;
}

// The package's features by id: the point's place and the properties.
struct Feature
{
    double ra_degrees;
    double decl_degrees;
    QJsonObject properties;
};

// Features without exactly two coordinates are skipped, and a repeated id replaces the earlier
// feature. The keys sort as text, which is why the stars are sorted again by number later.
QMap<QString, Feature> features_of(const QJsonDocument &document)
{
    QMap<QString, Feature> features;
    for (const QJsonValue &value : document.object().value(QStringLiteral("features")).toArray()) {
        const QJsonObject feature = value.toObject();
        const QJsonArray point = feature.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
        if (point.size() != 2)
            continue;
        const double longitude = point.at(0).toDouble();
        const QJsonValue id = feature.value(QStringLiteral("id"));
        // Numeric ids become text so that they match the string keys of the name tables. A missing
        // id gives "0", which the star loop discards.
        const QString key = id.isString() ? id.toString() : QString::number(id.toInt());
        // Negative longitudes are moved up a full turn, as the catalogue's reader wants 0 up to
        // 360: -80.5 becomes 279.5.
        features.insert(key, {longitude < 0 ? longitude + 360 : longitude, point.at(1).toDouble(),
                              feature.value(QStringLiteral("properties")).toObject()});
    }
    return features;
}

std::optional<double> magnitude_of(const QJsonValue &value)
{
    bool ok = value.isDouble();
    double magnitude = value.toDouble();
    if (value.isString())
        magnitude = value.toString().toDouble(&ok);
    // The package writes 999 for none.
    return ok && magnitude < 90 ? std::optional<double>(magnitude) : std::nullopt;
}

QString field(const QJsonObject &object, const char *key)
{
    return plain(object.value(QLatin1String(key)).toString());
}

// Unknown values still take their place as empty fields: the reader accepts an object line only
// with seven fields, that is six tabs.
QString line_of(const Record &record)
{
    const auto degrees = [](double value) { return QString::number(value, 'f', 5); };
    return QStringList{record.kind,
                       degrees(record.ra_degrees),
                       degrees(record.decl_degrees),
                       record.magnitude ? QString::number(*record.magnitude, 'f', 2) : QString(),
                       record.designations.join(QLatin1Char('|')),
                       record.names.join(QLatin1Char('|')),
                       record.russian_names.join(QLatin1Char('|'))}
               .join(QLatin1Char('\t'));
}

// "M31", "M 31": "M 31".
QString messier_designation(const QString &id)
{
    QString number = id.mid(1).trimmed();
    return QStringLiteral("M ") + number;
}

} // namespace

QByteArray converted_catalogue(const ZOR_catalogue_sources &sources, QString *error)
{
    // Each source is parsed only if the one before it succeeded. So the error names the first bad
    // file, and constellations being set means that all seven are.
    const auto bright = json_of(sources.bright_stars, "stars.8.json", error);
    const auto all = bright ? json_of(sources.all_stars, "stars.14.json", error) : std::nullopt;
    const auto star_names = all ? json_of(sources.star_names, "starnames.json", error) : std::nullopt;
    const auto deep_sky = star_names ? json_of(sources.deep_sky, "dsos.20.json", error) : std::nullopt;
    const auto deep_sky_names = deep_sky ? json_of(sources.deep_sky_names, "dsonames.json", error) : std::nullopt;
    const auto messier = deep_sky_names ? json_of(sources.messier, "messier.json", error) : std::nullopt;
    const auto constellations =
        messier ? json_of(sources.constellations, "constellations.json", error) : std::nullopt;
    if (!constellations)
        return QByteArray();

    QStringList lines{QLatin1String(catalogue_header)};
    QMap<QString, QString> genitives;
    for (const QJsonValue &value : constellations->object().value(QStringLiteral("features")).toArray()) {
        const QJsonObject properties = value.toObject().value(QStringLiteral("properties")).toObject();
        const QString abbreviation = field(properties, "desig");
        const QString genitive = field(properties, "gen");
        if (!abbreviation.isEmpty() && !genitive.isEmpty())
            genitives.insert(abbreviation, genitive);
    }
    // These lines have to precede the objects: parsed() makes search keys as it reads, and a
    // genitive met later would not shorten the names already passed.
    for (auto at = genitives.cbegin(); at != genitives.cend(); ++at)
        lines << QStringLiteral("=\t%1\t%2").arg(at.value(), at.key());

    // Every star to magnitude 8, and every star the name table knows.
    const QMap<QString, Feature> bright_stars = features_of(*bright);
    const QMap<QString, Feature> all_stars = features_of(*all);
    const QJsonObject names = star_names->object();
    // Keyed by number, so that 9 comes before 10, which text keys would reverse. The pointers lead
    // into bright_stars and all_stars, which must stay alive and unchanged until the stars are
    // written.
    QMap<int, const Feature *> stars;
    for (auto at = bright_stars.cbegin(); at != bright_stars.cend(); ++at)
        stars.insert(at.key().toInt(), &at.value());
    for (const QString &hip : names.keys()) {
        const auto place = all_stars.constFind(hip);
        if (place != all_stars.cend() && !stars.contains(hip.toInt()))
            stars.insert(hip.toInt(), &place.value());
    }
    for (auto at = stars.cbegin(); at != stars.cend(); ++at) {
        if (at.key() <= 0)
            continue;
        Record star{QStringLiteral("*"), at.value()->ra_degrees, at.value()->decl_degrees,
                    magnitude_of(at.value()->properties.value(QStringLiteral("mag"))), {}, {}, {}};
        // Put in first and without conditions, so a star line has at least one designation; the
        // reader refuses a line with none.
        star.designations << QStringLiteral("HIP %1").arg(at.key());
        const QJsonObject named = names.value(QString::number(at.key())).toObject();
        const QString constellation = field(named, "c");
        add_unique(star.designations, field(named, "hd"));
        const QString bayer = bayer_abbreviation(field(named, "bayer"));
        if (!bayer.isEmpty() && !constellation.isEmpty())
            add_unique(star.designations, bayer + QLatin1Char(' ') + constellation);
        if (!field(named, "flam").isEmpty() && !constellation.isEmpty())
            add_unique(star.designations, field(named, "flam") + QLatin1Char(' ') + constellation);
        if (!field(named, "var").isEmpty() && !constellation.isEmpty())
            add_unique(star.designations, field(named, "var") + QLatin1Char(' ') + constellation);
        add_unique(star.designations, field(named, "gl"));
        add_unique(star.names, field(named, "name"));
        add_unique(star.russian_names, field(named, "ru"));
        lines << line_of(star);
    }

    // Every Messier, NGC and IC object, and every other one with a common name.
    const QJsonObject dso_names = deep_sky_names->object();
    QMap<QString, Record> objects;
    const QMap<QString, Feature> all_deep_sky = features_of(*deep_sky);
    for (auto at = all_deep_sky.cbegin(); at != all_deep_sky.cend(); ++at) {
        // The cleaned id serves the prefix tests and the output, but dso_names is asked with the
        // raw key, as its own keys are not cleaned.
        const QString id = plain(at.key());
        const QString desig = field(at.value().properties, "desig");
        const bool wanted = id.startsWith(QLatin1String("NGC ")) || id.startsWith(QLatin1String("IC "))
                            || id.startsWith(QLatin1String("M ")) || desig.startsWith(QLatin1String("M "))
                            || dso_names.contains(at.key());
        if (!wanted)
            continue;
        Record object{field(at.value().properties, "type"), at.value().ra_degrees, at.value().decl_degrees,
                      magnitude_of(at.value().properties.value(QStringLiteral("mag"))), {}, {}, {}};
        add_unique(object.designations, id);
        add_unique(object.designations, desig);
        const QJsonObject common = dso_names.value(at.key()).toObject();
        add_unique(object.names, field(common, "name"));
        add_unique(object.russian_names, field(common, "ru"));
        objects.insert(id, object);
    }
    // The Messier list names each object's NGC number and its common name.
    for (const QJsonValue &value : messier->object().value(QStringLiteral("features")).toArray()) {
        const QJsonObject feature = value.toObject();
        const QJsonObject properties = feature.value(QStringLiteral("properties")).toObject();
        const QString designation = messier_designation(feature.value(QStringLiteral("id")).toString());
        const QString ngc = field(properties, "desig");
        // The NGC number is tried first, then the Messier designation. The iterator points into
        // objects, so the additions below change the stored record itself.
        auto known = objects.find(ngc);
        if (known == objects.end())
            known = objects.find(designation);
        // Not among the deep-sky objects, so it gets a record from the Messier file's own place
        // and magnitude. Its designation is already in the list, and add_unique() below passes
        // over it.
        if (known == objects.end()) {
            const QJsonArray point =
                feature.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("coordinates")).toArray();
            const double longitude = point.at(0).toDouble();
            known = objects.insert(designation, {field(properties, "type"), longitude < 0 ? longitude + 360 : longitude,
                                                 point.at(1).toDouble(), magnitude_of(properties.value(QStringLiteral("mag"))),
                                                 {designation}, {}, {}});
        }
        add_unique(known->designations, designation);
        add_unique(known->designations, ngc);
        add_unique(known->names, field(properties, "alt"));
    }
    for (const Record &object : qAsConst(objects))
        lines << line_of(object);
    // The last line ends with a newline too, so the number of newlines equals the number of lines,
    // which parsed() uses to reserve room.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}
