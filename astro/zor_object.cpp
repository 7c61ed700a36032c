#include "astro/zor_object.h"

#include "astro/angles.h"

#include <QLocale>

#include <new>
#include <sys/mman.h>

namespace {

// Blocks of records, mapped with their pages already in place (one system
// call instead of a page fault every few dozen records), and a free list
// through which removed records are reused. Blocks stay for the whole run.
// Records live on the GUI thread only.
class RecordPool
{
public:
    void *allocate()
    {
        if (!free_list) {
            if (next == block_end)
                add_block();
            void *record = next;
            next += sizeof(ZOR_object);
            return record;
        }
        FreeRecord *record = free_list;
        free_list = record->next;
        return record;
    }

    void release(void *record)
    {
        auto *entry = static_cast<FreeRecord *>(record);
        entry->next = free_list;
        free_list = entry;
    }

private:
    struct FreeRecord
    {
        FreeRecord *next;
    };
    static_assert(sizeof(ZOR_object) >= sizeof(FreeRecord), "a free record holds the list link");

    void add_block()
    {
        const std::size_t records = 8192;
        const std::size_t bytes = records * sizeof(ZOR_object);
        void *block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        next = static_cast<char *>(block);
        block_end = next + bytes;
    }

    FreeRecord *free_list = nullptr;
    char *next = nullptr;
    char *block_end = nullptr;
};

RecordPool &pool()
{
    static RecordPool records;
    return records;
}

} // namespace

// Derived classes (the main window, for one) are larger: they use the heap.
void *ZOR_object::operator new(std::size_t size)
{
    return size == sizeof(ZOR_object) ? pool().allocate() : ::operator new(size);
}

void ZOR_object::operator delete(void *record, std::size_t size)
{
    if (size == sizeof(ZOR_object))
        pool().release(record);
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
    ra_sec = parse_hms(ra);
    decl_arcsec = parse_dms(dec);
    horizontal_coords(ra_sec, decl_arcsec, a_arcsec, z_arcsec);
    // The texts are this call's own copies: moved in, not copied again.
    this->name = std::move(name);
    ra_str = std::move(ra);
    decl_str = std::move(dec);
    epoch_str = std::move(epoch);
}
