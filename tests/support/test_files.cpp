/*
 * Prepares input files for tests, ending the run when a write is reported failed or short.
 */
#include "test_files.h"

#include <QFile>
#include <QTemporaryDir>

QString write_test_file(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray catalogue(int lines)
{
    QByteArray contents;
    // A line is 44 bytes plus its number, so 48 covers numbers of up to four digits.
    contents.reserve(lines * 48);
    for (int i = 0; i < lines; ++i)
        contents += " 12 34 56.7  : +12 34 56   ; 2000.0 # Star " + QByteArray::number(i) + "\n";
    return contents;
}
