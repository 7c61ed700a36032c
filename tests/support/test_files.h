#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Writes a file of the given bytes into a test's folder and gives its path;
// a file that cannot be written ends the test run.
QString write_test_file(const QTemporaryDir &dir, const QString &name, const QByteArray &contents);

// A .lst file's bytes: `lines` object lines, "Star 0", "Star 1" ...
QByteArray catalogue(int lines);
