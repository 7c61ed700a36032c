#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <string_view>

// One object of the sky catalogue, its fields as the file gives them.
struct ZOR_catalogue_object
{
    QString kind;                // "*" for a star, else the deep-sky type
    double ra_degrees = 0;       // J2000
    double decl_degrees = 0;
    std::optional<double> magnitude;
    QStringList designations;    // "HIP 91262", "alf Lyr", "NGC 224", "M 31", …
    QStringList names;           // English
    QStringList russian_names;
};

// The built-in sky catalogue (layout: astro/catalogue_conversion.h), kept as
// the file's text with a small index: each object's place, magnitude and
// line, and every designation and name as a search key.
class ZOR_sky_catalogue
{
public:
    // None, with `error` saying why, when the bytes are no catalogue: empty,
    // another header, or a line whose fields are wrong.
    static std::optional<ZOR_sky_catalogue> parsed(const QByteArray &bytes, QString *error);
    static std::optional<ZOR_sky_catalogue> read(const QString &path, QString *error);

    int size() const { return entries.size(); }
    ZOR_catalogue_object object(int index) const;

    // The objects a typed name means, best first: an exact designation, then
    // an exact name, then designations and names that begin with it; the
    // brighter first among equals. Case, blanks and punctuation do not
    // count; Greek letters and their names, and the constellations' Latin
    // genitives, may stand for the usual abbreviations ("α Lyr", "alpha
    // Lyrae" for "alf Lyr").
    QVector<int> find(const QString &typed, int limit = 20) const;

    // Stars between two magnitudes within radius_degrees of a place (J2000
    // degrees), nearest first, with their distance in degrees and their place
    // as the index keeps it (to 0.1 arcsecond).
    struct Near
    {
        int index;
        double distance_degrees;
        double ra_degrees;
        double decl_degrees;
    };
    QVector<Near> stars_near(double ra_degrees, double decl_degrees, double radius_degrees, double brightest,
                             double faintest) const;

    // A text as a search key: lower case, letters and digits only, Greek
    // letters and names and the genitives it knows as abbreviations.
    QByteArray search_key(const QString &text) const;

private:
    struct Entry
    {
        float ra_degrees;
        float decl_degrees;
        float magnitude;   // NaN: unknown
        int line_start;    // in text, in bytes
        bool star;
    };
    struct Key
    {
        quint64 leading;   // its first bytes, to sort by
        int start;         // in key_text
        int length;
        int object;
        bool designation;
    };
    ZOR_sky_catalogue();
    void append_search_key(QByteArray &key, std::string_view utf8) const;
    void append_word(QByteArray &key, const QByteArray &word) const;

    QByteArray text;       // the file
    QVector<Entry> entries;
    QByteArray key_text;
    QVector<Key> keys;     // sorted by their text
    // Words that stand for an abbreviation: the Greek letters' names
    // ("alpha" → "alf") and the constellations' genitives ("lyrae" → "lyr").
    // Both in UTF-8, case-folded.
    QHash<QByteArray, QByteArray> abbreviations;
};

// A Bayer letter as the package writes it ("α", "α1") in the usual Latin
// abbreviation ("alf", "alf1"); empty for anything else.
QString bayer_abbreviation(const QString &greek);

// The stars near a place that the telescope can take now: those of
// stars_near() inside the working zone at the sidereal time given, nearest
// first, with their zenith distance. The catalogue's J2000 places stand for
// the places of date, as the sky view's do: a few arcminutes apart, far less
// than a field of stars to choose from.
struct ZOR_star_in_reach
{
    int index;
    double distance_degrees;
    double z_degrees;
};
QVector<ZOR_star_in_reach> stars_in_reach(const ZOR_sky_catalogue &catalogue, double ra_degrees, double decl_degrees,
                                          double radius_degrees, double brightest, double faintest,
                                          double sidereal_sec);
