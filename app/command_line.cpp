/*
 * Answers the help and version options by printing their text on standard output and giving exit
 * status 0, or gives no value when neither is set. Help is tested first and wins when both are
 * given.
 */
#include "app/command_line.h"

#include "base/diagnostics.h"
#include "base/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>

std::optional<int> answer_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "ZOR_Obj_List", "Keeps the list of observing targets, shows them on the visible sky with the telescope, "
                        "and sends targets to the telescope control system's web service."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QCoreApplication::translate("ZOR_Obj_List", "Shows this help and exits."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QCoreApplication::translate("ZOR_Obj_List", "Shows the version and exits."));
    parser.addOptions({help, version});
    // parse() only records what it finds, where process() would end the program on an option it
    // does not know.
    parser.parse(arguments);
    if (parser.isSet(help)) {
        // Line by line: each line of output is written whole, as every other is.
        QStringList lines = parser.helpText().split(QLatin1Char('\n'));
        // Text that ends in a newline splits into a last empty piece, which would print as a blank
        // line.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (const QString &line : qAsConst(lines))
            write_out_line(line);
        return 0;
    }
    if (parser.isSet(version)) {
        write_out_line(QStringLiteral("ZOR_Obj_List ") + program_version());
        return 0;
    }
    return std::nullopt;
}
