#pragma once

#include <QString>

#include <cstddef>

struct ZOR_horizontal;

// One position on the sky: a line of the object list, the telescope, or the
// interface through which a chosen target is handed to the main window.
// Units as in angles.h.
class ZOR_object
{
public:
    ZOR_object();
    virtual ~ZOR_object();

    // The shorter forms reach the longest one through the virtual table, so a
    // derived class overriding only the four-text form receives them all.
    virtual void set_object(QString ra, QString dec);
    virtual void set_object(QString name, QString ra, QString dec);
    virtual void set_object(QString name, QString ra, QString dec, QString epoch);
    // The same with R.A. and Decl. already read from their texts and the
    // place worked out (a file's lines are read away from the windows' thread).
    void set_parsed_object(QString name, QString ra, QString dec, QString epoch, double ra_seconds,
                           double decl_arcseconds, const ZOR_horizontal &place);

    // A catalogue brings records by the hundred thousand: they come from
    // the block arena instead of one heap allocation each.
    static void *operator new(std::size_t size);
    static void operator delete(void *record, std::size_t size);

    bool invalid = true;      // no usable target; the owner decides when it holds one
    double a_arcsec = 0;
    double z_arcsec = 0;
    double ra_sec = 0;
    double decl_arcsec = 0;
    int sky_x = 0;            // marker position in the sky view, -1 when not drawn
    int sky_y = 0;
    QString name;
    QString ra_str;           // the texts exactly as given
    QString decl_str;
    QString epoch_str;

private:
    Q_DISABLE_COPY(ZOR_object)
};
