// A sky catalogue's text after its header, and a name looked up in it: a
// reader that refuses what it cannot place (every object it keeps has a
// finite place on the sphere and a designation), and a look-up that finds
// each object by its own designation and only objects the catalogue has.
#include "astro/catalogue_conversion.h"
#include "astro/sky_catalogue.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    // The first line is the name typed; the rest, the catalogue's lines.
    const int end_of_name = input.indexOf('\n');
    const QString typed = QString::fromUtf8(end_of_name < 0 ? input : input.left(end_of_name));
    const QByteArray body = end_of_name < 0 ? QByteArray() : input.mid(end_of_name);
    QString error;
    const std::optional<ZOR_sky_catalogue> catalogue =
        ZOR_sky_catalogue::parsed(QByteArray(catalogue_header) + body, &error);
    if (!catalogue) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    if (catalogue->size() == 0)
        std::abort();
    for (int index = 0; index < catalogue->size() && index < 64; ++index) {
        const ZOR_catalogue_object object = catalogue->object(index);
        if (!std::isfinite(object.ra_degrees) || object.ra_degrees < 0 || object.ra_degrees >= 360
            || !std::isfinite(object.decl_degrees) || std::fabs(object.decl_degrees) > 90
            || object.designations.isEmpty() || (object.magnitude && !std::isfinite(*object.magnitude)))
            std::abort();
        // Its own designation finds it, unless the key it makes is empty
        // (punctuation only) or too many share it.
        const QString designation = object.designations.first();
        if (catalogue->search_key(designation).isEmpty())
            continue;
        const QVector<int> found = catalogue->find(designation, catalogue->size());
        if (!found.contains(index))
            std::abort();
    }
    for (int index : catalogue->find(typed, 50))
        if (index < 0 || index >= catalogue->size())
            std::abort();
    return 0;
}
