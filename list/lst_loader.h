#pragma once

#include <QStringView>
#include <QVector>

#include <memory>

class ZOR_object;

// The records of a file's lines, record i for line i, filled from what each
// line says. From a few thousand lines on, a helper thread starts reading at
// once, so that the caller can build its list lines meanwhile; finish() reads
// what is left on the calling thread and hands the records over.
class ZOR_record_loader
{
public:
    // lines must outlive the loader.
    explicit ZOR_record_loader(const QVector<QStringView> &lines);
    ~ZOR_record_loader();
    ZOR_record_loader(const ZOR_record_loader &) = delete;
    ZOR_record_loader &operator=(const ZOR_record_loader &) = delete;

    // The records, owned by the caller from now on.
    QVector<ZOR_object *> finish();

private:
    class Shared;
    std::unique_ptr<Shared> shared;
};
