#include "astro/zor_object.h"

#include "astro/angles.h"

#include <QLocale>

ZOR_object::ZOR_object()
{
    // Numbers written and read through the default locale use a decimal point.
    QLocale::setDefault(QLocale(QLocale::C, QLocale::AnyCountry));
}

ZOR_object::~ZOR_object() = default;

void ZOR_object::set_object(QString ra, QString dec)
{
    set_object(QStringLiteral("Unknown"), ra, dec);
}

void ZOR_object::set_object(QString name, QString ra, QString dec)
{
    set_object(name, ra, dec, QStringLiteral("2000.0"));
}

void ZOR_object::set_object(QString name, QString ra, QString dec, QString epoch)
{
    this->name = name;
    ra_str = ra;
    decl_str = dec;
    epoch_str = epoch;
    ra_sec = parse_hms(ra);
    decl_arcsec = parse_dms(dec);
    horizontal_coords(ra_sec, decl_arcsec, a_arcsec, z_arcsec);
}
