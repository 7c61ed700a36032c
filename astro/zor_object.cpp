#include "astro/zor_object.h"

#include "astro/angles.h"
#include "base/block_arena.h"

#include <QLocale>

// Derived classes (the main window, for one) are larger: they use the heap.
void *ZOR_object::operator new(std::size_t size)
{
    return size == sizeof(ZOR_object) ? block_arena::allocate(size) : ::operator new(size);
}

void ZOR_object::operator delete(void *record, std::size_t size)
{
    if (size == sizeof(ZOR_object))
        block_arena::release(record);
    else
        ::operator delete(record);
}

ZOR_object::ZOR_object()
{
    // Numbers written and read through the default locale use a decimal point.
    static const QLocale c_locale(QLocale::C, QLocale::AnyCountry);
    QLocale::setDefault(c_locale);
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
    const double ra_seconds = parse_hms(ra);
    const double decl_arcseconds = parse_dms(dec);
    set_parsed_object(std::move(name), std::move(ra), std::move(dec), std::move(epoch), ra_seconds, decl_arcseconds,
                      horizontal_place(ra_seconds, decl_arcseconds, local_sidereal_time));
}

void ZOR_object::set_parsed_object(QString name, QString ra, QString dec, QString epoch, double ra_seconds,
                                   double decl_arcseconds, const ZOR_horizontal &place)
{
    ra_sec = ra_seconds;
    decl_arcsec = decl_arcseconds;
    a_arcsec = place.a_arcsec;
    z_arcsec = place.z_arcsec;
    // The texts are this call's own copies: moved in, not copied again.
    this->name = std::move(name);
    ra_str = std::move(ra);
    decl_str = std::move(dec);
    epoch_str = std::move(epoch);
}
