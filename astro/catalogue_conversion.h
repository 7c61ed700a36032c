#pragma once

#include <QByteArray>
#include <QString>

// The built-in sky catalogue made from the data files of the d3-celestial
// package (GeoJSON and name tables; see data/catalogue/SOURCE.md): one text
// file, UTF-8, a header line; then each constellation's Latin genitive, a
// line "=", genitive, abbreviation ("=\tLyrae\tLyr"), so that "alpha Lyrae"
// finds "alf Lyr"; then one object per line, fields separated by tabs:
//   kind        "*" for a star, else the package's deep-sky type (gc, oc, s, pn, …)
//   R.A., Decl. J2000, degrees, 5 decimals
//   magnitude   2 decimals; empty when unknown
//   designations  "|" between them: "HIP 91262|HD 172167|alf Lyr|3 Lyr|GJ 721",
//                 "NGC 224|M 31", "IC 434"
//   names       English proper or common names, "|" between them
//   Russian names
// Stars come in Hipparcos order, then the deep-sky objects by designation:
// converting the same files gives the same bytes.
constexpr char catalogue_header[] = "ZOR_Obj_List sky catalogue 1";

struct ZOR_catalogue_sources
{
    QByteArray bright_stars;   // stars.8.json: every star to magnitude 8
    QByteArray all_stars;      // stars.14.json: places of named stars beyond that
    QByteArray star_names;     // starnames.json
    QByteArray deep_sky;       // dsos.20.json
    QByteArray deep_sky_names; // dsonames.json
    QByteArray messier;        // messier.json
    QByteArray constellations; // constellations.json
};

// The catalogue's text; empty, with `error` saying which file and why, when a
// source is not what the package holds.
QByteArray converted_catalogue(const ZOR_catalogue_sources &sources, QString *error);

