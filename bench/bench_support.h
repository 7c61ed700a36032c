#pragma once

#include <QString>
#include <QVector>

#include <algorithm>
#include <functional>

// Median wall time of a few runs, in milliseconds.
inline double median_ms(int runs, const std::function<double()> &run_once)
{
    QVector<double> times;
    for (int i = 0; i < runs; ++i)
        times << run_once();
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The process's resident memory now, in MB.
double resident_mb();

// Writes a catalogue of realistic .lst lines with a comment now and then.
QString write_catalogue(const QString &path, int lines);
